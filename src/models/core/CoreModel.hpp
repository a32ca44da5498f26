/*
 * Declares the object that stands between the parlovox engine and the Qt side of the application.
 * Control goes in through the public methods, which create, start and stop the engine. Events come
 * back through the private listener overrides and leave as signals, so other objects connect here
 * and need no listener of their own. One shared instance is reached through static accessors. The
 * outcome of remote provisioning is the state meant for another thread as well, which is why it
 * alone sits behind an atomic and a mutex.
 */
#pragma once

#include "AbstractObject.hpp"
#include "CoreIterator.hpp"
#include "Listener.hpp"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include <parlovox/call.hh>
#include <parlovox/core.hh>

// Forward declarations are enough here because the members hold these classes through smart
// pointers only. A source file that uses what the pointers refer to has to include the matching
// header itself.
class LoggerModel;
class MagicSearchModel;
class OIDCModel;

// The one owner of the engine core. Lives in the SDK thread: creates, migrates, starts and drives the core, and
// turns every core event into a signal.
class CoreModel : public ::Listener<parlovox::Core, parlovox::CoreListener>,
                  public parlovox::CoreListener,
                  public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CoreModel)

public:
    static constexpr int RcVersion = 7;
    // Taken from CoreIterator and not written out again, so that code reading the interval here
    // cannot drift from the value the iterator declares.
    static constexpr int IterateIntervalMs = CoreIterator::IntervalMs;

    // Public, so the type itself does not prevent a second object. Go through create(), which
    // hands back the existing model when there is one.
    CoreModel(const QString &configPath, QThread *parent);
    ~CoreModel() override;

    // Returns the existing model unchanged when there is one.
    static std::shared_ptr<CoreModel> create(const QString &configPath, QThread *parent);
    // Returned by value: the caller shares ownership, and the model cannot be destroyed while that
    // copy is held. Keep the copy short-lived, since one stored in a long-lived object also
    // postpones the destructor.
    static std::shared_ptr<CoreModel> getInstance();
    // The engine of the existing model; null while there is none.
    static std::shared_ptr<parlovox::Core> getInstanceCore();

    // The caller gets a share in the engine's ownership. A copy that is kept keeps the engine
    // object alive even after this model has dropped its own pointer.
    std::shared_ptr<parlovox::Core> getCore();
    std::shared_ptr<LoggerModel> getLogger();
    bool isStarted() const;
    QTimer *getIterateTimer() const;
    // Null before the first start.
    CoreIterator *getIterator() const;

    // This and the methods that follow are plain member functions, neither slots nor invokable by
    // name. Connect to them by member pointer or call them from a lambda; a call from another
    // thread has to be queued onto this object's thread, because a direct call runs in the
    // caller's thread.
    void start();
    void migrate();
    void setFactoryPaths();
    void setSecurityPaths();
    void onThreadFinished();
    // Stops a running core: its accounts unregister and its calls end now, not when the thread ends.
    void stopCore();

    // Once a second while an OpenID Connect sign-in waits: its remaining time.
    void refreshOidcRemainingTime();

    // Status and message are two separate reads and not one snapshot. When a new provisioning
    // event arrives between the two calls, the message can belong to a later event than the
    // status.
    int getConfiguringStatus() const;
    QString getConfiguringMessage() const;

    // Remote provisioning: resolves the address, asks the application to apply it once the core is on.
    void useFetchConfig(QString path, bool askForConfirmation);
    // There are two results: the returned text, and the outcome, which goes through error. Look at
    // the flag before using the text.
    QString getFetchConfig(QString path, bool *error);
    // Hands the address to the engine and asks for the restart that applies it; true when the engine took it.
    bool setFetchConfig(QString path);
    // Points the engine's downloads at the folder the settings name, or the default one.
    void applyDownloadFolder();
    // The engine's answer does not say who asked. The origin of the request therefore has to be
    // remembered in this object until the answer comes, and it leaves again as the last argument
    // of versionUpdateCheckResultReceived.
    void checkForUpdate(const std::string &version, bool requestedByUser);
    // Starts the core-wide contact search; its results come back as magicSearchResultReceived.
    void runMagicSearch(QString filter, int sourceFlags, int aggregation, int maxResults);

    // Holding the pointer keeps the room object alive between the request for it and the later
    // state events. Until the pointer is reset, the room stays referenced by this model. It is
    // public and has no lock, so use it from the model's thread.
    std::shared_ptr<parlovox::ChatRoom> mChatRoomInCreation;

signals:
    // A receiver living in the model's thread runs inside the emit, so a slow slot holds up the
    // engine callback that emitted. A receiver in another thread gets a queued call: Qt copies the
    // arguments, a shared pointer keeps its object alive until the slot has run, and the argument
    // types must be known to Qt's meta-object system.
    void loggerInitialized();
    // No engine callback below corresponds to these friend signals or to the ones up to
    // messageReadInChatRoom. Qt signals are public members, so code outside this class can emit
    // them through the shared instance.
    void friendCreated(const std::shared_ptr<parlovox::Friend> &f);
    void friendRemoved(const std::shared_ptr<parlovox::Friend> &f);
    void friendUpdated(const std::shared_ptr<parlovox::Friend> &f);
    void unreadNotificationsChanged();
    void enabledLdapAddressBookSaved();
    // Carries the filter text and not the contacts. A receiver can compare it with the filter it
    // is now showing, to tell the answer to an earlier search from the one it waits for.
    void magicSearchResultReceived(QString filter);
    void messageReadInChatRoom(const std::shared_ptr<parlovox::ChatRoom> &chatRoom);

    // Most signals from here on repeat the arguments of the engine callback of the same name, the
    // core first. A receiver thus works with the core that sent the event and need not look it up
    // through getInstanceCore().
    void accountAdded(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Account> &account);
    void accountRemoved(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Account> &account);
    void accountRegistrationStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                         const std::shared_ptr<parlovox::Account> &account,
                                         parlovox::RegistrationState state, const std::string &message);
    void authenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                 const std::shared_ptr<parlovox::AuthInfo> &authInfo, parlovox::AuthMethod method);
    void callEncryptionChanged(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                               bool on, const std::string &authenticationToken);
    void callLogUpdated(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::CallLog> &callLog);
    void callStateChanged(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                          parlovox::Call::State state, const std::string &message);
    // The statistics are handed out as pointer to const: receivers share the object but may only
    // read it.
    void callStatsUpdated(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                          const std::shared_ptr<const parlovox::CallStats> &stats);
    // Shorter than its callback: onCallCreated also receives the core, which is left out here, as
    // it is in firstCallStarted and lastCallEnded.
    void callCreated(const std::shared_ptr<parlovox::Call> &call);
    // A call request that waited for its account's registration in vain.
    void callRequestDropped(const QString &sipAddress);
    void chatRoomRead(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &chatRoom);
    void chatRoomStateChanged(const std::shared_ptr<parlovox::Core> &core,
                              const std::shared_ptr<parlovox::ChatRoom> &chatRoom, parlovox::ChatRoom::State state);
    void conferenceInfoReceived(const std::shared_ptr<parlovox::Core> &core,
                                const std::shared_ptr<const parlovox::ConferenceInfo> &conferenceInfo);
    // Reaches only the objects connected at the time of the event. Code that starts listening
    // later reads the last outcome from getConfiguringStatus() and getConfiguringMessage().
    void configuringStatus(const std::shared_ptr<parlovox::Core> &core, parlovox::ConfiguringState status,
                           const std::string &message);
    void defaultAccountChanged(const std::shared_ptr<parlovox::Core> &core,
                               const std::shared_ptr<parlovox::Account> &account);
    void dtmfReceived(const std::shared_ptr<parlovox::Core> &lc, const std::shared_ptr<parlovox::Call> &call, int dtmf);
    void ecCalibrationResult(const std::shared_ptr<parlovox::Core> &core, parlovox::EcCalibratorStatus status,
                             int delayMs);
    void firstCallStarted();
    void globalStateChanged(const std::shared_ptr<parlovox::Core> &core, parlovox::GlobalState gstate,
                            const std::string &message);
    void isComposingReceived(const std::shared_ptr<parlovox::Core> &core,
                             const std::shared_ptr<parlovox::ChatRoom> &room);
    void lastCallEnded();
    void logCollectionUploadStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                         parlovox::Core::LogCollectionUploadState state, const std::string &info);
    // Raw counts, not a percentage. A receiver that shows one computes it itself, 512 of 2048
    // giving 25, and has to handle a total of 0.
    void logCollectionUploadProgressIndication(const std::shared_ptr<parlovox::Core> &lc, uint64_t offset,
                                               uint64_t total);
    void messageReceived(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &room,
                         const std::shared_ptr<parlovox::ChatMessage> &message);
    // The engine has one callback for a single message and another for a list, and each has its
    // own signal. A receiver that has to see both forms connects to both signals.
    void messagesReceived(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &room,
                          const std::list<std::shared_ptr<parlovox::ChatMessage>> &messages);
    void newMessageReaction(const std::shared_ptr<parlovox::Core> &core,
                            const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                            const std::shared_ptr<parlovox::ChatMessage> &message,
                            const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction);
    // The friend parameter has a longer name because "friend" is a C++ keyword and cannot name a
    // parameter.
    void notifyPresenceReceivedForUriOrTel(const std::shared_ptr<parlovox::Core> &core,
                                           const std::shared_ptr<parlovox::Friend> &parlovoxFriend,
                                           const std::string &uriOrTel,
                                           const std::shared_ptr<const parlovox::PresenceModel> &presenceModel);
    void notifyPresenceReceived(const std::shared_ptr<parlovox::Core> &core,
                                const std::shared_ptr<parlovox::Friend> &parlovoxFriend);
    void qrcodeFound(const std::shared_ptr<parlovox::Core> &core, const std::string &result);
    // Unlike newMessageReaction there is no reaction object to pass on: the address tells whose
    // reaction went away.
    void reactionRemoved(const std::shared_ptr<parlovox::Core> &core,
                         const std::shared_ptr<parlovox::ChatRoom> &chatRoom,
                         const std::shared_ptr<parlovox::ChatMessage> &message,
                         const std::shared_ptr<const parlovox::Address> &address);
    // Uses the same enum as callStateChanged, but the value describes the progress of the
    // transfer. Do not take it for the state of the call itself.
    void transferStateChanged(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                              parlovox::Call::State state);
    void versionUpdateCheckResultReceived(const std::shared_ptr<parlovox::Core> &core,
                                          parlovox::VersionUpdateCheckResult result, const std::string &version,
                                          const std::string &url, bool checkRequestedByUser);
    // The provisioning dialogue runs over these signals. useFetchConfig takes an address, this
    // signal passes it to the application together with the wish for a confirmation, and
    // setFetchConfig hands it to the engine, after which requestRestart leads to its being
    // applied. fetchConfigFailed carries the text for the case that this does not work out.
    void requestFetchConfig(QString path, bool askForConfirmation);
    void fetchConfigFailed(QString message);
    void requestRestart();
    void friendListRemoved(const std::shared_ptr<parlovox::Core> &core,
                           const std::shared_ptr<parlovox::FriendList> &friendList);
    void audioDevicesListUpdated(const std::shared_ptr<parlovox::Core> &core);
    void audioDeviceChanged(const std::shared_ptr<parlovox::Core> &core,
                            const std::shared_ptr<parlovox::AudioDevice> &device);

    // OpenID Connect sign-ins started for bearer requests.
    void bearerAccountAdded();
    void timeoutTimerStarted();
    void timeoutTimerStopped();
    void oidcRemainingTimeBeforeTimeoutChanged(int remainingTime);
    void oidcRequestFailed(const QString &error);
    void forceOidcTimeout();

private:
    // parlovox::CoreListener, in the interface's order.
    void onGlobalStateChanged(const std::shared_ptr<parlovox::Core> &core, parlovox::GlobalState state,
                              const std::string &message) override;
    // The overrides are private, yet the engine can call them, because access is checked on the
    // type used for the call and the engine goes through CoreListener. Code that holds a CoreModel
    // cannot call them and so cannot feign an event. Keep "override" on each: if the interface
    // changes a signature, the build then stops, where otherwise the event would silently no
    // longer arrive.
    void onConferenceInfoReceived(const std::shared_ptr<parlovox::Core> &core,
                                  const std::shared_ptr<const parlovox::ConferenceInfo> &info) override;
    void onCallStateChanged(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                            parlovox::Call::State state, const std::string &message) override;
    void onNotifyPresenceReceived(const std::shared_ptr<parlovox::Core> &core,
                                  const std::shared_ptr<parlovox::Friend> &contact) override;
    void onNotifyPresenceReceivedForUriOrTel(const std::shared_ptr<parlovox::Core> &core,
                                             const std::shared_ptr<parlovox::Friend> &contact,
                                             const std::string &uriOrTel,
                                             const std::shared_ptr<const parlovox::PresenceModel> &presence) override;
    void onAuthenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                   const std::shared_ptr<parlovox::AuthInfo> &authInfo,
                                   parlovox::AuthMethod method) override;
    void onCallLogUpdated(const std::shared_ptr<parlovox::Core> &core,
                          const std::shared_ptr<parlovox::CallLog> &log) override;
    void onMessageReceived(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &room,
                           const std::shared_ptr<parlovox::ChatMessage> &message) override;
    void onNewMessageReaction(const std::shared_ptr<parlovox::Core> &core,
                              const std::shared_ptr<parlovox::ChatRoom> &room,
                              const std::shared_ptr<parlovox::ChatMessage> &message,
                              const std::shared_ptr<const parlovox::ChatMessageReaction> &reaction) override;
    void onReactionRemoved(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &room,
                           const std::shared_ptr<parlovox::ChatMessage> &message,
                           const std::shared_ptr<const parlovox::Address> &address) override;
    void onMessagesReceived(const std::shared_ptr<parlovox::Core> &core,
                            const std::shared_ptr<parlovox::ChatRoom> &room,
                            const std::list<std::shared_ptr<parlovox::ChatMessage>> &messages) override;
    void onChatRoomRead(const std::shared_ptr<parlovox::Core> &core,
                        const std::shared_ptr<parlovox::ChatRoom> &room) override;
    void onIsComposingReceived(const std::shared_ptr<parlovox::Core> &core,
                               const std::shared_ptr<parlovox::ChatRoom> &room) override;
    void onDtmfReceived(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                        int dtmf) override;
    void onCallEncryptionChanged(const std::shared_ptr<parlovox::Core> &core,
                                 const std::shared_ptr<parlovox::Call> &call, bool on,
                                 const std::string &authenticationToken) override;
    void onTransferStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state) override;
    void onCallStatsUpdated(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &call,
                            const std::shared_ptr<const parlovox::CallStats> &stats) override;
    void onConfiguringStatus(const std::shared_ptr<parlovox::Core> &core, parlovox::ConfiguringState status,
                             const std::string &message) override;
    void onLogCollectionUploadStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                           parlovox::Core::LogCollectionUploadState state,
                                           const std::string &info) override;
    void onLogCollectionUploadProgressIndication(const std::shared_ptr<parlovox::Core> &core, uint64_t offset,
                                                 uint64_t total) override;
    void onFriendListRemoved(const std::shared_ptr<parlovox::Core> &core,
                             const std::shared_ptr<parlovox::FriendList> &list) override;
    void onCallCreated(const std::shared_ptr<parlovox::Core> &core,
                       const std::shared_ptr<parlovox::Call> &call) override;
    // Has no argument for the origin of the check, one fewer than the signal it feeds;
    // mCheckRequestedByUser supplies it.
    void onVersionUpdateCheckResultReceived(const std::shared_ptr<parlovox::Core> &core,
                                            parlovox::VersionUpdateCheckResult result, const std::string &version,
                                            const std::string &url) override;
    void onChatRoomStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                const std::shared_ptr<parlovox::ChatRoom> &room,
                                parlovox::ChatRoom::State state) override;
    void onQrcodeFound(const std::shared_ptr<parlovox::Core> &core, const std::string &result) override;
    void onFirstCallStarted(const std::shared_ptr<parlovox::Core> &core) override;
    void onLastCallEnded(const std::shared_ptr<parlovox::Core> &core) override;
    void onAudioDeviceChanged(const std::shared_ptr<parlovox::Core> &core,
                              const std::shared_ptr<parlovox::AudioDevice> &device) override;
    void onAudioDevicesListUpdated(const std::shared_ptr<parlovox::Core> &core) override;
    void onEcCalibrationResult(const std::shared_ptr<parlovox::Core> &core, parlovox::EcCalibratorStatus status,
                               int delayMs) override;
    // A clear password the engine turned into its digests leaves the configuration's copies too.
    void onPasswordReplacedByDigests(const std::shared_ptr<parlovox::Core> &core,
                                     const std::shared_ptr<const parlovox::AuthInfo> &authInfo) override;
    void onAccountRegistrationStateChanged(const std::shared_ptr<parlovox::Core> &core,
                                           const std::shared_ptr<parlovox::Account> &account,
                                           parlovox::RegistrationState state, const std::string &message) override;
    void onDefaultAccountChanged(const std::shared_ptr<parlovox::Core> &core,
                                 const std::shared_ptr<parlovox::Account> &account) override;
    void onAccountAdded(const std::shared_ptr<parlovox::Core> &core,
                        const std::shared_ptr<parlovox::Account> &account) override;
    void onAccountRemoved(const std::shared_ptr<parlovox::Core> &core,
                          const std::shared_ptr<parlovox::Account> &account) override;

    bool chatFeatureDisabled() const;
    // Takes the core as well as the call because IncomingCallCommand::runFor needs both the
    // configuration and the caller's two names.
    void runIncomingCallCommand(const std::shared_ptr<parlovox::Core> &core,
                                const std::shared_ptr<parlovox::Call> &call);
    void keepConfigCopy(int version);

    // Written here, read by the application's thread after a restart.
    std::atomic<int> mConfiguringStatus = 0;
    // Mutable so that the const getter can lock it. The lock is needed because a QString must not
    // be copied in one thread while another assigns to it; the status beside it is a single
    // number, for which an atomic is enough.
    mutable std::mutex mConfiguringMutex;
    QString mConfiguringMessage;
    // Members are destroyed in reverse order of declaration, so whatever has not been released
    // earlier goes in the order mMagicSearch, mLogger, mCore. Keep the engine declared before the
    // objects that work with it.
    std::shared_ptr<parlovox::Core> mCore;
    std::shared_ptr<LoggerModel> mLogger;
    QString mConfigPath;
    // A raw pointer: destroying this member frees nothing. It stays null until the first start, so
    // test it before use.
    CoreIterator *mIterator = nullptr;
    // Kept as a member because the results arrive after runMagicSearch has returned; a local
    // search object would be gone by then.
    std::shared_ptr<MagicSearchModel> mMagicSearch;
    // This flag and the next are plain bools, without the synchronisation of the atomic above.
    // Read and write them in the model's thread only.
    bool mStarted = false;
    bool mCheckRequestedByUser = false;
    // The user's file as it was before the core first read it, kept aside when a migration changes it.
    QString mConfigFilePath;
    // The bytes are held in memory because a running engine can write its configuration file
    // again. Reading the file only at migration time could yield text that has already changed.
    QByteArray mConfigBeforeStart;
    // The credential records that still held a clear password when last looked at.
    QMap<QString, QPointer<OIDCModel>> mOidcRequests;

    // One pointer for the whole process. It holds a strong reference, so the model lives until
    // this is reset or static objects are destroyed, even when nobody else holds a copy.
    static std::shared_ptr<CoreModel> gCoreModel;
};
