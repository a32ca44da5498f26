#include "CoreEventHandler.hpp"

#include "App.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "tools/CallbackHelper.hpp"
#include "tools/Notifier.hpp"
#include "tools/window/InformationPopup.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QJSEngine>
#include <QQuickWindow>

#include <utility>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>

CoreEventHandler::CoreEventHandler(WindowManager *windows, WindowManager::AccountsSource accounts)
    : mWindows(windows), mAccounts(std::move(accounts)) {
    mOidcCountdown.setInterval(1000);
    mOidcCountdown.setSingleShot(false);
}

CoreEventHandler::~CoreEventHandler() = default;

void CoreEventHandler::setSelf(const QSharedPointer<CoreEventHandler> &self,
                               const std::shared_ptr<CoreModel> &coreModel) {
    mCoreModelConnection = SafeConnection<CoreEventHandler, CoreModel>::create(self, coreModel);
    mCoreModelConnection->makeConnectToCore(&CoreModel::requestRestart, [this]() {
        mCoreModelConnection->invokeToCore([this]() { emit restartRequested(); });
    });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::globalStateChanged,
        [this](const std::shared_ptr<parlovox::Core> &, parlovox::GlobalState gstate, const std::string &) {
            const int state = static_cast<int>(gstate);
            mCoreModelConnection->invokeToCore([this, state]() { onGlobalStateChanged(state); });
        });
    connect(coreModel.get(), &CoreModel::authenticationRequested, this, &CoreEventHandler::onAuthenticationRequested,
            Qt::DirectConnection);
    // In the SDK thread, where the call is: the notifier reads it there before it shows anything.
    connect(
        coreModel.get(), &CoreModel::callStateChanged, this,
        [](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &call,
           parlovox::Call::State state, const std::string &) {
            if (state != parlovox::Call::State::IncomingReceived)
                return;
            if (auto notifier = App::getInstance() ? App::getInstance()->getNotifier() : nullptr)
                notifier->notifyReceivedCall(call);
        },
        Qt::DirectConnection);
    // Messages too are read where they are, in the SDK thread.
    connect(
        coreModel.get(), &CoreModel::messageReceived, this,
        [](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &room,
           const std::shared_ptr<parlovox::ChatMessage> &message) {
            if (auto notifier = App::getInstance() ? App::getInstance()->getNotifier() : nullptr)
                notifier->notifyReceivedMessages(room, {message});
        },
        Qt::DirectConnection);
    connect(
        coreModel.get(), &CoreModel::messagesReceived, this,
        [](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::ChatRoom> &room,
           const std::list<std::shared_ptr<parlovox::ChatMessage>> &messages) {
            if (auto notifier = App::getInstance() ? App::getInstance()->getNotifier() : nullptr)
                notifier->notifyReceivedMessages(room, messages);
        },
        Qt::DirectConnection);
    // The core may have been on before the connection existed.
    mCoreModelConnection->invokeToModel([this]() {
        const auto model = CoreModel::getInstance();
        const auto core = model ? model->getCore() : nullptr;
        const int state = core ? static_cast<int>(core->getGlobalState()) : 0;
        qInfo().noquote() << log().arg("Start app, core global state =") << state;
        mCoreModelConnection->invokeToCore([this, state]() {
            emit coreStartedChanged(state == 2);
            if (state == static_cast<int>(parlovox::GlobalState::Configuring))
                openSsoPage();
        });
    });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::defaultAccountChanged,
        [this](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Account> &) {
            mCoreModelConnection->invokeToCore([this]() { emit defaultAccountChanged(); });
        });
    mCoreModelConnection->makeConnectToCore(
        &CoreModel::callStateChanged,
        [this](const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::Call> &,
               parlovox::Call::State, const std::string &) {
            const bool inCall = core && core->getCallsNb() > 0;
            mCoreModelConnection->invokeToCore([this, inCall]() { followCallsWithPresence(inCall); });
        });

    mCoreModelConnection->forwardToCore(&CoreModel::callRequestDropped, [](const QString &) {
        InformationPopup::show(QCoreApplication::translate("Utils", "information_popup_error_title"),
                               QCoreApplication::translate("Utils", "information_popup_call_not_created_message"),
                               false, nullptr);
    });

    mCoreModelConnection->makeConnectToCore(&CoreModel::timeoutTimerStarted, [this]() {
        qDebug() << "App: oidc timer started";
        mCoreModelConnection->invokeToCore([this]() { mOidcCountdown.start(); });
    });
    mCoreModelConnection->makeConnectToCore(&CoreModel::timeoutTimerStopped, [this]() {
        qDebug() << "App: oidc timer stopped";
        mCoreModelConnection->invokeToCore([this]() { mOidcCountdown.stop(); });
    });
    connect(&mOidcCountdown, &QTimer::timeout, this, [this]() {
        mCoreModelConnection->invokeToModel([]() { CoreModel::getInstance()->refreshOidcRemainingTime(); });
    });
    // Every tick reports, also an unchanged time.
    mCoreModelConnection->makeConnectToCore(&CoreModel::oidcRemainingTimeBeforeTimeoutChanged,
                                            [this](int remainingTime) {
                                                mCoreModelConnection->invokeToCore([this, remainingTime]() {
                                                    mRemainingTimeBeforeOidcTimeout = remainingTime;
                                                    emit remainingTimeBeforeOidcTimeoutChanged();
                                                });
                                            });
    // The provider's text goes into a rich-text toast: it is shown as text, never read as mark-up.
    mCoreModelConnection->makeConnectToCore(&CoreModel::oidcRequestFailed, [this](const QString &error) {
        mCoreModelConnection->invokeToCore([this, error]() {
            mWindows->showInformationPopup(tr("info_popup_error_title"), error.toHtmlEscaped(), false);
        });
    });
}

void CoreEventHandler::onGlobalStateChanged(int state) {
    qInfo().noquote() << log().arg("Core global state changed :") << state;
    emit coreStartedChanged(state == 2);
    if (state == static_cast<int>(parlovox::GlobalState::Configuring))
        openSsoPage();
}

void CoreEventHandler::openSsoPage() {
    if (QQuickWindow *window = mWindows->getMainWindow()) {
        QMetaObject::invokeMethod(window, "openSSOPage", Qt::DirectConnection);
        return;
    }
    connect(
        mWindows, &WindowManager::mainWindowChanged, this,
        [this]() {
            mCoreModelConnection->invokeToModel([this]() {
                const auto core = CoreModel::getInstance()->getCore();
                if (!core || core->getGlobalState() != parlovox::GlobalState::Configuring)
                    return;
                mCoreModelConnection->invokeToCore([this]() {
                    if (QQuickWindow *window = mWindows->getMainWindow())
                        QMetaObject::invokeMethod(window, "openSSOPage", Qt::DirectConnection);
                });
            });
        },
        Qt::SingleShotConnection);
}

void CoreEventHandler::followCallsWithPresence(bool inCall) {
    using ParlovoxEnums::Presence;
    const auto accounts = mAccounts();
    if (!accounts)
        return;
    for (const auto &account : accounts->getSharedList<AccountCore>())
        emit account->lSetPresence(inCall ? Presence::Busy : Presence::Online, false, false);
}

// OpenID Connect countdown ----------------------------------------------------------------------------------------

bool CoreEventHandler::isOidcCountdownActive() const {
    return mOidcCountdown.isActive();
}

int CoreEventHandler::getRemainingTimeBeforeOidcTimeout() const {
    return mRemainingTimeBeforeOidcTimeout;
}

void CoreEventHandler::forceOidcTimeout() {
    qDebug() << "App: force oidc timeout";
    if (mCoreModelConnection)
        mCoreModelConnection->invokeToModel([]() { emit CoreModel::getInstance()->forceOidcTimeout(); });
}

// Authentication requests -----------------------------------------------------------------------------------------

void CoreEventHandler::onAuthenticationRequested(const std::shared_ptr<parlovox::Core> &core,
                                                 const std::shared_ptr<parlovox::AuthInfo> &authInfo,
                                                 parlovox::AuthMethod method) {
    qInfo().noquote() << log().arg("onAuthenticationRequested, method =") << static_cast<int>(method);
    if (!authInfo || !core)
        return;
    bool matched = false;
    for (const auto &account : core->getAccountList()) {
        if (!account)
            continue;
        if (const auto stored = account->findAuthInfo()) {
            matched = authInfo->isEqualButAlgorithms(stored);
        } else {
            const auto params = account->getParams();
            const auto identity = params ? params->getIdentityAddress() : nullptr;
            // Domains compare without case, user names exactly.
            matched = identity && identity->getUsername() == authInfo->getUsername() &&
                      QString::fromStdString(identity->getDomain())
                              .compare(QString::fromStdString(authInfo->getDomain()), Qt::CaseInsensitive) == 0;
        }
        if (matched)
            break;
    }
    if (!matched)
        return;
    mCoreModelConnection->invokeToCore([this, core, authInfo, method]() { promptPassword(core, authInfo, method); });
}

void CoreEventHandler::promptPassword(const std::shared_ptr<parlovox::Core> &core,
                                      const std::shared_ptr<parlovox::AuthInfo> &authInfo,
                                      parlovox::AuthMethod method) {
    QQuickWindow *window = mWindows->getMainWindow();
    if (!window) {
        connect(
            mWindows, &WindowManager::mainWindowChanged, this,
            [this, core, authInfo, method]() {
                mCoreModelConnection->invokeToModel(
                    [this, core, authInfo, method]() { onAuthenticationRequested(core, authInfo, method); });
            },
            Qt::SingleShotConnection);
        return;
    }
    if (method != parlovox::AuthMethod::HttpDigest)
        return;
    qInfo().noquote() << log().arg("Received HttpDigest");
    const QString username = QString::fromStdString(authInfo->getUsername());
    const QString domain = QString::fromStdString(authInfo->getDomain());
    auto callback = new CallbackHelper();
    QJSEngine::setObjectOwnership(callback, QJSEngine::JavaScriptOwnership);
    connect(
        callback, &CallbackHelper::cb, callback,
        [this, core, authInfo](QVariant answer) {
            mCoreModelConnection->invokeToModel([core, authInfo, answer]() {
                const QString password = answer.toString();
                Thread::mustBeInParlovoxThread(QStringLiteral("[App] reauthenticate"));
                if (password.isEmpty()) {
                    qDebug() << "ERROR : empty password";
                    return;
                }
                qDebug().noquote()
                    << QStringLiteral("Reset password for %1").arg(QString::fromStdString(authInfo->getUsername()));
                authInfo->setPassword(password.toStdString());
                core->addAuthInfo(authInfo);
                core->refreshRegisters();
            });
        },
        Qt::DirectConnection);
    QMetaObject::invokeMethod(window, "reauthenticateAccount", Qt::DirectConnection, Q_ARG(QVariant, username),
                              Q_ARG(QVariant, domain), Q_ARG(QVariant, QVariant::fromValue<QObject *>(callback)));
}
