#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// Every setting the program keeps in the engine's configuration: where it is on disk, how it is stored, its
// value on an empty configuration and how its setter writes. SettingsModel reads and writes through it.
namespace SettingsEntries {

enum class Storage {
    Bool,      // Config::getBool / setBool
    IntAsBool, // an integer, true when not 0, written as 1 or 0
    Int,
    Text,
};

enum class Form {
    CompareFirst, // does nothing when the value is already there
    WriteAlways,  // writes and signals every time
    ReadOnly,     // no setter
    OwnSetter,    // the setter does more than write (SettingsModel has it)
};

enum class Signal {
    WithValue, // "<setting>Changed" with the new value
    Bare,      // "<setting>Changed" without argument
    None,
};

enum class Id {
    DisableChatFeature,
    DisableMeetingsFeature,
    DisableBroadcastFeature,
    DisableCallRecordings,
    HideSettings,
    HideAccountSettings,
    HideFps,
    HideSipAddresses,
    DarkModeAllowed,
    MaxAccount,
    AssistantHideCreateAccount,
    AssistantDisableQrCode,
    AssistantHideThirdPartyAccount,
    AssistantGoDirectlyToThirdPartySipAccountLogin,
    AssistantThirdPartySipAccountDomain,
    AssistantThirdPartySipAccountTransport,
    AutoStart,
    ExitOnClose,
    ConfigLocale,
    ThemeMainColor,
    ThemeAboutPictureUrl,
    WindowTitle,
    VfsEnabled,
    EmojiFontSize,
    EmojiFont,
    TextMessageFontSize,
    TextMessageFont,
    DefaultDomain,
    AutomaticallyRecordCallsEnabled,
    CallForwardToAddress,
    CommandLine,
    DisableCommandLine,
    Dnd,
    DisableRinging,
    SecureChatEnabled,
    StandardChatEnabled,
    CreateEndToEndEncryptedMeetingsAndGroupCalls,
    CardDAVMinCharResearch,
    SyncLdapContacts,
    UsernameOnlyForLdapLookupsInCalls,
    UsernameOnlyForCardDAVLookupsInCalls,
    CardDAVListForNewFriends,
    ClearLocalLdapFriendsUponStartup,
    LogsEnabled,
    FullLogsEnabled,
    LogsFolder,
    LogsEmail,
    CrashReporterEnabled,
    DownloadFolder,
    SavedCallsFolder,
    SavedVideosFolder,
    DeviceName,
    DisplayNotificationContent,
    ChatNotificationSoundPath,
    SystrayNotificationBlink,
    SystrayNotificationFiltered,
    SystrayNotificationGlobal,
    VersionCheckUrl,
    CheckForUpdateEnabled,
    AutoCheckForUpdateOnStart,
    ShortcutCount,
};

struct Entry {
    Id id;
    // The setting's name; its change signal is this name followed by "Changed".
    const char *setting;
    const char *section;
    const char *key;
    Storage storage;
    QVariant byDefault;
    Form form;
    Signal signal;
    // Read under the key with "/readonly" appended when the configuration has that entry.
    bool readOnlyOverride = false;

    QByteArray signalName() const { return QByteArray(setting) + "Changed"; }
};

// In the order of Id. Built on first use; the computed defaults (folders, host name, fonts) are taken then.
const std::vector<Entry> &all();
const Entry &entry(Id id);

} // namespace SettingsEntries
