#include "SoundPlayerCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/sound/SoundPlayerModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QFileInfo>

#include <parlovox/core.hh>

QSharedPointer<SoundPlayerCore> SoundPlayerCore::create() {
    QSharedPointer<SoundPlayerCore> core(new SoundPlayerCore(), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

SoundPlayerCore::SoundPlayerCore() : QObject(nullptr) {}

SoundPlayerCore::~SoundPlayerCore() {
    // The model's registration on its player shares its ownership: it must go for the model to go.
    if (mModel)
        emit mModel->removeListener();
    mSettingsModelConnection.reset();
    mCoreModelConnection.reset();
    mModelConnection.reset();
    mModel.reset();
}

void SoundPlayerCore::setSelf(QSharedPointer<SoundPlayerCore> me) {
    auto settingsModel = SettingsModel::getInstance();
    auto coreModel = CoreModel::getInstance();
    mCoreModelConnection = SafeConnection<SoundPlayerCore, CoreModel>::create(me, coreModel);
    mSettingsModelConnection = SafeConnection<SoundPlayerCore, SettingsModel>::create(me, settingsModel);
    if (settingsModel) {
        QWeakPointer<SoundPlayerCore> weak = me;
        // Every live player follows a new ringer device, whichever device it plays on.
        connect(
            settingsModel.get(), &SettingsModel::ringerDeviceChanged, this,
            [this, weak](const QVariantMap &) {
                auto core = weak.toStrongRef();
                if (!core)
                    return;
                if (auto model = mModel)
                    model->stop(true);
                else
                    buildInternalPlayer(core);
            },
            Qt::DirectConnection);
    }
    mCoreModelConnection->invokeToModel([me, settingsModel, coreModel]() { me->buildInternalPlayer(me); });
}

void SoundPlayerCore::buildInternalPlayer(QSharedPointer<SoundPlayerCore> me) {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    auto coreModel = CoreModel::getInstance();
    auto settingsModel = SettingsModel::getInstance();
    if (mModel) {
        // The old handlers stop before the new ones exist; a build run from the old model's own stop cuts that link
        // too, and the handler already running finishes.
        QObject::disconnect(mModel.get(), nullptr, this, nullptr);
        QObject::disconnect(this, nullptr, mModel.get(), nullptr);
        emit mModel->removeListener();
    }
    auto core = coreModel ? coreModel->getCore() : nullptr;
    const QVariantMap device = !settingsModel ? QVariantMap()
                               : mIsRinger    ? settingsModel->getRingerDevice()
                                              : settingsModel->getPlaybackDevice();
    auto player =
        core ? core->createLocalPlayer(Utils::toStdString(device.value(QStringLiteral("display_name")).toString()),
                                       std::string(), nullptr)
             : nullptr;
    if (!player)
        qWarning().noquote() << log().arg(QStringLiteral("No player could be made on `%1`.")
                                              .arg(device.value(QStringLiteral("display_name")).toString()));
    mDuration = player ? player->getDuration() : 0;
    mModel = Utils::makeQObject_ptr<SoundPlayerModel>(player);
    mModel->setListener(std::shared_ptr<parlovox::PlayerListener>(mModel, mModel.get()));
    mModelConnection = ModelConnection::create(me, mModel);
    connectModel(me);
}

void SoundPlayerCore::connectModel(const QSharedPointer<SoundPlayerCore> &me) {
    const QWeakPointer<ModelConnection> connection = mModelConnection;
    const QWeakPointer<SoundPlayerCore> weak = me;
    SoundPlayerModel *model = mModel.get();
    // Posts work on this build's model; nothing once a newer build has let go of this connection.
    const auto toModel = [connection, model](auto work) {
        if (auto strong = connection.toStrongRef())
            strong->invokeToModel([model, work]() { work(model); });
    };
    const auto toCore = [connection](auto work) {
        if (auto strong = connection.toStrongRef())
            strong->invokeToCore(work);
    };
    const auto tellDuration = [this, toCore](SoundPlayerModel *player) {
        toCore([this, duration = player->getDuration()]() { setDuration(duration); });
    };

    mModelConnection->makeConnectToModel(&SoundPlayerCore::lStop, [this, toModel](bool force) {
        if (mPlaybackState != ParlovoxEnums::PlaybackState::StoppedState || force)
            toModel([force](SoundPlayerModel *player) { player->stop(force); });
    });
    mModelConnection->makeConnectToCore(&SoundPlayerModel::stopped, [this, weak](bool force) {
        if (!force)
            return;
        auto core = weak.toStrongRef();
        if (!core)
            return;
        buildInternalPlayer(core);
        // The old player's own report of its stop was cut with its links: the new links carry it.
        mModelConnection->invokeToCore([this]() { setPlaybackState(ParlovoxEnums::PlaybackState::StoppedState); });
    });
    mModelConnection->makeConnectToModel(&SoundPlayerCore::lPause,
                                         [toModel]() { toModel([](SoundPlayerModel *player) { player->pause(); }); });
    mModelConnection->makeConnectToCore(
        &SoundPlayerModel::playbackStateChanged,
        [this, toCore](ParlovoxEnums::PlaybackState state) { toCore([this, state]() { setPlaybackState(state); }); });
    mModelConnection->makeConnectToModel(&SoundPlayerCore::lOpen, [this, toModel, tellDuration]() {
        toModel([source = mSource, tellDuration](SoundPlayerModel *player) {
            player->open(source);
            tellDuration(player);
        });
        return false;
    });
    mModelConnection->makeConnectToModel(&SoundPlayerCore::lPlay, [this, toModel, tellDuration]() {
        toModel([source = mSource, tellDuration](SoundPlayerModel *player) {
            player->play(source, false);
            tellDuration(player);
        });
        return false;
    });
    mModelConnection->makeConnectToModel(&SoundPlayerCore::lRestart, [this, toModel, tellDuration]() {
        toModel([source = mSource, tellDuration](SoundPlayerModel *player) {
            player->play(source, true);
            tellDuration(player);
        });
        return false;
    });
    mModelConnection->makeConnectToModel(&SoundPlayerCore::lSeek, [this, toModel, tellDuration](int offset) {
        toModel([source = mSource, offset, tellDuration](SoundPlayerModel *player) {
            player->seek(source, offset);
            tellDuration(player);
        });
    });
    mModelConnection->makeConnectToCore(&SoundPlayerModel::positionChanged, [this, toCore](int position) {
        toCore([this, position]() { setPosition(position); });
    });
    mModelConnection->makeConnectToModel(&SoundPlayerCore::lRefreshPosition, [this, toModel, toCore]() {
        toModel([this, toCore](SoundPlayerModel *player) {
            toCore([this, position = player->getPosition()]() { setPosition(position); });
        });
    });
    mModelConnection->makeConnectToCore(&SoundPlayerModel::eofReached,
                                        [this, toCore](const std::shared_ptr<parlovox::Player> &) {
                                            toCore([this]() {
                                                mEndOfFile = true;
                                                handleEof();
                                            });
                                        });
    mModelConnection->makeConnectToCore(&SoundPlayerModel::errorChanged, [this, toCore](const QString &error) {
        toCore([this, error]() { setError(error); });
    });
}

QString SoundPlayerCore::getSource() const {
    return mSource;
}

void SoundPlayerCore::setSource(const QString &source) {
    if (source == mSource)
        return;
    // Posted before the new path is announced, so that the open QML asks for on sourceChanged comes after it.
    emit lStop(true);
    mSource = source;
    emit sourceChanged(mSource);
}

QString SoundPlayerCore::getBaseName() const {
    return mSource.isEmpty() ? QString() : QFileInfo(mSource).baseName();
}

ParlovoxEnums::PlaybackState SoundPlayerCore::getPlaybackState() const {
    return mPlaybackState;
}

void SoundPlayerCore::setPlaybackState(ParlovoxEnums::PlaybackState playbackState) {
    if (playbackState == mPlaybackState)
        return;
    mPlaybackState = playbackState;
    emit playbackStateChanged(mPlaybackState);
    // The views that only wait for one outcome listen to these.
    switch (mPlaybackState) {
    case ParlovoxEnums::PlaybackState::PlayingState:
        emit playing();
        break;
    case ParlovoxEnums::PlaybackState::PausedState:
        emit paused();
        break;
    case ParlovoxEnums::PlaybackState::StoppedState:
        emit stopped();
        break;
    case ParlovoxEnums::PlaybackState::ErrorState:
        break;
    }
}

int SoundPlayerCore::getDuration() const {
    return mDuration;
}

void SoundPlayerCore::setDuration(int duration) {
    if (duration == mDuration)
        return;
    mDuration = duration;
    emit durationChanged();
}

int SoundPlayerCore::getPosition() const {
    return mPosition;
}

void SoundPlayerCore::setPosition(int position) {
    if (position == mPosition)
        return;
    mPosition = position;
    emit positionChanged();
}

bool SoundPlayerCore::getIsRinger() const {
    return mIsRinger;
}

void SoundPlayerCore::setIsRinger(bool isRinger) {
    mIsRinger = isRinger;
}

QDateTime SoundPlayerCore::getCreationDateTime() const {
    const QFileInfo info(mSource);
    const QDateTime birth = info.fileTime(QFileDevice::FileBirthTime);
    return birth.isValid() ? birth : info.fileTime(QFileDevice::FileModificationTime);
}

void SoundPlayerCore::setError(const QString &error) {
    qWarning() << error;
    emit errorChanged(error);
}

void SoundPlayerCore::handleEof() {
    if (!mEndOfFile)
        return;
    mEndOfFile = false;
    emit lStop(false);
    emit eofReached();
}
