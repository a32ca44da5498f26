/*
 * Keeps the list of calls and carries events between them, the core and its listeners. Outgoing
 * calls come in through invite() and incoming ones through takeIncoming(); both fill a
 * CallImpl::Setup, and add() puts the new call into mCalls. Its state changes then pass through
 * stateChanged(), which drives the sounds, tells the core's listeners and drops the call from
 * mCalls once it is Released. Because that can shrink the list in the middle of a loop, loops such
 * as those of tick() and terminateAll() walk a copy.
 */
#include "call/call_manager.hh"

#include <algorithm>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>

#include "address/address_impl.hh"
#include "call/call_impl.hh"
#include "call/log_domain.hh"
#include "core/core_devices.hh"
#include "logging/log.hh"
#include "sip/contact.hh"
#include "sip/stack.hh"

namespace parlovox::call {

namespace {

// Media threads post here; the task runs at the core's next iterate.
class HostSink final : public media::EventSink {
public:
    // Holds the host by reference only, so the host must outlive the sink and whoever shares it.
    explicit HostSink(CallHost &host) : mHost(host) {}
    void post(Task task) override { mHost.postToCore(std::move(task)); }

private:
    CallHost &mHost;
};

} // namespace

std::shared_ptr<Address> addressOfHeader(const sip_addr_t *header) {
    if (!header)
        return nullptr;
    char *uri = url_as_string(nullptr, header->a_url);
    std::string text = "<" + std::string(uri ? uri : "") + ">";
    // The URI was allocated without a home and is freed here, after text has taken its copy.
    su_free(nullptr, uri);
    if (header->a_display && *header->a_display)
        text = std::string(header->a_display) + " " + text;
    return address::AddressImpl::parse(text);
}

// The log store is built from mDatabase because the parameter has been moved from by then. The
// certificate path is passed as a function that reads the configuration when called; it captures
// the host by reference, so the host must outlive this object.
CallManager::CallManager(CallHost &host, std::shared_ptr<storage::Database> database)
    : mHost(host), mDatabase(std::move(database)), mLogs(std::make_unique<storage::CallLogStore>(mDatabase)),
      mSink(std::make_shared<HostSink>(host)),
      mDtlsIdentities([&host] { return host.callConfig().getString("sip", "user_certificates_path", ""); }) {}

CallManager::~CallManager() {
    dropAll();
}

// Lists the enabled audio payload types in the order the core holds them; disabled ones are left
// out.
std::vector<SdpCodec> CallManager::localCodecs() const {
    std::vector<SdpCodec> codecs;
    for (const auto &type : mHost.coreHandle()->getAudioPayloadTypes())
        if (type->enabled())
            codecs.push_back({type->getNumber(), type->getMimeType(), type->getClockRate(), type->getChannels(),
                              type->getRecvFmtp()});
    return codecs;
}

media::SoundCardManager &CallManager::soundCards() {
    return core::CoreDevices::of(*mHost.coreHandle()).cards();
}

// The card the core uses now, with the file card pointed at the files the configuration names at this moment.
std::shared_ptr<media::SoundCard> CallManager::captureCard() {
    auto &devices = core::CoreDevices::of(*mHost.coreHandle());
    devices.applyFileCard();
    return devices.captureCard();
}

std::shared_ptr<media::SoundCard> CallManager::playbackCard() {
    auto &devices = core::CoreDevices::of(*mHost.coreHandle());
    devices.applyFileCard();
    return devices.playbackCard();
}

// Looks up the core's ringer device by its id and falls back to the playback card when no such
// card is found.
std::shared_ptr<media::SoundCard> CallManager::ringerCard() {
    auto core = mHost.coreHandle();
    auto &devices = core::CoreDevices::of(*core);
    devices.applyFileCard();
    if (auto card = devices.cards().find(core->getRingerDevice()))
        return card;
    return devices.playbackCard();
}

// Walks a copy of the list, so a call that is released while it reacts does not upset the loop.
void CallManager::coreDeviceChanged(bool capture, const std::shared_ptr<AudioDevice> &device) {
    const auto calls = mCalls;
    for (const auto &call : calls)
        call->coreDeviceChanged(capture, device);
}

// Finds the account whose identity has the same user name and either matches as a whole or shares
// the domain. The first match in the host's order wins. A null address, or one that no account
// matches, gets the default account, which may be null.
std::shared_ptr<Account> CallManager::accountFor(const std::shared_ptr<const Address> &local) const {
    if (local)
        for (const auto &account : mHost.callAccounts())
            if (const auto identity = account->getParams()->getIdentityAddress();
                identity && identity->getUsername() == local->getUsername() &&
                (identity->weakEqual(local) || local->getDomain() == identity->getDomain()))
                return account;
    return mHost.callDefaultAccount();
}

// With a call, answers a copy of its parameters that can be changed without touching the call;
// without one, fresh parameters with encryption and video set from the configuration.
std::shared_ptr<CallParams> CallManager::createParams(const std::shared_ptr<Call> &call) const {
    if (call)
        return call->getParams()->clone();
    auto params = std::make_shared<CallParams>();
    params->setMediaEncryption(static_cast<MediaEncryption>(mHost.callConfig().getInt("sip", "media_encryption", 0)));
    params->enableVideo(mHost.callConfig().getBool("video", "automatically_initiate", false));
    return params;
}

// Changes the parameters only when they ask for no encryption and the configuration demands it; a
// method already chosen stays, even if it differs from the configured one.
void CallManager::enforceMandatoryEncryption(CallParams &params) const {
    auto &config = mHost.callConfig();
    if (params.getMediaEncryption() != MediaEncryption::None ||
        !config.getBool("sip", "media_encryption_mandatory", false))
        return;
    const int configured = config.getInt("sip", "media_encryption", 0);
    // Links and the command line ask for None: the configured method, else SRTP, so that the call is never plain.
    params.setMediaEncryption(configured > 0 && configured <= 3 ? static_cast<MediaEncryption>(configured)
                                                                : MediaEncryption::SRTP);
}

// The call is in mCalls before listeners run, so they find it there. For the first call,
// onFirstCallStarted comes before onCallCreated.
void CallManager::add(const std::shared_ptr<CallImpl> &call) {
    mCalls.push_back(call);
    auto core = mHost.coreHandle();
    if (mCalls.size() == 1)
        mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onFirstCallStarted(core); });
    std::shared_ptr<Call> handle = call;
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onCallCreated(core, handle); });
}

// Places an outgoing call. Answers null when the address is missing or has no domain, or when the
// host takes no calls; no call is created then.
std::shared_ptr<Call> CallManager::invite(const std::shared_ptr<const Address> &address,
                                          const std::shared_ptr<const CallParams> &params) {
    if (!address || address->getDomain().empty() || !mHost.takesCalls())
        return nullptr;
    // A copy is taken because the next step may change the encryption, which must not show in the
    // caller's object.
    auto chosen = params ? params->clone() : createParams(nullptr);
    enforceMandatoryEncryption(*chosen);
    auto account = chosen->getAccount() ? chosen->getAccount() : mHost.callDefaultAccount();
    std::shared_ptr<const Address> local;
    if (account)
        local = account->getParams()->getIdentityAddress();
    // Without an account identity the call goes out as anonymous, at the local address the stack
    // would use towards the target's domain, or at localhost when there is no stack.
    if (!local) {
        auto *stack = mHost.sipStack();
        local = address::AddressImpl::parse(
            "sip:anonymous@" + (stack ? sip::uriHost(stack->localAddressFor(address->getDomain())) : "localhost"));
    }
    CallImpl::Setup setup;
    setup.dir = Call::Dir::Outgoing;
    setup.local = local;
    setup.remote = address->clone();
    setup.account = account;
    setup.params = chosen;
    auto call = std::make_shared<CallImpl>(*this, setup);
    // Added before it starts, so listeners hear that the call was created before start() does
    // anything.
    add(call);
    call->start(address);
    return call;
}

// False means the request was not taken and the handle is left as it was. True means it was dealt
// with here, which includes requests that were refused.
bool CallManager::takeIncoming(nua_handle_t *handle, const sip_t *sip) {
    if (!sip || !sip->sip_from || !sip->sip_to)
        return false;
    // A refused request never becomes a CallImpl, so the handle has no owner to release it and is
    // destroyed right after the response.
    if (!mHost.takesCalls()) {
        nua_respond(handle, SIP_503_SERVICE_UNAVAILABLE, TAG_END());
        nua_handle_destroy(handle);
        return true;
    }
    auto remote = addressOfHeader(sip->sip_from);
    auto local = addressOfHeader(sip->sip_to);
    if (!remote || !local)
        return false;
    // RFC 3891: a call that replaces one of ours is taken at once, and the old one ends.
    std::shared_ptr<CallImpl> replaced;
    if (sip->sip_replaces) {
        // Looked up before the new call is built: a Replaces header that matches none of our calls
        // is answered with 481 instead of ringing as an ordinary call.
        replaced = callReplacedBy(sip->sip_replaces);
        if (!replaced) {
            nua_respond(handle, 481, "Call/Transaction Does Not Exist", TAG_END());
            nua_handle_destroy(handle);
            return true;
        }
    }
    CallImpl::Setup setup;
    setup.dir = Call::Dir::Incoming;
    setup.local = local;
    setup.remote = remote;
    setup.account = accountFor(local);
    setup.params = createParams(nullptr);
    if (setup.account)
        setup.params->setAccount(setup.account);
    auto call = std::make_shared<CallImpl>(*this, setup);
    // The handle is tied to the call before receive() runs. The cast fixes the pointer to the
    // HandleOwner base, whose address may differ from that of the whole object.
    nua_handle_bind(handle, static_cast<sip::HandleOwner *>(call.get()));
    // A refused offer is no call anyone could answer: nobody hears of it.
    if (!call->receive(handle, sip))
        return true;
    add(call);
    call->ring();
    // The old call ends only after the new one was accepted; if accept() fails, the old one goes
    // on and the new one has merely rung.
    if (replaced && call->accept() == 0)
        replaced->endReplaced();
    return true;
}

// Maps a Replaces header to one of our calls: the stack finds the dialog's handle, and the loop
// finds the call that owns it. Calls already released do not count.
std::shared_ptr<CallImpl> CallManager::callReplacedBy(const sip_replaces_t *replaces) const {
    auto *stack = mHost.sipStack();
    if (!stack || !replaces)
        return nullptr;
    nua_handle_t *handle = nua_handle_by_replaces(stack->nua(), replaces);
    if (!handle)
        return nullptr;
    std::shared_ptr<CallImpl> found;
    for (const auto &call : mCalls)
        if (call->nuaHandle() == handle && !call->released())
            found = call;
    // The lookup returned the handle with a reference, which is given back here whether or not a
    // call matched.
    nua_handle_unref(handle);
    return found;
}

// Places the call a REFER asked for, with fresh parameters rather than those of the referring
// call. The account is chosen by that call's local address, so the new call goes out under the
// same identity where an account matches.
void CallManager::referred(const std::shared_ptr<CallImpl> &call, const std::shared_ptr<const Address> &target,
                           const std::string &replaces) {
    auto params = createParams(nullptr);
    params->setAccount(accountFor(call->getCallLog() ? call->getCallLog()->getLocalAddress() : nullptr));
    // The Replaces value travels as a header of the new INVITE, by which the target can tell which
    // of its calls is to be replaced.
    if (!replaces.empty())
        params->addCustomHeader("Replaces", replaces);
    auto created = invite(target, params);
    if (!created)
        log(LogLevel::Warning, LogDomain, "transfer to " + target->asString() + " not placed");
    else
        std::static_pointer_cast<CallImpl>(created)->notifyReferrer(call);
}

std::list<std::shared_ptr<Call>> CallManager::calls() const {
    return {mCalls.begin(), mCalls.end()};
}

// Calls in End or Error stay in mCalls until they are Released, so the size of the list would
// count too many. Paused calls do count.
int CallManager::ongoingCallCount() const {
    return static_cast<int>(std::count_if(mCalls.begin(), mCalls.end(), [](const auto &call) {
        const auto state = call->getState();
        return state != Call::State::End && state != Call::State::Error && state != Call::State::Released;
    }));
}

// Answers the first call in list order that is running or being set up by us. Paused,
// PausedByRemote and Referred do not qualify: with a paused call first and a running one second,
// the second is current.
std::shared_ptr<Call> CallManager::currentCall() const {
    for (const auto &call : mCalls) {
        const auto state = call->getState();
        if (state == Call::State::StreamsRunning || state == Call::State::Connected ||
            state == Call::State::OutgoingInit || state == Call::State::OutgoingProgress ||
            state == Call::State::OutgoingRinging || state == Call::State::OutgoingEarlyMedia ||
            state == Call::State::Updating || state == Call::State::UpdatedByRemote)
            return call;
    }
    return nullptr;
}

// Compares with weakEqual() and answers the first match in list order, so with two calls to one
// peer the older entry is found.
std::shared_ptr<Call> CallManager::callByRemoteAddress(const std::shared_ptr<const Address> &remote) const {
    if (!remote)
        return nullptr;
    for (const auto &call : mCalls)
        if (call->getRemoteAddress() && call->getRemoteAddress()->weakEqual(remote))
            return call;
    return nullptr;
}

// Works on a copy, since a call that reaches Released inside terminate() is erased from mCalls by
// stateChanged(). The result is 0 even when there are no calls.
int CallManager::terminateAll() {
    const auto calls = mCalls;
    for (const auto &call : calls)
        call->terminate();
    return 0;
}

// Abandons the calls, then silences the sounds, then empties the list. The copy keeps each call
// alive until its abandon() has returned, even if it leaves mCalls on the way.
void CallManager::stackStopping() {
    const auto calls = mCalls;
    for (const auto &call : calls)
        call->abandon();
    // After the calls: their end would sound a tone.
    mSounds.stop();
    mCalls.clear();
}

// Unlike stackStopping(), this walks mCalls itself, so drop() must not lead to a Released state
// change, which would erase from the list under the loop. The destructor relies on it too.
void CallManager::dropAll() {
    for (const auto &call : mCalls)
        call->drop();
    mSounds.stop();
    mCalls.clear();
}

// All calls are given the same moment, taken once before the loop.
void CallManager::tick() {
    const auto now = std::chrono::steady_clock::now();
    const auto calls = mCalls;
    for (const auto &call : calls)
        call->tick(now);
}

// Answers the earliest time at which a call wants its tick(). With calls due in 5 s and 2 s and a
// third with nothing due, it is the one in 2 s; with nothing due at all it is empty.
std::optional<std::chrono::steady_clock::time_point> CallManager::nextDue() const {
    std::optional<std::chrono::steady_clock::time_point> due;
    for (const auto &call : mCalls)
        if (const auto when = call->nextDue(); when && (!due || *when < *due))
            due = when;
    return due;
}

// Each state change runs in a fixed order: sounds, then the core's listeners, then, for Released
// only, removal from the list. Listeners of Released can therefore still find the call in calls().
void CallManager::stateChanged(const std::shared_ptr<CallImpl> &call, Call::State state, const std::string &message) {
    auto core = mHost.coreHandle();
    // Before the listeners: one that answers at once has stopped the ringing by the time this returns.
    mSounds.stateChanged(mCalls, *call, state, mHost.callConfig(), core->getRing(),
                         Factory::get()->getSoundResourcesDir(),
                         {[this] { return ringerCard(); }, [this] { return playbackCard(); }});
    std::shared_ptr<Call> handle = call;
    mHost.notifyCoreListeners(
        [&](CoreListener &listener) { listener.onCallStateChanged(core, handle, state, message); });
    if (state != Call::State::Released)
        return;
    // The size from before the erase tells an emptied list from one that was empty already, so a
    // Released that arrives after stackStopping() cleared the list does not announce a last call.
    const auto before = mCalls.size();
    std::erase(mCalls, call);
    if (before > 0 && mCalls.empty())
        mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onLastCallEnded(core); });
}

void CallManager::logUpdated(const std::shared_ptr<CallLog> &log) {
    auto core = mHost.coreHandle();
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onCallLogUpdated(core, log); });
}

// The call's own listeners hear of the key before the core's do. transferStateChanged(),
// statsUpdated() and encryptionChanged() keep the same order.
void CallManager::dtmfReceived(const std::shared_ptr<CallImpl> &call, int dtmf) {
    auto core = mHost.coreHandle();
    std::shared_ptr<Call> handle = call;
    call->notifyDtmf(dtmf);
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onDtmfReceived(core, handle, dtmf); });
}

void CallManager::transferStateChanged(const std::shared_ptr<CallImpl> &call, Call::State state) {
    auto core = mHost.coreHandle();
    std::shared_ptr<Call> handle = call;
    call->notifyTransferState(state);
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onTransferStateChanged(core, handle, state); });
}

void CallManager::statsUpdated(const std::shared_ptr<CallImpl> &call, const std::shared_ptr<const CallStats> &stats) {
    auto core = mHost.coreHandle();
    std::shared_ptr<Call> handle = call;
    call->notifyStats(stats);
    mHost.notifyCoreListeners([&](CoreListener &listener) { listener.onCallStatsUpdated(core, handle, stats); });
}

// Shares one cache among calls for as long as the configured path stays the same. A changed path
// makes a new cache at the next request, while holders of the old one keep it through their shared
// pointer.
std::shared_ptr<media::zrtp::Cache> CallManager::zrtpCache() {
    const std::string path = mHost.callConfig().getString("sip", "zrtp_secrets_file", "");
    if (!mZrtpCache || mZrtpCache->path() != path)
        mZrtpCache = std::make_shared<media::zrtp::Cache>(path);
    return mZrtpCache;
}

// Passes the token on as it is given; encryptionSettled() reads it from the ZRTP outcome just
// before.
void CallManager::encryptionChanged(const std::shared_ptr<CallImpl> &call, bool on,
                                    const std::string &authenticationToken) {
    auto core = mHost.coreHandle();
    std::shared_ptr<Call> handle = call;
    call->notifyEncryption(on, authenticationToken);
    mHost.notifyCoreListeners(
        [&](CoreListener &listener) { listener.onCallEncryptionChanged(core, handle, on, authenticationToken); });
}

} // namespace parlovox::call
