/*
 * Reads and writes the program's settings, partly in the engine's configuration through the
 * SettingsEntries table and partly on the engine itself, and announces changes with Qt signals.
 * Plain entries go through setEntry(), writeEntry() and emitEntryChanged(), while setters with
 * side effects write and emit by themselves. The constructor ties the model to one core's
 * configuration and subscribes to CoreModel, whose events replace that configuration, announce the
 * settings again, or take the microphone test graph down and up around calls. The graph is shared
 * through a listener count, so each start needs one stop. Setters check that they run on the
 * engine's thread.
 */
#include "SettingsModel.hpp"

#include "Paths.hpp"
#include "Thread.hpp"
#include "models/audio/AudioDevices.hpp"
#include "models/core/CoreModel.hpp"
#include "models/core/ServiceDefaults.hpp"
#include "models/crash/CrashReporter.hpp"
#include "models/logger/LoggerModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QtDebug>

#include <cmath>

#include <parlovox/account.hh>
#include <parlovox/call.hh>
#include <parlovox/core.hh>
#include <parlovox/friend_list.hh>

using SettingsEntries::Id;
using SettingsEntries::Storage;

// Filled by create() and emptied when the core's thread ends, so getInstance() can return null
// before the one and after the other.
std::shared_ptr<SettingsModel> SettingsModel::gSettingsModel;

namespace {
// Marks an entry that takes precedence over the plain key, for the rows that allow it.
constexpr auto ReadOnlySuffix = "/readonly";
} // namespace

// Needs a CoreModel whose core already exists, because the configuration and the default account
// are read from it at once. Every connection below has this model as its context, so Qt drops them
// when it is destroyed and a replaced model gets no further events.
SettingsModel::SettingsModel() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto coreModel = CoreModel::getInstance();
    // Releases the shared instance while the core's thread is finishing, because the destructor
    // checks that it runs on the engine's thread.
    connect(coreModel->thread(), &QThread::finished, this, []() { gSettingsModel.reset(); });
    auto engine = coreModel->getCore();
    mConfig = engine->getConfig();
    coreModel->getLogger()->applyConfig(mConfig);
    // The stored flag by itself silences nothing. Applying it again brings this core's call tones
    // and the ringing entry in line with it. When the flag is off nothing is touched, so both keep
    // the state they have.
    if (dndEnabled())
        enableDnd(true);

    connect(coreModel.get(), &CoreModel::globalStateChanged, this,
            [this](const std::shared_ptr<parlovox::Core> &, parlovox::GlobalState state, const std::string &) {
                Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
                // Only On announces the settings; the other states of the core pass without a
                // signal.
                if (state == parlovox::GlobalState::On)
                    notifyConfigReady();
            });
    connect(
        coreModel.get(), &CoreModel::configuringStatus, this,
        [this](const std::shared_ptr<parlovox::Core> &core, parlovox::ConfiguringState status, const std::string &) {
            Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
            // A configuring step that was skipped or failed leaves the present configuration in
            // use.
            if (status != parlovox::ConfiguringState::Successful)
                return;
            // Has to come before the signals, because the getters called in notifyConfigReady()
            // read through mConfig and would otherwise announce the old values.
            mConfig = core->getConfig();
            notifyConfigReady();
        });
    // Whether meetings are possible depends on the account, so the rule is applied on each change
    // of the default. The direct call after this connection covers the account that is already the
    // default now.
    connect(coreModel.get(), &CoreModel::defaultAccountChanged, this,
            [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &account) {
                Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
                applyMeetingsRule(account);
            });
    applyMeetingsRule(engine->getDefaultAccount());

    // The test graph goes away when the first call starts, but the listener count stays. That is
    // how the handler for the last call's end knows whether somebody still wants the graph and
    // must get a new one.
    connect(coreModel.get(), &CoreModel::firstCallStarted, this, [this]() { deleteCaptureGraph(); });
    connect(coreModel.get(), &CoreModel::lastCallEnded, this, [this]() {
        if (mCaptureGraphListenerCount > 0)
            createCaptureGraph();
    });
    // A change in the list can also change which device is the default, so the chosen devices and
    // the gains are sent again along with the lists.
    connect(coreModel.get(), &CoreModel::audioDevicesListUpdated, this, [this]() {
        qInfo().noquote() << log().arg("audio device list updated");
        updateCallSettings();
    });
    // This event is only logged, and the device may be null.
    connect(coreModel.get(), &CoreModel::audioDeviceChanged, this,
            [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::AudioDevice> &device) {
                qInfo().noquote() << log().arg("audio device changed");
                if (device)
                    qInfo().noquote() << "device :" << QString::fromStdString(device->getDeviceName());
            });
}

// The graph is stopped before it is released; deleteCaptureGraph() does both, and returns at once
// when there is none.
SettingsModel::~SettingsModel() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    deleteCaptureGraph();
    mConfig.reset();
}

std::shared_ptr<SettingsModel> SettingsModel::create() {
    // A restart brings a new core with a configuration of its own: settings must not go to the old one.
    const auto engine = CoreModel::getInstance()->getCore();
    // The same configuration object means the same core, so the instance is kept; without a core
    // the comparison is against null. Otherwise the new model is built completely before the
    // assignment lets go of the old one, so for a moment both exist and both are connected to
    // CoreModel.
    if (gSettingsModel && gSettingsModel->mConfig == (engine ? engine->getConfig() : nullptr))
        return gSettingsModel;
    gSettingsModel = std::make_shared<SettingsModel>();
    return gSettingsModel;
}

std::shared_ptr<SettingsModel> SettingsModel::getInstance() {
    return gSettingsModel;
}

// Asks CoreModel each time instead of keeping a pointer, so a restarted core is picked up without
// further work. The result is null when there is no CoreModel.
std::shared_ptr<parlovox::Core> SettingsModel::core() const {
    auto coreModel = CoreModel::getInstance();
    return coreModel ? coreModel->getCore() : nullptr;
}

// Entries ---------------------------------------------------------------------------------------------------------

bool SettingsModel::isReadOnly(const std::string &section, const std::string &name) const {
    // Only the presence of the entry counts, not its value: "standard_chat_enabled/readonly" set
    // to 0 makes this true as well, and that 0 is then what gets read.
    return mConfig && mConfig->hasEntry(section, name + ReadOnlySuffix);
}

std::string SettingsModel::getEntryFullName(const std::string &section, const std::string &name) const {
    return isReadOnly(section, name) ? name + ReadOnlySuffix : name;
}

// Takes the configuration as an argument so that it also serves callers that have no model. The
// key is passed apart from the id because it may carry the read-only suffix; section, storage and
// default still come from the table.
QVariant SettingsModel::readEntry(const std::shared_ptr<parlovox::Config> &config, Id id, const std::string &key) {
    const auto &entry = SettingsEntries::entry(id);
    if (!config)
        return entry.byDefault;
    switch (entry.storage) {
    case Storage::Bool:
        return config->getBool(entry.section, key, entry.byDefault.toBool());
    case Storage::IntAsBool:
        // Any number other than 0 is true, so a stored 2 reads as true. A missing key gives the
        // default as 1 or 0: for a row with yes that is 1, and 1 != 0 is true.
        return config->getInt(entry.section, key, entry.byDefault.toBool() ? 1 : 0) != 0;
    case Storage::Int:
        return config->getInt(entry.section, key, entry.byDefault.toInt());
    case Storage::Text:
        return QString::fromStdString(config->getString(entry.section, key, entry.byDefault.toString().toStdString()));
    }
    // Reached only if storage holds a value outside the enumeration, as each case above returns.
    return entry.byDefault;
}

// Only rows with readOnlyOverride look for the suffixed key. For the others such an entry in the
// configuration has no effect.
QVariant SettingsModel::readEntry(Id id) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO) + " " + SettingsEntries::entry(id).setting);
    const auto &entry = SettingsEntries::entry(id);
    return readEntry(mConfig, id, entry.readOnlyOverride ? getEntryFullName(entry.section, entry.key) : entry.key);
}

// Writes under the plain key, so an entry with the read-only suffix is left alone and keeps its
// precedence when read. Without a configuration nothing is stored. No signal is sent from here;
// that is up to the caller.
void SettingsModel::writeEntry(Id id, const QVariant &value) {
    const auto &entry = SettingsEntries::entry(id);
    if (!mConfig)
        return;
    switch (entry.storage) {
    case Storage::Bool:
        mConfig->setBool(entry.section, entry.key, value.toBool());
        break;
    case Storage::IntAsBool:
        mConfig->setInt(entry.section, entry.key, value.toBool() ? 1 : 0);
        break;
    case Storage::Int:
        mConfig->setInt(entry.section, entry.key, value.toInt());
        break;
    case Storage::Text:
        mConfig->setString(entry.section, entry.key, value.toString().toStdString());
        break;
    }
}

// Calls the signal by name through Qt's meta-object system. The class must have a signal spelled
// exactly as the setting plus "Changed", with the argument type chosen below: maxAccount, stored
// as Int, needs maxAccountChanged(int). A mismatch still compiles and shows up only as a warning
// at run time.
void SettingsModel::emitEntryChanged(const SettingsEntries::Entry &entry, const QVariant &value) {
    const QByteArray name = entry.signalName();
    switch (entry.signal) {
    case SettingsEntries::Signal::None:
        return;
    case SettingsEntries::Signal::Bare:
        // With a direct connection the signal is emitted before this call returns. Receivers in
        // other threads still get it through the queue of their own connection.
        QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection);
        return;
    case SettingsEntries::Signal::WithValue:
        break;
    }
    // IntAsBool shares the branch of Bool: the integer exists only in the configuration, and
    // listeners get a bool.
    switch (entry.storage) {
    case Storage::Bool:
    case Storage::IntAsBool:
        QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection, Q_ARG(bool, value.toBool()));
        break;
    case Storage::Int:
        QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection, Q_ARG(int, value.toInt()));
        break;
    case Storage::Text:
        QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection, Q_ARG(QString, value.toString()));
        break;
    }
}

// Returns true when the value went on to be written and announced, false when it was refused or
// already there. Rows with OwnSetter are not refused, but this path does only the write and the
// signal. Do not disturb set this way would leave call tones and ringing as they are, which is why
// enableDnd() exists.
bool SettingsModel::setEntry(Id id, const QVariant &value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO) + " " + SettingsEntries::entry(id).setting);
    const auto &entry = SettingsEntries::entry(id);
    if (entry.form == SettingsEntries::Form::ReadOnly) {
        qWarning().noquote() << log().arg("No setter for") << entry.setting;
        return false;
    }
    // A missing key reads as the default, so setting maxAccount to 0 on an empty configuration
    // compares 0 with 0, writes nothing and sends nothing. WriteAlways rows skip this test and
    // signal on every call.
    if (entry.form == SettingsEntries::Form::CompareFirst && readEntry(id) == value)
        return false;
    writeEntry(id, value);
    emitEntryChanged(entry, value);
    return true;
}

// Sends the current values whether or not they changed, for listeners that still hold values from
// before the core was on or from an earlier configuration. Each value is read at the moment its
// signal goes out.
void SettingsModel::notifyConfigReady() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    emit disableChatFeatureChanged(getDisableChatFeature());
    emit disableMeetingsFeatureChanged(getDisableMeetingsFeature());
    emit hideSettingsChanged(getHideSettings());
    emit hideAccountSettingsChanged(getHideAccountSettings());
    emit hideFpsChanged(getHideFps());
    emit disableCallRecordingsChanged(getDisableCallRecordings());
    emit assistantHideCreateAccountChanged(getAssistantHideCreateAccount());
    emit assistantDisableQrCodeChanged(getAssistantDisableQrCode());
    emit assistantHideThirdPartyAccountChanged(getAssistantHideThirdPartyAccount());
    emit hideSipAddressesChanged(getHideSipAddresses());
    emit darkModeAllowedChanged(getDarkModeAllowed());
    emit assistantGoDirectlyToThirdPartySipAccountLoginChanged(getAssistantGoDirectlyToThirdPartySipAccountLogin());
    emit assistantThirdPartySipAccountDomainChanged(getAssistantThirdPartySipAccountDomain());
    emit assistantThirdPartySipAccountTransportChanged(getAssistantThirdPartySipAccountTransport());
    emit autoStartChanged(getAutoStart());
    emit exitOnCloseChanged(getExitOnClose());
    emit syncLdapContactsChanged(getSyncLdapContacts());
    emit configLocaleChanged(getConfigLocale());
    emit downloadFolderChanged(getDownloadFolder());
    emit shortcutCountChanged(getShortcutCount());
    emit shortcutsChanged(getShortcuts());
    emit usernameOnlyForLdapLookupsInCallsChanged(getUsernameOnlyForLdapLookupsInCalls());
    emit usernameOnlyForCardDAVLookupsInCallsChanged(getUsernameOnlyForCardDAVLookupsInCalls());
    emit commandLineChanged(getCommandLine());
    emit disableCommandLineChanged(getDisableCommandLine());
    emit themeMainColorChanged(getThemeMainColor());
    emit themeAboutPictureUrlChanged(getThemeAboutPictureUrl());
    emit windowTitleChanged(getWindowTitle());
}

// Meetings need a server that hosts them: they follow the default account's audio-video conference factory.
void SettingsModel::applyMeetingsRule(const std::shared_ptr<parlovox::Account> &account) {
    // Without a default account there is nothing to judge by, so the stored setting stays as it
    // is.
    if (!account)
        return;
    auto params = account->getParams();
    // Missing account parameters count the same as a missing factory address.
    const bool hasFactory = params && params->getAudioVideoConferenceFactoryAddress();
    const bool disabled = getDisableMeetingsFeature();
    // Writes only when the setting and the account disagree: meetings enabled without a factory
    // become disabled, and disabled with a factory become enabled again. The result overrides
    // whatever was stored before. When the two agree nothing is written, which spares listeners a
    // signal at each account change.
    if (!disabled && !hasFactory)
        setDisableMeetingsFeature(true);
    else if (disabled && hasFactory)
        setDisableMeetingsFeature(false);
}

// Static readers --------------------------------------------------------------------------------------------------

namespace {
// Looks under the plain key only and ignores the read-only suffix. None of the settings read
// through it below has readOnlyOverride.
QVariant stored(const std::shared_ptr<parlovox::Config> &config, Id id) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[%1]: %2").arg(SettingsModel::gClassName, Q_FUNC_INFO));
    return SettingsModel::readEntry(config, id, SettingsEntries::entry(id).key);
}
} // namespace

// Without a configuration do not disturb counts as off, and the table is not consulted.
bool SettingsModel::dndEnabled(const std::shared_ptr<parlovox::Config> &config) {
    return config && stored(config, Id::Dnd).toBool();
}

// Without a configuration the answer is yes, which matches the table's default for a missing key.
bool SettingsModel::getCrashReporterEnabled(const std::shared_ptr<parlovox::Config> &config) {
    return !config || stored(config, Id::CrashReporterEnabled).toBool();
}

// A null configuration and an empty one give different answers. With null, logs count as enabled;
// with a configuration that lacks the key, the table's default applies and they are disabled.
bool SettingsModel::getLogsEnabled(const std::shared_ptr<parlovox::Config> &config) {
    return !config || stored(config, Id::LogsEnabled).toBool();
}

// Here null means no, the opposite of getLogsEnabled(): without a configuration there are logs,
// but not full ones.
bool SettingsModel::getFullLogsEnabled(const std::shared_ptr<parlovox::Config> &config) {
    return config && stored(config, Id::FullLogsEnabled).toBool();
}

QString SettingsModel::getLogsFolder(const std::shared_ptr<parlovox::Config> &config) {
    return config ? stored(config, Id::LogsFolder).toString() : Paths::getLogsDirPath();
}

bool SettingsModel::clearLocalLdapFriendsUponStartup(const std::shared_ptr<parlovox::Config> &config) {
    return config && stored(config, Id::ClearLocalLdapFriendsUponStartup).toBool();
}

// Null goes straight through to readEntry(), which then returns the table's default, the host name
// as it was when the table was built.
QString SettingsModel::getDeviceName(const std::shared_ptr<parlovox::Config> &config) {
    return stored(config, Id::DeviceName).toString();
}

// An empty value, stored or by default, stands for the captures folder, and a null configuration
// ends there too. getSavedCallsFolder() builds on this result.
std::string SettingsModel::getSavedVideosFolder(const std::shared_ptr<parlovox::Config> &config) {
    QString folder = stored(config, Id::SavedVideosFolder).toString();
    if (folder.isEmpty())
        folder = Paths::getCapturesDirPath();
    return folder.toStdString();
}

// Interface -------------------------------------------------------------------------------------------------------

QFont SettingsModel::getEmojiFont() const {
    // The weight of -1 leaves the choice to Qt and false means not italic. Family and size are
    // separate settings and are joined only here.
    return QFont(readEntry(Id::EmojiFont).toString(), getEmojiFontSize(), -1, false);
}

QFont SettingsModel::getTextMessageFont() const {
    return QFont(readEntry(Id::TextMessageFont).toString(), getTextMessageFontSize(), -1, false);
}

// Calls, chat and contacts ----------------------------------------------------------------------------------------

bool SettingsModel::dndEnabled() const {
    return dndEnabled(mConfig);
}

// Switches three things together: with true, call tones go off, "disable_ringing" becomes 1 and
// "do_not_disturb" becomes 1. With false, tones and ringing are both turned on, whatever they were
// before, since no earlier state is kept.
void SettingsModel::enableDnd(bool value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    setCallToneIndicationsEnabled(!value);
    enableRinging(!value);
    writeEntry(Id::Dnd, value);
    emit dndChanged(value);
}

// The entry holds the opposite of the argument: ringing on is stored as 0, ringing off as 1. No
// signal is sent.
void SettingsModel::enableRinging(bool value) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    writeEntry(Id::DisableRinging, value ? 0 : 1);
}

// Disabling the chat feature overrides this entry: with it disabled the answer is false even if
// standard chat is enabled in the configuration.
bool SettingsModel::getStandardChatEnabled() const {
    return !getDisableChatFeature() && readEntry(Id::StandardChatEnabled).toBool();
}

// The two settings are tested first, then what the engine and the account can do. One missing
// condition is enough for false, so a stored yes does not by itself mean that secure chat is
// available.
bool SettingsModel::getSecureChatEnabled() const {
    if (getDisableChatFeature() || !readEntry(Id::SecureChatEnabled).toBool())
        return false;
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    if (!core || !core->kestX3DhAvailable())
        return false;
    const auto account = core->getDefaultAccount();
    // Without a default account there are no parameters, and the test below then gives false
    // instead of following a null pointer.
    const auto params = account ? account->getParams() : nullptr;
    return params && !params->getKestServerUrl().empty() && !params->getConferenceFactoryUri().empty();
}

// Writes to the configuration of the current core rather than to mConfig, and stores only the
// list's name; the getter turns the name back into a list. An empty name clears the choice. No
// signal is sent.
void SettingsModel::setCardDAVListForNewFriends(const std::string &name) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[%1]: %2").arg(gClassName, Q_FUNC_INFO));
    auto coreModel = CoreModel::getInstance();
    auto engine = coreModel ? coreModel->getCore() : nullptr;
    if (!engine)
        return;
    const auto &entry = SettingsEntries::entry(Id::CardDAVListForNewFriends);
    engine->getConfig()->setString(entry.section, entry.key, name);
}

std::shared_ptr<parlovox::FriendList> SettingsModel::getCardDAVListForNewFriends() {
    Thread::mustBeInParlovoxThread(QStringLiteral("[%1]: %2").arg(gClassName, Q_FUNC_INFO));
    auto coreModel = CoreModel::getInstance();
    auto engine = coreModel ? coreModel->getCore() : nullptr;
    if (!engine)
        return nullptr;
    const auto &entry = SettingsEntries::entry(Id::CardDAVListForNewFriends);
    const auto name = engine->getConfig()->getString(entry.section, entry.key, "");
    // An empty name means that no list was chosen, so the engine is not asked for one. The name is
    // resolved on each read.
    return name.empty() ? nullptr : engine->getFriendListByName(name);
}

bool SettingsModel::getVideoEnabled() const {
    auto engine = core();
    return engine && engine->videoEnabled();
}

// Capture and display are switched together, as one setting for the user. The signal goes out even
// without a core.
void SettingsModel::setVideoEnabled(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core()) {
        engine->enableVideoCapture(enabled);
        engine->enableVideoDisplay(enabled);
    }
    emit videoEnabledChanged(enabled);
}

bool SettingsModel::getIpv6Enabled() const {
    auto engine = core();
    return engine && engine->ipv6Enabled();
}

void SettingsModel::setIpv6Enabled(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto engine = core();
    // Without a core or without a difference nothing is announced, so a listener may write the
    // value back without starting a loop.
    if (!engine || engine->ipv6Enabled() == enabled)
        return;
    engine->enableIpv6(enabled);
    emit ipv6EnabledChanged(enabled);
}

parlovox::MediaEncryption SettingsModel::getDefaultMediaEncryption() const {
    auto engine = core();
    return engine ? engine->getMediaEncryption() : parlovox::MediaEncryption::None;
}

void SettingsModel::setDefaultMediaEncryption(parlovox::MediaEncryption encryption) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->setMediaEncryption(encryption);
    emit mediaEncryptionChanged();
}

bool SettingsModel::getMediaEncryptionMandatory() const {
    auto engine = core();
    return engine && engine->isMediaEncryptionMandatory();
}

void SettingsModel::setMediaEncryptionMandatory(bool mandatory) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->setMediaEncryptionMandatory(mandatory);
    emit mediaEncryptionMandatoryChanged();
}

bool SettingsModel::getEchoCancellationEnabled() const {
    auto engine = core();
    return engine && engine->echoCancellationEnabled();
}

void SettingsModel::setEchoCancellationEnabled(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->enableEchoCancellation(enabled);
    emit echoCancellationEnabledChanged(enabled);
}

bool SettingsModel::getCallToneIndicationsEnabled() const {
    auto engine = core();
    return engine && engine->callToneIndicationsEnabled();
}

// Returns early when the engine already has this state, so enableDnd() sends no tone signal if the
// tones were already as wanted.
void SettingsModel::setCallToneIndicationsEnabled(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto engine = core();
    if (!engine || engine->callToneIndicationsEnabled() == enabled)
        return;
    engine->enableCallToneIndications(enabled);
    emit callToneIndicationsEnabledChanged(enabled);
}

// The engine keeps a size limit rather than a switch, and -1 is the value for off. Any other limit
// reads as enabled, including the 0 that setAutoDownloadReceivedFiles(true) writes.
bool SettingsModel::getAutoDownloadReceivedFiles() const {
    auto engine = core();
    return engine && engine->getMaxSizeForAutoDownloadIncomingFiles() != -1;
}

void SettingsModel::setAutoDownloadReceivedFiles(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->setMaxSizeForAutoDownloadIncomingFiles(enabled ? 0 : -1);
    emit autoDownloadReceivedFilesChanged(enabled);
}

// Logs, folders, notifications, update check, shortcuts ------------------------------------------------------------

bool SettingsModel::getLogsEnabled() const {
    return getLogsEnabled(mConfig);
}

// The entry is stored before the signal goes out, so a listener that reads the setting back finds
// the new value.
void SettingsModel::setLogsEnabled(bool status) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    writeEntry(Id::LogsEnabled, status);
    LoggerModel::enable(status);
    emit logsEnabledChanged(status);
}

bool SettingsModel::getFullLogsEnabled() const {
    return getFullLogsEnabled(mConfig);
}

// Without a CoreModel the choice is only stored. The next model hands its configuration to the
// logger when it is constructed.
void SettingsModel::setFullLogsEnabled(bool status) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    writeEntry(Id::FullLogsEnabled, status);
    if (auto coreModel = CoreModel::getInstance())
        coreModel->getLogger()->enableFullLogs(status);
    emit fullLogsEnabledChanged(status);
}

QString SettingsModel::getLogsFolder() const {
    return getLogsFolder(mConfig);
}

bool SettingsModel::getCrashReporterEnabled() const {
    return getCrashReporterEnabled(mConfig);
}

// Same order as in setLogsEnabled(): store, switch the reporter, announce.
void SettingsModel::setCrashReporterEnabled(bool status) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    writeEntry(Id::CrashReporterEnabled, status);
    CrashReporter::enable(status);
    emit crashReporterEnabledChanged(status);
}

// Falls back in two steps: the folder for calls, then the one for videos, which in turn falls back
// to the captures folder.
QString SettingsModel::getSavedCallsFolder() const {
    QString folder = readEntry(Id::SavedCallsFolder).toString();
    if (folder.isEmpty())
        folder = QString::fromStdString(getSavedVideosFolder(mConfig));
    // Cleaning first removes a trailing slash, so just one separator ends the path: "/data/calls/"
    // becomes "/data/calls" and then "/data/calls/" again. A file name can be appended directly.
    return QDir::cleanPath(folder) + QDir::separator();
}

QString SettingsModel::getChatNotificationSoundPath() const {
    return readEntry(Id::ChatNotificationSoundPath).toString();
}

void SettingsModel::setChatNotificationSoundPath(const QString &path) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // Cleaned once, so that the stored path and the one in the signal are the same:
    // "/sounds/../a.wav" becomes "/a.wav".
    const QString cleaned = QDir::cleanPath(path);
    writeEntry(Id::ChatNotificationSoundPath, cleaned);
    emit chatNotificationSoundPathChanged(cleaned);
}

// The first read puts the build's address, if it names one, in the configuration, where the engine's update check
// reads it.
QString SettingsModel::getVersionCheckUrl() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    QString url = readEntry(Id::VersionCheckUrl).toString();
    if (url.isEmpty()) {
        url = QString::fromUtf8(ServiceDefaults::versionCheckUrlRoot());
        // An empty built-in address is not written, so the entry stays empty and the next read
        // tries again.
        if (!url.isEmpty())
            writeEntry(Id::VersionCheckUrl, url);
    }
    return url;
}

void SettingsModel::setVersionCheckUrl(const QString &url) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // Compares with the address in effect, built-in one included, not just with the stored entry.
    // The getter may itself write that address first.
    if (url == getVersionCheckUrl())
        return;
    // Storing an empty address amounts to a reset: the next getVersionCheckUrl() finds it empty
    // and goes back to the built-in one, if there is one.
    writeEntry(Id::VersionCheckUrl, url.trimmed());
    emit versionCheckUrlChanged();
}

namespace {
// "shortcut_<n>" in any case, with anything after a further "_".
bool isShortcutSection(const QStringList &parts) {
    // "Shortcut_2_old" splits into three parts and matches; "shortcut" alone has one part and does
    // not, nor does "shortcuts_1", whose first part is a different word.
    return parts.size() >= 2 && parts.first().compare(QStringLiteral("shortcut"), Qt::CaseInsensitive) == 0;
}
} // namespace

// Finds the shortcuts by walking all section names, not by counting, so gaps in the numbering do
// no harm. The order is the one in which the configuration lists its sections.
QVariantList SettingsModel::getShortcuts() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    QVariantList shortcuts;
    if (!mConfig)
        return shortcuts;
    for (const auto &section : mConfig->getSectionsNamesList()) {
        const QStringList parts = QString::fromStdString(section).split('_');
        if (!isShortcutSection(parts))
            continue;
        QVariantMap shortcut;
        // toInt() gives 0 when the part is not a number, so a section "shortcut_x" gets the id 0.
        shortcut["id"] = parts[1].toInt();
        // A missing key gives an empty string, so each map has the same four fields.
        for (const char *key : {"name", "link", "icon"})
            shortcut[key] = QString::fromStdString(mConfig->getString(section, key, ""));
        shortcuts << shortcut;
    }
    return shortcuts;
}

void SettingsModel::setShortcuts(const QVariantList &shortcuts) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // The comparison covers the id field that getShortcuts() adds, so a list without ids counts as
    // different and is written again.
    if (!mConfig || shortcuts == getShortcuts())
        return;
    // The old sections have to go first. Going from three shortcuts to one would otherwise leave
    // shortcut_1 and shortcut_2 behind, and getShortcuts() would still return them.
    for (const auto &section : mConfig->getSectionsNamesList())
        if (isShortcutSection(QString::fromStdString(section).split('_')))
            mConfig->cleanSection(section);
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        const QVariantMap shortcut = shortcuts[i].toMap();
        // Numbered by position from 0, without regard to any id in the map: when the first of
        // three is removed, the other two are stored as shortcut_0 and shortcut_1.
        const std::string section = "shortcut_" + std::to_string(i);
        for (const char *key : {"name", "link", "icon"})
            mConfig->setString(section, key, shortcut.value(key).toString().toStdString());
    }
    emit shortcutsChanged(shortcuts);
}

QString SettingsModel::getLogsUploadUrl() const {
    auto engine = core();
    return engine ? QString::fromStdString(engine->getLogCollectionUploadServerUrl()) : QString();
}

void SettingsModel::setLogsUploadUrl(const QString &url) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto engine = core();
    if (!engine || url == getLogsUploadUrl())
        return;
    engine->setLogCollectionUploadServerUrl(url.toStdString());
    emit logsUploadUrlChanged(url);
}

void SettingsModel::sendLogs() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto engine = core();
    if (!engine)
        return;
    // Without an upload server the request ends here with a warning in the log and the engine is
    // not called.
    if (engine->getLogCollectionUploadServerUrl().empty()) {
        qWarning().noquote() << log().arg("Logs not sent: no upload server is configured.");
        return;
    }
    qInfo().noquote() << QStringLiteral("Send logs to: `%1` from `%2`.")
                             .arg(TextBridge::toQString(engine->getLogCollectionUploadServerUrl()),
                                  TextBridge::toQString(parlovox::Core::getLogCollectionPath()));
    engine->uploadLogCollection();
}

// Resetting is a static function of the engine, so this works without a core too.
void SettingsModel::cleanLogs() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    parlovox::Core::resetLogCollection();
}

// Audio devices ---------------------------------------------------------------------------------------------------

QVariantList SettingsModel::devicesWith(parlovox::AudioDevice::Capabilities capability) const {
    QVariantList devices;
    if (auto engine = core())
        for (const auto &device : engine->getExtendedAudioDevices())
            if (device->hasCapability(capability))
                devices << AudioDevices::deviceMap(device);
    return devices;
}

QVariantList SettingsModel::getCaptureDevices() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return devicesWith(parlovox::AudioDevice::Capabilities::Record);
}

QVariantList SettingsModel::getPlaybackDevices() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return devicesWith(parlovox::AudioDevice::Capabilities::Play);
}

// The same list as for playback: a device that can play can also ring.
QVariantList SettingsModel::getRingerDevices() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return devicesWith(parlovox::AudioDevice::Capabilities::Play);
}

QVariantMap SettingsModel::getCaptureDevice() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto engine = core();
    if (!engine)
        return AudioDevices::deviceMap(nullptr);
    // The input device set on the engine comes first and the engine's default is the fallback, so
    // the page can show a device before the user has chosen one.
    auto device = engine->getInputAudioDevice();
    return AudioDevices::deviceMap(device ? device : engine->getDefaultInputAudioDevice());
}

QVariantMap SettingsModel::getPlaybackDevice() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto engine = core();
    if (!engine)
        return AudioDevices::deviceMap(nullptr);
    auto device = engine->getOutputAudioDevice();
    return AudioDevices::deviceMap(device ? device : engine->getDefaultOutputAudioDevice());
}

QVariantMap SettingsModel::getRingerDevice() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // The engine names the ringer by an id string instead of a device object, so it is looked up
    // among the devices that can play.
    auto engine = core();
    const QString id = engine ? QString::fromStdString(engine->getRingerDevice()) : QString();
    return AudioDevices::deviceMap(AudioDevices::find(id, parlovox::AudioDevice::Capabilities::Play));
}

void SettingsModel::setCaptureDevice(const QVariantMap &device) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // The id is matched before anything is changed: with an unknown one the engine, the listeners
    // and the test graph stay as they are.
    auto found = AudioDevices::find(device.value("id").toString(), parlovox::AudioDevice::Capabilities::Record);
    if (!found) {
        qWarning() << "Cannot set Capture device. The ID cannot be matched with an existant device : " << device;
        return;
    }
    auto engine = core();
    // Both are set because getCaptureDevice() asks for the input device first and falls back to
    // the default one; this way either answer is the chosen device.
    engine->setDefaultInputAudioDevice(found);
    engine->setInputAudioDevice(found);
    emit captureDeviceChanged(device);
    // Comes after the engine has the new device, because the new graph reads its card back through
    // getCaptureDevice().
    resetCaptureGraph();
}

void SettingsModel::setPlaybackDevice(const QVariantMap &device) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto found = AudioDevices::find(device.value("id").toString(), parlovox::AudioDevice::Capabilities::Play);
    if (!found) {
        qWarning() << "Cannot set Playback device. The ID cannot be matched with an existant device : " << device;
        return;
    }
    auto engine = core();
    engine->setDefaultOutputAudioDevice(found);
    engine->setOutputAudioDevice(found);
    emit playbackDeviceChanged(device);
    // The test graph plays to this card too, so it is rebuilt here as well, again after the engine
    // was told.
    resetCaptureGraph();
}

// The id is passed on without being matched against the list. The test graph does not use the
// ringer, so it keeps running.
void SettingsModel::setRingerDevice(QVariantMap device) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->setRingerDevice(device.value("id").toString().toStdString());
    emit ringerDeviceChanged(device);
}

QString SettingsModel::getRingtone() const {
    auto engine = core();
    return engine ? QString::fromStdString(engine->getRing()) : QString();
}

void SettingsModel::setRingtone(const QString &path) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // An empty path or a missing file is ignored: the present ringtone stays and no signal is
    // sent.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (auto engine = core())
        engine->setRing(path.toStdString());
    emit ringtoneChanged(path);
}

// The pointer is borrowed and becomes invalid with deleteCaptureGraph(), so it must not be kept. A
// graph that exists but does not run counts as none, and callers then turn to the current call.
CaptureGraph *SettingsModel::runningGraph() const {
    return mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning() ? mSimpleCaptureGraph.get() : nullptr;
}

namespace {
// Without a running test graph the gains and the level belong to the call in the foreground.
std::shared_ptr<parlovox::Call> currentCall(const std::shared_ptr<parlovox::Core> &core) {
    return core ? core->getCurrentCall() : nullptr;
}

// A slider's jitter below a thousandth is no change worth telling.
bool differs(float a, float b) {
    // Compares whole thousandths after cutting off the rest: 0.5004 and 0.5009 both give 500 and
    // count as equal, while 0.502 gives 502 and differs.
    return static_cast<int>(a * 1000) != static_cast<int>(b * 1000);
}
} // namespace

// The running graph comes first, then the current call. With neither the gain is 0, which here
// means that there is nothing to measure rather than a muted microphone.
float SettingsModel::getCaptureGain() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto graph = runningGraph())
        return graph->getCaptureGain();
    auto call = currentCall(core());
    return call ? call->getMicrophoneVolumeGain() : 0.0f;
}

float SettingsModel::getPlaybackGain() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto graph = runningGraph())
        return graph->getPlaybackGain();
    auto call = currentCall(core());
    return call ? call->getSpeakerVolumeGain() : 0.0f;
}

void SettingsModel::setCaptureGain(float gain) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // Read before the new gain is set; afterwards it would be compared with itself and the signal
    // would not go out.
    const float old = getCaptureGain();
    if (auto graph = runningGraph())
        graph->setCaptureGain(gain);
    // Not an alternative to the graph: if both exist, both get the gain.
    if (auto call = currentCall(core()))
        call->setMicrophoneVolumeGain(gain);
    if (differs(old, gain))
        emit captureGainChanged(gain);
}

// Follows setCaptureGain() step by step for the speaker side: read the old gain, set graph and
// call, then signal if a thousandth changed.
void SettingsModel::setPlaybackGain(float gain) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const float old = getPlaybackGain();
    if (auto graph = runningGraph())
        graph->setPlaybackGain(gain);
    if (auto call = currentCall(core()))
        call->setSpeakerVolumeGain(gain);
    if (differs(old, gain))
        emit playbackGainChanged(gain);
}

float SettingsModel::getMicVolume() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // Holds linear power, as CaptureGraph gives it. The call reports decibels, so they are
    // converted to match: -10 dB gives 10^-1 = 0.1 and 0 dB gives 1. With neither graph nor call
    // it stays 0.
    float volume = 0.0f;
    if (auto graph = runningGraph())
        volume = graph->getCaptureVolume();
    else if (auto call = currentCall(core()))
        volume = std::pow(10.0f, call->getRecordVolume() / 10.0f);
    // Sent on every call, even when the level is the same, so a display follows at the pace at
    // which this is called.
    emit micVolumeChanged(volume);
    return volume;
}

QStringList SettingsModel::getVideoDevices() const {
    QStringList devices;
    if (auto engine = core())
        for (const auto &id : engine->getVideoDevicesList())
            devices << QString::fromStdString(id);
    return devices;
}

QString SettingsModel::getVideoDevice() const {
    auto engine = core();
    return engine ? QString::fromStdString(engine->getVideoDevice()) : QString();
}

void SettingsModel::setVideoDevice(const QString &id) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->setVideoDevice(id.toStdString());
    emit videoDeviceChanged(id);
}

// The engine's own default holds when the configuration names none.
int SettingsModel::getDefaultConferenceLayout() const {
    auto engine = core();
    return static_cast<int>(engine ? engine->getDefaultConferenceLayout()
                                   : parlovox::Conference::Layout::ActiveSpeaker);
}

// The number is cast without a range check, so it has to be the value of a Layout enumerator, as
// getDefaultConferenceLayout() returns it.
void SettingsModel::setDefaultConferenceLayout(int layout) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->setDefaultConferenceLayout(static_cast<parlovox::Conference::Layout>(layout));
    emit conferenceLayoutChanged();
}

// The order matters. The graph starts first so that the gains sent by updateCallSettings() come
// from it and are not 0, and the sound devices are reloaded before their lists are sent. Each call
// adds a listener to the graph, which closeCallSettings() has to take away again.
void SettingsModel::accessCallSettings() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    startCaptureGraph();
    auto engine = core();
    if (engine)
        engine->reloadSoundDevices();
    updateCallSettings();
    if (engine)
        engine->reloadVideoDevices();
    emit videoDevicesChanged(getVideoDevices());
}

// Reads everything afresh and sends it without comparing, as listeners may have nothing yet. It
// also runs whenever the engine reports a new device list.
void SettingsModel::updateCallSettings() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    emit captureDevicesChanged(getCaptureDevices());
    emit playbackDevicesChanged(getPlaybackDevices());
    emit playbackDeviceChanged(getPlaybackDevice());
    emit ringerDevicesChanged(getRingerDevices());
    emit ringerDeviceChanged(getRingerDevice());
    emit captureDeviceChanged(getCaptureDevice());
    emit playbackGainChanged(getPlaybackGain());
    emit captureGainChanged(getCaptureGain());
}

// Gives back the one reference taken by accessCallSettings(). The graph may go on for another
// listener, so the signal carries the state that is read afterwards and not simply false.
void SettingsModel::closeCallSettings() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    stopCaptureGraph();
    emit captureGraphRunningChanged(getCaptureGraphRunning());
}

void SettingsModel::startEchoCancellerCalibration() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto engine = core())
        engine->startEchoCancellerCalibration();
}

int SettingsModel::getEchoCancellationCalibration() const {
    auto engine = core();
    return engine ? engine->getEchoCancellationCalibration() : 0;
}

// Microphone test graph -------------------------------------------------------------------------------------------

bool SettingsModel::getIsInCall() const {
    auto engine = core();
    return engine && engine->getCallsNb() != 0;
}

// A graph that runs while a call exists is reported as not running, because the sound then belongs
// to the call.
bool SettingsModel::getCaptureGraphRunning() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning() && !getIsInCall();
}

// During a call only the reference is counted; the handler for the end of the last call sees the
// count above 0 and builds the graph then. A second listener shares the graph that is already
// there.
void SettingsModel::startCaptureGraph() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getIsInCall() || mSimpleCaptureGraph) {
        qDebug().noquote() << log().arg(
            QStringLiteral("Adding capture graph reference [%1]").arg(mCaptureGraphListenerCount));
    } else {
        qInfo().noquote() << log().arg(QStringLiteral("Starting capture graph [%1]").arg(mCaptureGraphListenerCount));
        createCaptureGraph();
    }
    ++mCaptureGraphListenerCount;
}

// One stop too many is logged and the count stays at 0, so that the next start still builds the graph.
void SettingsModel::stopCaptureGraph() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // Holds the count from before the decrement. From 2 to 1 the graph stays, from 1 to 0 it is
    // deleted, and from 0 the count would become -1 and is put back to 0.
    const int old = mCaptureGraphListenerCount--;
    if (old == 1) {
        qDebug().noquote() << log().arg(QStringLiteral("Stopping capture graph [%1]").arg(mCaptureGraphListenerCount));
        deleteCaptureGraph();
    } else if (old <= 0) {
        qCritical().noquote() << log().arg(
            QStringLiteral("Removing too much capture graph reference [%1]").arg(mCaptureGraphListenerCount));
        mCaptureGraphListenerCount = 0;
    } else {
        qDebug().noquote() << log().arg(
            QStringLiteral("Removing capture graph reference [%1]").arg(mCaptureGraphListenerCount));
    }
}

// Drops all listeners at once, however many there are. A listener that still calls
// stopCaptureGraph() afterwards lands in its branch for too many stops.
void SettingsModel::stopCaptureGraphs() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mCaptureGraphListenerCount > 0) {
        mCaptureGraphListenerCount = 0;
        deleteCaptureGraph();
    }
}

// Takes the devices that are chosen at this moment; a later change reaches the graph only through
// resetCaptureGraph(). The listener count is left to the callers.
void SettingsModel::createCaptureGraph() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const std::string capture = getCaptureDevice().value("id").toString().toStdString();
    const std::string playback = getPlaybackDevice().value("id").toString().toStdString();
    mSimpleCaptureGraph = std::make_unique<CaptureGraph>(capture, playback);
    mSimpleCaptureGraph->start();
    emit captureGraphRunningChanged(getCaptureGraphRunning());
}

// Leaves the listener count alone, so the graph can come back after a call or a device change. It
// sends no signal either; closeCallSettings() does that itself.
void SettingsModel::deleteCaptureGraph() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!mSimpleCaptureGraph)
        return;
    if (mSimpleCaptureGraph->isRunning())
        mSimpleCaptureGraph->stop();
    mSimpleCaptureGraph.reset();
}

// Without a graph there is nothing to move to the new device, and the next one will read it
// anyway. This also keeps a device change during a call from starting a test graph.
void SettingsModel::resetCaptureGraph() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!mSimpleCaptureGraph)
        return;
    // The old graph is deleted first, so that it has let go of its cards before the new one asks
    // for them.
    deleteCaptureGraph();
    createCaptureGraph();
}
