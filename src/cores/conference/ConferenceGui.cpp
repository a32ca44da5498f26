/*
 * Hands QML a handle that shares ownership of a conference core, and leaves its deletion to the
 * JavaScript engine.
 */
#include "ConferenceGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QDebug>
#include <QJSEngine>

ConferenceGui::ConferenceGui() {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

ConferenceGui::ConferenceGui(QSharedPointer<ConferenceCore> core) : mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // QML uses the handle in the GUI thread, so one built in the SDK thread moves there.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ConferenceGui::~ConferenceGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    qDebug().noquote() << "[ConferenceGui] delete" << this;
}
