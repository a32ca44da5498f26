#include "SoundPlayerCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/sound/SoundPlayerModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QFileInfo>

#include <utility>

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
    if (const auto &model = mMedia.getModel())
        model->removeListener();
    mSettingsModelConnection.reset();
    mCoreModelConnection.reset();
    mMedia.reset();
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
                if (auto model = mMedia.getModel())
                    model->stop(true);
                else
                    buildInternalPlayer(core);
            },
            Qt::DirectConnection);
    }
    connect(
        this, &SoundPlayerCore::ready, this,
        [this]() {
            mLinked = true;
            const auto held = std::exchange(mHeld, {});
            for (const auto &request : held)
                request();
        },
        Qt::DirectConnection);
    // Held while no player is linked. A stop is not: it is moot then, as the build it waits for makes a stopped
    // player.
    const auto hold = Qt::DirectConnection;
    connect(
        this, &SoundPlayerCore::lOpen, this, [this]() { return holdUntilLinked([this]() { emit lOpen(); }); }, hold);
    connect(
        this, &SoundPlayerCore::lPlay, this, [this]() { return holdUntilLinked([this]() { emit lPlay(); }); }, hold);
    connect(
        this, &SoundPlayerCore::lRestart, this, [this]() { return holdUntilLinked([this]() { emit lRestart(); }); },
        hold);
    connect(
        this, &SoundPlayerCore::lPause, this, [this]() { holdUntilLinked([this]() { emit lPause(); }); }, hold);
    connect(
        this, &SoundPlayerCore::lSeek, this,
        [this](int offset) { holdUntilLinked([this, offset]() { emit lSeek(offset); }); }, hold);
    connect(
        this, &SoundPlayerCore::lRefreshPosition, this,
        [this]() { holdUntilLinked([this]() { emit lRefreshPosition(); }); }, hold);
    mCoreModelConnection->invokeToModel([me, settingsModel, coreModel]() { me->buildInternalPlayer(me); });
}

bool SoundPlayerCore::holdUntilLinked(std::function<void()> request) {
    if (mLinked)
        return false;
    mHeld.append(std::move(request));
    return true;
}

void SoundPlayerCore::buildInternalPlayer(QSharedPointer<SoundPlayerCore> me) {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    auto coreModel = CoreModel::getInstance();
    auto settingsModel = SettingsModel::getInstance();
    // The old handlers stop before the new ones exist; a build run from the old model's own stop cuts that link too.
    mMedia.detach(this);
    if (const auto &old = mMedia.getModel())
        old->removeListener();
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
    auto model = makeQObject_ptr<SoundPlayerModel>(player);
    model->setListener(std::shared_ptr<parlovox::PlayerListener>(model, model.get()));
    mMedia.replace(me, model, player ? player->getDuration() : 0);
    connectModel(me);
    mMedia.getConnection()->invokeToCore([this]() { emit ready(); });
}

void SoundPlayerCore::connectModel(const QSharedPointer<SoundPlayerCore> &me) {
    const QWeakPointer<SoundPlayerCore> weak = me;
    const auto toModel = mMedia.toModel();
    const auto toCore = mMedia.toCore();
    const auto &connection = mMedia.getConnection();
    const auto tellDuration = [this, toCore](SoundPlayerModel *player) {
        toCore([this, duration = player->getDuration()]() { setDuration(duration); });
    };

    connection->makeConnectToModel(&SoundPlayerCore::lStop, [this, toModel](bool force) {
        if (!mLinked)
            return;
        if (getPlaybackState() != ParlovoxEnums::PlaybackState::StoppedState || force)
            toModel([force](SoundPlayerModel *player) { player->stop(force); });
    });
    connection->makeConnectToCore(&SoundPlayerModel::stopped, [this, weak](bool force) {
        if (!force)
            return;
        auto core = weak.toStrongRef();
        if (!core)
            return;
        buildInternalPlayer(core);
        // The old player's own report of its stop was cut with its links: the new links carry it.
        mMedia.getConnection()->invokeToCore(
            [this]() { setPlaybackState(ParlovoxEnums::PlaybackState::StoppedState); });
    });
    connection->makeConnectToModel(&SoundPlayerCore::lPause, [this, toModel]() {
        if (mLinked)
            toModel([](SoundPlayerModel *player) { player->pause(); });
    });
    connection->makeConnectToCore(
        &SoundPlayerModel::playbackStateChanged,
        [this, toCore](ParlovoxEnums::PlaybackState state) { toCore([this, state]() { setPlaybackState(state); }); });
    connection->makeConnectToModel(&SoundPlayerCore::lOpen, [this, toModel, tellDuration]() {
        if (!mLinked)
            return false;
        toModel([source = mSource, tellDuration](SoundPlayerModel *player) {
            player->open(source);
            tellDuration(player);
        });
        return false;
    });
    connection->makeConnectToModel(&SoundPlayerCore::lPlay, [this, toModel, tellDuration]() {
        if (!mLinked)
            return false;
        toModel([source = mSource, tellDuration](SoundPlayerModel *player) {
            player->play(source, false);
            tellDuration(player);
        });
        return false;
    });
    connection->makeConnectToModel(&SoundPlayerCore::lRestart, [this, toModel, tellDuration]() {
        if (!mLinked)
            return false;
        toModel([source = mSource, tellDuration](SoundPlayerModel *player) {
            player->play(source, true);
            tellDuration(player);
        });
        return false;
    });
    connection->makeConnectToModel(&SoundPlayerCore::lSeek, [this, toModel, tellDuration](int offset) {
        if (!mLinked)
            return;
        toModel([source = mSource, offset, tellDuration](SoundPlayerModel *player) {
            player->seek(source, offset);
            tellDuration(player);
        });
    });
    connection->makeConnectToCore(&SoundPlayerModel::positionChanged, [this, toCore](int position) {
        toCore([this, position]() { setPosition(position); });
    });
    connection->makeConnectToModel(&SoundPlayerCore::lRefreshPosition, [this, toModel, toCore]() {
        if (!mLinked)
            return;
        toModel([this, toCore](SoundPlayerModel *player) {
            toCore([this, position = player->getPosition()]() { setPosition(position); });
        });
    });
    connection->makeConnectToCore(&SoundPlayerModel::eofReached,
                                  [this, toCore](const std::shared_ptr<parlovox::Player> &) {
                                      toCore([this]() {
                                          mEndOfFile = true;
                                          handleEof();
                                      });
                                  });
    connection->makeConnectToCore(&SoundPlayerModel::errorChanged, [this, toCore](const QString &error) {
        toCore([this, error]() { setError(error); });
    });
}

QString SoundPlayerCore::getSource() const {
    return mSource;
}

void SoundPlayerCore::setSource(const QString &source) {
    if (source == mSource)
        return;
    // Posted before the new path is announced, so that the open QML asks for on sourceChanged comes after it; what
    // is asked from here on waits for the player that stop builds. Without a linked player, the build that is on its
    // way makes one for the new path.
    if (mLinked) {
        emit lStop(true);
        mLinked = false;
    }
    mSource = source;
    emit sourceChanged(mSource);
}

QString SoundPlayerCore::getBaseName() const {
    return mSource.isEmpty() ? QString() : QFileInfo(mSource).baseName();
}

void SoundPlayerCore::setPlaybackState(ParlovoxEnums::PlaybackState playbackState) {
    if (!mMedia.setState(playbackState))
        return;
    emit playbackStateChanged(playbackState);
    // The views that only wait for one outcome listen to these.
    switch (playbackState) {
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

void SoundPlayerCore::setDuration(int duration) {
    if (mMedia.setDuration(duration))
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
