#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QString>

#include <memory>

#include <parlovox/player.hh>

// One engine file player in the SDK thread: each request becomes a call on the player, each outcome a signal. It keeps
// no playback state: the signal sent at the end of an operation is the whole record. Without a player every operation
// fails the way a refusing player would.
class SoundPlayerModel : public ::Listener<parlovox::Player, parlovox::PlayerListener>,
                         public parlovox::PlayerListener,
                         public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(SoundPlayerModel)

public:
    explicit SoundPlayerModel(const std::shared_ptr<parlovox::Player> &player);
    ~SoundPlayerModel() override;

    bool open(const QString &source);
    bool play(const QString &source, bool fromStart);
    void pause();
    void stop(bool force);
    void seek(const QString &source, int position);

    int getPosition() const;
    int getDuration() const;
    bool getIsVideoAvailable() const;

    void onEofReached(const std::shared_ptr<parlovox::Player> &player) override;

signals:
    void paused();
    void open();
    void playing();
    void stopped(bool force);
    void positionChanged(int position);
    void errorChanged(QString error);
    void playbackStateChanged(ParlovoxEnums::PlaybackState playbackState);
    void eofReached(const std::shared_ptr<parlovox::Player> &player);
};
