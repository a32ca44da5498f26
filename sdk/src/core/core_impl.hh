#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/epoll.h>

#include <parlovox/core.hh>

#include "account/account_host.hh"
#include "account/auth_store.hh"
#include "call/call_host.hh"
#include "conference/conference_host.hh"
#include "core/event_queue.hh"
#include "core/listener_list.hh"
#include "core/wake_set.hh"
#include "http/client.hh"
#include "media/local_sound.hh"
#include "meeting/meeting_host.hh"

namespace parlovox::config {
class FileConfig;
}

namespace parlovox::sip {
class Stack;
}

namespace parlovox::account {
class AccountImpl;
}

namespace parlovox::conference {
class ConferenceManager;
}

namespace parlovox::call {
class CallManager;
class CallSounds;
} // namespace parlovox::call

namespace parlovox::storage {
class Database;
struct Schema;
} // namespace parlovox::storage

namespace parlovox::friends {
class ContactStore;
}

namespace parlovox::carddav {
class AddressBookSync;
}

namespace parlovox::chat {
class ChatManager;
}

namespace parlovox::meeting {
class MeetingManager;
}

namespace parlovox::e2e {
class DeviceTrust;
class EndToEnd;
} // namespace parlovox::e2e

namespace parlovox::core {

class CoreCodecs;
class CoreVideo;
class CoreDevices;

// The core: lifecycle, listeners, accounts and credentials over one configuration and one SIP stack.
class CoreImpl final : public Core,
                       public std::enable_shared_from_this<CoreImpl>,
                       private account::AccountHost,
                       private call::CallHost,
                       private conference::ConferenceHost,
                       private meeting::MeetingHost {
public:
    static std::shared_ptr<CoreImpl> create(const std::string &configPath, const std::string &factoryConfigPath);
    ~CoreImpl() override;

    int start() override;
    void iterate() override;
    void stop() override;
    int getIterateDescriptor() const override { return mWake.descriptor(); }
    int getNextIterateDelayMs() override;
    GlobalState getGlobalState() const override { return mState; }
    std::shared_ptr<Config> getConfig() const override;
    void setUserAgent(const std::string &name, const std::string &version) override;
    std::string getUserAgent() const override { return mUserAgent; }
    void setVideoCodecPriorityPolicy(int policy) override;
    void addListener(std::shared_ptr<CoreListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<CoreListener> listener) override { mListeners.remove(listener); }

    std::string getZrtpSecretsFile() const override;
    void setZrtpSecretsFile(const std::string &path) override;
    std::string getUserCertificatesPath() const override;
    void setUserCertificatesPath(const std::string &path) override;
    std::string getRootCa() const override;
    void setRootCa(const std::string &path) override;
    std::shared_ptr<Transports> getTransports() const override;
    int setTransports(std::shared_ptr<const Transports> transports) override;
    std::string getLogCollectionUploadServerUrl() const override;
    void setLogCollectionUploadServerUrl(const std::string &url) override;
    // (core_logs.cc)
    void uploadLogCollection() override;

    std::list<std::shared_ptr<Account>> getAccountList() const override;
    std::shared_ptr<Account> getDefaultAccount() const override;
    void setDefaultAccount(std::shared_ptr<Account> account) override;
    std::shared_ptr<AccountParams> createAccountParams() override;
    std::shared_ptr<Account> createAccount(std::shared_ptr<AccountParams> params) override;
    int addAccount(std::shared_ptr<Account> account) override;
    void removeAccount(std::shared_ptr<Account> account) override;
    void refreshRegisters() override;
    std::shared_ptr<NatPolicy> createNatPolicy() override;

    void addAuthInfo(std::shared_ptr<AuthInfo> info) override;
    void removeAuthInfo(std::shared_ptr<const AuthInfo> info) override;
    std::shared_ptr<const AuthInfo> findAuthInfo(const std::string &realm, const std::string &username,
                                                 const std::string &domain) const override;
    std::list<std::shared_ptr<const AuthInfo>> getAuthInfoList() const override;
    void abortAuthentication(std::shared_ptr<const AuthInfo> info) override;

    std::shared_ptr<Address> interpretUrl(const std::string &text, bool applyInternationalPrefix) override;

    // Calls (core_calls.cc).
    std::shared_ptr<CallParams> createCallParams(std::shared_ptr<Call> call) override;
    std::shared_ptr<Call> inviteAddressWithParams(std::shared_ptr<Address> address,
                                                  std::shared_ptr<CallParams> params) override;
    std::list<std::shared_ptr<Call>> getCalls() const override;
    int getCallsNb() const override;
    std::shared_ptr<Call> getCurrentCall() const override;
    std::shared_ptr<Call> getCallByRemoteAddress2(std::shared_ptr<const Address> remote) const override;
    int terminateAllCalls() override;
    MediaEncryption getMediaEncryption() const override;
    void setMediaEncryption(MediaEncryption encryption) override;
    bool isMediaEncryptionMandatory() const override;
    void setMediaEncryptionMandatory(bool mandatory) override;
    bool echoCancellationEnabled() const override;
    void enableEchoCancellation(bool enable) override;
    void playDtmf(char dtmf, int durationMs) override;
    void stopDtmf() override;
    void playLocal(const std::string &file) override;
    // The DTMF tones and sound files played here, for the engine's tests.
    media::LocalSound &localSound();
    std::list<std::shared_ptr<CallLog>> getCallLogs() const override;
    std::list<std::shared_ptr<CallLog>> getCallHistory(std::shared_ptr<const Address> remote,
                                                       std::shared_ptr<const Address> local) const override;
    void removeCallLog(std::shared_ptr<CallLog> log) override;
    int getMissedCallsCount() const override;
    void resetMissedCallsCount() override;
    // The calls of this core, for the engine's own use and its tests.
    call::CallManager &calls() const;
    // The ringing and call tones, for the engine's tests.
    const call::CallSounds &callSounds() const;

    std::shared_ptr<PresenceModel> createPresenceModel() override;
    std::shared_ptr<PresenceNote> createPresenceNote(const std::string &content, const std::string &lang) override;
    void setPresenceModel(std::shared_ptr<PresenceModel> model) override;
    std::shared_ptr<PresenceModel> getPresenceModel() const override { return mPresenceModel; }

    // Provisioning and version check (core_provisioning.cc).
    int setProvisioningUri(const std::string &uri) override;
    void checkForUpdate(const std::string &currentVersion) override;

    // Contacts (core_friends.cc).
    std::shared_ptr<Friend> createFriend() override;
    std::shared_ptr<Friend> findFriend(std::shared_ptr<const Address> address) const override;
    std::shared_ptr<FriendList> createFriendList() override;
    void addFriendList(std::shared_ptr<FriendList> list) override;
    void removeFriendList(std::shared_ptr<FriendList> list) override;
    std::shared_ptr<FriendList> getFriendListByName(const std::string &name) const override;
    std::list<std::shared_ptr<FriendList>> getFriendsLists() const override;
    std::shared_ptr<MagicSearch> createMagicSearch() override;
    // One synchronisation per address book at a time; a request while one runs is answered by it.
    void synchronizeAddressBook(std::shared_ptr<FriendList> list);
    void enableFriendListSubscription(bool enabled) override;
    bool friendListSubscriptionEnabled() const override { return mFriendSubscriptions; }
    // The accounts subscribe to what the lists now want watched.
    void refreshFriendSubscriptions();
    std::shared_ptr<LdapParams> createLdapParams() override;
    std::shared_ptr<RemoteContactDirectory>
    createLdapRemoteContactDirectory(std::shared_ptr<LdapParams> params) override;
    void addRemoteContactDirectory(std::shared_ptr<RemoteContactDirectory> directory) override;
    void removeRemoteContactDirectory(std::shared_ptr<RemoteContactDirectory> directory) override;
    std::list<std::shared_ptr<RemoteContactDirectory>> getRemoteContactDirectories() const override;

    // Chat (core_chat.cc).
    std::shared_ptr<ConferenceParams> createConferenceParams(std::shared_ptr<Conference> conference) override;
    std::shared_ptr<ChatRoom> createChatRoom(std::shared_ptr<ConferenceParams> params,
                                             const std::list<std::shared_ptr<Address>> &participants) override;
    std::shared_ptr<ChatRoom> searchChatRoom(std::shared_ptr<ConferenceParams> params,
                                             std::shared_ptr<const Address> local,
                                             std::shared_ptr<const Address> remote,
                                             const std::list<std::shared_ptr<Address>> &participants) const override;
    void deleteChatRoom(std::shared_ptr<ChatRoom> room) override;
    bool kestX3DhAvailable() const override;
    bool kestX3DhEnabled() const override;
    int getUnreadChatMessageCountFromActiveLocals() const override;
    std::shared_ptr<Conference> createConferenceWithParams(std::shared_ptr<ConferenceParams> params) override;
    // The conference a call belongs to; null outside one.
    std::shared_ptr<Conference> getConferenceOfCall(const std::shared_ptr<Call> &call) const;
    // Sound devices (core_devices.cc): the calls on the core's devices follow a new current device, then the
    // listeners hear of it or of a changed device list.
    void currentAudioDeviceChanged(bool capture, const std::shared_ptr<AudioDevice> &device);
    void audioDevicesListChanged();
    // Echo calibration (core_calibration.cc): tells the listeners how it went.
    void echoCalibrationResult(EcCalibratorStatus status, int delayMs);

    // For engine threads: run task on the core's thread at the next iterate.
    void post(EventQueue::Task task) { mQueue.post(std::move(task)); }
    // The sound cards and media factory (core_devices.cc) and the payload types (core_codecs.cc), made on first use.
    CoreDevices &devices() const;
    CoreCodecs &codecs() const;
    CoreVideo &video() const;
    // The devices when some use made them already; null otherwise.
    CoreDevices *madeDevices() const { return mDevices.get(); }
    // What wakes the core's thread: engine parts add the descriptors they are polled for.
    WakeSet &wakeSet() { return mWake; }

private:
    explicit CoreImpl(std::shared_ptr<config::FileConfig> config);
    // One iterate, which iterate() runs guarded against exceptions.
    void runIteration();

    account::AccountHost *host() { return this; }

    // AccountHost
    sip::Stack *sipStack() override { return mStack.get(); }
    std::shared_ptr<Core> coreHandle() override { return shared_from_this(); }
    account::AuthStore &authStore() override { return mAuth; }
    account::RegistrationTimings registrationTimings() const override;
    void persistAccount(const account::AccountImpl &account) override;
    void announceRegistration(const std::shared_ptr<Account> &account, RegistrationState state,
                              const std::string &message) override;
    void requestAuthentication(const std::shared_ptr<AuthInfo> &info, AuthMethod method) override;
    void watchDescriptor(int fd) override { mWake.watch(fd, EPOLLIN); }
    std::shared_ptr<const PresenceModel> presenceModel() const override { return mPresenceModel; }
    int missedCallsTo(const std::shared_ptr<const Address> &identity) const override;
    std::list<std::shared_ptr<CallLog>> callLogsOf(const std::shared_ptr<const Address> &identity) const override;
    void clearCallLogsOf(const std::shared_ptr<const Address> &identity) override;
    std::list<std::shared_ptr<ChatRoom>> chatRoomsOf(const std::shared_ptr<const Address> &identity) const override;
    std::list<std::shared_ptr<ChatRoom>> chatRoomsOf(const std::shared_ptr<const Address> &identity,
                                                     const std::string &text) const override;
    void acknowledgeMissedCallsTo(const std::shared_ptr<const Address> &identity) override;

    // CallHost (sipStack, coreHandle and authStore are shared with AccountHost).
    Config &callConfig() override;
    std::list<std::shared_ptr<Account>> callAccounts() const override { return getAccountList(); }
    std::shared_ptr<Account> callDefaultAccount() const override { return getDefaultAccount(); }
    // The conferences hear of the calls first, so that a call from a focus has its conference when the program hears
    // of it.
    void notifyCoreListeners(const std::function<void(CoreListener &)> &call) override;
    bool takesCalls() const override { return mState == GlobalState::On; }

    // ConferenceHost
    sip::Stack *conferenceStack() override { return mStack.get(); }
    std::shared_ptr<Core> conferenceCore() override { return shared_from_this(); }
    void conferenceStateChanged(const std::shared_ptr<Conference> &conference, Conference::State state) override;
    std::shared_ptr<ChatRoom> conferenceChatRoom(const std::string &me, const std::string &conferenceUri,
                                                 const std::string &chatUri) const override;
    void postToCore(std::function<void()> task) override { post(std::move(task)); }
    // The engine's database file: in the data folder when one is set, else beside the configuration.
    std::string databasePath() const;
    // The core's one connection to its database, with the tables of one more area: every area shares it, so no
    // connection of this process ever closes the file under another's locks. In memory when the area cannot be set
    // up there.
    std::shared_ptr<storage::Database> areaDatabase(const std::vector<storage::Schema> &schemas) const;
    // Where downloads are written until complete: beside the database, "" when there is none.
    std::string partFileFolder() const;

    void loadAccounts();
    void saveDefaultAccount();
    void setGlobalState(GlobalState state, const std::string &message);
    void startStack();
    // Steps the stack until no removed or stopping account still waits for its un-REGISTER answer.
    void waitForUnregisters(std::chrono::milliseconds limit);
    std::shared_ptr<account::AccountImpl> own(const std::shared_ptr<Account> &account) const;

    // Provisioning (core_provisioning.cc). beginConfiguring() is false when no address is set; otherwise the
    // start ends in finishStart() once the configuration arrived or failed.
    bool beginConfiguring();
    void configured(ConfiguringState status, const std::string &message);
    int finishStart();
    http::Client &httpClient();
    int indexOf(const std::shared_ptr<Account> &account) const;

    // First, so that they go last, after everything that may still use them.
    mutable std::shared_ptr<CoreDevices> mDevices;
    mutable std::shared_ptr<CoreCodecs> mCodecs;
    mutable std::shared_ptr<CoreVideo> mVideo;
    std::shared_ptr<config::FileConfig> mConfig;
    GlobalState mState = GlobalState::Ready;
    ListenerList<CoreListener> mListeners;
    WakeSet mWake;
    EventQueue mQueue;
    std::string mUserAgent;
    std::unique_ptr<sip::Stack> mStack;
    account::AuthStore mAuth;
    // The data folder the factory named when this core was made: a core keeps its own, so that engines made one after
    // another in one process, each with its folder, never share a database.
    const std::string mDataDir;
    std::vector<std::shared_ptr<account::AccountImpl>> mAccounts;
    // Removed accounts whose un-REGISTER has not been answered yet.
    std::vector<std::shared_ptr<account::AccountImpl>> mLeaving;
    std::shared_ptr<account::AccountImpl> mDefaultAccount;
    // Every account made here, added or not: told when the core goes away.
    std::vector<std::weak_ptr<account::AccountImpl>> mMadeAccounts;
    std::shared_ptr<PresenceModel> mPresenceModel;
    std::unique_ptr<http::Client> mHttp;
    http::Client::Id mLogUpload = 0;
    std::unique_ptr<media::LocalSound> mLocalSound;
    std::shared_ptr<storage::Database> mDatabase;
    std::unique_ptr<call::CallManager> mCalls;
    std::shared_ptr<conference::ConferenceManager> mConferences;
    // Opened at the first use; declared last so that its background jobs end while the queue still exists.
    friends::ContactStore &contacts() const;
    // LDAP directories live in the configuration, one "ldap_<n>" section each, in the core's order.
    void loadDirectories() const;
    void storeDirectories();
    mutable std::shared_ptr<friends::ContactStore> mContacts;
    std::map<const FriendList *, std::shared_ptr<carddav::AddressBookSync>> mAddressBookSyncs;
    // Address books asked to synchronise while a synchronisation ran: they run once more when it ends, so that a
    // change made meanwhile (a contact added or deleted) still reaches the server.
    std::set<const FriendList *> mAddressBookResyncs;
    bool mFriendSubscriptions = false;
    // The instance id the account registers with (core_trust.cc).
    std::string deviceInstanceOf(const account::AccountImpl &account) const override;
    // Friends' presence (core_friends.cc), for the accounts.
    std::vector<std::string> watchedPresences(const account::AccountImpl &account) const override;
    void presenceNotified(const std::string &uri, const std::shared_ptr<PresenceModel> &model) override;
    // Chat (core_chat.cc): opened at the first use; the stack hands it every MESSAGE.
    chat::ChatManager &chats() const;
    std::shared_ptr<ChatRoom> createConferenceChatRoom(std::shared_ptr<ConferenceParams> params,
                                                       const std::list<std::shared_ptr<Address>> &participants);
    void attachChatToStack();
    void chatStackStopping();
    // Messages kept while the account was not registered go out.
    void chatAccountRegistered(const std::shared_ptr<Account> &account);
    // Typing announcements that ran out.
    void chatTick();
    std::optional<std::chrono::steady_clock::time_point> chatNextDue() const;
    mutable std::shared_ptr<chat::ChatManager> mChats;

    // Meetings (core_meetings.cc): opened at the first use.
public:
    meeting::MeetingManager &meetings() const;

private:
    void meetingsStackStopping();
    void linkCallLogsToMeetings();
    std::list<std::shared_ptr<ConferenceInfo>>
    conferenceInfosOf(const std::shared_ptr<const Address> &identity) const override;
    // MeetingHost
    std::shared_ptr<Core> meetingCore() override { return shared_from_this(); }
    std::list<std::shared_ptr<Account>> meetingAccounts() const override { return getAccountList(); }
    std::shared_ptr<Account> meetingDefaultAccount() const override { return getDefaultAccount(); }
    sip::Stack *meetingStack() override { return mStack.get(); }
    void meetingReceived(const std::shared_ptr<const ConferenceInfo> &info) override;
    mutable std::shared_ptr<meeting::MeetingManager> mMeetings;

    // Peer devices' identity keys and their verification (core_trust.cc), kept with the chat's end-to-end layer.
public:
    e2e::DeviceTrust &deviceTrust() const;
    e2e::EndToEnd &endToEnd() const;
    // The id of this core's end-to-end device for the account (made with its keys when there is none yet); "" for
    // an account that keeps no end-to-end keys.
    std::string endToEndDeviceId(const std::shared_ptr<Account> &account) const;
    // The instance id the account's device goes by in SIP (registrations, call contacts, GRUUs): its end-to-end
    // device id when it keeps end-to-end keys, else one id for every account of this core, made once and kept.
    std::string deviceInstanceId(const Account &account) const;
};

} // namespace parlovox::core
