#include "VideoSourceDescriptorCore.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

QSharedPointer<VideoSourceDescriptorCore>
VideoSourceDescriptorCore::create(const std::shared_ptr<parlovox::VideoSourceDescriptor> &descriptor) {
    auto core = QSharedPointer<VideoSourceDescriptorCore>(new VideoSourceDescriptorCore(descriptor),
                                                          &QObject::deleteLater);
    core->setSelf(core);
    if (auto app = App::getInstance())
        core->moveToThread(app->thread());
    return core;
}

VideoSourceDescriptorCore::VideoSourceDescriptorCore(
    const std::shared_ptr<parlovox::VideoSourceDescriptor> &descriptor) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    mModel = std::shared_ptr<VideoSourceDescriptorModel>(new VideoSourceDescriptorModel(descriptor),
                                                         [](VideoSourceDescriptorModel *model) { model->deleteLater(); });
    mScreenIndex = mModel->getScreenIndex();
    mWindowId = mModel->getWindowId();
}

VideoSourceDescriptorCore::~VideoSourceDescriptorCore() {
    mConnection.reset();
    mModel.reset();
}

void VideoSourceDescriptorCore::setSelf(QSharedPointer<VideoSourceDescriptorCore> me) {
    mConnection = SafeConnection<VideoSourceDescriptorCore, VideoSourceDescriptorModel>::create(me, mModel);
    auto connection = mConnection.get();
    VideoSourceDescriptorCore *core = this;
    // Posted work runs only while both sides live; the model never changes after construction.
    connection->makeConnectToModel(&VideoSourceDescriptorCore::lSetWindowId, [connection, core](quint64 windowId) {
        connection->invokeToModel([core, windowId]() { core->getModel()->setScreenSharingWindow(windowId); });
    });
    connection->makeConnectToModel(&VideoSourceDescriptorCore::lSetScreenIndex, [connection, core](int index) {
        connection->invokeToModel([core, index]() { core->getModel()->setScreenSharingDisplay(index); });
    });
    connection->makeConnectToCore(&VideoSourceDescriptorModel::videoDescriptorChanged, [connection, core]() {
        const auto model = core->getModel();
        const quint64 windowId = model->getWindowId();
        const int index = model->getScreenIndex();
        connection->invokeToCore([core, windowId, index]() {
            core->setWindowId(windowId);
            core->setScreenSharingDisplay(index);
        });
    });
}

void VideoSourceDescriptorCore::setWindowId(quint64 windowId) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (windowId == mWindowId)
        return;
    mWindowId = windowId;
    if (windowId != 0 && mScreenIndex >= 0)
        setScreenSharingDisplay(-1);
    emit windowIdChanged();
}

void VideoSourceDescriptorCore::setScreenSharingDisplay(int index) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (index == mScreenIndex)
        return;
    mScreenIndex = index;
    if (index >= 0 && mWindowId != 0)
        setWindowId(0);
    emit screenIndexChanged();
}
