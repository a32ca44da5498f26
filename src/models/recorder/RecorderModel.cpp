/*
 * Drives one engine recorder that writes voice messages to a file. start chooses a free path,
 * opens it and begins recording; pause halts the recording, and stop closes the file. State,
 * duration and volume are read from the engine on demand, so the signals carry no values and
 * listeners have to query again.
 */
#include "RecorderModel.hpp"

#include "Files.hpp"
#include "Thread.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDateTime>
#include <QDebug>

RecorderModel::RecorderModel(std::shared_ptr<parlovox::Recorder> recorder, QObject *parent)
    : QObject(parent), mRecorder(std::move(recorder)) {
    Thread::mustBeInParlovoxThread(getClassName());
}

RecorderModel::~RecorderModel() {
    // Drops this object's share only: a holder of the pointer from getRecorder keeps the recorder
    // alive.
    mRecorder.reset();
}

void RecorderModel::start() {
    start(QDateTime::currentDateTime());
}

void RecorderModel::start(const QDateTime &when) {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    // Milliseconds keep recordings made within the same second apart: a start at 14:07:09.042
    // gives a name ending in "_14-07-09-042.mka".
    const QString name = QStringLiteral("vocal_%1.mka").arg(when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz")));
    const auto settings = SettingsModel::getInstance();
    // Folder and name are joined with nothing between them, so the folder has to end with its own
    // separator: "/rec/" gives "/rec/vocal_….mka". Without settings the name stands alone, as a
    // relative path.
    const QString wanted = QStringLiteral("%1%2").arg(settings ? settings->getSavedCallsFolder() : QString(), name);
    bool found = false;
    const QString path = Files::findFreeFilePath(wanted, &found);
    // The steps form one chain: the first that fails reports its error and the later ones are not
    // tried. Recording therefore never starts on a file that failed to open.
    if (!found || path.isEmpty()) {
        qWarning() << QStringLiteral("Unable to create safe file path for: %1.").arg(name);
        emit errorChanged(QStringLiteral("Unable to create safe file path for : %1.").arg(name));
    } else if (mRecorder->open(TextBridge::toStdString(path)) < 0) {
        qWarning() << QStringLiteral("Unable to open safe file path for: %1.").arg(name);
        emit errorChanged(QStringLiteral("Unable to open safe file path for : %1.").arg(name));
    } else if (mRecorder->start() < 0) {
        qWarning() << QStringLiteral("Unable to start recording to : %1.").arg(name);
        emit errorChanged(QStringLiteral("Unable to start recording to : %1.").arg(name));
    }
    // Both signals go out after a failure too, so listeners must read getState rather than take
    // stateChanged as proof that recording runs.
    emit stateChanged();
    emit fileChanged();
}

void RecorderModel::pause() {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    // The file is not closed here. Calling start() afterwards looks for a new free file instead of
    // resuming this one.
    mRecorder->pause();
    emit stateChanged();
}

void RecorderModel::stop() {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    mRecorder->close();
    emit stateChanged();
}

parlovox::Recorder::State RecorderModel::getState() const {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    return mRecorder->getState();
}

int RecorderModel::getDuration() const {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    return mRecorder->getDuration();
}

QString RecorderModel::getFile() const {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    return TextBridge::toQString(mRecorder->getFile());
}

float RecorderModel::getCaptureVolume() const {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    return mRecorder->getCaptureVolume();
}

std::shared_ptr<parlovox::Recorder> RecorderModel::getRecorder() const {
    return mRecorder;
}
