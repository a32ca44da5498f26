#include "RegisterPage.hpp"

#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/login/AccountManager.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>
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
        CrossThread::post(coreModel.get(), [manager]() { abandonIfPolling(manager); });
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
    const bool withEmail = !email.isEmpty();
    auto succeeded = CrossThread::replyTo(this, [this, withEmail](const QString &address, const QString &sipAddress) {
        emit newAccountCreationSucceed(withEmail, address, sipAddress);
    });
    auto failed = CrossThread::replyTo(this, [this](const QString &error) {
        rememberToken(QString(), QString());
        emit registerNewAccountFailed(error);
    });
    auto fieldRefused = CrossThread::replyTo(
        this, [this](const QString &field, const QString &error) { emit errorInField(field, error); });
    auto converted = CrossThread::replyTo(this, [this](const QString &address, const QString &token) {
        rememberToken(address, token);
        emit tokenConversionSucceed();
    });
    QPointer<RegisterPage> page(this);
    CrossThread::post(coreModel.get(), [page, succeeded, failed, fieldRefused, converted, username, password, email,
                                        countryCallingCode, phoneNumber, withEmail]() {
        if (!page)
            return;
        const auto type = withEmail ? AccountManager::Email : AccountManager::PhoneNumber;
        const QString address = withEmail ? email : formatPhoneNumber(countryCallingCode, phoneNumber);

        auto manager = new AccountManager();
        QPointer<AccountManager> previous;
        {
            QMutexLocker lock(&page->mTokenMutex);
            previous = std::exchange(page->mLastRegistration, manager);
        }
        abandonIfPolling(previous);
        // The first outcome that ends the attempt releases the manager.
        QObject::connect(manager, &AccountManager::newAccountCreationSucceed, manager,
                         [manager, succeeded, address](const QString &sipAddress) {
                             succeeded(address, sipAddress);
                             manager->deleteLater();
                         });
        QObject::connect(manager, &AccountManager::registerNewAccountFailed, manager,
                         [manager, failed](const QString &error) {
                             failed(error);
                             manager->deleteLater();
                         });
        QObject::connect(manager, &AccountManager::errorInField, manager,
                         [manager, fieldRefused](const QString &field, const QString &error) {
                             fieldRefused(field, error);
                             manager->deleteLater();
                         });
        QObject::connect(manager, &AccountManager::tokenConversionSucceed, manager,
                         [converted, address](const QString &token) { converted(address, token); });
        manager->registerNewAccount(username, password, type, address, page->tokenFor(address));
    });
}

void RegisterPage::linkNewAccountUsingCode(const QString &code, bool registerWithEmail,
                                           const QString &sipIdentityAddress) {
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    auto linked = CrossThread::replyTo(this, [this]() {
        rememberToken(QString(), QString());
        emit linkingNewAccountWithCodeSucceed();
    });
    auto refused =
        CrossThread::replyTo(this, [this](const QString &error) { emit linkingNewAccountWithCodeFailed(error); });
    CrossThread::post(coreModel.get(), [linked, refused, code, registerWithEmail, sipIdentityAddress]() {
        auto manager = new AccountManager();
        QObject::connect(manager, &AccountManager::linkingNewAccountWithCodeSucceed, manager, [manager, linked]() {
            linked();
            manager->deleteLater();
        });
        QObject::connect(manager, &AccountManager::linkingNewAccountWithCodeFailed, manager,
                         [manager, refused](const QString &error) {
                             refused(error);
                             manager->deleteLater();
                         });
        manager->linkNewAccountUsingCode(code, registerWithEmail ? AccountManager::Email : AccountManager::PhoneNumber,
                                         sipIdentityAddress);
    });
}

bool RegisterPage::resendLinkingCode(bool registerWithEmail, const QString &address,
                                     const QString &sipIdentityAddress) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return false;
    // The service sends a message each time: a user who keeps pressing does not flood the inbox or the phone.
    if (mLastResend.isValid() && !mLastResend.hasExpired(ResendIntervalMs)) {
        qInfo().noquote() << log().arg(QStringLiteral("the linking code was sent again a moment ago"));
        return false;
    }
    mLastResend.start();
    auto sent = CrossThread::replyTo(this, [this]() { emit linkingCodeResent(); });
    auto failed = CrossThread::replyTo(this, [this](const QString &error) { emit resendLinkingCodeFailed(error); });
    CrossThread::post(coreModel.get(), [sent, failed, registerWithEmail, address, sipIdentityAddress]() {
        auto manager = new AccountManager();
        QObject::connect(manager, &AccountManager::linkingCodeResent, manager, [manager, sent]() {
            sent();
            manager->deleteLater();
        });
        QObject::connect(manager, &AccountManager::resendingLinkingCodeFailed, manager,
                         [manager, failed](const QString &error) {
                             failed(error);
                             manager->deleteLater();
                         });
        manager->resendLinkingCode(registerWithEmail ? AccountManager::Email : AccountManager::PhoneNumber,
                                   sipIdentityAddress, address);
    });
    return true;
}

RegisterPage *RegisterPageCpp::create(QQmlEngine *, QJSEngine *) {
    static auto *instance = new RegisterPage();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
