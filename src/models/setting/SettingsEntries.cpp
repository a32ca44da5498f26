/*
 * Builds one constant table with a row per Id and serves it by index. build() fills the rows and
 * checks their order in debug builds, all() keeps the single copy in a function-local static, and
 * entry() turns an Id into a position in it. The order of the rows is therefore what ties an Id to
 * its section, key, default and setter form. SettingsModel takes storage type, default and signal
 * from the row, so a plain setting needs no storage code of its own. Some defaults come from the
 * running system, so the first caller decides when they are sampled.
 */
#include "SettingsEntries.hpp"

#include "Paths.hpp"
#include "models/core/ServiceDefaults.hpp"

#include <QApplication>
#include <QFont>
#include <QSysInfo>

#include <parlovox/factory.hh>

namespace SettingsEntries {

namespace {

// Section names as they stand in the configuration on disk. Changing one, or a key in the table,
// makes values that users have already stored unreachable, and those settings fall back to their
// defaults.
constexpr auto Ui = "ui";
constexpr auto App = "app";

// Where users of our service send their logs by mail.
constexpr auto SupportEmail = "support@quilbex7.org";

// QFont::family() returns the family that was asked for, not the one the system picks in its
// place, so the default is the same string whether or not the font is installed.
QString defaultEmojiFamily() {
    return QFont(QStringLiteral("Noto Color Emoji"), -1, -1, false).family();
}

// The directory comes from the engine's factory, so the path follows wherever the sound resources
// are installed. It is only a default: a path stored by setChatNotificationSoundPath() replaces
// it. Whether the file exists is not checked here.
QString defaultChatSound() {
    return QString::fromStdString(parlovox::Factory::get()->getSoundResourcesDir()) + "/incoming_chat.wav";
}

// Each row fills Entry in the order of its fields: id, setting name, section, key, storage,
// default, setter form, signal and, where given, the read-only override. The setting name is more
// than a label, because the change signal is looked up by it at run time. A misspelt name
// compiles.
std::vector<Entry> build() {
    using enum Storage;
    using enum Form;
    using enum Signal;
    // Shared defaults for the boolean rows. For IntAsBool rows the reader turns them into the
    // integers 1 and 0 before it asks the configuration.
    const QVariant no(false);
    const QVariant yes(true);
    // Holds a null QString rather than being an invalid QVariant, so a Text setting read without a
    // configuration still comes back as a string.
    const QVariant empty{QString()};
    // Taking maxAccount as an example: it lives under "max_account" in section "ui", reads as 0
    // when the key is missing, is written only when the number differs, and then sends
    // maxAccountChanged(int). The last field, true for secureChatEnabled and standardChatEnabled
    // alone, lets "standard_chat_enabled/readonly" take the place of "standard_chat_enabled".
    std::vector<Entry> entries = {
        {Id::DisableChatFeature, "disableChatFeature", Ui, "disable_chat_feature", Bool, no, CompareFirst, WithValue},
        {Id::DisableMeetingsFeature, "disableMeetingsFeature", Ui, "disable_meetings_feature", IntAsBool, no,
         WriteAlways, WithValue},
        {Id::DisableBroadcastFeature, "disableBroadcastFeature", Ui, "disable_broadcast_feature", Bool, yes,
         CompareFirst, WithValue},
        {Id::DisableCallRecordings, "disableCallRecordings", Ui, "disable_call_recordings_feature", Bool, no,
         CompareFirst, WithValue},
        {Id::HideSettings, "hideSettings", Ui, "hide_settings", Bool, no, CompareFirst, WithValue},
        {Id::HideAccountSettings, "hideAccountSettings", Ui, "hide_account_settings", Bool, no, CompareFirst,
         WithValue},
        {Id::HideFps, "hideFps", Ui, "hide_fps", Bool, yes, CompareFirst, WithValue},
        {Id::HideSipAddresses, "hideSipAddresses", Ui, "hide_sip_addresses", Bool, no, CompareFirst, WithValue},
        {Id::DarkModeAllowed, "darkModeAllowed", Ui, "dark_mode_allowed", Bool, no, CompareFirst, WithValue},
        {Id::MaxAccount, "maxAccount", Ui, "max_account", Int, QVariant(0), CompareFirst, WithValue},
        {Id::AssistantHideCreateAccount, "assistantHideCreateAccount", Ui, "assistant_hide_create_account", Bool, no,
         CompareFirst, WithValue},
        {Id::AssistantDisableQrCode, "assistantDisableQrCode", Ui, "assistant_disable_qr_code", Bool, yes, CompareFirst,
         WithValue},
        {Id::AssistantHideThirdPartyAccount, "assistantHideThirdPartyAccount", Ui, "assistant_hide_third_party_account",
         Bool, no, CompareFirst, WithValue},
        {Id::AssistantGoDirectlyToThirdPartySipAccountLogin, "assistantGoDirectlyToThirdPartySipAccountLogin", Ui,
         "assistant_go_directly_to_third_party_sip_account_login", Bool, no, CompareFirst, WithValue},
        {Id::AssistantThirdPartySipAccountDomain, "assistantThirdPartySipAccountDomain", Ui,
         "assistant_third_party_sip_account_domain", Text, empty, CompareFirst, WithValue},
        {Id::AssistantThirdPartySipAccountTransport, "assistantThirdPartySipAccountTransport", Ui,
         "assistant_third_party_sip_account_transport", Text, QVariant(QStringLiteral("TLS")), CompareFirst, WithValue},
        {Id::AutoStart, "autoStart", Ui, "auto_start", Bool, no, CompareFirst, WithValue},
        {Id::ExitOnClose, "exitOnClose", Ui, "exit_on_close", Bool, no, CompareFirst, WithValue},
        {Id::ConfigLocale, "configLocale", Ui, "locale", Text, empty, CompareFirst, WithValue},
        {Id::ThemeMainColor, "themeMainColor", Ui, "theme_main_color", Text, QVariant(QStringLiteral("orange")),
         CompareFirst, WithValue},
        {Id::ThemeAboutPictureUrl, "themeAboutPictureUrl", Ui, "theme_about_picture_url", Text, empty, CompareFirst,
         WithValue},
        {Id::WindowTitle, "windowTitle", Ui, "window_title", Text, empty, CompareFirst, WithValue},
        {Id::VfsEnabled, "vfsEnabled", Ui, "vfs_enabled", IntAsBool, no, WriteAlways, WithValue},
        {Id::EmojiFontSize, "emojiFontSize", Ui, "emoji_font_size", Int, QVariant(10), ReadOnly, None},
        {Id::EmojiFont, "emojiFont", Ui, "emoji_font", Text, QVariant(defaultEmojiFamily()), ReadOnly, None},
        {Id::TextMessageFontSize, "textMessageFontSize", Ui, "text_message_font_size", Int, QVariant(10), ReadOnly,
         None},
        {Id::TextMessageFont, "textMessageFont", Ui, "text_message_font", Text, QVariant(QApplication::font().family()),
         ReadOnly, None},
        {Id::DefaultDomain, "defaultDomain", App, "default_domain", Text,
         QVariant(QString::fromUtf8(ServiceDefaults::domain())), ReadOnly, None},
        {Id::AutomaticallyRecordCallsEnabled, "automaticallyRecordCallsEnabled", Ui, "automatically_record_calls",
         IntAsBool, no, WriteAlways, WithValue},
        {Id::CallForwardToAddress, "callForwardToAddress", Ui, "call_forward_to_address", Text, empty, WriteAlways,
         WithValue},
        {Id::CommandLine, "commandLine", Ui, "command_line", Text, empty, CompareFirst, WithValue},
        {Id::DisableCommandLine, "disableCommandLine", Ui, "disable_command_line", Bool, no, CompareFirst, WithValue},
        {Id::Dnd, "dnd", Ui, "do_not_disturb", IntAsBool, no, OwnSetter, WithValue},
        {Id::DisableRinging, "disableRinging", "sound", "disable_ringing", Int, QVariant(0), OwnSetter, None},
        {Id::SecureChatEnabled, "secureChatEnabled", Ui, "secure_chat_enabled", IntAsBool, yes, ReadOnly, None, true},
        {Id::StandardChatEnabled, "standardChatEnabled", Ui, "standard_chat_enabled", IntAsBool, yes, ReadOnly, None,
         true},
        {Id::CreateEndToEndEncryptedMeetingsAndGroupCalls, "createEndToEndEncryptedMeetingsAndGroupCalls", App,
         "create_e2e_encrypted_conferences", Bool, no, WriteAlways, WithValue},
        {Id::CardDAVMinCharResearch, "cardDAVMinCharResearch", "carddav_0", "min_characters", Int, QVariant(0),
         WriteAlways, WithValue},
        {Id::SyncLdapContacts, "syncLdapContacts", Ui, "sync_ldap_contacts", Bool, no, CompareFirst, WithValue},
        {Id::UsernameOnlyForLdapLookupsInCalls, "usernameOnlyForLdapLookupsInCalls", Ui,
         "username_only_for_ldap_lookups_in_calls", Bool, no, CompareFirst, WithValue},
        {Id::UsernameOnlyForCardDAVLookupsInCalls, "usernameOnlyForCardDAVLookupsInCalls", Ui,
         "username_only_for_carddav_lookups_in_calls", Bool, no, CompareFirst, WithValue},
        {Id::CardDAVListForNewFriends, "cardDAVListForNewFriends", Ui, "friend_list_to_store_newly_created_contacts",
         Text, empty, OwnSetter, None},
        {Id::ClearLocalLdapFriendsUponStartup, "clearLocalLdapFriendsUponStartup", Ui,
         "clear_local_ldap_friends_upon_startup", Bool, no, ReadOnly, None},
        {Id::LogsEnabled, "logsEnabled", Ui, "logs_enabled", IntAsBool, no, OwnSetter, WithValue},
        {Id::FullLogsEnabled, "fullLogsEnabled", Ui, "full_logs_enabled", IntAsBool, no, OwnSetter, WithValue},
        {Id::LogsFolder, "logsFolder", Ui, "logs_folder", Text, QVariant(Paths::getLogsDirPath()), ReadOnly, None},
        {Id::LogsEmail, "logsEmail", Ui, "logs_email", Text, QVariant(QString::fromLatin1(SupportEmail)), ReadOnly,
         None},
        {Id::CrashReporterEnabled, "crashReporterEnabled", App, "send_logs_to_crashlytics", IntAsBool, yes, OwnSetter,
         WithValue},
        {Id::DownloadFolder, "downloadFolder", Ui, "download_folder", Text, empty, CompareFirst, WithValue},
        {Id::SavedCallsFolder, "savedCallsFolder", Ui, "saved_calls_folder", Text, empty, ReadOnly, None},
        {Id::SavedVideosFolder, "savedVideosFolder", Ui, "saved_videos_folder", Text, empty, ReadOnly, None},
        {Id::DeviceName, "deviceName", Ui, "device_name", Text, QVariant(QSysInfo::machineHostName()), ReadOnly, None},
        {Id::DisplayNotificationContent, "displayNotificationContent", Ui, "display_notification_content", IntAsBool,
         yes, WriteAlways, WithValue},
        {Id::ChatNotificationSoundPath, "chatNotificationSoundPath", Ui, "chat_sound_notification_file", Text,
         QVariant(defaultChatSound()), OwnSetter, WithValue},
        {Id::SystrayNotificationBlink, "systrayNotificationBlink", Ui, "systray_notification_blink", IntAsBool, yes,
         ReadOnly, None},
        {Id::SystrayNotificationFiltered, "systrayNotificationFiltered", Ui, "systray_notification_filtered", IntAsBool,
         no, ReadOnly, None},
        {Id::SystrayNotificationGlobal, "systrayNotificationGlobal", Ui, "systray_notification_global", IntAsBool, yes,
         ReadOnly, None},
        {Id::VersionCheckUrl, "versionCheckUrl", "misc", "version_check_url_root", Text, empty, OwnSetter, Bare},
        // Both default to whether this build can check for updates at all, which it can.
        {Id::CheckForUpdateEnabled, "checkForUpdateEnabled", Ui, "check_for_update_enabled", IntAsBool, yes,
         WriteAlways, Bare},
        {Id::AutoCheckForUpdateOnStart, "autoCheckForUpdateOnStart", Ui, "auto_check_for_update_on_start", IntAsBool,
         yes, WriteAlways, Bare},
        {Id::ShortcutCount, "shortcutCount", Ui, "shortcut_count", Int, QVariant(0), CompareFirst, WithValue},
    };
    // A new Id needs its row at the same position as in the enumeration. A row out of place would
    // make entry() hand out another setting's key and default. Q_ASSERT is compiled out when
    // QT_NO_DEBUG is defined, so only a debug run notices it.
    for (size_t i = 0; i < entries.size(); ++i)
        Q_ASSERT(static_cast<size_t>(entries[i].id) == i);
    return entries;
}

} // namespace

// The local static is initialised once, even if two threads arrive together, and is never changed
// afterwards, so references to its rows stay valid while the program runs. A font or host name
// that changes later is not picked up.
const std::vector<Entry> &all() {
    static const std::vector<Entry> entries = build();
    return entries;
}

// Plain indexing without a bounds check: the argument must be one of the enumerators, and the
// order checked in build() is what makes the row the right one.
const Entry &entry(Id id) {
    return all()[static_cast<size_t>(id)];
}

} // namespace SettingsEntries
