/*
 * Wraps a meeting's record for QML in whichever thread asks, then settles in the GUI thread, where
 * its destruction must also happen.
 */
#include "ConferenceInfoGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

ConferenceInfoGui::ConferenceInfoGui() : QObject(nullptr), mCore(ConferenceInfoCore::create(nullptr)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ConferenceInfoGui::ConferenceInfoGui(QSharedPointer<ConferenceInfoCore> core)
    : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // moveToThread works only from the object's current thread, so the move is made here.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ConferenceInfoGui::~ConferenceInfoGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
