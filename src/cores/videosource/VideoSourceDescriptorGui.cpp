/*
 * Ties a handle owned by QML to its core, and leaves the handle in the GUI thread even when it is
 * built in the SDK thread.
 */
#include "VideoSourceDescriptorGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

VideoSourceDescriptorGui::VideoSourceDescriptorGui(QSharedPointer<VideoSourceDescriptorCore> core)
    : mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // A QObject can only be pushed to another thread from the one it lives in, so the move happens
    // here.
    if (Thread::isInParlovoxThread())
        if (auto app = App::getInstance())
            moveToThread(app->thread());
}

VideoSourceDescriptorGui::~VideoSourceDescriptorGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mCore.reset();
}
