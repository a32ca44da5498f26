/*
 * Runs this side of a SIP conference. An offerless INVITE to the factory asks for it and the
 * answer names its address; the media come in a separate call that the focus places to us. Once
 * that call's streams run, a SUBSCRIBE brings the conference state, which received() merges into
 * mDocument and reconcile() turns into participants, devices, listener events and video routing.
 * Invitations, removals, roles and subjects are sent as INFO inside the call and leave mDocument
 * alone, so they show here only when a notification carries them. onNuaEvent sorts the stack's
 * events by handle, so mCreation and mSubscription must name the live requests.
 */
#include "conference/conference_impl.hh"

#include <ctime>
#include <set>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/url.h>

#include <parlovox/address.hh>
#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>

#include "address/address_impl.hh"
#include "call/call_impl.hh"
#include "conference/identity.hh"
#include "focus/offerless_session.hh"
#include "focus/session_body.hh"
#include "logging/log.hh"

namespace parlovox::conference {

namespace {

constexpr std::string_view Domain = "conference";
// A std::string because the header tags need a C string; it serves as the Content-Type of our INFO
// and as the Accept of the SUBSCRIBE.
const std::string InfoType(focus::ConferenceInfoType);

// Hands the conference what its call tells that concerns the conference too.
class CallWatch final : public CallListener {
public:
    explicit CallWatch(std::weak_ptr<ConferenceImpl> conference) : mConference(std::move(conference)) {}
    void onAudioDeviceChanged(const std::shared_ptr<Call> &, const std::shared_ptr<AudioDevice> &device) override {
        if (auto conference = mConference.lock())
            conference->audioDeviceChanged(device);
    }

private:
    // Weak because the conference owns its watch and the call's listener: a strong reference back
    // would keep the conference alive through its own call. Once the conference is gone, events
    // are dropped.
    std::weak_ptr<ConferenceImpl> mConference;
};

// The frame of a change request: callers fill in only what should change. For a new subject that
// is the subject alone, for a removal one user marked "deleted".
focus::ConferenceDocument changeOf(const std::string &uri) {
    focus::ConferenceDocument change;
    change.entity = uri;
    change.state = "partial";
    return change;
}

} // namespace

// Null params become default ones, so mParams can be dereferenced without a check elsewhere. An
// empty factory marks a conference that this side did not create: create() then refuses.
ConferenceImpl::ConferenceImpl(ConferenceHost &host, std::shared_ptr<ConferenceParams> params, std::string me,
                               std::string factory)
    : mHost(host), mParams(params ? std::move(params) : std::make_shared<ConferenceParams>()), mMeEntity(std::move(me)),
      mFactory(std::move(factory)) {}

ConferenceImpl::~ConferenceImpl() {
    abandon();
}

// Also runs from the destructor, so it must not call setState(), which needs shared_from_this().
// The handles were created with this object as their owner and have to go before it does, or later
// events would reach a dead object. Nulling them makes a second call harmless.
void ConferenceImpl::abandon() {
    if (mCall && mCallWatch)
        mCall->removeListener(mCallWatch);
    mCallWatch.reset();
    sip::Stack::destroyHandle(mCreation);
    mCreation = nullptr;
    sip::Stack::destroyHandle(mSubscription);
    mSubscription = nullptr;
}

// An empty mUri means that the conference has no address yet: subscribe() and request() then do
// nothing, and an invitation creates the conference instead.
void ConferenceImpl::setUri(const std::string &uri) {
    mUri = uri;
    mAddress = Factory::get()->createAddress(uri);
}

std::shared_ptr<const ConferenceParams> ConferenceImpl::getCurrentParams() const {
    // Called into it, or joined again (a call back, after a restart): the conference has chat once its conversation
    // is known here, from the focus's invitation or state, or from before.
    if (!mParams->chatEnabled() && getChatRoom())
        mParams->enableChat(true);
    return mParams;
}

std::shared_ptr<ChatRoom> ConferenceImpl::getChatRoom() const {
    // mChatUri may still be empty here: it is filled by the first state that names a chat address.
    return mUri.empty() ? nullptr : mHost.conferenceChatRoom(mMeEntity, mUri, mChatUri);
}

// Must not run in the constructor or destructor because of shared_from_this(). Repeating the
// current state is silent. mState changes before anyone is told, so a listener that asks back sees
// the new state; the conference's listeners hear of it before the core's.
void ConferenceImpl::setState(State state) {
    if (state == mState)
        return;
    mState = state;
    auto self = shared_from_this();
    mListeners.notify([&](ConferenceListener &l) { l.onStateChanged(self, state); });
    mHost.conferenceStateChanged(self, state);
}

// The local user is in mParticipants too and is left out by comparing pointers with mMe, which
// reconcile() sets when it first meets our own entity.
std::list<std::shared_ptr<Participant>> ConferenceImpl::getParticipantList() const {
    std::list<std::shared_ptr<Participant>> list;
    for (const auto &[entity, participant] : mParticipants)
        if (participant != mMe)
            list.push_back(participant);
    return list;
}

std::list<std::shared_ptr<ParticipantDevice>> ConferenceImpl::getParticipantDeviceList() const {
    // The local devices come first: views take the first row for this side.
    std::list<std::shared_ptr<ParticipantDevice>> list;
    if (mMe)
        list = mMe->getDevices();
    for (const auto &[entity, participant] : mParticipants)
        if (participant != mMe)
            for (const auto &device : participant->getDevices())
                list.push_back(device);
    return list;
}

// True means that the INVITE was handed to the stack, not that the conference exists:
// State::Created follows with the first full state. False comes without a stack or factory, or
// while an earlier creation still holds its handle.
bool ConferenceImpl::create(const std::list<std::string> &invitees) {
    sip::Stack *stack = mHost.conferenceStack();
    if (!stack || mFactory.empty() || mCreation)
        return false;
    // The focus calls everyone of the list, this side included: the call it places carries our media.
    std::vector<std::string> list{mMeEntity};
    list.insert(list.end(), invitees.begin(), invitees.end());
    mCreationBody = focus::writeResourceList(list);
    // The focus makes the conversation of a conference asked with chat, end-to-end encrypted when the conference is
    // and the account has a key server: without one nobody could open what the others sealed.
    std::string target = mFactory;
    // The wishes travel as parameters of the request URI: "sip:factory@host" becomes
    // "sip:factory@host;chat", and with security level 2 or more and a key server
    // "sip:factory@host;chat;encrypted". The To header keeps the plain factory address.
    if (mParams->chatEnabled()) {
        target += ";chat";
        if (mParams->getSecurityLevel() >= 2) {
            const auto account = ownAccount();
            const auto accountParams = account ? account->getParams() : nullptr;
            if (accountParams && !accountParams->getKestServerUrl().empty())
                target += ";encrypted";
            else
                log(LogLevel::Message, Domain,
                    "the account has no key server: the conversation of the conference is made without end-to-end "
                    "encryption");
        }
    }
    mCreationRequest = serverRequest(target, "INVITE");
    sendCreation(*stack);
    setState(State::CreationPending);
    return true;
}

std::shared_ptr<const Account> ConferenceImpl::ownAccount() const {
    const auto core = mHost.conferenceCore();
    return core ? accountOf(core->getAccountList(), core->getDefaultAccount(), mMeEntity) : nullptr;
}

// Our identity with the account's display name, for the From header. It falls back to the bare
// entity when there is no account, no display name, or an address that cannot be built.
std::string ConferenceImpl::ownFrom() const {
    const auto account = ownAccount();
    const auto params = account ? account->getParams() : nullptr;
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    auto from = Factory::get()->createAddress(mMeEntity);
    // The last operand does the work: setDisplayName() changes from, and a non-zero result counts
    // as failure. It has to stay last, since the tests before it guard the pointers it uses.
    if (!identity || identity->getDisplayName().empty() || !from || from->setDisplayName(identity->getDisplayName()))
        return mMeEntity;
    return address::headerText(*from);
}

ServerRequest ConferenceImpl::serverRequest(const std::string &uri, const char *method) {
    // The focus knows who asks by what the account's proxy vouches for.
    return ServerRequest(ownAccount(), mHost.authStore(), uri, method);
}

// Called by create() and again by onNuaEvent after a challenge. The second time mCreationRequest
// supplies the CSeq and authorization to add, while mCreationBody still holds the list written by
// create(). Named strings keep the c_str() pointers valid during the call to the stack.
void ConferenceImpl::sendCreation(sip::Stack &stack) {
    const auto &request = mCreationRequest;
    const std::string type(focus::ResourceListType);
    const std::string subject = mParams->getSubject();
    const std::string from = ownFrom();
    const std::string cseq = request.cseq();
    const std::string auth = request.authorization();
    // An authorization goes into exactly one of two headers, depending on whether the proxy or the
    // server itself asked for it.
    const bool proxy = request.proxyAuthorization();
    sip::Stack::destroyHandle(mCreation);
    mCreation = stack.createHandle(this, request.callId());
    // The focus answers this offerless INVITE with an offer: our ACK carries the answer (see onNuaEvent).
    nua_set_hparams(mCreation, NUTAG_AUTOACK(0), TAG_END());
    const std::string contact = stack.registeredContacts().forSender(from);
    nua_invite(mCreation, NUTAG_URL(request.requestUri().c_str()), SIPTAG_FROM_STR(from.c_str()),
               SIPTAG_TO_STR(mFactory.c_str()), TAG_IF(!contact.empty(), SIPTAG_CONTACT_STR(contact.c_str())),
               TAG_IF(!request.route().empty(), NUTAG_INITIAL_ROUTE_STR(request.route().c_str())),
               TAG_IF(!cseq.empty(), SIPTAG_CSEQ_STR(cseq.c_str())),
               TAG_IF(!auth.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(auth.c_str())),
               TAG_IF(!auth.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(auth.c_str())),
               TAG_IF(!subject.empty(), SIPTAG_SUBJECT_STR(subject.c_str())), SIPTAG_CONTENT_TYPE_STR(type.c_str()),
               SIPTAG_PAYLOAD_STR(mCreationBody.c_str()), TAG_END());
}

// call must not be null. From here on the conference listens to it through a new watch, which
// abandon() or the Released state takes off again.
void ConferenceImpl::attachCall(const std::shared_ptr<Call> &call) {
    mCall = call;
    mCallWatch = std::make_shared<CallWatch>(weak_from_this());
    mCall->addListener(mCallWatch);
    if (auto impl = std::dynamic_pointer_cast<call::CallImpl>(call)) {
        impl->video().enableConferenceLines(true);
        // Only a conference this side created knows its factory.
        impl->markConference(!mFactory.empty());
        // The focus's invitation names the conference before its first notification does.
        const auto remote = call->getRemoteParams();
        const std::string subject = getSubject();
        // The subject from the conference state wins; while that is empty, the Subject header of
        // the focus's call is used. Without remote params the empty subject is passed on.
        impl->setConferenceSubject(!subject.empty() || !remote ? subject : remote->getCustomHeader("Subject"));
    }
}

std::shared_ptr<ParticipantDevice> ConferenceImpl::getScreenSharingParticipantDevice() const {
    for (const auto &[entity, device] : mDevices)
        if (device->screenSharingEnabled())
            return device;
    return nullptr;
}

std::shared_ptr<Participant> ConferenceImpl::getScreenSharingParticipant() const {
    const auto device = getScreenSharingParticipantDevice();
    return device ? device->getParticipant() : nullptr;
}

// Works out the whole video routing anew from the devices, so it can be called after any change:
// when streams start, after each reconcile() and when a device's callback asks for it. Without a
// call it does nothing.
void ConferenceImpl::syncVideo() {
    auto impl = std::dynamic_pointer_cast<call::CallImpl>(mCall);
    if (!impl)
        return;
    auto &video = impl->video();
    std::set<std::uint32_t> drawn;
    std::shared_ptr<ParticipantDeviceImpl> screen, first;
    for (const auto &[entity, device] : mDevices) {
        const bool mine = mMe && device->getParticipant() == mMe;
        if (mine) {
            // Our own device shows what we send.
            video.setPreview(device->videoSlot());
            continue;
        }
        // 0 means that the device sends no video the focus forwards, so it can neither be drawn
        // nor become the main source.
        const std::uint32_t source = device->videoSource();
        if (!source)
            continue;
        if (device->screenSharingEnabled() && !screen)
            screen = device;
        // Remembered even when the device has no slot: it may still be the main source.
        if (!first)
            first = device;
        if (const auto slot = device->videoSlot()) {
            video.setForwardedDisplay(source, slot);
            drawn.insert(source);
        }
    }
    // Sources drawn last time but not now lose their display. With {11, 12} before and {12} now,
    // 11 is set to null; otherwise it would keep a slot that is no longer meant for it.
    for (const auto source : mDrawnSources)
        if (!drawn.contains(source))
            video.setForwardedDisplay(source, nullptr);
    mDrawnSources = std::move(drawn);
    // The active speaker counts only with video of their own and when it is not us, since our
    // picture is a preview and not a forwarded source.
    const bool speakerShown =
        mActiveSpeaker && mActiveSpeaker->videoSource() && !(mMe && mActiveSpeaker->getParticipant() == mMe);
    // A shared screen comes before the active speaker, and the speaker before the first device
    // with video. With a speaker on source 12 and a screen on source 15 the main source is 15;
    // with none of the three it is 0.
    const auto shown = screen ? screen : speakerShown ? mActiveSpeaker : first;
    video.setMainSource(shown ? shown->videoSource() : 0);
}

void ConferenceImpl::callStateChanged(Call::State state) {
    switch (state) {
    case Call::State::StreamsRunning:
        // Streams can start running more than once, for instance after a pause, and a second
        // subscription must not replace the live one.
        if (!mSubscription)
            subscribe();
        syncVideo();
        // Peers of merged calls that are now in the conference no longer need their own call.
        break;
    case Call::State::End:
    case Call::State::Error:
        // Only asks for the end: the handle stays so that the stack can finish the exchange, and
        // abandon() destroys it.
        if (mSubscription)
            nua_unsubscribe(mSubscription, TAG_END());
        setState(State::TerminationPending);
        break;
    case Call::State::Released: {
        for (auto &[entity, device] : mDevices)
            device->leave();
        // Told while mCall is still set, so listeners can still reach the call from their handler;
        // it is let go afterwards.
        setState(State::Terminated);
        if (mCall)
            mCall->removeListener(mCallWatch);
        mCallWatch.reset();
        mCall.reset();
        break;
    }
    default:
        break;
    }
}

// Starts a new request with its own challenge state. sendSubscription() is separate because the
// answer to a challenge must go on with the same request rather than a new one.
void ConferenceImpl::subscribe() {
    sip::Stack *stack = mHost.conferenceStack();
    if (!stack || mUri.empty())
        return;
    mSubscriptionRequest = serverRequest(mUri, "SUBSCRIBE");
    sendSubscription(*stack);
}

void ConferenceImpl::sendSubscription(sip::Stack &stack) {
    const auto &request = mSubscriptionRequest;
    const std::string from = ownFrom();
    const std::string cseq = request.cseq();
    const std::string auth = request.authorization();
    const bool proxy = request.proxyAuthorization();
    // As with the creation, the repeated request gets a fresh handle with the same Call-ID. Events
    // that still carry the old handle no longer match mSubscription and are ignored.
    sip::Stack::destroyHandle(mSubscription);
    mSubscription = stack.createHandle(this, request.callId());
    const std::string contact = stack.registeredContacts().forSender(from);
    nua_subscribe(mSubscription, NUTAG_URL(request.requestUri().c_str()), SIPTAG_FROM_STR(from.c_str()),
                  SIPTAG_TO_STR(request.requestUri().c_str()),
                  TAG_IF(!request.route().empty(), NUTAG_INITIAL_ROUTE_STR(request.route().c_str())),
                  TAG_IF(!cseq.empty(), SIPTAG_CSEQ_STR(cseq.c_str())),
                  TAG_IF(!auth.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(auth.c_str())),
                  TAG_IF(!auth.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(auth.c_str())),
                  SIPTAG_EVENT_STR("conference"), SIPTAG_EXPIRES_STR("600"), SIPTAG_ACCEPT_STR(InfoType.c_str()),
                  TAG_IF(!contact.empty(), SIPTAG_CONTACT_STR(contact.c_str())), TAG_END());
}

// 0 means that the INFO was handed to the stack, not that the focus agreed; the outcome shows in a
// later notification. -1 means that there is no live call or no address to send it for.
int ConferenceImpl::request(const focus::ConferenceDocument &change) {
    // Inside the conference's call: the focus knows who asks by the session, which no one else can send in.
    const auto call = std::dynamic_pointer_cast<call::CallImpl>(mCall);
    if (!call || !call->nuaHandle() || call->ended() || mUri.empty())
        return -1;
    const std::string body = focus::writeConferenceDocument(change);
    nua_info(call->nuaHandle(), SIPTAG_CONTENT_TYPE_STR(InfoType.c_str()), SIPTAG_PAYLOAD_STR(body.c_str()), TAG_END());
    return 0;
}

int ConferenceImpl::inviteParticipants(const std::list<std::shared_ptr<Address>> &addresses,
                                       std::shared_ptr<CallParams> params) {
    std::list<std::string> entities;
    // Null addresses are skipped; if nothing is left, the call fails without sending anything.
    for (const auto &address : addresses)
        if (address)
            entities.push_back(identityOf(*address));
    if (entities.empty())
        return -1;
    if (mUri.empty()) {
        // A copy: the focus's call back is accepted with what they were when the conference was asked for.
        if (params && !mCreation)
            mCallParams = std::make_shared<CallParams>(*params);
        // Between the INVITE to the factory and its answer there is no address yet but a creation
        // is pending: create() refuses then, so a further invitation in that time returns -1.
        return create(entities) ? 0 : -1;
    }
    auto change = changeOf(mUri);
    for (const auto &entity : entities) {
        focus::UserEntry user;
        user.entity = entity;
        change.users.push_back(user);
    }
    return request(change);
}

int ConferenceImpl::addParticipant(std::shared_ptr<Address> address) {
    return inviteParticipants({address}, nullptr);
}

// Invites the peers of existing calls. Null calls, the conference's own call and calls without a
// remote address are skipped. The others wait in mMerging and keep running until reconcile() sees
// a present device of the same identity, so nobody is cut off before they are in.
int ConferenceImpl::addParticipants(const std::list<std::shared_ptr<Call>> &calls) {
    std::list<std::shared_ptr<Address>> addresses;
    for (const auto &call : calls) {
        if (!call || call == mCall || !call->getRemoteAddress())
            continue;
        addresses.push_back(call->getRemoteAddress()->clone());
        mMerging.push_back(call);
    }
    return inviteParticipants(addresses, nullptr);
}

// Compares the objects themselves, not their addresses: a participant taken from another
// conference gives "". The local user is found as well.
std::string ConferenceImpl::entityOf(const std::shared_ptr<const Participant> &participant) const {
    for (const auto &[entity, known] : mParticipants)
        if (known == participant)
            return entity;
    return {};
}

int ConferenceImpl::removeParticipant(std::shared_ptr<Participant> participant) {
    const std::string entity = entityOf(participant);
    if (entity.empty())
        return -1;
    auto change = changeOf(mUri);
    focus::UserEntry user;
    user.entity = entity;
    // "deleted" asks the focus to take the user out. The participant stays in the local list until
    // a state without them arrives.
    user.state = "deleted";
    change.users.push_back(user);
    return request(change);
}

void ConferenceImpl::setParticipantAdminStatus(std::shared_ptr<Participant> participant, bool admin) {
    const std::string entity = entityOf(participant);
    if (entity.empty())
        return;
    auto change = changeOf(mUri);
    focus::UserEntry user;
    user.entity = entity;
    // "partial" limits the change to what the entry carries, here the roles. The result of the
    // request is not passed on, since the method returns nothing.
    user.state = "partial";
    user.roles = std::vector<std::string>{admin ? "admin" : "participant"};
    change.users.push_back(user);
    request(change);
}

// The new subject is not kept here: getSubject() and onSubjectChanged follow once the focus has
// sent it back in its state.
int ConferenceImpl::setSubject(const std::string &subject) {
    auto change = changeOf(mUri);
    change.subject = subject;
    return request(change);
}

void ConferenceImpl::setMicrophoneMuted(bool muted) {
    if (mCall)
        mCall->setMicrophoneMuted(muted);
}

std::shared_ptr<const AudioDevice> ConferenceImpl::getInputAudioDevice() const {
    return mCall ? mCall->getInputAudioDevice() : nullptr;
}

std::shared_ptr<const AudioDevice> ConferenceImpl::getOutputAudioDevice() const {
    return mCall ? mCall->getOutputAudioDevice() : nullptr;
}

void ConferenceImpl::setInputAudioDevice(std::shared_ptr<AudioDevice> device) {
    if (!mCall)
        return;
    // The call tells where its stream moved, which the conference passes on.
    mCall->setInputAudioDevice(std::move(device));
}

void ConferenceImpl::setOutputAudioDevice(std::shared_ptr<AudioDevice> device) {
    if (!mCall)
        return;
    mCall->setOutputAudioDevice(std::move(device));
}

// Reached through CallWatch, so listeners hear of a device once the call reports it, not when a
// setter is called.
void ConferenceImpl::audioDeviceChanged(const std::shared_ptr<const AudioDevice> &device) {
    auto self = shared_from_this();
    mListeners.notify([&](ConferenceListener &l) { l.onAudioDeviceChanged(self, device); });
}

bool ConferenceImpl::isRecording() const {
    const auto current = mCall ? mCall->getCurrentParams() : nullptr;
    // True when another member's device reports a recording or our own call is recorded.
    // stopRecording() ends only the latter, so this can still be true after it.
    return mRecordedElsewhere || (current && current->isRecording());
}

void ConferenceImpl::stopRecording() {
    if (mCall)
        mCall->stopRecording();
}

// Entering and leaving resume and pause the call; the subscription is untouched, so the state
// keeps coming while this side is away.
int ConferenceImpl::enter() {
    return mCall ? mCall->resume() : -1;
}

int ConferenceImpl::leave() {
    return mCall ? mCall->pause() : -1;
}

// Only ends the call: the conference's own states follow from callStateChanged() as the call goes
// through End and Released.
void ConferenceImpl::terminate() {
    if (mCall)
        mCall->terminate();
}

void ConferenceImpl::received(const focus::ConferenceDocument &document) {
    const bool full = document.state == "full";
    // False means that the document does not fit onto what is known. Nothing is reconciled then,
    // so participants and devices keep their last consistent state until the full one comes.
    if (!focus::applyConferenceChange(mDocument, document)) {
        // A change was lost: a refresh brings the whole state again.
        log(LogLevel::Warning, Domain, "conference state of " + mUri + " out of step, asking for all of it");
        nua_subscribe(mSubscription, SIPTAG_EXPIRES_STR("600"), TAG_END());
        return;
    }
    // Done before reconcile(), so that listeners called from there already find chat enabled and
    // its address known.
    if (const auto chat = focus::conferenceUriFor(mDocument, "chat"); !chat.empty()) {
        mChatUri = chat;
        mParams->enableChat(true);
    }
    // Before State::Created is told, so that its listeners find the participants and devices in
    // place.
    reconcile();
    if (full) {
        // A refresh brings a full state again: Created is told for the first one only,
        // onFullStateReceived for each.
        if (!mHaveState) {
            mHaveState = true;
            setState(State::Created);
        }
        auto self = shared_from_this();
        mListeners.notify([&](ConferenceListener &l) { l.onFullStateReceived(self); });
    }
}

// Compares mDocument with the known participants and devices and tells listeners the differences.
// Additions and updates come first, then removals, recording, subject and active speaker; the
// video goes last because it depends on both the devices and the speaker. Running it twice on the
// same document should find nothing new to add or remove.
void ConferenceImpl::reconcile() {
    auto self = shared_from_this();
    // What this side can tell of the others' media is its own hop to the focus: encrypted or not.
    const auto current = mCall ? mCall->getCurrentParams() : nullptr;
    const parlovox::SecurityLevel level = current && current->getMediaEncryption() != MediaEncryption::None
                                              ? parlovox::SecurityLevel::PointToPointEncrypted
                                              : parlovox::SecurityLevel::None;
    std::set<std::string> users;
    std::set<std::string> endpoints;
    for (const auto &entry : mDocument.users) {
        users.insert(entry.entity);
        // operator[] puts in a null pointer for an unknown entity, which is how a new user is
        // recognised; it has to be filled before anything uses it.
        auto &participant = mParticipants[entry.entity];
        const bool added = !participant;
        if (added) {
            // The earliest joining time of the user's devices, at most now: at time 1000 with
            // devices from 900 and 950 it is 900. It is worked out only when the participant is
            // created.
            std::time_t joined = std::time(nullptr);
            for (const auto &endpoint : entry.endpoints)
                if (endpoint.joiningTime)
                    joined = std::min(joined, *endpoint.joiningTime);
            participant = std::make_shared<ParticipantImpl>(Factory::get()->createAddress(entry.entity), joined);
            if (entry.entity == mMeEntity)
                mMe = participant;
        }
        // Before the devices: what they tell of the member is read with his name already on it.
        participant->takeDisplayName(entry);
        const bool adminMoved = participant->takeRoles(entry);
        participant->setSecurityLevel(level);
        // A new participant is announced once, with the roles already taken, so there is no
        // separate admin event. The local user is never announced as added, but an admin change of
        // theirs is told, even on first sight.
        if (added && participant != mMe)
            mListeners.notify([&](ConferenceListener &l) { l.onParticipantAdded(self, participant); });
        else if (adminMoved)
            mListeners.notify([&](ConferenceListener &l) { l.onParticipantAdminStatusChanged(self, participant); });

        for (const auto &endpoint : entry.endpoints) {
            endpoints.insert(endpoint.entity);
            auto &device = mDevices[endpoint.entity];
            const bool fresh = !device;
            if (fresh) {
                device = std::make_shared<ParticipantDeviceImpl>(Factory::get()->createAddress(endpoint.entity),
                                                                 participant);
                // The device keeps this callback and the conference keeps the device: a strong
                // pointer would make a cycle that is never freed.
                std::weak_ptr<ConferenceImpl> weak = self;
                device->attachVideo(mHost.conferenceCore(), [weak] {
                    if (auto conference = weak.lock())
                        conference->syncVideo();
                });
                participant->devices().push_back(device);
            }
            device->setSecurityLevel(level);
            // take() brings the device up to date and returns which aspects moved; listeners are
            // then told only of those.
            const auto changes = device->take(endpoint);
            // A merged call's peer is in: its own call is no longer needed.
            const auto endMergedCall = [&]() {
                if (device->getState() == ParticipantDevice::State::Present)
                    std::erase_if(mMerging, [&](const std::shared_ptr<Call> &call) {
                        // Compares the identity of the call's peer with the user's entity. A match
                        // ends the call and drops it from mMerging, so it is not ended again by
                        // the next notification.
                        if (identityOf(*call->getRemoteAddress()) != entry.entity)
                            return false;
                        call->terminate();
                        return true;
                    });
            };
            // A new device is announced with its state already taken, so the single events for
            // changes are skipped.
            if (fresh) {
                mListeners.notify([&](ConferenceListener &l) { l.onParticipantDeviceAdded(self, device); });
                // It may have been in before this side first heard of the conference.
                endMergedCall();
                continue;
            }
            if (changes.state)
                mListeners.notify([&](ConferenceListener &l) {
                    l.onParticipantDeviceStateChanged(self, device, device->getState());
                });
            if (changes.speaking)
                mListeners.notify([&](ConferenceListener &l) {
                    l.onParticipantDeviceIsSpeakingChanged(self, device, device->getIsSpeaking());
                });
            if (changes.muted)
                mListeners.notify(
                    [&](ConferenceListener &l) { l.onParticipantDeviceIsMuted(self, device, device->getIsMuted()); });
            if (changes.media || changes.video) {
                mListeners.notify(
                    [&](ConferenceListener &l) { l.onParticipantDeviceMediaCapabilityChanged(self, device); });
                mListeners.notify(
                    [&](ConferenceListener &l) { l.onParticipantDeviceMediaAvailabilityChanged(self, device); });
            }
            if (changes.screen)
                mListeners.notify([&](ConferenceListener &l) {
                    l.onParticipantDeviceScreenSharingChanged(self, device, device->screenSharingEnabled());
                });
            device->tell(changes);
            endMergedCall();
        }
    }
    for (auto it = mDevices.begin(); it != mDevices.end();) {
        if (endpoints.contains(it->first)) {
            ++it;
            continue;
        }
        // The local pointer keeps the device alive after it is erased from the map. It is out of
        // the map and out of its owner's list before listeners hear of it, so they see the lists
        // without it.
        auto device = it->second;
        it = mDevices.erase(it);
        device->leave();
        if (auto owner = std::dynamic_pointer_cast<ParticipantImpl>(device->getParticipant()))
            owner->devices().remove(device);
        if (mActiveSpeaker == device)
            mActiveSpeaker.reset();
        mListeners.notify([&](ConferenceListener &l) { l.onParticipantDeviceRemoved(self, device); });
    }
    // Comes after the devices, so onParticipantDeviceRemoved is told before onParticipantRemoved.
    // When the local user is gone from the document, mMe is cleared without an event.
    for (auto it = mParticipants.begin(); it != mParticipants.end();) {
        if (users.contains(it->first)) {
            ++it;
            continue;
        }
        auto participant = it->second;
        it = mParticipants.erase(it);
        if (participant == mMe)
            mMe.reset();
        else
            mListeners.notify([&](ConferenceListener &l) { l.onParticipantRemoved(self, participant); });
    }
    // Only the others' devices count, since isRecording() asks our own call directly; a device
    // that says nothing about recording counts as not recording.
    bool recorded = false;
    for (const auto &entry : mDocument.users)
        if (entry.entity != mMeEntity)
            for (const auto &endpoint : entry.endpoints)
                recorded = recorded || endpoint.recording.value_or(false);
    if (recorded != mRecordedElsewhere) {
        mRecordedElsewhere = recorded;
        if (auto impl = std::dynamic_pointer_cast<call::CallImpl>(mCall))
            impl->setRecordedElsewhere(recorded);
    }
    const std::string subject = getSubject();
    // mToldSubject is the subject last announced, so a notification that repeats it stays silent.
    if (subject != mToldSubject) {
        mToldSubject = subject;
        if (auto impl = std::dynamic_pointer_cast<call::CallImpl>(mCall))
            impl->setConferenceSubject(subject);
        mListeners.notify([&](ConferenceListener &l) { l.onSubjectChanged(self, subject); });
    }
    // The document names the speaker by device endpoint. No speaker, or one whose device is not
    // known, gives null, and listeners are told so if there was a speaker before.
    const std::string speaker = mDocument.activeSpeaker.value_or("");
    const auto found = mDevices.find(speaker);
    auto active = found == mDevices.end() ? nullptr : found->second;
    if (active != mActiveSpeaker) {
        mActiveSpeaker = active;
        mListeners.notify([&](ConferenceListener &l) { l.onActiveSpeakerParticipantDevice(self, active); });
    }
    syncVideo();
}

void ConferenceImpl::onNuaEvent(nua_event_t event, int status, const char *, nua_handle_t *handle, const sip_t *sip,
                                tagi_t tags[]) {
    // A listener called from here may drop the last reference to the conference; this one keeps it
    // alive until the event is handled.
    auto keep = shared_from_this();
    if (handle == mCreation) {
        if (event == nua_r_invite && status >= 200 && status < 300) {
            url_t *contact = sip && sip->sip_contact ? sip->sip_contact->m_url : nullptr;
            if (contact) {
                // The conference's address is the answered Contact without parameters and headers:
                // "sip:abc@host;transport=tcp" becomes "sip:abc@host". The copy leaves the parsed
                // message untouched.
                url_t bare = *contact;
                bare.url_params = nullptr;
                bare.url_headers = nullptr;
                // Without a memory home the text is allocated for us, so it is freed below, after
                // setUri() has copied it. A failed allocation gives an empty address.
                char *text = url_as_string(nullptr, &bare);
                setUri(text ? text : "");
                su_free(nullptr, text);
            }
            if (sip::Stack *stack = mHost.conferenceStack())
                focus::acknowledgeWithoutMedia(mCreation, sip, *stack);
            log(LogLevel::Message, Domain, "conference created at " + mUri);
            // The session only asked for the conference: the focus now calls us with the media.
            nua_bye(mCreation, TAG_END());
        } else if (event == nua_r_invite && mCreationRequest.challenged(status, sip)) {
            if (sip::Stack *stack = mHost.conferenceStack())
                sendCreation(*stack);
        } else if (event == nua_r_invite && status >= 300) {
            log(LogLevel::Warning, Domain, "conference factory refused: " + std::to_string(status));
            setState(State::CreationFailed);
        } else if (event == nua_i_state) {
            int callState = nua_callstate_init;
            tl_gets(tags, NUTAG_CALLSTATE_REF(callState), TAG_END());
            // The handle is destroyed only now, when the BYE or the refusal has run its course. A
            // null mCreation also lets create() start again.
            if (callState == nua_callstate_terminated) {
                sip::Stack::destroyHandle(mCreation);
                mCreation = nullptr;
            }
        }
        return;
    }
    if (handle == mSubscription) {
        if (event == nua_i_notify && sip && sip->sip_payload) {
            const auto document =
                focus::readConferenceDocument(std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len));
            if (document)
                received(*document);
            else
                log(LogLevel::Warning, Domain, "unreadable conference state from " + mUri);
        } else if (event == nua_r_subscribe && mSubscriptionRequest.challenged(status, sip)) {
            if (sip::Stack *stack = mHost.conferenceStack())
                sendSubscription(*stack);
        } else if (event == nua_r_subscribe && status >= 300) {
            log(LogLevel::Warning, Domain, "subscription to " + mUri + " refused: " + std::to_string(status));
        }
        return;
    }
}

} // namespace parlovox::conference
