#include "LdapGui.hpp"

#include "App.hpp"
#include "CrossThreadWait.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QJSEngine>

LdapGui::LdapGui(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(getClassName());
    const auto coreModel = CoreModel::getInstance();
    CrossThread::runAndWait(coreModel.get(), [this]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        mCore = LdapCore::create(nullptr);
    });
}

LdapGui::LdapGui(QSharedPointer<LdapCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

LdapGui::~LdapGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

LdapCore *LdapGui::getCore() const {
    return mCore.get();
}
