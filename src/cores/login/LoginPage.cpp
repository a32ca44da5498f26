/*
 * Runs a sign-in for the forms and keeps its outcome in the GUI thread. login posts the work to
 * the SDK thread, where an AccountManager made for that one attempt reports registration states.
 * Those reports come back through reply functions tied to the attempt, which write the state, the
 * rejected-credentials flag and the error text. The manager lives until a final state arrives or
 * the start fails.
 */
#include "LoginPage.hpp"

#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/AccountManager.hpp"
#include "tools/AccessibilityHelper.hpp"

#include <QJSEngine>

LoginPage::LoginPage(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(getClassName());
}

LoginPage::~LoginPage() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

parlovox::RegistrationState LoginPage::getRegistrationState() const {
    return mRegistrationState;
}

ParlovoxEnums::RegistrationState LoginPage::getQmlRegistrationState() const {
    return ParlovoxEnums::fromSdk(mRegistrationState);
}

// Repeating a state emits nothing, so two failures in a row are announced twice only if another
// state came between them.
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
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // The text of the previous attempt goes before anything can fail, so an old error does not
    // stay beside the new attempt.
    setErrorMessage(QString());
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    // A new sign-in replaces the one in progress: whatever the older one still reports is dropped.
    const CrossThread::ReplyGuard guard(this, mAttempts);
    auto showState = CrossThread::replyTo(
        guard, [this](parlovox::RegistrationState state, parlovox::Reason reason, const QString &message) {
            setRegistrationState(state);
            // Written directly instead of through setBadIds, so that reasonChanged is emitted for
            // each report, even when a second wrong password leaves the flag as it was.
            mBadIds = AccountManager::credentialsRejected(reason);
            emit reasonChanged();
            if (state == parlovox::RegistrationState::Failed) {
                setErrorMessage(message.isEmpty() ? tr("default_account_connection_state_error_toast") : message);
                // A failed sign-in is told to a screen-reader user too, not only shown.
                AccessibilityHelper::announceMessage(getErrorMessage());
            }
        });
    auto showError = CrossThread::replyTo(guard, [this](const QString &error) { setErrorMessage(error); });
    // The values are captured by copy because login returns before this work runs.
    CrossThread::post(coreModel.get(), [showState, showError, username, password, displayName, domain, transportType,
                                        registrarUri, outboundProxyAddress, connectionId]() {
        auto manager = new AccountManager();
        QObject::connect(
            manager, &AccountManager::registrationStateChanged, manager,
            [manager, showState](parlovox::RegistrationState state, parlovox::Reason reason, const QString &message) {
                showState(state, reason, message);
                // These three states end the attempt. Any other state, such as one of progress,
                // keeps the manager for the reports still to come.
                if (state == parlovox::RegistrationState::Ok || state == parlovox::RegistrationState::Cleared ||
                    state == parlovox::RegistrationState::Failed)
                    manager->deleteLater();
            });
        QString error;
        const bool started =
            manager->login(username, password, displayName, domain, static_cast<parlovox::TransportType>(transportType),
                           &error, registrarUri, outboundProxyAddress, connectionId);
        if (!started) {
            // Sent before the reset below, so the text is on the page when the state arrives.
            showError(error);
            // Goes through the handler connected above, which brings the page back to None. None
            // is not one of the states that delete the manager there, hence the deleteLater that
            // follows.
            emit manager->registrationStateChanged(parlovox::RegistrationState::None, parlovox::Reason::None,
                                                   QString());
            manager->deleteLater();
        }
    });
}

LoginPage *LoginPageCpp::create(QQmlEngine *, QJSEngine *) {
    static auto *instance = new LoginPage();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
