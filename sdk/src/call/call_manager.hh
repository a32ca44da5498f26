#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sofia-sip/nua.h>

#include <parlovox/call.hh>

#include "call/call_host.hh"
#include "call/call_sounds.hh"
#include "call/dtls_identities.hh"
#include "call/sdp.hh"
#include "media/event_sink.hh"
#include "media/sound_card_manager.hh"
#include "media/zrtp_cache.hh"
#include "storage/call_log_store.hh"

namespace parlovox {
class CallParams;
}

namespace parlovox::call {

class CallImpl;

// "display" <uri> of a From, To or Refer-To header, without its parameters (tags belong to the dialog).
std::shared_ptr<Address> addressOfHeader(const sip_addr_t *header);

// The calls of one core: creates them, keeps the list the core hands out, tells the core's listeners, and owns
// what every call shares (call history, the codecs offered).
class CallManager {
public:
    CallManager(CallHost &host, std::shared_ptr<storage::Database> database);
    ~CallManager();
    CallManager(const CallManager &) = delete;
    CallManager &operator=(const CallManager &) = delete;

    std::shared_ptr<Call> invite(const std::shared_ptr<const Address> &address,
                                 const std::shared_ptr<const CallParams> &params);
    std::shared_ptr<CallParams> createParams(const std::shared_ptr<Call> &call) const;
    std::list<std::shared_ptr<Call>> calls() const;
    int callCount() const { return static_cast<int>(mCalls.size()); }
    // Calls still going on: an ended call stays listed until it is released, but no longer counts.
    int ongoingCallCount() const;
    // The call in the foreground: running, not on hold.
    std::shared_ptr<Call> currentCall() const;
    std::shared_ptr<Call> callByRemoteAddress(const std::shared_ptr<const Address> &remote) const;
    int terminateAll();

    storage::CallLogStore &logs() { return *mLogs; }
    // The core's cards.
    media::SoundCardManager &soundCards();
    // The core's current capture (or playback) device changed: the running calls on the core's device follow it.
    void coreDeviceChanged(bool capture, const std::shared_ptr<AudioDevice> &device);

    // An INVITE on no handle of ours: a new incoming call. False when it was refused.
    bool takeIncoming(nua_handle_t *handle, const sip_t *sip);
    // The stack is about to go: every call ends at once, without a word on the wire.
    void stackStopping();
    // The core is being destroyed: what calls are left end without telling anyone, since no handle to the core can
    // be given out any more.
    void dropAll();
    // Timers of the calls (no-answer time-out).
    void tick();
    std::optional<std::chrono::steady_clock::time_point> nextDue() const;

    // For the calls.
    CallHost &host() { return mHost; }
    std::shared_ptr<media::EventSink> eventSink() const { return mSink; }
    // Our audio codecs in offer order, telephone-event included.
    std::vector<SdpCodec> localCodecs() const;
    std::shared_ptr<media::SoundCard> captureCard();
    std::shared_ptr<media::SoundCard> playbackCard();
    // The ringer device's card, else the playback one.
    std::shared_ptr<media::SoundCard> ringerCard();
    const CallSounds &sounds() const { return mSounds; }
    // A call is about to open its sound cards.
    void audioStarting() { mSounds.stop(); }
    void stateChanged(const std::shared_ptr<CallImpl> &call, Call::State state, const std::string &message);
    void logUpdated(const std::shared_ptr<CallLog> &log);
    void dtmfReceived(const std::shared_ptr<CallImpl> &call, int dtmf);
    void transferStateChanged(const std::shared_ptr<CallImpl> &call, Call::State state);
    void statsUpdated(const std::shared_ptr<CallImpl> &call, const std::shared_ptr<const CallStats> &stats);
    void encryptionChanged(const std::shared_ptr<CallImpl> &call, bool on, const std::string &authenticationToken);
    DtlsIdentities &dtlsIdentities() { return mDtlsIdentities; }
    // The retained ZRTP secrets of the configured secrets file (kept for this run only without one).
    std::shared_ptr<media::zrtp::Cache> zrtpCache();
    // A REFER asked call to be transferred to target (replaces: the dialog the new call takes over).
    void referred(const std::shared_ptr<CallImpl> &call, const std::shared_ptr<const Address> &target,
                  const std::string &replaces);
    // The account whose identity matches the address (weakly), else the default one; may be null.
    std::shared_ptr<Account> accountFor(const std::shared_ptr<const Address> &local) const;

private:
    void add(const std::shared_ptr<CallImpl> &call);
    // While encryption is mandatory, a call asked without any takes the core's (SRTP when that is None too).
    void enforceMandatoryEncryption(CallParams &params) const;
    // The call whose dialog a Replaces header names; null when none.
    std::shared_ptr<CallImpl> callReplacedBy(const sip_replaces_t *replaces) const;

    CallHost &mHost;
    std::shared_ptr<storage::Database> mDatabase;
    std::unique_ptr<storage::CallLogStore> mLogs;
    std::shared_ptr<media::EventSink> mSink;
    DtlsIdentities mDtlsIdentities;
    std::shared_ptr<media::zrtp::Cache> mZrtpCache;
    std::vector<std::shared_ptr<CallImpl>> mCalls;
    CallSounds mSounds;
};

} // namespace parlovox::call
