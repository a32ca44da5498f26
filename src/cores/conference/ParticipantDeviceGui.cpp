/*
 * Makes a device core available to QML through an object that the JavaScript engine owns and may
 * collect.
 */
#include "ParticipantDeviceGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

ParticipantDeviceGui::ParticipantDeviceGui(QSharedPointer<ParticipantDeviceCore> core) : mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // A QObject can only be pushed away from its current thread, so the move happens here.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ParticipantDeviceGui::~ParticipantDeviceGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
