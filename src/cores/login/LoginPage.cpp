#include "LoginPage.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/AccountManager.hpp"
#include "tools/AccessibilityHelper.hpp"

#include <QPointer>

LoginPage::LoginPage(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(getClassName());
}

LoginPage::~LoginPage() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

parlovox::RegistrationState LoginPage::getRegistrationState() const {
    return mRegistrationState;
}

void LoginPage::setRegistrationState(parlovox::RegistrationState state) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mRegistrationState != state) {
        mRegistrationState = state;
        emit registrationStateChanged();
    }
}

QString LoginPage::getErrorMessage() const {
    return mErrorMessage;
}

void LoginPage::setErrorMessage(const QString &error) {
    if (mErrorMessage != error) {
        mErrorMessage = error;
        emit errorMessageChanged(error);
    }
}

bool LoginPage::getBadIds() const {
    return mBadIds;
}

void LoginPage::setBadIds(bool badIds) {
    if (mBadIds != badIds) {
        mBadIds = badIds;
        emit reasonChanged();
    }
}

void LoginPage::login(const QString &username, const QString &password, QString displayName, QString domain,
                      TransportType transportType, QString registrarUri, QString outboundProxyAddress,
                      QString connectionId) {
    setErrorMessage(QString());
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    QPointer<LoginPage> page(this);
    QMetaObject::invokeMethod(coreModel.get(), [page, username, password, displayName, domain, transportType,
                                                registrarUri, outboundProxyAddress, connectionId]() {
        if (!page)
            return;
        auto manager = new AccountManager();
        // Queued to the page: events reach it in the GUI thread, in the order the manager emitted them.
        QObject::connect(
            manager, &AccountManager::registrationStateChanged, page,
            [page, manager = QPointer<AccountManager>(manager), passwordGiven = !password.isEmpty()](
                parlovox::RegistrationState state, parlovox::Reason reason, const QString &message) mutable {
                page->setRegistrationState(state);
                page->mBadIds = AccountManager::credentialsRejected(reason, passwordGiven);
                emit page->reasonChanged();
                if (state == parlovox::RegistrationState::Failed) {
                    page->setErrorMessage(message.isEmpty() ? tr("default_account_connection_state_error_toast")
                                                            : message);
                    // A failed sign-in is told to a screen-reader user too, not only shown.
                    AccessibilityHelper::announceMessage(page->getErrorMessage());
                }
                if (state == parlovox::RegistrationState::Ok || state == parlovox::RegistrationState::Cleared ||
                    state == parlovox::RegistrationState::Failed) {
                    if (manager)
                        manager->deleteLater();
                    manager = nullptr;
                }
            });
        QString error;
        const bool started =
            manager->login(username, password, displayName, domain, static_cast<parlovox::TransportType>(transportType),
                           &error, registrarUri, outboundProxyAddress, connectionId);
        if (!started) {
            // Posted before the reset below, so the text is on the page when the state event arrives.
            QMetaObject::invokeMethod(page, [page, error]() {
                if (page)
                    page->setErrorMessage(error);
            });
            emit manager->registrationStateChanged(parlovox::RegistrationState::None, parlovox::Reason::None,
                                                   QString());
            manager->deleteLater();
        }
    });
}
