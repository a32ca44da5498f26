#include "RecorderCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/recorder/RecorderModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>

#include <cmath>

#include <parlovox/core.hh>

QSharedPointer<RecorderCore> RecorderCore::create() {
    QSharedPointer<RecorderCore> core(new RecorderCore(), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

RecorderCore::RecorderCore(QObject *parent) : QObject(parent) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

RecorderCore::~RecorderCore() {
    mCoreModelConnection.reset();
    mMedia.reset();
}

void RecorderCore::setSelf(QSharedPointer<RecorderCore> me) {
    auto coreModel = CoreModel::getInstance();
    mCoreModelConnection = SafeConnection<RecorderCore, CoreModel>::create(me, coreModel);
    // The task holds the core, so the build runs even when the handle has gone meanwhile.
    mCoreModelConnection->invokeToModel([me, coreModel]() { me->buildRecorder(me); });
}

void RecorderCore::buildRecorder(QSharedPointer<RecorderCore> me) {
    Thread::mustBeInParlovoxThread(log().arg(QLatin1String(Q_FUNC_INFO)));
    auto coreModel = CoreModel::getInstance();
    auto core = coreModel ? coreModel->getCore() : nullptr;
    if (!core)
        return;
    auto params = core->createRecorderParams();
    if (!params)
        return;
    params->setFileFormat(2);
    params->setVideoCodec(std::string());
    auto recorder = core->createRecorder(params);
    if (!recorder)
        return;
    mCaptureVolume = static_cast<int>(std::trunc(recorder->getCaptureVolume()));
    mMedia.detach(this);
    mMedia.replace(me, makeQObject_ptr<RecorderModel>(recorder), recorder->getDuration());
    RecorderModel *model = mMedia.getModel().get();
    const auto toModel = mMedia.toModel();
    const auto toCore = mMedia.toCore();
    const auto &connection = mMedia.getConnection();
    connection->makeConnectToModel(&RecorderCore::lStart,
                                   [toModel]() { toModel([](RecorderModel *recording) { recording->start(); }); });
    connection->makeConnectToModel(&RecorderCore::lPause,
                                   [toModel]() { toModel([](RecorderModel *recording) { recording->pause(); }); });
    connection->makeConnectToModel(&RecorderCore::lStop,
                                   [toModel]() { toModel([](RecorderModel *recording) { recording->stop(); }); });
    connection->makeConnectToModel(&RecorderCore::lRefresh, [this, toModel, toCore]() {
        toModel([this, toCore](RecorderModel *recording) {
            toCore([this, duration = recording->getDuration(), volume = recording->getCaptureVolume()]() {
                setDuration(duration);
                setCaptureVolume(volume);
            });
        });
    });
    connection->makeConnectToCore(&RecorderModel::stateChanged, [this, model, toCore]() {
        toCore([this, state = ParlovoxEnums::fromSdk(model->getState())]() { setState(state); });
    });
    connection->makeConnectToCore(&RecorderModel::fileChanged, [this, model, toCore]() {
        toCore([this, file = model->getFile()]() { setFile(file); });
    });
    connection->makeConnectToCore(&RecorderModel::errorChanged, [this, toCore](const QString &error) {
        toCore([this, error]() { emit errorChanged(error); });
    });
    // Said from the GUI thread: the handle connects to the core only after creating it, which can be after this build.
    connection->invokeToCore([this]() { emit ready(); });
}

std::shared_ptr<RecorderModel> &RecorderCore::getModel() {
    return mMedia.getModel();
}

void RecorderCore::setState(ParlovoxEnums::RecorderState state) {
    if (mMedia.setState(state))
        emit stateChanged(state);
}

QString RecorderCore::getFile() const {
    return mFile;
}

void RecorderCore::setFile(const QString &file) {
    if (file == mFile)
        return;
    mFile = file;
    emit fileChanged();
}

void RecorderCore::setDuration(int duration) {
    if (mMedia.setDuration(duration))
        emit durationChanged();
}

float RecorderCore::getCaptureVolume() const {
    return static_cast<float>(mCaptureVolume.load());
}

void RecorderCore::setCaptureVolume(float volume) {
    // A NaN differs from everything; a fractional part differs from the stored integer.
    if (volume == static_cast<float>(mCaptureVolume.load()))
        return;
    mCaptureVolume = std::isfinite(volume) ? static_cast<int>(std::trunc(volume)) : 0;
    emit captureVolumeChanged();
}
