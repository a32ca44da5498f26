/*
 * Drives the player held in mMonitor and reports what came of it by signals. play and seek both go
 * through open, so the source is opened before the player is started or moved. The end-of-file
 * callback of the player is passed on as a signal too.
 */
#include "SoundPlayerModel.hpp"

#include "Thread.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>

SoundPlayerModel::SoundPlayerModel(const std::shared_ptr<parlovox::Player> &player)
    : ::Listener<parlovox::Player, parlovox::PlayerListener>(player) {
    Thread::mustBeInParlovoxThread(getClassName());
}

SoundPlayerModel::~SoundPlayerModel() {
    // The player is shared and may outlive this object, so the file is closed here.
    if (mMonitor)
        mMonitor->close();
}

bool SoundPlayerModel::open(const QString &source) {
    // Re-opening the open file keeps its position, which a resume and a seek rely on: a refusal is only worth a line.
    if (!mMonitor || mMonitor->open(TextBridge::toStdString(source)) != 0)
        qWarning().noquote() << log().arg(
            QStringLiteral("%1 Unable to open: `%2`").arg(QLatin1String(Q_FUNC_INFO), source));
    emit open();
    return true;
}

bool SoundPlayerModel::play(const QString &source, bool fromStart) {
    // An empty source is refused before anything is stopped or signalled.
    if (source.isEmpty())
        return false;
    // stop closes the file, so the open below begins it anew instead of keeping its position.
    // Listeners therefore get stopped(false) and StoppedState before playing.
    if (fromStart)
        stop(false);
    open(source);
    // The result of open is not read: whether play succeeds depends on start alone.
    if (mMonitor && mMonitor->start() == 0) {
        emit playing();
        emit playbackStateChanged(ParlovoxEnums::PlaybackState::PlayingState);
        return true;
    }
    emit errorChanged(QStringLiteral("sound_player_play_error"));
    emit playbackStateChanged(ParlovoxEnums::PlaybackState::ErrorState);
    return false;
}

void SoundPlayerModel::pause() {
    if (mMonitor && mMonitor->pause() == 0) {
        emit paused();
        emit playbackStateChanged(ParlovoxEnums::PlaybackState::PausedState);
        return;
    }
    emit errorChanged(QStringLiteral("sound_player_pause_error"));
    emit playbackStateChanged(ParlovoxEnums::PlaybackState::ErrorState);
}

void SoundPlayerModel::stop(bool force) {
    if (mMonitor)
        mMonitor->close();
    emit stopped(force);
    emit playbackStateChanged(ParlovoxEnums::PlaybackState::StoppedState);
}

void SoundPlayerModel::seek(const QString &source, int position) {
    open(source);
    if (mMonitor)
        mMonitor->seek(position);
    // The position is read back from the player, not echoed from the request; without a player
    // this signals 0.
    emit positionChanged(getPosition());
}

int SoundPlayerModel::getPosition() const {
    return mMonitor ? mMonitor->getCurrentPosition() : 0;
}

int SoundPlayerModel::getDuration() const {
    return mMonitor ? mMonitor->getDuration() : 0;
}

bool SoundPlayerModel::getIsVideoAvailable() const {
    return mMonitor && mMonitor->getIsVideoAvailable();
}

void SoundPlayerModel::onEofReached(const std::shared_ptr<parlovox::Player> &player) {
    if (player && player == mMonitor)
        emit eofReached(player);
}
