#pragma once

#include "AbstractObject.hpp"
#include "RequestGeneration.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <parlovox/enums.hh>

class QJSEngine;
class QQmlEngine;

// Back-end of the sign-in forms (QML singleton LoginPageCpp), in the GUI thread. Each sign-in runs in the SDK
// thread on an AccountManager of its own; its outcome comes back into the three properties the forms watch.
class LoginPage : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(LoginPage)

    // Told to QML in the program's own enumeration, so the pages compare it with ParlovoxEnums.RegistrationState.
    Q_PROPERTY(
        ParlovoxEnums::RegistrationState registrationState READ getQmlRegistrationState NOTIFY registrationStateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ getErrorMessage NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(bool badIds MEMBER mBadIds WRITE setBadIds NOTIFY reasonChanged FINAL)

public:
    // Numbered as the engine's transports.
    enum class TransportType { Udp = 0, Tcp = 1, Tls = 2, Dtls = 3 };
    Q_ENUM(TransportType)

    explicit LoginPage(QObject *parent = nullptr);
    ~LoginPage() override;

    Q_INVOKABLE void login(const QString &username, const QString &password, QString displayName = QString(),
                           QString domain = QString(), TransportType transportType = TransportType::Tls,
                           QString registrarUri = QString(), QString outboundProxyAddress = QString(),
                           QString connectionId = QString());

    parlovox::RegistrationState getRegistrationState() const;
    ParlovoxEnums::RegistrationState getQmlRegistrationState() const;
    void setRegistrationState(parlovox::RegistrationState state);
    QString getErrorMessage() const;
    void setErrorMessage(const QString &error);
    bool getBadIds() const;
    void setBadIds(bool badIds);

signals:
    void registrationStateChanged();
    void errorMessageChanged(const QString &error);
    void reasonChanged();

private:
    parlovox::RegistrationState mRegistrationState = parlovox::RegistrationState::None;
    QString mErrorMessage;
    bool mBadIds = false;
    RequestGeneration mAttempts;
};

// One for the whole run, shared by every engine and never deleted by one: a restart keeps the form's state.
struct LoginPageCpp {
    Q_GADGET
    QML_FOREIGN(LoginPage)
    QML_NAMED_ELEMENT(LoginPageCpp)
    QML_SINGLETON

public:
    static LoginPage *create(QQmlEngine *, QJSEngine *);
};
