#include "SettingsCore.hpp"

#include "Paths.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "tools/Utils.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

#include <parlovox/account.hh>
#include <parlovox/core.hh>

namespace {
// Owned by the application, which replaces it at each start of the engine.
QWeakPointer<SettingsCore> gSettingsCore;
const auto FirstLaunchKey = QStringLiteral("firstLaunch");
const auto DisplayDeviceCheckConfirmationKey = QStringLiteral("displayDeviceCheckConfirmation");
const auto LastActiveTabIndexKey = QStringLiteral("lastActiveTabIndex");
// Long enough for the clicked tab's page to be made and drawn first.
constexpr int TabIndexWriteDelayMs = 500;
const auto IdKey = QStringLiteral("id");

bool sameId(const QVariantMap &a, const QVariantMap &b) {
    return a.value(IdKey) == b.value(IdKey);
}

bool gainDiffers(float a, float b) {
    return a != b || std::isnan(a) || std::isnan(b);
}

// The audio-only layout is not a default the engine takes: it asks for the grid instead.
int layoutForEngine(const QVariantMap &layout) {
    const int id = layout.value(IdKey).toInt();
    return id == static_cast<int>(ParlovoxEnums::ConferenceLayout::AudioOnly) ? 0 : id;
}

QString domainOf(const std::shared_ptr<parlovox::Account> &account) {
    if (!account)
        return QString();
    auto params = account->getParams();
    return params ? Utils::toQString(params->getDomain()) : QString();
}

std::shared_ptr<parlovox::Account> defaultAccount() {
    auto coreModel = CoreModel::getInstance();
    auto core = coreModel ? coreModel->getCore() : nullptr;
    return core ? core->getDefaultAccount() : nullptr;
}
} // namespace

// Creation --------------------------------------------------------------------------------------------------------

QSharedPointer<SettingsCore> SettingsCore::create(QThread *guiThread) {
    QSharedPointer<SettingsCore> core(new SettingsCore(), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(guiThread);
    return core;
}

void SettingsCore::start(const QSharedPointer<SettingsCore> &core) {
    Thread::mustBeInMainThread(QStringLiteral("[SettingsCore]: start"));
    gSettingsCore = core;
}

SettingsCore::~SettingsCore() {
    writeLastActiveTabIndex();
}

SettingsCore *SettingsCore::getInstance() {
    return gSettingsCore.toStrongRef().get();
}

SettingsCore::SettingsCore(QObject *parent) : QObject(parent) {
    Thread::mustBeInParlovoxThread(getClassName());
    mTabIndexWrite.setSingleShot(true);
    mTabIndexWrite.setInterval(TabIndexWriteDelayMs);
    connect(&mTabIndexWrite, &QTimer::timeout, this, &SettingsCore::writeLastActiveTabIndex);
    if (const auto application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &SettingsCore::writeLastActiveTabIndex);
    const auto model = SettingsModel::getInstance();
    if (!model)
        return;
    writeFromModel(model);
    mConferenceLayouts = ParlovoxEnums::conferenceLayoutsToVariant(
        {ParlovoxEnums::ConferenceLayout::Grid, ParlovoxEnums::ConferenceLayout::ActiveSpeaker});
    mMediaEncryptions = ParlovoxEnums::mediaEncryptionsToVariant(
        {ParlovoxEnums::MediaEncryption::None, ParlovoxEnums::MediaEncryption::Srtp,
         ParlovoxEnums::MediaEncryption::Zrtp, ParlovoxEnums::MediaEncryption::Dtls});
    mLogsEmail = model->getLogsEmail();
    mLogsUploadAvailable = !model->getLogsUploadUrl().isEmpty();
    mDefaultDomain = model->getDefaultDomain();
    if (const auto account = defaultAccount())
        mShowAccountDevices = domainOf(account) == mDefaultDomain;
    mEmojiFont = model->getEmojiFont();
    mTextMessageFont = model->getTextMessageFont();
    mUpdateCheckSupported = SettingsModel::isUpdateCheckSupported();
    mAutoCheckForUpdateOnStart = model->autoCheckForUpdateOnStart();
    mShortcutCount = model->getShortcutCount();
    mShortcuts = model->getShortcuts();
    mThemeMainColor = model->getThemeMainColor();
    mThemeAboutPictureUrl = model->getThemeAboutPictureUrl();
    mWindowTitle = model->getWindowTitle();
}

SettingsCore::SettingsCore(const SettingsCore &other) : QObject(nullptr), AbstractObject() {
#define QUILBEX7_SETTINGS_COPY(Type, name, Name) m##Name = other.m##Name;
    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_COPY)
    QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_COPY)
#undef QUILBEX7_SETTINGS_COPY
    // What no save writes and no undo restores stays fresh.
    mThemeMainColor.clear();
    mThemeAboutPictureUrl.clear();
    mWindowTitle.clear();
    mShortcutCount = other.mShortcutCount;
    mShortcuts = other.mShortcuts;
    mMediaEncryptions = other.mMediaEncryptions;
    mMediaEncryption = other.mMediaEncryption;
    mMediaEncryptionMandatory = other.mMediaEncryptionMandatory;
    mCreateEndToEndEncryptedMeetingsAndGroupCalls = other.mCreateEndToEndEncryptedMeetingsAndGroupCalls;
    mDownloadFolder = other.mDownloadFolder;
    mAutoStart = other.mAutoStart;
    mCaptureDevices = other.mCaptureDevices;
    mPlaybackDevices = other.mPlaybackDevices;
    mRingerDevices = other.mRingerDevices;
    mCaptureDevice = other.mCaptureDevice;
    mPlaybackDevice = other.mPlaybackDevice;
    mRingerDevice = other.mRingerDevice;
    mRingtonePath = other.mRingtonePath;
    mRingtoneName = other.mRingtoneName;
    mConferenceLayouts = other.mConferenceLayouts;
    mConferenceLayout = other.mConferenceLayout;
    mVideoDevices = other.mVideoDevices;
    mVideoDevice = other.mVideoDevice;
    mCaptureGain = other.mCaptureGain;
    mPlaybackGain = other.mPlaybackGain;
    mEchoCancellationCalibration = other.mEchoCancellationCalibration;
    mLogsFolder = other.mLogsFolder;
    mLogsEmail = other.mLogsEmail;
    mLogsUploadAvailable = other.mLogsUploadAvailable;
    mDnd = other.mDnd;
    mDefaultDomain = other.mDefaultDomain;
    mShowAccountDevices = other.mShowAccountDevices;
}

// Wiring ------------------------------------------------------------------------------------------------------------

void SettingsCore::setSelf(const QSharedPointer<SettingsCore> &me) {
    Thread::mustBeInParlovoxThread(getClassName());
    const auto model = SettingsModel::getInstance();
    if (!model)
        return;
    mSettingsModelConnection = SafeConnection<SettingsCore, SettingsModel>::create(me, model);
    sendRequests();
    followModel();
    if (const auto coreModel = CoreModel::getInstance())
        followCoreModel(me, coreModel);
}

// Requests from QML, handled in the GUI thread and written in the SDK thread.
void SettingsCore::sendRequests() {
    auto connection = mSettingsModelConnection.get();
#define QUILBEX7_SETTINGS_REQUEST(Type, name, Name)                                                                    \
    connection->makeConnectToModel(&SettingsCore::set##Name, [connection](Type data) {                                 \
        connection->invokeToModel([data]() {                                                                           \
            if (auto current = SettingsModel::getInstance())                                                           \
                current->set##Name(data);                                                                              \
        });                                                                                                            \
    });
    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_REQUEST)
#undef QUILBEX7_SETTINGS_REQUEST

    // Raised before the model writes, so that its confirmation does not count as an edit, and lowered once that
    // confirmation (or the lack of one, when nothing changed) has reached the core.
    SettingsCore *core = this;
    const auto direct = [connection, core](auto write) {
        connection->invokeToModel([connection, core, write]() {
            ++core->mDirectWritePending;
            if (auto current = SettingsModel::getInstance())
                write(current);
            connection->invokeToCore([core]() { --core->mDirectWritePending; });
        });
    };
    connection->makeConnectToModel(&SettingsCore::lSetCaptureDevice, [direct](QVariantMap device) {
        direct([device](const std::shared_ptr<SettingsModel> &m) { m->setCaptureDevice(device); });
    });
    connection->makeConnectToModel(&SettingsCore::lSetPlaybackDevice, [direct](QVariantMap device) {
        direct([device](const std::shared_ptr<SettingsModel> &m) { m->setPlaybackDevice(device); });
    });
    connection->makeConnectToModel(&SettingsCore::lSetCaptureGain, [direct](float gain) {
        direct([gain](const std::shared_ptr<SettingsModel> &m) { m->setCaptureGain(gain); });
    });
    connection->makeConnectToModel(&SettingsCore::lSetPlaybackGain, [direct](float gain) {
        direct([gain](const std::shared_ptr<SettingsModel> &m) { m->setPlaybackGain(gain); });
    });
    connection->makeConnectToModel(&SettingsCore::lSetVideoDevice, [direct](QString id) {
        direct([id](const std::shared_ptr<SettingsModel> &m) { m->setVideoDevice(id); });
    });
    connection->makeConnectToModel(&SettingsCore::lSetConferenceLayout, [direct](QVariantMap layout) {
        const int engineLayout = layoutForEngine(layout);
        direct(
            [engineLayout](const std::shared_ptr<SettingsModel> &m) { m->setDefaultConferenceLayout(engineLayout); });
    });
    connection->makeConnectToModel(&SettingsCore::lEnableDnd, [connection](bool value) {
        connection->invokeToModel([value]() {
            if (auto current = SettingsModel::getInstance())
                current->enableDnd(value);
        });
    });
}

// The model's reports, copied in the SDK thread and applied in the GUI thread in the order they were made.
void SettingsCore::followModel() {
    auto connection = mSettingsModelConnection.get();
    SettingsCore *core = this;
#define QUILBEX7_SETTINGS_MIRROR(Type, name, Name)                                                                     \
    connection->forwardToCore(&SettingsModel::name##Changed, [core](const Type &value) {                               \
        if (core->m##Name == value)                                                                                    \
            return;                                                                                                    \
        core->m##Name = value;                                                                                         \
        emit core->name##Changed();                                                                                    \
    });
    QUILBEX7_SETTINGS_DIRECT(QUILBEX7_SETTINGS_MIRROR)
#undef QUILBEX7_SETTINGS_MIRROR

#define QUILBEX7_SETTINGS_FOLLOW(Type, name, Name)                                                                     \
    connection->forwardToCore(&SettingsModel::name##Changed, [core](const Type &value) { core->set##Name(value); });
    QUILBEX7_SETTINGS_SAVED_FOLLOWED(QUILBEX7_SETTINGS_FOLLOW)
#undef QUILBEX7_SETTINGS_FOLLOW
    connection->forwardToCore(&SettingsModel::logsEnabledChanged, [core](bool status) {
        core->setCrashReporterEnabled(status);
        core->setLogsEnabled(status);
    });
    connection->forwardToCore(&SettingsModel::autoStartChanged, [core](bool autoStart) {
        if (core->mAutoStart == autoStart)
            return;
        core->setAutoStart(autoStart);
        emit core->autoStartChanged();
    });
    connection->forwardToCore(&SettingsModel::logsUploadUrlChanged, [core](const QString &url) {
        if (core->mLogsUploadAvailable == !url.isEmpty())
            return;
        core->mLogsUploadAvailable = !url.isEmpty();
        emit core->logsUploadAvailableChanged();
    });
    connection->forwardToCore(&SettingsModel::downloadFolderChanged,
                              [core](const QString &folder) { core->setDownloadFolder(folder); });
    connection->forwardToCore(
        &SettingsModel::createEndToEndEncryptedMeetingsAndGroupCallsChanged,
        [core](bool endToEnd) { core->setCreateEndToEndEncryptedMeetingsAndGroupCalls(endToEnd); });
    connection->forwardToCore(&SettingsModel::ringtoneChanged,
                              [core](const QString &path) { core->setRingtone(path); });
    connection->forwardToCore(&SettingsModel::ringerDeviceChanged,
                              [core](const QVariantMap &device) { core->setRingerDevice(device); });
    connection->makeConnectToCore(&SettingsModel::mediaEncryptionChanged, [connection, core]() {
        const auto current = SettingsModel::getInstance();
        if (!current)
            return;
        const QVariantMap encryption = ParlovoxEnums::mediaEncryptionToVariant(
            static_cast<int>(ParlovoxEnums::fromSdk(current->getDefaultMediaEncryption())));
        connection->invokeToCore([core, encryption]() { core->setMediaEncryption(encryption); });
    });
    connection->makeConnectToCore(&SettingsModel::mediaEncryptionMandatoryChanged, [connection, core]() {
        const auto current = SettingsModel::getInstance();
        if (!current)
            return;
        const bool mandatory = current->getMediaEncryptionMandatory();
        connection->invokeToCore([core, mandatory]() { core->setMediaEncryptionMandatory(mandatory); });
    });

    connection->forwardToCore(&SettingsModel::captureDeviceChanged,
                              [core](const QVariantMap &device) { core->setCaptureDevice(device); });
    connection->forwardToCore(&SettingsModel::playbackDeviceChanged,
                              [core](const QVariantMap &device) { core->setPlaybackDevice(device); });
    connection->forwardToCore(&SettingsModel::videoDeviceChanged,
                              [core](const QString &device) { core->setVideoDevice(device); });
    connection->makeConnectToCore(&SettingsModel::conferenceLayoutChanged, [connection, core]() {
        const auto current = SettingsModel::getInstance();
        if (!current)
            return;
        const int layout = current->getDefaultConferenceLayout();
        connection->invokeToCore(
            [core, layout]() { core->setConferenceLayout(ParlovoxEnums::conferenceLayoutToVariant(layout)); });
    });

    connection->forwardToCore(&SettingsModel::captureGainChanged,
                              [core](float gain) { core->setCaptureGainFromModel(gain); });
    connection->forwardToCore(&SettingsModel::playbackGainChanged,
                              [core](float gain) { core->setPlaybackGainFromModel(gain); });
    connection->forwardToCore(&SettingsModel::dndChanged, [core](bool value) { core->setDnd(value); });
    connection->forwardToCore(&SettingsModel::cardDAVMinCharResearchChanged,
                              [core](int min) { core->setCardDAVMinCharForResearch(min); });
    connection->forwardToCore(&SettingsModel::videoDevicesChanged,
                              [core](const QStringList &devices) { core->setVideoDevices(devices); });
    connection->forwardToCore(&SettingsModel::captureDevicesChanged,
                              [core](const QVariantList &devices) { core->setCaptureDevices(devices); });
    connection->forwardToCore(&SettingsModel::playbackDevicesChanged,
                              [core](const QVariantList &devices) { core->setPlaybackDevices(devices); });
    connection->forwardToCore(&SettingsModel::ringerDevicesChanged,
                              [core](const QVariantList &devices) { core->setRingerDevices(devices); });
    connection->forwardToCore(&SettingsModel::shortcutCountChanged, [core](int count) {
        core->mShortcutCount = count;
        emit core->shortcutCountChanged();
    });
    connection->forwardToCore(&SettingsModel::shortcutsChanged, [core](const QVariantList &shortcuts) {
        core->mShortcuts = shortcuts;
        emit core->shortcutsChanged();
    });
    connection->forwardToCore(&SettingsModel::captureGraphRunningChanged, [core](bool running) {
        core->mCaptureGraphRunning = running;
        emit core->captureGraphRunningChanged(running);
    });
    connection->forwardToCore(&SettingsModel::micVolumeChanged,
                              [core](float volume) { emit core->micVolumeChanged(volume); });
}

// A bridge to the engine host that lives only for the wiring: the connections stay with CoreModel and the core,
// and their answers go through the connection to the settings model.
void SettingsCore::followCoreModel(const QSharedPointer<SettingsCore> &me,
                                   const std::shared_ptr<CoreModel> &coreModel) {
    auto bridge = SafeConnection<SettingsCore, CoreModel>::create(me, coreModel);
    auto connection = mSettingsModelConnection.get();
    SettingsCore *core = this;
    bridge->makeConnectToCore(
        &CoreModel::logCollectionUploadStateChanged,
        [connection, core](const std::shared_ptr<parlovox::Core> &, parlovox::Core::LogCollectionUploadState state,
                           const std::string &info) {
            const int value = static_cast<int>(state);
            const QString text = Utils::toQString(info);
            connection->invokeToCore([core, value, text]() { core->onLogCollectionUploadStateChanged(value, text); });
        });
    bridge->makeConnectToCore(
        &CoreModel::defaultAccountChanged,
        [connection, core](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &account) {
            const QString domain = domainOf(account);
            connection->invokeToCore([core, domain]() { core->setShowAccountDevices(domain == core->mDefaultDomain); });
        });
}

void SettingsCore::onLogCollectionUploadStateChanged(int state, const QString &info) {
    using State = parlovox::Core::LogCollectionUploadState;
    if (state == static_cast<int>(State::Delivered) || state == static_cast<int>(State::NotDelivered))
        emit logsUploadTerminated(state == static_cast<int>(State::Delivered), info);
}

// Saved settings --------------------------------------------------------------------------------------------------

#define QUILBEX7_SETTINGS_SETTER(Type, name, Name)                                                                     \
    void SettingsCore::set##Name(const Type &value) {                                                                  \
        if (m##Name == value)                                                                                          \
            return;                                                                                                    \
        m##Name = value;                                                                                               \
        emit name##Changed();                                                                                          \
        setIsSaved(false);                                                                                             \
    }
QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_SETTER)
#undef QUILBEX7_SETTINGS_SETTER

void SettingsCore::setDownloadFolder(const QString &folder) {
    if (mDownloadFolder == folder)
        return;
    mDownloadFolder = folder;
    emit downloadFolderChanged();
    setIsSaved(false);
}

QString SettingsCore::getDownloadFolder() const {
    QString folder = QDir::cleanPath(mDownloadFolder.isEmpty() ? Paths::getDownloadDirPath() : mDownloadFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void SettingsCore::setAutoStart(bool autoStart) {
    if (mAutoStart == autoStart)
        return;
    mAutoStart = autoStart;
    setIsSaved(false);
}

void SettingsCore::setMediaEncryption(const QVariantMap &encryption) {
    if (mMediaEncryption == encryption)
        return;
    mMediaEncryption = encryption;
    emit mediaEncryptionChanged();
    setIsSaved(false);
}

void SettingsCore::setMediaEncryptionMandatory(bool mandatory) {
    if (mMediaEncryptionMandatory == mandatory)
        return;
    mMediaEncryptionMandatory = mandatory;
    emit mediaEncryptionMandatoryChanged(mandatory);
    setIsSaved(false);
}

void SettingsCore::setCreateEndToEndEncryptedMeetingsAndGroupCalls(bool endToEnd) {
    if (mCreateEndToEndEncryptedMeetingsAndGroupCalls == endToEnd)
        return;
    mCreateEndToEndEncryptedMeetingsAndGroupCalls = endToEnd;
    emit createEndToEndEncryptedMeetingsAndGroupCallsChanged(endToEnd);
    setIsSaved(false);
}

void SettingsCore::setRingerDevice(const QVariantMap &device) {
    if (sameId(mRingerDevice, device))
        return;
    mRingerDevice = device;
    emit ringerDeviceChanged(device);
    setIsSaved(false);
}

void SettingsCore::setRingtone(const QString &path) {
    if (mRingtonePath == path)
        return;
    mRingtonePath = path;
    deriveRingtone();
    emit ringtoneChanged();
    setIsSaved(false);
}

void SettingsCore::deriveRingtone() {
    const QFileInfo file(mRingtonePath);
    if (file.exists()) {
        mRingtoneName = file.fileName();
        mRingtoneFolder = file.absolutePath();
        return;
    }
    const auto cut = mRingtonePath.lastIndexOf(QDir::separator());
    mRingtoneName = cut < 0 ? mRingtonePath : mRingtonePath.mid(cut + 1);
    mRingtoneFolder = cut < 0 ? mRingtonePath : mRingtonePath.left(cut);
}

void SettingsCore::setRingtoneFolder(const QString &folder) {
    if (mRingtoneFolder == folder)
        return;
    mRingtoneFolder = folder;
    emit ringtoneChanged();
}

void SettingsCore::changedByFlagAwareSetter() {
    if (mDirectWritePending == 0)
        setIsSaved(false);
}

void SettingsCore::setCaptureDevice(const QVariantMap &device) {
    if (sameId(mCaptureDevice, device))
        return;
    mCaptureDevice = device;
    emit captureDeviceChanged(device);
    changedByFlagAwareSetter();
}

void SettingsCore::setPlaybackDevice(const QVariantMap &device) {
    if (sameId(mPlaybackDevice, device))
        return;
    mPlaybackDevice = device;
    emit playbackDeviceChanged(device);
    changedByFlagAwareSetter();
}

void SettingsCore::setConferenceLayout(const QVariantMap &layout) {
    if (sameId(mConferenceLayout, layout))
        return;
    mConferenceLayout = layout;
    emit conferenceLayoutChanged();
    changedByFlagAwareSetter();
}

void SettingsCore::setVideoDevice(const QString &device) {
    if (mVideoDevice == device)
        return;
    mVideoDevice = device;
    emit videoDeviceChanged();
    changedByFlagAwareSetter();
}

void SettingsCore::setCaptureGain(float gain) {
    if (!gainDiffers(mCaptureGain, gain))
        return;
    mCaptureGain = gain;
    emit captureGainChanged(gain);
    changedByFlagAwareSetter();
}

void SettingsCore::setPlaybackGain(float gain) {
    if (!gainDiffers(mPlaybackGain, gain))
        return;
    mPlaybackGain = gain;
    emit playbackGainChanged(gain);
    changedByFlagAwareSetter();
}

void SettingsCore::setCaptureGainFromModel(float gain) {
    if (!gainDiffers(mCaptureGain, gain))
        return;
    mCaptureGain = gain;
    emit captureGainChanged(gain);
}

void SettingsCore::setPlaybackGainFromModel(float gain) {
    if (!gainDiffers(mPlaybackGain, gain))
        return;
    mPlaybackGain = gain;
    emit playbackGainChanged(gain);
}

// Live values -----------------------------------------------------------------------------------------------------

void SettingsCore::setCaptureDevices(const QVariantList &devices) {
    mCaptureDevices = devices;
    emit captureDevicesChanged(devices);
}

void SettingsCore::setPlaybackDevices(const QVariantList &devices) {
    mPlaybackDevices = devices;
    emit playbackDevicesChanged(devices);
}

void SettingsCore::setRingerDevices(const QVariantList &devices) {
    mRingerDevices = devices;
    emit ringerDevicesChanged(devices);
}

void SettingsCore::setVideoDevices(const QStringList &devices) {
    if (mVideoDevices == devices)
        return;
    mVideoDevices = devices;
    emit videoDevicesChanged();
}

void SettingsCore::setConferenceLayouts(const QVariantList &layouts) {
    mConferenceLayouts = layouts;
    emit conferenceLayoutsChanged(layouts);
}

void SettingsCore::setMediaEncryptions(const QVariantList &encryptions) {
    mMediaEncryptions = encryptions;
    emit mediaEncryptionsChanged(encryptions);
}

void SettingsCore::setShortcutCount(int count) {
    if (mShortcutCount == count)
        return;
    mShortcutCount = count;
    emit shortcutCountChanged();
}

void SettingsCore::setShortcuts(const QVariantList &shortcuts) {
    if (mShortcuts == shortcuts)
        return;
    mShortcuts = shortcuts;
    emit shortcutsChanged();
}

void SettingsCore::setMicVolume(float volume) {
    if (mMicVolume == volume)
        return;
    mMicVolume = volume;
    emit micVolumeChanged(volume);
}

void SettingsCore::setLogsFolder(const QString &folder) {
    if (mLogsFolder == folder)
        return;
    mLogsFolder = folder;
    emit logsFolderChanged(folder);
    setIsSaved(false);
}

void SettingsCore::setDnd(bool dnd) {
    if (mDnd == dnd)
        return;
    mDnd = dnd;
    emit dndChanged();
}

void SettingsCore::setIsSaved(bool saved) {
    if (mIsSaved == saved)
        return;
    mIsSaved = saved;
    emit isSavedChanged(saved);
}

void SettingsCore::setShowAccountDevices(bool show) {
    if (mShowAccountDevices == show)
        return;
    mShowAccountDevices = show;
    emit showAccountDevicesChanged(show);
}

void SettingsCore::setCardDAVMinCharForResearch(int min) {
    if (mCardDAVMinCharForResearch == min)
        return;
    mCardDAVMinCharForResearch = min;
    emit cardDAVMinCharForResearchChanged(min);
}

// Save, undo and reload ---------------------------------------------------------------------------------------------

void SettingsCore::writeIntoModel(const std::shared_ptr<SettingsModel> &model) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!model)
        return;
    model->setVfsEnabled(mVfsEnabled);
    model->setVideoEnabled(mVideoEnabled);
    model->setEchoCancellationEnabled(mEchoCancellationEnabled);
    model->setAutomaticallyRecordCallsEnabled(mAutomaticallyRecordCallsEnabled);
    model->setAutoDownloadReceivedFiles(mAutoDownloadReceivedFiles);
    model->setDisplayNotificationContent(mDisplayNotificationContent);
    model->setRingerDevice(mRingerDevice);
    model->setCaptureDevice(mCaptureDevice);
    model->setPlaybackDevice(mPlaybackDevice);
    model->setRingtone(mRingtonePath);
    model->setDefaultConferenceLayout(layoutForEngine(mConferenceLayout));
    model->setDefaultMediaEncryption(
        ParlovoxEnums::toSdk(static_cast<ParlovoxEnums::MediaEncryption>(mMediaEncryption.value(IdKey).toInt())));
    model->setMediaEncryptionMandatory(mMediaEncryptionMandatory);
    model->setCreateEndToEndEncryptedMeetingsAndGroupCalls(mCreateEndToEndEncryptedMeetingsAndGroupCalls);
    model->setCaptureGain(mCaptureGain);
    model->setPlaybackGain(mPlaybackGain);
    model->setVideoDevice(mVideoDevice);
    model->setLogsEnabled(mLogsEnabled);
    model->setFullLogsEnabled(mFullLogsEnabled);
    // Crash reports follow the debug logs switch.
    model->setCrashReporterEnabled(mLogsEnabled);
    model->setDisableChatFeature(mDisableChatFeature);
    model->setDisableMeetingsFeature(mDisableMeetingsFeature);
    model->setDisableBroadcastFeature(mDisableBroadcastFeature);
    model->setHideSettings(mHideSettings);
    model->setHideAccountSettings(mHideAccountSettings);
    model->setHideFps(mHideFps);
    model->setDisableCallRecordings(mDisableCallRecordings);
    model->setAssistantHideCreateAccount(mAssistantHideCreateAccount);
    model->setAssistantDisableQrCode(mAssistantDisableQrCode);
    model->setAssistantHideThirdPartyAccount(mAssistantHideThirdPartyAccount);
    model->setHideSipAddresses(mHideSipAddresses);
    model->setDarkModeAllowed(mDarkModeAllowed);
    model->setMaxAccount(mMaxAccount);
    model->setAssistantGoDirectlyToThirdPartySipAccountLogin(mAssistantGoDirectlyToThirdPartySipAccountLogin);
    model->setAssistantThirdPartySipAccountDomain(mAssistantThirdPartySipAccountDomain);
    model->setAssistantThirdPartySipAccountTransport(mAssistantThirdPartySipAccountTransport);
    model->setExitOnClose(mExitOnClose);
    model->setSyncLdapContacts(mSyncLdapContacts);
    model->setIpv6Enabled(mIpv6Enabled);
    model->setAutoStart(mAutoStart);
    model->setConfigLocale(mConfigLocale);
    model->setDownloadFolder(mDownloadFolder);
    model->setCallForwardToAddress(mCallForwardToAddress);
}

void SettingsCore::writeFromModel(const std::shared_ptr<SettingsModel> &model) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!model)
        return;
    mVfsEnabled = model->getVfsEnabled();
    mVideoEnabled = model->getVideoEnabled();
    mEchoCancellationEnabled = model->getEchoCancellationEnabled();
    mAutoDownloadReceivedFiles = model->getAutoDownloadReceivedFiles();
    mDisplayNotificationContent = model->getDisplayNotificationContent();
    mAutomaticallyRecordCallsEnabled = model->getAutomaticallyRecordCallsEnabled();
    mRingtonePath = model->getRingtone();
    deriveRingtone();
    mIpv6Enabled = model->getIpv6Enabled();
    mAutoStart = model->getAutoStart();
    mHideFps = model->getHideFps();
    mCaptureDevices = model->getCaptureDevices();
    mPlaybackDevices = model->getPlaybackDevices();
    mRingerDevices = model->getRingerDevices();
    mCaptureDevice = model->getCaptureDevice();
    mPlaybackDevice = model->getPlaybackDevice();
    mRingerDevice = model->getRingerDevice();
    mConferenceLayout = ParlovoxEnums::conferenceLayoutToVariant(model->getDefaultConferenceLayout());
    mMediaEncryption = ParlovoxEnums::mediaEncryptionToVariant(
        static_cast<int>(ParlovoxEnums::fromSdk(model->getDefaultMediaEncryption())));
    mMediaEncryptionMandatory = model->getMediaEncryptionMandatory();
    mCreateEndToEndEncryptedMeetingsAndGroupCalls = model->getCreateEndToEndEncryptedMeetingsAndGroupCalls();
    mCaptureGain = model->getCaptureGain();
    mPlaybackGain = model->getPlaybackGain();
    mVideoDevice = model->getVideoDevice();
    mVideoDevices = model->getVideoDevices();
    mLogsEnabled = model->getLogsEnabled();
    mFullLogsEnabled = model->getFullLogsEnabled();
    mCrashReporterEnabled = model->getCrashReporterEnabled();
    mLogsFolder = model->getLogsFolder();
    mDnd = model->dndEnabled();
#define QUILBEX7_SETTINGS_READ(Type, name, Name) m##Name = model->get##Name();
    QUILBEX7_SETTINGS_DIRECT_SAVED(QUILBEX7_SETTINGS_READ)
#undef QUILBEX7_SETTINGS_READ
    mDownloadFolder = model->getDownloadFolder();
    mCallToneIndicationsEnabled = model->getCallToneIndicationsEnabled();
    mCommandLine = model->getCommandLine();
    mDisableCommandLine = model->getDisableCommandLine();
    mCallForwardToAddress = model->getCallForwardToAddress();
}

void SettingsCore::reset(const SettingsCore &other) {
    setConferenceLayouts(other.mConferenceLayouts);
    setMediaEncryptions(other.mMediaEncryptions);
#define QUILBEX7_SETTINGS_RESET(Type, name, Name) set##Name(other.m##Name);
    QUILBEX7_SETTINGS_SAVED(QUILBEX7_SETTINGS_RESET)
#undef QUILBEX7_SETTINGS_RESET
    setDownloadFolder(other.mDownloadFolder);
    setAutoStart(other.mAutoStart);
    setMediaEncryption(other.mMediaEncryption);
    setMediaEncryptionMandatory(other.mMediaEncryptionMandatory);
    setCreateEndToEndEncryptedMeetingsAndGroupCalls(other.mCreateEndToEndEncryptedMeetingsAndGroupCalls);
    setCaptureDevices(other.mCaptureDevices);
    setPlaybackDevices(other.mPlaybackDevices);
    setRingerDevices(other.mRingerDevices);
    setCaptureDevice(other.mCaptureDevice);
    setPlaybackDevice(other.mPlaybackDevice);
    setRingerDevice(other.mRingerDevice);
    setRingtone(other.mRingtonePath);
    setConferenceLayout(other.mConferenceLayout);
    setVideoDevices(other.mVideoDevices);
    setVideoDevice(other.mVideoDevice);
    setCaptureGain(other.mCaptureGain);
    setPlaybackGain(other.mPlaybackGain);
    setLogsFolder(other.mLogsFolder);
    setDnd(other.mDnd);
#define QUILBEX7_SETTINGS_RESEND(Type, name, Name) emit set##Name(other.m##Name);
    QUILBEX7_SETTINGS_DIRECT_SAVED(QUILBEX7_SETTINGS_RESEND)
#undef QUILBEX7_SETTINGS_RESEND
}

void SettingsCore::reloadFromModel() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto model = SettingsModel::getInstance();
    if (!model || !mSettingsModelConnection)
        return;
    // Built here from the model, as at start-up; the live core is read only in its own thread.
    QSharedPointer<SettingsCore> copy(new SettingsCore(), &QObject::deleteLater);
    const auto account = defaultAccount();
    const bool hasAccount = account != nullptr;
    const QString domain = domainOf(account);
    mSettingsModelConnection->invokeToCore([this, copy, hasAccount, domain]() {
        mDefaultDomain = copy->mDefaultDomain;
        reset(*copy);
        if (hasAccount)
            setShowAccountDevices(domain == mDefaultDomain);
    });
}

void SettingsCore::save() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    QSharedPointer<SettingsCore> snapshot(new SettingsCore(*this), &QObject::deleteLater);
    emit autoStartChanged();
    if (!SettingsModel::getInstance() || !mSettingsModelConnection)
        return;
    auto connection = mSettingsModelConnection;
    connection->invokeToModel([this, connection, snapshot]() {
        Thread::mustBeInParlovoxThread(log().arg("save"));
        snapshot->writeIntoModel(SettingsModel::getInstance());
        connection->invokeToCore([this]() {
            const bool edited = !mIsSaved;
            setIsSaved(true);
            if (edited)
                emit saved();
        });
    });
}

void SettingsCore::undo(bool discard) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!SettingsModel::getInstance() || !mSettingsModelConnection)
        return;
    QSharedPointer<SettingsCore> copy(new SettingsCore(*this), &QObject::deleteLater);
    auto connection = mSettingsModelConnection;
    connection->invokeToModel([this, connection, copy, discard]() {
        copy->writeFromModel(SettingsModel::getInstance());
        connection->invokeToCore([this, copy, discard]() {
            reset(*copy);
            if (discard)
                setIsSaved(true);
        });
    });
}

// Requests to the model -----------------------------------------------------------------------------------------

#define QUILBEX7_SETTINGS_INVOKE(method, operation)                                                                    \
    void SettingsCore::method() {                                                                                      \
        Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));                                                            \
        if (mSettingsModelConnection)                                                                                  \
            mSettingsModelConnection->invokeToModel([]() {                                                             \
                if (auto model = SettingsModel::getInstance())                                                         \
                    model->operation();                                                                                \
            });                                                                                                        \
    }
QUILBEX7_SETTINGS_INVOKE(accessCallSettings, accessCallSettings)
QUILBEX7_SETTINGS_INVOKE(closeCallSettings, closeCallSettings)
QUILBEX7_SETTINGS_INVOKE(updateMicVolume, getMicVolume)
QUILBEX7_SETTINGS_INVOKE(startEchoCancellerCalibration, startEchoCancellerCalibration)
QUILBEX7_SETTINGS_INVOKE(cleanLogs, cleanLogs)
QUILBEX7_SETTINGS_INVOKE(sendLogs, sendLogs)
#undef QUILBEX7_SETTINGS_INVOKE

// Platform settings -------------------------------------------------------------------------------------------------

// The store is opened where it is used: the core is built in the SDK thread and a QSettings object would stay there.
bool SettingsCore::getFirstLaunch() const {
    return QSettings().value(FirstLaunchKey, 1).toInt() != 0;
}

void SettingsCore::setFirstLaunch(bool first) {
    if (getFirstLaunch() == first)
        return;
    QSettings settings;
    settings.setValue(FirstLaunchKey, first ? 1 : 0);
    settings.sync();
    emit firstLaunchChanged(first);
}

bool SettingsCore::getDisplayDeviceCheckConfirmation() const {
    return QSettings().value(DisplayDeviceCheckConfirmationKey, 1).toInt() != 0;
}

void SettingsCore::setDisplayDeviceCheckConfirmation(bool display) {
    if (getDisplayDeviceCheckConfirmation() == display)
        return;
    QSettings settings;
    settings.setValue(DisplayDeviceCheckConfirmationKey, display ? 1 : 0);
    settings.sync();
    emit showVerifyDeviceConfirmationChanged(display);
}

int SettingsCore::getLastActiveTabIndex() const {
    return mUnwrittenTabIndex ? *mUnwrittenTabIndex : QSettings().value(LastActiveTabIndexKey, 1).toInt();
}

void SettingsCore::setLastActiveTabIndex(int index) {
    if (getLastActiveTabIndex() == index)
        return;
    mUnwrittenTabIndex = index;
    mTabIndexWrite.start();
    emit lastActiveTabIndexChanged();
}

void SettingsCore::writeLastActiveTabIndex() {
    if (!mUnwrittenTabIndex)
        return;
    QSettings().setValue(LastActiveTabIndexKey, *mUnwrittenTabIndex);
    mUnwrittenTabIndex.reset();
}
