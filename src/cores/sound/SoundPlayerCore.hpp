#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "cores/media/MediaCoreState.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqml.h>

#include <atomic>
#include <functional>
#include <memory>

class CoreModel;
class SettingsModel;
class SoundPlayerModel;

// One audio file player as QML sees it. Its engine player is built in the SDK thread after the core exists, and built
// again for each new path and each new ringer device; requests made before the first build are lost, and ready tells
// (in the GUI thread) when each build is done.
class SoundPlayerCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ANONYMOUS
    QUILBEX7_ABSTRACT_OBJECT(SoundPlayerCore)
    Q_PROPERTY(QString source READ getSource WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QString baseName READ getBaseName NOTIFY sourceChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::PlaybackState playbackState READ getPlaybackState WRITE setPlaybackState NOTIFY
                   playbackStateChanged FINAL)
    // Also told after each open: an engine player knows its length only once a file is open on it.
    Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged FINAL)
    Q_PROPERTY(int position READ getPosition WRITE setPosition NOTIFY positionChanged FINAL)
    Q_PROPERTY(bool isRinger READ getIsRinger WRITE setIsRinger FINAL)
    Q_PROPERTY(QDateTime creationDateTime READ getCreationDateTime NOTIFY sourceChanged FINAL)

public:
    // GUI thread: a wired core whose first build is posted to the SDK thread.
    static QSharedPointer<SoundPlayerCore> create();

    SoundPlayerCore();
    ~SoundPlayerCore() override;

    void setSelf(QSharedPointer<SoundPlayerCore> me);
    // SDK thread: a new engine player on the device now configured, a new model, the handlers connected again.
    void buildInternalPlayer(QSharedPointer<SoundPlayerCore> me);

    QString getSource() const;
    void setSource(const QString &source);
    QString getBaseName() const;
    ParlovoxEnums::PlaybackState getPlaybackState() const { return mMedia.getState(); }
    void setPlaybackState(ParlovoxEnums::PlaybackState playbackState);
    int getDuration() const { return mMedia.getDuration(); }
    void setDuration(int duration);
    int getPosition() const;
    void setPosition(int position);
    bool getIsRinger() const;
    void setIsRinger(bool isRinger);
    QDateTime getCreationDateTime() const;
    void setError(const QString &error);
    void handleEof();

signals:
    bool lOpen();
    void lPause();
    bool lPlay();
    bool lRestart();
    void lStop(bool force = false);
    void lSeek(int offset);
    void lRefreshPosition();

    void paused();
    void playing();
    void stopped();
    void errorChanged(QString error);
    void eofReached();
    void sourceChanged(QString source);
    void playbackStateChanged(ParlovoxEnums::PlaybackState playbackState);
    void positionChanged();
    void durationChanged();
    void ready();

private:
    void connectModel(const QSharedPointer<SoundPlayerCore> &me);
    // Requests made while no engine player is linked to this core (before its first build, or after a new path asked
    // for another) wait for the build's ready: until then nothing would hear them. True when request was held.
    bool holdUntilLinked(std::function<void()> request);

    QString mSource;
    // Read by the build in the SDK thread.
    std::atomic<bool> mIsRinger{false};
    int mPosition = 0;
    bool mEndOfFile = false;
    std::atomic<bool> mLinked{false};
    QList<std::function<void()>> mHeld; // GUI thread
    // The SDK thread alone touches its model and connection while the core lives.
    MediaCoreState<SoundPlayerCore, SoundPlayerModel, ParlovoxEnums::PlaybackState> mMedia{
        ParlovoxEnums::PlaybackState::StoppedState};
    QSharedPointer<SafeConnection<SoundPlayerCore, CoreModel>> mCoreModelConnection;
    QSharedPointer<SafeConnection<SoundPlayerCore, SettingsModel>> mSettingsModelConnection;
};
