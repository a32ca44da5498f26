#include "conference/conference_manager.hh"

#include <algorithm>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_log.hh>
#include <parlovox/call_params.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/factory.hh>

#include "call/call_impl.hh"
#include "conference/identity.hh"
#include "logging/log.hh"

namespace parlovox::conference {

namespace {

// Hears an outgoing call's answer before the program does (the conferences hear of a new call first and add this
// listener then), so that a call answered by a focus has its conference when anyone learns it is connected.
class AnswerWatch final : public CallListener, public std::enable_shared_from_this<AnswerWatch> {
public:
    explicit AnswerWatch(std::weak_ptr<ConferenceManager> manager) : mManager(std::move(manager)) {}

    void onStateChanged(const std::shared_ptr<Call> &call, Call::State state, const std::string &) override {
        if (auto manager = mManager.lock(); manager && state == Call::State::Connected)
            manager->callAnswered(call);
        // The first answer, or the end, is all it waits for.
        if (state == Call::State::Connected || state == Call::State::End || state == Call::State::Error)
            call->removeListener(shared_from_this());
    }

private:
    std::weak_ptr<ConferenceManager> mManager;
};

// A stored meeting's address, or one whose calls the history marks as a conference's (a group call called back).
bool knownConference(const Core &core, const std::shared_ptr<const Address> &address) {
    if (!address)
        return false;
    if (core.findConferenceInformationFromUri(address))
        return true;
    const auto logs = core.getCallHistory(address, nullptr);
    return std::any_of(logs.begin(), logs.end(), [](const auto &log) { return log->wasConference(); });
}

// What the history last called the conference at that address; "" when it never knew.
std::string knownSubject(const Core &core, const std::shared_ptr<const Address> &address) {
    for (const auto &log : core.getCallHistory(address, nullptr))
        if (const auto info = log->wasConference() ? log->getConferenceInfo() : nullptr)
            if (!info->getSubject().empty())
                return info->getSubject();
    return {};
}

} // namespace

ConferenceManager::~ConferenceManager() {
    stackStopping();
}

void ConferenceManager::stackStopping() {
    for (auto &conference : mConferences)
        conference->abandon();
    mConferences.clear();
    mLocalFocus.reset();
}

void ConferenceManager::iterate() {
    if (mLocalFocus)
        mLocalFocus->step(std::chrono::milliseconds(0));
}

std::string ConferenceManager::localFactory(const Account &account) {
    sip::Stack *stack = mHost.conferenceStack();
    if (!stack)
        return {};
    if (!mLocalFocus) {
        focus::FocusSettings settings;
        const auto server = account.getParams()->getServerAddress();
        // The focus calls the members through the account's proxy, and listens where the proxy reaches this host.
        if (server) {
            settings.outboundProxy = server->asStringUriOnly();
            settings.bindAddress = stack->localAddressFor(server->getDomain());
        }
        std::string error;
        mLocalFocus = focus::FocusServer::create(settings, error);
        if (!mLocalFocus) {
            log(LogLevel::Warning, "conference", "cannot start the local focus: " + error);
            return {};
        }
    }
    return mLocalFocus->audioVideoFactoryUri();
}

std::shared_ptr<Conference> ConferenceManager::create(std::shared_ptr<ConferenceParams> params,
                                                      const std::shared_ptr<Account> &account) {
    if (!account || !account->getParams())
        return nullptr;
    const auto factory = account->getParams()->getAudioVideoConferenceFactoryAddress();
    const auto identity = account->getParams()->getIdentityAddress();
    if (!identity)
        return nullptr;
    const std::string factoryUri = factory ? factory->asStringUriOnly() : localFactory(*account);
    if (factoryUri.empty())
        return nullptr;
    auto conference = std::make_shared<ConferenceImpl>(mHost, std::move(params), identityOf(*identity), factoryUri);
    mConferences.push_back(conference);
    mHost.conferenceStateChanged(conference, conference->getState());
    return conference;
}

std::shared_ptr<Conference> ConferenceManager::conferenceOf(const std::shared_ptr<Call> &call) const {
    for (const auto &conference : mConferences)
        if (conference->getCall() == call)
            return conference;
    return nullptr;
}

void ConferenceManager::onCallCreated(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call) {
    if (call->getDir() == Call::Dir::Outgoing) {
        // A call to a known conference asks for its video layout from the first offer, as the answer to a focus's
        // call does: the focus then forwards what the layout wants from the start.
        const auto core = mHost.conferenceCore();
        const auto impl = std::dynamic_pointer_cast<call::CallImpl>(call);
        if (impl && core && knownConference(*core, call->getRemoteAddress())) {
            impl->video().enableConferenceLines(true);
            // Its history entry is the conference's, whether the focus lets the call in or not.
            impl->markConference(false);
            impl->setConferenceSubject(knownSubject(*core, call->getRemoteAddress()));
        }
        call->addListener(std::make_shared<AnswerWatch>(weak_from_this()));
        return;
    }
    const auto remote = call->getRemoteAddress();
    // A focus calls from its conference's address, marked as a focus.
    if (!remote || !remote->hasUriParam("isfocus"))
        return;
    const std::string uri = identityOf(*remote);
    for (const auto &conference : mConferences)
        if (conference->uri() == uri && !conference->getCall()) {
            conference->attachCall(call);
            return;
        }
    // The server may call before its answer to the creation has been read: a conference still waiting for its
    // address takes the call from the server it asked.
    for (const auto &conference : mConferences) {
        if (!conference->uri().empty() || conference->getCall() ||
            conference->getState() != Conference::State::CreationPending)
            continue;
        const auto factory = Factory::get()->createAddress(conference->factory());
        if (factory && factory->getDomain() == remote->getDomain() && factory->getPort() == remote->getPort()) {
            conference->setUri(uri);
            conference->attachCall(call);
            return;
        }
    }
    const auto to = call->getToAddress();
    adopt(call, uri, to ? identityOf(*to) : std::string());
}

void ConferenceManager::callAnswered(const std::shared_ptr<Call> &call) {
    const auto impl = std::dynamic_pointer_cast<call::CallImpl>(call);
    if (!impl || !impl->remoteIsFocus() || conferenceOf(call))
        return;
    // The focus's Contact names the conference, whatever address the call was placed to.
    const auto focus = Factory::get()->createAddress(impl->remoteContact());
    const auto local = impl->localAddress();
    if (!focus || !local)
        return;
    log(LogLevel::Message, "conference", "call " + call->getCallId() + " joined " + identityOf(*focus));
    adopt(call, identityOf(*focus), identityOf(*local));
}

void ConferenceManager::adopt(const std::shared_ptr<Call> &call, const std::string &uri, const std::string &me) {
    auto conference = std::make_shared<ConferenceImpl>(mHost, nullptr, me, std::string());
    conference->setUri(uri);
    conference->attachCall(call);
    mConferences.push_back(conference);
    mHost.conferenceStateChanged(conference, conference->getState());
}

void ConferenceManager::acceptForConference(const std::shared_ptr<Call> &call, const ConferenceImpl &conference) {
    const auto wanted = conference.getCurrentParams();
    auto core = mHost.conferenceCore();
    // What the conference was asked with: where its recording goes, for one.
    const auto given = conference.callParams();
    const bool video = wanted && wanted->videoEnabled();
    if (!core || (!given && !video)) {
        call->accept();
        return;
    }
    auto params = given ? std::make_shared<CallParams>(*given) : core->createCallParams(nullptr);
    if (!video) {
        call->acceptWithParams(params);
        return;
    }
    // A conference asked with video sends our camera and takes the others', as the core's layout shows them.
    params->enableVideo(true);
    params->setVideoDirection(MediaDirection::SendRecv);
    params->setConferenceVideoLayout(core->getDefaultConferenceLayout());
    call->acceptWithParams(params);
}

void ConferenceManager::onCallStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call,
                                           Call::State state, const std::string &) {
    for (auto it = mConferences.begin(); it != mConferences.end(); ++it) {
        auto conference = *it;
        if (conference->getCall() != call)
            continue;
        // The focus calling back a conference this side asked for: that call is ours to take.
        if (state == Call::State::IncomingReceived && conference->getState() == Conference::State::CreationPending)
            acceptForConference(call, *conference);
        conference->callStateChanged(state);
        if (state == Call::State::Released) {
            // The program may hold the conference after the core's stack is gone: it lets go of its SIP handles now.
            conference->abandon();
            mConferences.erase(it);
        }
        return;
    }
}

} // namespace parlovox::conference
