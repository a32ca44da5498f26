#include "RegisterPage.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/AccountManager.hpp"
#include "tools/Utils.hpp"

#include <QMutexLocker>

#include <memory>
#include <utility>

#include <parlovox/dial_plan.hh>

namespace {
// Stops a registration that waits for its validation page; it would never report again, so it goes.
void abandonIfPolling(AccountManager *manager) {
    if (manager && manager->stopPolling())
        manager->deleteLater();
}
} // namespace

RegisterPage::RegisterPage(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(getClassName());
}

RegisterPage::~RegisterPage() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    QPointer<AccountManager> manager;
    {
        QMutexLocker lock(&mTokenMutex);
        manager = mLastRegistration;
    }
    if (auto coreModel = CoreModel::getInstance())
        QMetaObject::invokeMethod(coreModel.get(), [manager]() { abandonIfPolling(manager); });
}

QString RegisterPage::formatPhoneNumber(const QString &countryCallingCode, const QString &phoneNumber) {
    auto plan = parlovox::DialPlan::byCcc(Utils::toStdString(countryCallingCode));
    return plan ? Utils::toQString(plan->formatPhoneNumber(Utils::toStdString(phoneNumber), false)) : phoneNumber;
}

void RegisterPage::rememberToken(const QString &address, const QString &token) {
    QMutexLocker lock(&mTokenMutex);
    mLastRegisterAddress = address;
    mLastConvertedToken = token;
}

QString RegisterPage::tokenFor(const QString &address) {
    QMutexLocker lock(&mTokenMutex);
    return !mLastRegisterAddress.isEmpty() && mLastRegisterAddress == address ? mLastConvertedToken : QString();
}

void RegisterPage::registerNewAccount(const QString &username, const QString &password, const QString &email,
                                      const QString &countryCallingCode, const QString &phoneNumber) {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    QPointer<RegisterPage> page(this);
    QMetaObject::invokeMethod(coreModel.get(), [page, username, password, email, countryCallingCode, phoneNumber]() {
        if (!page)
            return;
        const bool withEmail = !email.isEmpty();
        const auto type = withEmail ? AccountManager::Email : AccountManager::PhoneNumber;
        const QString address = withEmail ? email : formatPhoneNumber(countryCallingCode, phoneNumber);

        auto manager = new AccountManager();
        QPointer<AccountManager> previous;
        {
            QMutexLocker lock(&page->mTokenMutex);
            previous = std::exchange(page->mLastRegistration, manager);
        }
        abandonIfPolling(previous);
        // Handlers run in the GUI thread; the first that ends the attempt releases the manager.
        auto released = std::make_shared<bool>(false);
        auto release = [manager, released]() {
            if (!std::exchange(*released, true))
                manager->deleteLater();
        };
        QObject::connect(manager, &AccountManager::newAccountCreationSucceed, page,
                         [page, release, withEmail, address](const QString &sipAddress) {
                             emit page->newAccountCreationSucceed(withEmail, address, sipAddress);
                             release();
                         });
        QObject::connect(manager, &AccountManager::registerNewAccountFailed, page,
                         [page, release](const QString &error) {
                             page->rememberToken(QString(), QString());
                             emit page->registerNewAccountFailed(error);
                             release();
                         });
        QObject::connect(manager, &AccountManager::errorInField, page,
                         [page, release](const QString &field, const QString &error) {
                             emit page->errorInField(field, error);
                             release();
                         });
        QObject::connect(manager, &AccountManager::tokenConversionSucceed, page, [page, address](const QString &token) {
            page->rememberToken(address, token);
            emit page->tokenConversionSucceed();
        });
        manager->registerNewAccount(username, password, type, address, page->tokenFor(address));
    });
}

void RegisterPage::linkNewAccountUsingCode(const QString &code, bool registerWithEmail,
                                           const QString &sipIdentityAddress) {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    QPointer<RegisterPage> page(this);
    QMetaObject::invokeMethod(coreModel.get(), [page, code, registerWithEmail, sipIdentityAddress]() {
        if (!page)
            return;
        auto manager = new AccountManager();
        QObject::connect(manager, &AccountManager::linkingNewAccountWithCodeSucceed, page, [page, manager]() {
            page->rememberToken(QString(), QString());
            emit page->linkingNewAccountWithCodeSucceed();
            manager->deleteLater();
        });
        QObject::connect(manager, &AccountManager::linkingNewAccountWithCodeFailed, page,
                         [page, manager](const QString &error) {
                             emit page->linkingNewAccountWithCodeFailed(error);
                             manager->deleteLater();
                         });
        manager->linkNewAccountUsingCode(code, registerWithEmail ? AccountManager::Email : AccountManager::PhoneNumber,
                                         sipIdentityAddress);
    });
}
