#include "RecorderCore.hpp"

#include "App.hpp"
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
    mModelConnection.reset();
    mModel.reset();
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
    mDuration = recorder->getDuration();
    mCaptureVolume = static_cast<int>(std::trunc(recorder->getCaptureVolume()));
    if (mModel) {
        QObject::disconnect(mModel.get(), nullptr, this, nullptr);
        QObject::disconnect(this, nullptr, mModel.get(), nullptr);
    }
    mModel = Utils::makeQObject_ptr<RecorderModel>(recorder);
    mModelConnection = SafeConnection<RecorderCore, RecorderModel>::create(me, mModel);
    RecorderModel *model = mModel.get();
    const QWeakPointer<SafeConnection<RecorderCore, RecorderModel>> connection = mModelConnection;
    const auto toModel = [connection, model](auto work) {
        if (auto strong = connection.toStrongRef())
            strong->invokeToModel([model, work]() { work(model); });
    };
    const auto toCore = [connection](auto work) {
        if (auto strong = connection.toStrongRef())
            strong->invokeToCore(work);
    };
    mModelConnection->makeConnectToModel(
        &RecorderCore::lStart, [toModel]() { toModel([](RecorderModel *recording) { recording->start(); }); });
    mModelConnection->makeConnectToModel(
        &RecorderCore::lPause, [toModel]() { toModel([](RecorderModel *recording) { recording->pause(); }); });
    mModelConnection->makeConnectToModel(&RecorderCore::lStop,
                                         [toModel]() { toModel([](RecorderModel *recording) { recording->stop(); }); });
    mModelConnection->makeConnectToModel(&RecorderCore::lRefresh, [this, toModel, toCore]() {
        toModel([this, toCore](RecorderModel *recording) {
            toCore([this, duration = recording->getDuration(), volume = recording->getCaptureVolume()]() {
                setDuration(duration);
                setCaptureVolume(volume);
            });
        });
    });
    mModelConnection->makeConnectToCore(&RecorderModel::stateChanged, [this, model, toCore]() {
        toCore([this, state = ParlovoxEnums::fromSdk(model->getState())]() { setState(state); });
    });
    mModelConnection->makeConnectToCore(&RecorderModel::fileChanged, [this, model, toCore]() {
        toCore([this, file = model->getFile()]() { setFile(file); });
    });
    mModelConnection->makeConnectToCore(&RecorderModel::errorChanged, [this, toCore](const QString &error) {
        toCore([this, error]() { emit errorChanged(error); });
    });
    // Said from the GUI thread: the handle connects to the core only after creating it, which can be after this build.
    mModelConnection->invokeToCore([this]() { emit ready(); });
}

std::shared_ptr<RecorderModel> &RecorderCore::getModel() {
    return mModel;
}

ParlovoxEnums::RecorderState RecorderCore::getState() const {
    return mState;
}

void RecorderCore::setState(ParlovoxEnums::RecorderState state) {
    if (state == mState)
        return;
    mState = state;
    emit stateChanged(mState);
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

int RecorderCore::getDuration() const {
    return mDuration;
}

void RecorderCore::setDuration(int duration) {
    if (duration == mDuration)
        return;
    mDuration = duration;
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
