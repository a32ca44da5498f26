#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "tools/ParlovoxEnums.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <memory>

class CoreModel;
class RecorderModel;

// One voice recording as QML sees it. The engine recorder (audio-only Matroska) is built in the SDK thread after the
// core exists, which then says ready (in the GUI thread); requests made before that are lost.
class RecorderCore : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(RecorderCore)
    Q_PROPERTY(ParlovoxEnums::RecorderState state READ getState NOTIFY stateChanged)
    Q_PROPERTY(QString file READ getFile NOTIFY fileChanged)
    Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged)
    Q_PROPERTY(int captureVolume READ getCaptureVolume NOTIFY captureVolumeChanged)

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

    ParlovoxEnums::RecorderState getState() const;
    void setState(ParlovoxEnums::RecorderState state);
    QString getFile() const;
    void setFile(const QString &file);
    int getDuration() const;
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
    // Set by the build before ready, then only read.
    std::shared_ptr<RecorderModel> mModel;
    QString mFile;
    ParlovoxEnums::RecorderState mState = ParlovoxEnums::RecorderState::Closed;
    // The build writes the first values from the SDK thread.
    std::atomic<int> mDuration{0};
    std::atomic<int> mCaptureVolume{0};
    QSharedPointer<SafeConnection<RecorderCore, RecorderModel>> mModelConnection;
    QSharedPointer<SafeConnection<RecorderCore, CoreModel>> mCoreModelConnection;
};
