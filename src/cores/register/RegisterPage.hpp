#pragma once

#include "AbstractObject.hpp"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

class AccountManager;

// Back-end of the account-creation forms (QML singleton RegisterPageCpp), in the GUI thread. Each call runs in
// the SDK thread on an AccountManager of its own. It remembers the creation token of its last attempt, so a new
// attempt for the same address skips the validation page.
class RegisterPage : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(RegisterPage)

public:
    explicit RegisterPage(QObject *parent = nullptr);
    ~RegisterPage() override;

    // The e-mail wins over the phone number; a phone number is formatted by its country's dial plan.
    Q_INVOKABLE void registerNewAccount(const QString &username, const QString &password,
                                        const QString &email = QString(), const QString &countryCallingCode = QString(),
                                        const QString &phoneNumber = QString());
    Q_INVOKABLE void linkNewAccountUsingCode(const QString &code, bool registerWithEmail,
                                             const QString &sipIdentityAddress);

    // Sends the linking code of a created account again, by e-mail or SMS to address; at most once every
    // ResendIntervalMs, false when refused for that reason. The outcome comes as linkingCodeResent or
    // resendLinkingCodeFailed.
    Q_INVOKABLE bool resendLinkingCode(bool registerWithEmail, const QString &address,
                                       const QString &sipIdentityAddress);
    static constexpr int ResendIntervalMs = 30 * 1000;

    // The number in international form by the plan of the calling code; as typed when no plan fits. SDK thread.
    static QString formatPhoneNumber(const QString &countryCallingCode, const QString &phoneNumber);

signals:
    void newAccountCreationSucceed(bool withEmail, const QString &address, const QString &sipIdentityAddress);
    void registerNewAccountFailed(const QString &error);
    void errorInField(const QString &field, const QString &error);
    void tokenConversionSucceed();
    void linkingNewAccountWithCodeSucceed();
    void linkingNewAccountWithCodeFailed(const QString &error);
    void linkingCodeResent();
    void resendLinkingCodeFailed(const QString &error);

private:
    void rememberToken(const QString &address, const QString &token);
    QString tokenFor(const QString &address);

    // The token pair is written in the GUI thread and read by the registration task in the SDK thread, always
    // as a pair; the mutex also guards the pointer below, which the page's end reads.
    QMutex mTokenMutex;
    QString mLastRegisterAddress;
    QString mLastConvertedToken;
    // The manager of the last registration: a new attempt or the page's end stops its wait for the validation page.
    QPointer<AccountManager> mLastRegistration;
    QElapsedTimer mLastResend;
};

// One for the whole run, shared by every engine and never deleted by one: a restart keeps the form's state.
struct RegisterPageCpp {
    Q_GADGET
    QML_FOREIGN(RegisterPage)
    QML_NAMED_ELEMENT(RegisterPageCpp)
    QML_SINGLETON

public:
    static RegisterPage *create(QQmlEngine *, QJSEngine *);
};
