/*
 * Wraps a CarddavCore for QML, either one it is given or a new one made in the SDK thread.
 */
#include "CarddavGui.hpp"

#include "App.hpp"
#include "CrossThreadWait.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QJSEngine>

CarddavGui::CarddavGui(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    const auto coreModel = CoreModel::getInstance();
    // The lambda may use this because the constructor goes on only after it has run; mCore is
    // therefore set before QML can read it.
    CrossThread::runAndWait(coreModel.get(), [this]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        mCore = CarddavCore::create(nullptr);
    });
}

CarddavGui::CarddavGui(QSharedPointer<CarddavCore> core) : QObject(nullptr), mCore(std::move(core)) {
    // The QML engine deletes this handle once no script refers to it.
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

CarddavGui::~CarddavGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

CarddavCore *CarddavGui::getCore() const {
    return mCore.get();
}
