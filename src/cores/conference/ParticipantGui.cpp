/*
 * Makes a participant core available to QML through an object that the JavaScript engine owns,
 * whether QML creates it itself or receives it from C++.
 */
#include "ParticipantGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

ParticipantGui::ParticipantGui(QObject *parent) : QObject(parent) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    mCore = ParticipantCore::create(nullptr);
}

ParticipantGui::ParticipantGui(QSharedPointer<ParticipantCore> core) : mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // Only the thread an object lives in can push it to another, so a handle built in the SDK
    // thread moves itself.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ParticipantGui::~ParticipantGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
