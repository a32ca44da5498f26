#pragma once

#include "AbstractObject.hpp"
#include "CaptureGraph.hpp"
#include "SettingsEntries.hpp"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <string>

#include <parlovox/audio_device.hh>
#include <parlovox/config.hh>
#include <parlovox/enums.hh>

namespace parlovox {
class Account;
class Core;
class FriendList;
} // namespace parlovox

// A setting kept in one entry of the configuration: its getter and setter go through the entry's row of
// SettingsEntries, which says how it is stored and whether the setter compares first.
#define QUILBEX7_SETTING(Type, getter, setter, id)                                                                     \
    Type getter() const {                                                                                              \
        return readEntry(SettingsEntries::Id::id).value<Type>();                                                       \
    }                                                                                                                  \
    void setter(Type value) {                                                                                          \
        setEntry(SettingsEntries::Id::id, QVariant::fromValue(value));                                                 \
    }

#define QUILBEX7_READ_ONLY_SETTING(Type, getter, id)                                                                   \
    Type getter() const {                                                                                              \
        return readEntry(SettingsEntries::Id::id).value<Type>();                                                       \
    }

// Every setting of the program, read from and written to the engine's configuration and core, with one change
// signal each; and the microphone test of the multimedia settings. Lives in the SDK thread.
class SettingsModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(SettingsModel)

public:
    SettingsModel();
    ~SettingsModel() override;

    static std::shared_ptr<SettingsModel> create();
    static std::shared_ptr<SettingsModel> getInstance();

    bool isReadOnly(const std::string &section, const std::string &name) const;
    std::string getEntryFullName(const std::string &section, const std::string &name) const;
    void notifyConfigReady();

    // Any entry of the table, stored and converted as its row says.
    QVariant readEntry(SettingsEntries::Id id) const;
    // Writes as the row's form says and emits the row's signal; false when a compare-first setter had nothing to do.
    bool setEntry(SettingsEntries::Id id, const QVariant &value);
    // The entry under that key of any configuration handle, its default when the handle is null.
    static QVariant readEntry(const std::shared_ptr<parlovox::Config> &config, SettingsEntries::Id id,
                              const std::string &key);

    // For code that runs before the model exists; a null handle gives the fallback.
    static bool dndEnabled(const std::shared_ptr<parlovox::Config> &config);
    static bool getCrashReporterEnabled(const std::shared_ptr<parlovox::Config> &config);
    static bool getLogsEnabled(const std::shared_ptr<parlovox::Config> &config);
    static bool getFullLogsEnabled(const std::shared_ptr<parlovox::Config> &config);
    static QString getLogsFolder(const std::shared_ptr<parlovox::Config> &config);
    static bool clearLocalLdapFriendsUponStartup(const std::shared_ptr<parlovox::Config> &config);
    static QString getDeviceName(const std::shared_ptr<parlovox::Config> &config);
    static std::string getSavedVideosFolder(const std::shared_ptr<parlovox::Config> &config);

    // Interface, features and the assistant.
    QUILBEX7_SETTING(bool, getDisableChatFeature, setDisableChatFeature, DisableChatFeature)
    QUILBEX7_SETTING(bool, getDisableMeetingsFeature, setDisableMeetingsFeature, DisableMeetingsFeature)
    QUILBEX7_SETTING(bool, getDisableBroadcastFeature, setDisableBroadcastFeature, DisableBroadcastFeature)
    QUILBEX7_SETTING(bool, getDisableCallRecordings, setDisableCallRecordings, DisableCallRecordings)
    QUILBEX7_SETTING(bool, getHideSettings, setHideSettings, HideSettings)
    QUILBEX7_SETTING(bool, getHideAccountSettings, setHideAccountSettings, HideAccountSettings)
    QUILBEX7_SETTING(bool, getHideFps, setHideFps, HideFps)
    QUILBEX7_SETTING(bool, getHideSipAddresses, setHideSipAddresses, HideSipAddresses)
    QUILBEX7_SETTING(bool, getDarkModeAllowed, setDarkModeAllowed, DarkModeAllowed)
    QUILBEX7_SETTING(int, getMaxAccount, setMaxAccount, MaxAccount)
    QUILBEX7_SETTING(bool, getAssistantHideCreateAccount, setAssistantHideCreateAccount, AssistantHideCreateAccount)
    QUILBEX7_SETTING(bool, getAssistantDisableQrCode, setAssistantDisableQrCode, AssistantDisableQrCode)
    QUILBEX7_SETTING(bool, getAssistantHideThirdPartyAccount, setAssistantHideThirdPartyAccount,
                     AssistantHideThirdPartyAccount)
    QUILBEX7_SETTING(bool, getAssistantGoDirectlyToThirdPartySipAccountLogin,
                     setAssistantGoDirectlyToThirdPartySipAccountLogin, AssistantGoDirectlyToThirdPartySipAccountLogin)
    QUILBEX7_SETTING(QString, getAssistantThirdPartySipAccountDomain, setAssistantThirdPartySipAccountDomain,
                     AssistantThirdPartySipAccountDomain)
    QUILBEX7_SETTING(QString, getAssistantThirdPartySipAccountTransport, setAssistantThirdPartySipAccountTransport,
                     AssistantThirdPartySipAccountTransport)
    QUILBEX7_SETTING(bool, getAutoStart, setAutoStart, AutoStart)
    QUILBEX7_SETTING(bool, getExitOnClose, setExitOnClose, ExitOnClose)
    QUILBEX7_SETTING(QString, getConfigLocale, setConfigLocale, ConfigLocale)
    QUILBEX7_SETTING(QString, getThemeMainColor, setThemeMainColor, ThemeMainColor)
    QUILBEX7_SETTING(QString, getThemeAboutPictureUrl, setThemeAboutPictureUrl, ThemeAboutPictureUrl)
    // The main window's title in place of the program's name, for copies told apart on one desktop.
    QUILBEX7_SETTING(QString, getWindowTitle, setWindowTitle, WindowTitle)
    QUILBEX7_SETTING(bool, getVfsEnabled, setVfsEnabled, VfsEnabled)
    QUILBEX7_READ_ONLY_SETTING(int, getEmojiFontSize, EmojiFontSize)
    QUILBEX7_READ_ONLY_SETTING(int, getTextMessageFontSize, TextMessageFontSize)
    QUILBEX7_READ_ONLY_SETTING(QString, getDefaultDomain, DefaultDomain)
    QFont getEmojiFont() const;
    QFont getTextMessageFont() const;
    bool getVfsEncryptionActive() const { return false; }

    // Calls, chat and contacts.
    QUILBEX7_SETTING(bool, getAutomaticallyRecordCallsEnabled, setAutomaticallyRecordCallsEnabled,
                     AutomaticallyRecordCallsEnabled)
    QUILBEX7_SETTING(QString, getCallForwardToAddress, setCallForwardToAddress, CallForwardToAddress)
    QUILBEX7_SETTING(QString, getCommandLine, setCommandLine, CommandLine)
    QUILBEX7_SETTING(bool, getDisableCommandLine, setDisableCommandLine, DisableCommandLine)
    QUILBEX7_SETTING(bool, getCreateEndToEndEncryptedMeetingsAndGroupCalls,
                     setCreateEndToEndEncryptedMeetingsAndGroupCalls, CreateEndToEndEncryptedMeetingsAndGroupCalls)
    QUILBEX7_SETTING(int, getCardDAVMinCharResearch, setCardDAVMinCharResearch, CardDAVMinCharResearch)
    QUILBEX7_SETTING(bool, getSyncLdapContacts, setSyncLdapContacts, SyncLdapContacts)
    QUILBEX7_SETTING(bool, getUsernameOnlyForLdapLookupsInCalls, setUsernameOnlyForLdapLookupsInCalls,
                     UsernameOnlyForLdapLookupsInCalls)
    QUILBEX7_SETTING(bool, getUsernameOnlyForCardDAVLookupsInCalls, setUsernameOnlyForCardDAVLookupsInCalls,
                     UsernameOnlyForCardDAVLookupsInCalls)
    bool dndEnabled() const;
    void enableDnd(bool value);
    void enableRinging(bool value);
    bool getStandardChatEnabled() const;
    // End-to-end encrypted chat can be offered: allowed here, and the default account's key server answered.
    bool getSecureChatEnabled() const;
    static void setCardDAVListForNewFriends(const std::string &name);
    // The friend list that the setting names for newly created contacts; null when it names none that exists.
    static std::shared_ptr<parlovox::FriendList> getCardDAVListForNewFriends();

    bool getVideoEnabled() const;
    void setVideoEnabled(bool enabled);
    bool getIpv6Enabled() const;
    void setIpv6Enabled(bool enabled);
    parlovox::MediaEncryption getDefaultMediaEncryption() const;
    void setDefaultMediaEncryption(parlovox::MediaEncryption encryption);
    bool getMediaEncryptionMandatory() const;
    void setMediaEncryptionMandatory(bool mandatory);
    bool getEchoCancellationEnabled() const;
    void setEchoCancellationEnabled(bool enabled);
    bool getCallToneIndicationsEnabled() const;
    void setCallToneIndicationsEnabled(bool enabled);
    bool getAutoDownloadReceivedFiles() const;
    void setAutoDownloadReceivedFiles(bool enabled);

    // Logs, folders, notifications, the update check and shortcuts.
    bool getLogsEnabled() const;
    void setLogsEnabled(bool status);
    bool getFullLogsEnabled() const;
    void setFullLogsEnabled(bool status);
    QString getLogsFolder() const;
    QUILBEX7_READ_ONLY_SETTING(QString, getLogsEmail, LogsEmail)
    bool getCrashReporterEnabled() const;
    void setCrashReporterEnabled(bool status);
    QUILBEX7_SETTING(QString, getDownloadFolder, setDownloadFolder, DownloadFolder)
    QString getSavedCallsFolder() const;
    QUILBEX7_SETTING(bool, getDisplayNotificationContent, setDisplayNotificationContent, DisplayNotificationContent)
    QString getChatNotificationSoundPath() const;
    void setChatNotificationSoundPath(const QString &path);
    QUILBEX7_READ_ONLY_SETTING(bool, isSystrayNotificationBlinkEnabled, SystrayNotificationBlink)
    QUILBEX7_READ_ONLY_SETTING(bool, isSystrayNotificationFilteredEnabled, SystrayNotificationFiltered)
    QUILBEX7_READ_ONLY_SETTING(bool, isSystrayNotificationGlobalEnabled, SystrayNotificationGlobal)
    QString getVersionCheckUrl();
    void setVersionCheckUrl(const QString &url);
    static bool isUpdateCheckSupported() { return true; }
    QUILBEX7_SETTING(bool, isCheckForUpdateEnabled, setCheckForUpdateEnabled, CheckForUpdateEnabled)
    QUILBEX7_SETTING(bool, autoCheckForUpdateOnStart, setAutoCheckForUpdateOnStart, AutoCheckForUpdateOnStart)
    QUILBEX7_SETTING(int, getShortcutCount, setShortcutCount, ShortcutCount)
    QVariantList getShortcuts() const;
    void setShortcuts(const QVariantList &shortcuts);
    QString getLogsUploadUrl() const;
    void setLogsUploadUrl(const QString &url);
    void cleanLogs();
    // The upload's progress and result come as CoreModel's logCollectionUpload* signals.
    void sendLogs();

    // Audio devices, gains and the level meter.
    QVariantList getCaptureDevices() const;
    QVariantList getPlaybackDevices() const;
    QVariantList getRingerDevices() const;
    QVariantMap getCaptureDevice() const;
    QVariantMap getPlaybackDevice() const;
    QVariantMap getRingerDevice() const;
    void setCaptureDevice(const QVariantMap &device);
    void setPlaybackDevice(const QVariantMap &device);
    void setRingerDevice(QVariantMap device);
    QString getRingtone() const;
    void setRingtone(const QString &path);
    float getCaptureGain() const;
    float getPlaybackGain() const;
    void setCaptureGain(float gain);
    void setPlaybackGain(float gain);
    float getMicVolume();
    QStringList getVideoDevices() const;
    QString getVideoDevice() const;
    void setVideoDevice(const QString &id);
    // The engine's number of the default layout of new meetings (0 grid, 1 active speaker).
    int getDefaultConferenceLayout() const;
    void setDefaultConferenceLayout(int layout);
    void accessCallSettings();
    void updateCallSettings();
    void closeCallSettings();
    // The result comes back as CoreModel's ecCalibrationResult.
    void startEchoCancellerCalibration();
    int getEchoCancellationCalibration() const;

    // The microphone test graph.
    void startCaptureGraph();
    void stopCaptureGraph();
    void stopCaptureGraphs();
    void createCaptureGraph();
    void deleteCaptureGraph();
    void resetCaptureGraph();
    bool getCaptureGraphRunning() const;
    bool getIsInCall() const;
    // Open users of the microphone test; positive during a call although no graph runs then.
    int getCaptureGraphReferences() const { return mCaptureGraphListenerCount; }
    const CaptureGraph *getCaptureGraph() const { return mSimpleCaptureGraph.get(); }

signals:
    void disableChatFeatureChanged(bool value);
    void disableMeetingsFeatureChanged(bool value);
    void disableBroadcastFeatureChanged(bool value);
    void disableCallRecordingsChanged(bool value);
    void hideSettingsChanged(bool value);
    void hideAccountSettingsChanged(bool value);
    void hideFpsChanged(bool value);
    void hideSipAddressesChanged(bool value);
    void darkModeAllowedChanged(bool value);
    void maxAccountChanged(int value);
    void assistantHideCreateAccountChanged(bool value);
    void assistantDisableQrCodeChanged(bool value);
    void assistantHideThirdPartyAccountChanged(bool value);
    void assistantGoDirectlyToThirdPartySipAccountLoginChanged(bool value);
    void assistantThirdPartySipAccountDomainChanged(QString value);
    void assistantThirdPartySipAccountTransportChanged(QString value);
    void autoStartChanged(bool value);
    void exitOnCloseChanged(bool value);
    void configLocaleChanged(QString value);
    void themeMainColorChanged(QString value);
    void themeAboutPictureUrlChanged(QString value);
    void windowTitleChanged(QString value);
    void vfsEnabledChanged(bool enabled);

    void automaticallyRecordCallsEnabledChanged(bool enabled);
    void callForwardToAddressChanged(QString value);
    void commandLineChanged(QString value);
    void disableCommandLineChanged(bool value);
    void dndChanged(bool value);
    void createEndToEndEncryptedMeetingsAndGroupCallsChanged(bool endtoend);
    void cardDAVMinCharResearchChanged(int min);
    void syncLdapContactsChanged(bool value);
    void usernameOnlyForLdapLookupsInCallsChanged(bool value);
    void usernameOnlyForCardDAVLookupsInCallsChanged(bool value);
    void videoEnabledChanged(bool enabled);
    void ipv6EnabledChanged(bool value);
    void mediaEncryptionChanged();
    void mediaEncryptionMandatoryChanged();
    void echoCancellationEnabledChanged(bool enabled);
    void callToneIndicationsEnabledChanged(bool enabled);
    void autoDownloadReceivedFilesChanged(bool enabled);

    void logsEnabledChanged(bool status);
    void fullLogsEnabledChanged(bool status);
    void crashReporterEnabledChanged(bool status);
    void downloadFolderChanged(QString value);
    void displayNotificationContentChanged(bool display);
    void chatNotificationSoundPathChanged(QString value);
    void versionCheckUrlChanged();
    void checkForUpdateEnabledChanged();
    void autoCheckForUpdateOnStartChanged();
    void shortcutCountChanged(int value);
    void shortcutsChanged(QVariantList value);
    void logsUploadUrlChanged(QString url);

    void captureDevicesChanged(QVariantList devices);
    void playbackDevicesChanged(QVariantList devices);
    void ringerDevicesChanged(QVariantList devices);
    void captureDeviceChanged(QVariantMap device);
    void playbackDeviceChanged(QVariantMap device);
    void ringerDeviceChanged(QVariantMap device);
    void ringtoneChanged(QString ringtonePath);
    void playbackGainChanged(float gain);
    void captureGainChanged(float gain);
    void micVolumeChanged(float volume);
    void captureGraphRunningChanged(bool running);
    void videoDevicesChanged(QStringList devices);
    void videoDeviceChanged(QString device);
    void conferenceLayoutChanged();

private:
    void writeEntry(SettingsEntries::Id id, const QVariant &value);
    void emitEntryChanged(const SettingsEntries::Entry &entry, const QVariant &value);
    void applyMeetingsRule(const std::shared_ptr<parlovox::Account> &account);
    std::shared_ptr<parlovox::Core> core() const;
    QVariantList devicesWith(parlovox::AudioDevice::Capabilities capability) const;
    // The graph when it runs, which then owns the gains and the level; else null.
    CaptureGraph *runningGraph() const;

    std::shared_ptr<parlovox::Config> mConfig;
    std::unique_ptr<CaptureGraph> mSimpleCaptureGraph;
    int mCaptureGraphListenerCount = 0;

    static std::shared_ptr<SettingsModel> gSettingsModel;
};
