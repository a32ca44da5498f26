#include "PayloadTypeGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

PayloadTypeGui::PayloadTypeGui(QSharedPointer<PayloadTypeCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

PayloadTypeGui::~PayloadTypeGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

PayloadTypeCore *PayloadTypeGui::getCore() const {
    return mCore.get();
}
