#pragma once

#include "AbstractObject.hpp"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

#include <parlovox/recorder.hh>

// One voice recording in the SDK thread: picks a free "vocal_<date-time>.mka" file in the folder for saved calls,
// opens, starts, pauses and closes the engine recorder, and tells its state and file after each operation.
class RecorderModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(RecorderModel)

public:
    explicit RecorderModel(std::shared_ptr<parlovox::Recorder> recorder, QObject *parent = nullptr);
    ~RecorderModel() override;

    void start();
    // The file is named after when.
    void start(const QDateTime &when);
    void pause();
    void stop();

    parlovox::Recorder::State getState() const;
    int getDuration() const;
    QString getFile() const;
    float getCaptureVolume() const;
    std::shared_ptr<parlovox::Recorder> getRecorder() const;

signals:
    void stateChanged();
    void fileChanged();
    void errorChanged(QString error);

private:
    std::shared_ptr<parlovox::Recorder> mRecorder;
};
