#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <parlovox/call.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/enums.hh>
#include <parlovox/listener.hh>

struct parlovox_core;

namespace parlovox {

class Account;
class AccountManagerServices;
class AccountParams;
class Address;
class AudioDevice;
class AuthInfo;
class CallLog;
class CallParams;
class CallStats;
class ChatMessage;
class ChatMessageReaction;
class ChatRoom;
class Conference;
class ConferenceInfo;
class ConferenceParams;
class Config;
class Content;
class Core;
class CoreListener;
class Friend;
class FriendList;
class LdapParams;
class MagicSearch;
class RemoteContactDirectory;
class NatPolicy;
class PayloadType;
class Player;
class Recorder;
class RecorderParams;
class PresenceModel;
class PresenceNote;
class Transports;

// The engine instance: made by Factory::createCore, started, driven by iterate() every few milliseconds on one
// thread, stopped. Several cores may follow one another in a process.
class Core {
public:
    enum class LogCollectionUploadState : int { InProgress = 0, Delivered = 1, NotDelivered = 2 };

    virtual ~Core();
    Core(const Core &) = delete;
    Core &operator=(const Core &) = delete;

    // Lifecycle. start() and stop() return with the core On and Off; iterate() delivers what happened meanwhile.
    virtual int start() = 0;
    virtual void iterate() = 0;
    virtual void stop() = 0;
    // For a thread that sleeps between iterations: the descriptor turns readable when iterate() has work (SIP
    // input, engine threads' events, HTTP transfers), and the delay says when iterate() is due anyway (protocol
    // timers), in milliseconds, -1 when nothing is. Watch the descriptor for reading and ask for the delay again
    // before every sleep: any call into the core may change it.
    virtual int getIterateDescriptor() const = 0;
    virtual int getNextIterateDelayMs() = 0;
    virtual GlobalState getGlobalState() const = 0;
    virtual std::shared_ptr<Config> getConfig() const = 0;
    // User-Agent becomes "name/version".
    virtual void setUserAgent(const std::string &name, const std::string &version) = 0;
    virtual std::string getUserAgent() const = 0;
    // The engine's own version, for setUserAgent.
    static std::string getVersion();
    // 1 puts codecs from plug-ins before the built-in video codecs; 0 keeps the built-in order.
    virtual void setVideoCodecPriorityPolicy(int policy) = 0;

    virtual void addListener(std::shared_ptr<CoreListener> listener) = 0;
    // No callback reaches the listener once this returns, also when called from inside a callback.
    virtual void removeListener(std::shared_ptr<CoreListener> listener) = 0;

    // Security files.
    virtual std::string getZrtpSecretsFile() const = 0;
    virtual void setZrtpSecretsFile(const std::string &path) = 0;
    virtual std::string getUserCertificatesPath() const = 0;
    virtual void setUserCertificatesPath(const std::string &path) = 0;
    // The configured CA bundle; TLS falls back to the system bundle when it is missing or empty.
    virtual std::string getRootCa() const = 0;
    virtual void setRootCa(const std::string &path) = 0;

    // Listening ports, applied at the next start.
    virtual std::shared_ptr<Transports> getTransports() const = 0;
    virtual int setTransports(std::shared_ptr<const Transports> transports) = 0;

    // Remote provisioning: a percent-encoded http(s):// or file:// address, fetched and applied at every start
    // while set (GlobalState Configuring, then onConfiguringStatus); "" clears it. 0 when accepted.
    virtual int setProvisioningUri(const std::string &uri) = 0;
    // Asks the release file under misc/version_check_url_root whether a version newer than currentVersion
    // exists; the answer comes through CoreListener::onVersionUpdateCheckResultReceived.
    virtual void checkForUpdate(const std::string &currentVersion) = 0;

    // Log collection: process-wide, usable before any core exists.
    static void enableLogCollection(LogCollectionState state);
    static LogCollectionState logCollectionEnabled();
    static void setLogCollectionPrefix(const std::string &prefix);
    static void setLogCollectionMaxFileSize(size_t bytes);
    static void setLogCollectionPath(const std::string &path);
    static std::string getLogCollectionPath();
    static void resetLogCollection();
    virtual std::string getLogCollectionUploadServerUrl() const = 0;
    virtual void setLogCollectionUploadServerUrl(const std::string &url) = 0;
    // Compresses the collected logs and posts them to the upload address (https, or http on the loopback host):
    // onLogCollectionUploadStateChanged InProgress, then Delivered with the address of the uploaded file or
    // NotDelivered with the reason; onLogCollectionUploadProgressIndication on the way.
    virtual void uploadLogCollection() = 0;

    // Accounts, in the order of their proxy_<n> sections.
    virtual std::list<std::shared_ptr<Account>> getAccountList() const = 0;
    virtual std::shared_ptr<Account> getDefaultAccount() const = 0;
    virtual void setDefaultAccount(std::shared_ptr<Account> account) = 0;
    virtual std::shared_ptr<AccountParams> createAccountParams() = 0;
    virtual std::shared_ptr<Account> createAccount(std::shared_ptr<AccountParams> params) = 0;
    virtual int addAccount(std::shared_ptr<Account> account) = 0;
    virtual void removeAccount(std::shared_ptr<Account> account) = 0;
    virtual void refreshRegisters() = 0;
    virtual std::shared_ptr<NatPolicy> createNatPolicy() = 0;

    // Credentials.
    virtual void addAuthInfo(std::shared_ptr<AuthInfo> info) = 0;
    virtual void removeAuthInfo(std::shared_ptr<const AuthInfo> info) = 0;
    // An empty domain matches only records without a domain.
    virtual std::shared_ptr<const AuthInfo> findAuthInfo(const std::string &realm, const std::string &username,
                                                         const std::string &domain) const = 0;
    virtual std::list<std::shared_ptr<const AuthInfo>> getAuthInfoList() const = 0;
    virtual void abortAuthentication(std::shared_ptr<const AuthInfo> info) = 0;

    // User input to an address: a SIP URI, a user name or a phone number at the default account's domain.
    virtual std::shared_ptr<Address> interpretUrl(const std::string &text, bool applyInternationalPrefix) = 0;

    // Calls. A new call is told by onCallCreated, then by its states; it leaves getCalls() at Released.
    // Parameters: a copy of the call's own, or the defaults for a null call.
    virtual std::shared_ptr<CallParams> createCallParams(std::shared_ptr<Call> call) = 0;
    // Null when the address is unusable; otherwise the call, which may still fail (state Error).
    virtual std::shared_ptr<Call> inviteAddressWithParams(std::shared_ptr<Address> address,
                                                          std::shared_ptr<CallParams> params) = 0;
    virtual std::list<std::shared_ptr<Call>> getCalls() const = 0;
    virtual int getCallsNb() const = 0;
    // The call in the foreground (not on hold); null when none.
    virtual std::shared_ptr<Call> getCurrentCall() const = 0;
    virtual std::shared_ptr<Call> getCallByRemoteAddress2(std::shared_ptr<const Address> remote) const = 0;
    virtual int terminateAllCalls() = 0;
    // Default media encryption of new calls, and whether clear calls are refused.
    virtual MediaEncryption getMediaEncryption() const = 0;
    virtual void setMediaEncryption(MediaEncryption encryption) = 0;
    virtual bool isMediaEncryptionMandatory() const = 0;
    virtual void setMediaEncryptionMandatory(bool mandatory) = 0;
    // The loudspeaker's echo is taken out of what calls send (on by default).
    virtual bool echoCancellationEnabled() const = 0;
    virtual void enableEchoCancellation(bool enable) = 0;
    // Sounds heard here only. A DTMF key's dual tone on the playback device, until stopDtmf when durationMs <= 0;
    // other characters are ignored. A sound file on the ringer device. Each replaces the local sound playing.
    virtual void playDtmf(char dtmf, int durationMs) = 0;
    virtual void stopDtmf() = 0;
    virtual void playLocal(const std::string &file) = 0;

    // Call history, newest first.
    virtual std::list<std::shared_ptr<CallLog>> getCallLogs() const = 0;
    // Calls between remote and local (weak equality); a null local means any own identity.
    virtual std::list<std::shared_ptr<CallLog>> getCallHistory(std::shared_ptr<const Address> remote,
                                                               std::shared_ptr<const Address> local) const = 0;
    // Removing a log twice does nothing.
    virtual void removeCallLog(std::shared_ptr<CallLog> log) = 0;
    // Incoming calls missed since the last reset.
    virtual int getMissedCallsCount() const = 0;
    virtual void resetMissedCallsCount() = 0;

    // Presence: one per core, published by every registered account whose parameters enable publishing.
    virtual std::shared_ptr<PresenceModel> createPresenceModel() = 0;
    // lang: two-letter language code.
    virtual std::shared_ptr<PresenceNote> createPresenceNote(const std::string &content, const std::string &lang) = 0;
    virtual void setPresenceModel(std::shared_ptr<PresenceModel> model) = 0;
    virtual std::shared_ptr<PresenceModel> getPresenceModel() const = 0;

    // The account service at account_creator/url; never null. Its requests are answered from iterate().
    std::shared_ptr<AccountManagerServices> createAccountManagerServices();
    // Contacts (core_friends.cc). Lists added to the core keep their friends in the engine's database.
    virtual std::shared_ptr<Friend> createFriend() = 0;
    // The friend of any list with an address weakly equal to this one; null when none.
    virtual std::shared_ptr<Friend> findFriend(std::shared_ptr<const Address> address) const = 0;
    virtual std::shared_ptr<FriendList> createFriendList() = 0;
    virtual void addFriendList(std::shared_ptr<FriendList> list) = 0;
    // Deletes the list from the database and tells onFriendListRemoved; the object stays readable.
    virtual void removeFriendList(std::shared_ptr<FriendList> list) = 0;
    virtual std::shared_ptr<FriendList> getFriendListByName(const std::string &name) const = 0;
    virtual std::list<std::shared_ptr<FriendList>> getFriendsLists() const = 0;
    virtual std::shared_ptr<MagicSearch> createMagicSearch() = 0;
    // Presence subscriptions of the friends of every list whose own subscriptions are on, made by the default
    // account once registered; off until turned on. Off ends them.
    virtual void enableFriendListSubscription(bool enabled) = 0;
    virtual bool friendListSubscriptionEnabled() const = 0;
    virtual std::shared_ptr<LdapParams> createLdapParams() = 0;
    virtual std::shared_ptr<RemoteContactDirectory>
    createLdapRemoteContactDirectory(std::shared_ptr<LdapParams> params) = 0;
    virtual void addRemoteContactDirectory(std::shared_ptr<RemoteContactDirectory> directory) = 0;
    virtual void removeRemoteContactDirectory(std::shared_ptr<RemoteContactDirectory> directory) = 0;
    virtual std::list<std::shared_ptr<RemoteContactDirectory>> getRemoteContactDirectories() const = 0;
    // Sound devices and media settings (core_devices.cc), kept in the configuration. Capture and playback are
    // what calls use now (null while nothing was chosen); the defaults are what new calls start with.
    std::list<std::shared_ptr<AudioDevice>> getExtendedAudioDevices() const;
    std::shared_ptr<const AudioDevice> getInputAudioDevice() const;
    std::shared_ptr<const AudioDevice> getOutputAudioDevice() const;
    std::shared_ptr<const AudioDevice> getDefaultInputAudioDevice() const;
    std::shared_ptr<const AudioDevice> getDefaultOutputAudioDevice() const;
    void setInputAudioDevice(std::shared_ptr<AudioDevice> device);
    void setOutputAudioDevice(std::shared_ptr<AudioDevice> device);
    void setDefaultInputAudioDevice(std::shared_ptr<AudioDevice> device);
    void setDefaultOutputAudioDevice(std::shared_ptr<AudioDevice> device);
    std::string getRingerDevice() const;
    void setRingerDevice(const std::string &id);
    std::string getRing() const;
    void setRing(const std::string &path);
    // Probes the system's cards again.
    void reloadSoundDevices();
    // Measures the echo's delay from the playback device in use to the capture device with a test sound (about two
    // seconds), keeps it for the echo canceller of later calls and tells onEcCalibrationResult: InProgress at once,
    // then Done with the delay, DoneNoEcho when the sound did not come back, or Failed (no cards, or a call is
    // running). A start while one runs is ignored.
    void startEchoCancellerCalibration();
    // The delay last measured in ms; 0 when none was (never, or no echo).
    int getEchoCancellationCalibration() const;
    bool videoEnabled() const;
    void enableVideoCapture(bool enabled);
    void enableVideoDisplay(bool enabled);
    // Cameras (core_video.cc): the system's V4L2 cameras, then a test pattern and a still picture that every machine
    // has, by ids shown as they are and stable from one start to the next. Reloading tells
    // onAudioDevicesListUpdated when the list changed (a camera plugged or unplugged).
    void reloadVideoDevices();
    std::list<std::string> getVideoDevicesList() const;
    // The chosen camera; the first real one, else the still picture, while none was chosen or it went away.
    std::string getVideoDevice() const;
    void setVideoDevice(const std::string &id);
    // The preview always draws into a renderer of the program's; kept for the program's start-up calls.
    void usePreviewWindow(bool use);
    // Shows the chosen camera in the preview renderer.
    void enableVideoPreview(bool enabled);
    bool videoPreviewEnabled() const;
    // A renderer for the preview: an object of the renderer plug-in (a Qt Quick framebuffer renderer), owned by the
    // program from then on; null when no renderer plug-in is loaded. Binding null stops drawing.
    void *createNativePreviewWindowId(void *window = nullptr);
    void setNativePreviewWindowId(void *id);
    bool ipv6Enabled() const;
    void enableIpv6(bool enabled);
    bool callToneIndicationsEnabled() const;
    void enableCallToneIndications(bool enabled);
    // -1: never download received files by themselves; 0: always; n: up to n bytes.
    int getMaxSizeForAutoDownloadIncomingFiles() const;
    void setMaxSizeForAutoDownloadIncomingFiles(int size);
    // For the media C API (nuvaflux2.h): parlovox_core_get_nf_factory.
    parlovox_core *getCHandle() const;

    // Players and recorders (core_players.cc). A player on the card of that id ("<driver>: <name>"), the default
    // playback card when there is none; video is not played yet, so the other two arguments are "" and null. Never
    // null.
    std::shared_ptr<Player> createLocalPlayer(const std::string &soundCardName, const std::string &videoDisplayName,
                                              void *window);
    std::shared_ptr<RecorderParams> createRecorderParams();
    // A recorder on the params' card, else on the current capture device; null without params.
    std::shared_ptr<Recorder> createRecorder(std::shared_ptr<RecorderParams> params);
    // Codecs (core_codecs.cc), in priority order; a payload type's switch is kept in the configuration.
    std::list<std::shared_ptr<PayloadType>> getAudioPayloadTypes() const;
    std::list<std::shared_ptr<PayloadType>> getVideoPayloadTypes() const;
    std::list<std::shared_ptr<PayloadType>> getTextPayloadTypes() const;
    // Has the codec plug-ins register their codecs (see nuvaflux2.h): with a folder, its libraries are loaded
    // first; with "", the plug-ins already in the process.
    void reloadNfPlugins(const std::string &path);

    // Chat (core_chat.cc): basic one-to-one rooms over SIP MESSAGE, and conference rooms (one-to-one or group,
    // end-to-end encrypted or not) at the account's chat conference factory.
    virtual std::shared_ptr<ConferenceParams> createConferenceParams(std::shared_ptr<Conference> conference) = 0;
    // The room of params' account (default: the default account) with the participants; an existing room is handed
    // out again. A conference room is Created later; messages sent before wait in it. Null when params ask for
    // neither kind.
    virtual std::shared_ptr<ChatRoom> createChatRoom(std::shared_ptr<ConferenceParams> params,
                                                     const std::list<std::shared_ptr<Address>> &participants) = 0;
    // The existing room between local and remote (weak equality; remote may instead be the one participant);
    // null params match any kind. Null when none.
    virtual std::shared_ptr<ChatRoom> searchChatRoom(std::shared_ptr<ConferenceParams> params,
                                                     std::shared_ptr<const Address> local,
                                                     std::shared_ptr<const Address> remote,
                                                     const std::list<std::shared_ptr<Address>> &participants) const = 0;
    // Deletes the room and its history here; the room then reports Deleted and takes no more messages. A message
    // from its peer later makes a new room.
    virtual void deleteChatRoom(std::shared_ptr<ChatRoom> room) = 0;
    // An empty content owned by no message, to fill for ChatMessage::addFileContent. Never null.
    std::shared_ptr<Content> createContent();
    // End-to-end encrypted chat: available while the default account's key server answered the last check of
    // its keys (at registration); enabled when available and not turned off ([e2e] enabled). Without it, a
    // one-to-one room asked with end-to-end encryption is made basic.
    virtual bool kestX3DhAvailable() const = 0;
    virtual bool kestX3DhEnabled() const = 0;
    // Incoming messages not read yet, over the rooms of every account of the core; rooms of an identity no account
    // has any more do not count.
    virtual int getUnreadChatMessageCountFromActiveLocals() const = 0;

    // Group calls (conference/). A conference on the audio-video factory of params' account (default: the default
    // account), created at the focus by its first inviteParticipants; null when the account has no factory.
    virtual std::shared_ptr<Conference> createConferenceWithParams(std::shared_ptr<ConferenceParams> params) = 0;
    // The layout a conference call asks of its focus when the program does not say ([video] conference_layout).
    Conference::Layout getDefaultConferenceLayout() const;
    void setDefaultConferenceLayout(Conference::Layout layout);

    // Meetings (core_meetings.cc). A scheduler for account; null: the default account when it places a meeting.
    std::shared_ptr<ConferenceScheduler> createConferenceScheduler(std::shared_ptr<Account> account);
    // The stored meeting whose conference address is uri (weak equality); null when none or uri is null.
    std::shared_ptr<ConferenceInfo> findConferenceInformationFromUri(std::shared_ptr<const Address> uri) const;
    // Deletes the stored meeting here only; a clone stands for the meeting it was made from.
    void deleteConferenceInformation(std::shared_ptr<ConferenceInfo> info);

protected:
    Core() = default;
};

// Events of a core, delivered on the thread that calls Core::iterate. Every callback does nothing by default.
class CoreListener : public Listener {
public:
    virtual void onGlobalStateChanged(const std::shared_ptr<Core> &core, GlobalState state,
                                      const std::string &message) {
        (void)core, (void)state, (void)message;
    }
    virtual void onConferenceInfoReceived(const std::shared_ptr<Core> &core,
                                          const std::shared_ptr<const ConferenceInfo> &info) {
        (void)core, (void)info;
    }
    // Every state of every call; IncomingReceived as soon as a call comes in.
    virtual void onCallStateChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call,
                                    Call::State state, const std::string &message) {
        (void)core, (void)call, (void)state, (void)message;
    }
    virtual void onNotifyPresenceReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<Friend> &contact) {
        (void)core, (void)contact;
    }
    virtual void onNotifyPresenceReceivedForUriOrTel(const std::shared_ptr<Core> &core,
                                                     const std::shared_ptr<Friend> &contact,
                                                     const std::string &uriOrTel,
                                                     const std::shared_ptr<const PresenceModel> &presence) {
        (void)core, (void)contact, (void)uriOrTel, (void)presence;
    }
    // A 401/407 (or a Bearer challenge) of the account's own server found no usable credentials. Answer with
    // Core::addAuthInfo (then refreshRegisters) or Core::abortAuthentication; unanswered, it times out.
    virtual void onAuthenticationRequested(const std::shared_ptr<Core> &core, const std::shared_ptr<AuthInfo> &authInfo,
                                           AuthMethod method) {
        (void)core, (void)authInfo, (void)method;
    }
    // A record's clear password was replaced by its digests (HA1) and the record saved, whatever asked for them: a
    // registration, a call, a message, a subscription, an address book. A copy of the configuration kept elsewhere
    // may now drop the password too.
    virtual void onPasswordReplacedByDigests(const std::shared_ptr<Core> &core,
                                             const std::shared_ptr<const AuthInfo> &authInfo) {
        (void)core, (void)authInfo;
    }
    virtual void onCallLogUpdated(const std::shared_ptr<Core> &core, const std::shared_ptr<CallLog> &log) {
        (void)core, (void)log;
    }
    // Each incoming message while misc/chat_messages_aggregation is off.
    virtual void onMessageReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                                   const std::shared_ptr<ChatMessage> &message) {
        (void)core, (void)room, (void)message;
    }
    virtual void onNewMessageReaction(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                                      const std::shared_ptr<ChatMessage> &message,
                                      const std::shared_ptr<const ChatMessageReaction> &reaction) {
        (void)core, (void)room, (void)message, (void)reaction;
    }
    virtual void onReactionRemoved(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                                   const std::shared_ptr<ChatMessage> &message,
                                   const std::shared_ptr<const Address> &address) {
        (void)core, (void)room, (void)message, (void)address;
    }
    // With aggregation on: the messages a room received during one iterate.
    virtual void onMessagesReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                                    const std::list<std::shared_ptr<ChatMessage>> &messages) {
        (void)core, (void)room, (void)messages;
    }
    virtual void onChatRoomRead(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room) {
        (void)core, (void)room;
    }
    virtual void onIsComposingReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room) {
        (void)core, (void)room;
    }
    virtual void onDtmfReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call, int dtmf) {
        (void)core, (void)call, (void)dtmf;
    }
    virtual void onCallEncryptionChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call, bool on,
                                         const std::string &authenticationToken) {
        (void)core, (void)call, (void)on, (void)authenticationToken;
    }
    // Progress of a transfer this call asked for, as the transferee reports it.
    virtual void onTransferStateChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call,
                                        Call::State state) {
        (void)core, (void)call, (void)state;
    }
    virtual void onCallStatsUpdated(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call,
                                    const std::shared_ptr<const CallStats> &stats) {
        (void)core, (void)call, (void)stats;
    }
    // Once per start: Skipped when no provisioning address is set.
    virtual void onConfiguringStatus(const std::shared_ptr<Core> &core, ConfiguringState status,
                                     const std::string &message) {
        (void)core, (void)status, (void)message;
    }
    virtual void onLogCollectionUploadStateChanged(const std::shared_ptr<Core> &core,
                                                   Core::LogCollectionUploadState state, const std::string &info) {
        (void)core, (void)state, (void)info;
    }
    virtual void onLogCollectionUploadProgressIndication(const std::shared_ptr<Core> &core, uint64_t offset,
                                                         uint64_t total) {
        (void)core, (void)offset, (void)total;
    }
    virtual void onFriendListRemoved(const std::shared_ptr<Core> &core, const std::shared_ptr<FriendList> &list) {
        (void)core, (void)list;
    }
    virtual void onCallCreated(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call) {
        (void)core, (void)call;
    }
    virtual void onVersionUpdateCheckResultReceived(const std::shared_ptr<Core> &core, VersionUpdateCheckResult result,
                                                    const std::string &version, const std::string &url) {
        (void)core, (void)result, (void)version, (void)url;
    }
    virtual void onConferenceStateChanged(const std::shared_ptr<Core> &core,
                                          const std::shared_ptr<Conference> &conference, Conference::State state) {
        (void)core, (void)conference, (void)state;
    }
    virtual void onChatRoomStateChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &room,
                                        ChatRoom::State state) {
        (void)core, (void)room, (void)state;
    }
    virtual void onQrcodeFound(const std::shared_ptr<Core> &core, const std::string &result) {
        (void)core, (void)result;
    }
    virtual void onFirstCallStarted(const std::shared_ptr<Core> &core) { (void)core; }
    virtual void onLastCallEnded(const std::shared_ptr<Core> &core) { (void)core; }
    virtual void onAudioDeviceChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<AudioDevice> &device) {
        (void)core, (void)device;
    }
    virtual void onAudioDevicesListUpdated(const std::shared_ptr<Core> &core) { (void)core; }
    virtual void onEcCalibrationResult(const std::shared_ptr<Core> &core, EcCalibratorStatus status, int delayMs) {
        (void)core, (void)status, (void)delayMs;
    }
    // Same events as AccountListener::onRegistrationStateChanged.
    virtual void onAccountRegistrationStateChanged(const std::shared_ptr<Core> &core,
                                                   const std::shared_ptr<Account> &account, RegistrationState state,
                                                   const std::string &message) {
        (void)core, (void)account, (void)state, (void)message;
    }
    // account may be null.
    virtual void onDefaultAccountChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Account> &account) {
        (void)core, (void)account;
    }
    virtual void onAccountAdded(const std::shared_ptr<Core> &core, const std::shared_ptr<Account> &account) {
        (void)core, (void)account;
    }
    virtual void onAccountRemoved(const std::shared_ptr<Core> &core, const std::shared_ptr<Account> &account) {
        (void)core, (void)account;
    }
};

} // namespace parlovox
