#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "cores/media/MediaCoreState.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqml.h>

#include <atomic>
#include <memory>

class CoreModel;
class RecorderModel;

// One voice recording as QML sees it. The engine recorder (audio-only Matroska) is built in the SDK thread after the
// core exists, which then says ready (in the GUI thread); requests made before that are lost.
class RecorderCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ANONYMOUS
    QUILBEX7_ABSTRACT_OBJECT(RecorderCore)
    Q_PROPERTY(ParlovoxEnums::RecorderState state READ getState NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString file READ getFile NOTIFY fileChanged FINAL)
    Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged FINAL)
    Q_PROPERTY(int captureVolume READ getCaptureVolume NOTIFY captureVolumeChanged FINAL)

public:
    // GUI thread: a core whose build is posted to the SDK thread.
    static QSharedPointer<RecorderCore> create();

    explicit RecorderCore(QObject *parent = nullptr);
    ~RecorderCore() override;

    void setSelf(QSharedPointer<RecorderCore> me);
    // SDK thread.
    void buildRecorder(QSharedPointer<RecorderCore> me);

    // Empty until the build has made the recorder, and for good when the engine made none. Read it after ready.
    std::shared_ptr<RecorderModel> &getModel();

    ParlovoxEnums::RecorderState getState() const { return mMedia.getState(); }
    void setState(ParlovoxEnums::RecorderState state);
    QString getFile() const;
    void setFile(const QString &file);
    int getDuration() const { return mMedia.getDuration(); }
    void setDuration(int duration);
    float getCaptureVolume() const;
    void setCaptureVolume(float volume);

signals:
    void lStart();
    void lPause();
    void lStop();
    void lRefresh();

    void stateChanged(ParlovoxEnums::RecorderState state);
    void fileChanged();
    void durationChanged();
    void captureVolumeChanged();
    void errorChanged(QString error);
    void ready();

private:
    // Its model is set by the build before ready, then only read.
    MediaCoreState<RecorderCore, RecorderModel, ParlovoxEnums::RecorderState> mMedia{
        ParlovoxEnums::RecorderState::Closed};
    QString mFile;
    // The build writes the first value from the SDK thread.
    std::atomic<int> mCaptureVolume{0};
    QSharedPointer<SafeConnection<RecorderCore, CoreModel>> mCoreModelConnection;
};
