#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

#include <parlovox/enums.hh>

namespace parlovox {
class Account;
class AuthInfo;
} // namespace parlovox

// Signs one SIP account in, in the SDK thread: loads the assistant preset that fits the domain, builds the
// account from the form's values, adds it with its credentials and reports how its first registration ends.
// One manager serves one sign-in; a failed registration takes the account and its credentials away again.
class AccountManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountManager)

public:
    static constexpr auto AppAccountPreset = "use-app-sip-account.rc";
    static constexpr auto OtherAccountPreset = "use-other-sip-account.rc";
    static constexpr auto PresetFolder = "://data/assistant/";

    explicit AccountManager(QObject *parent = nullptr);
    ~AccountManager() override;

    // Loads the preset into the core's configuration and returns a new account made from its defaults, not added.
    std::shared_ptr<parlovox::Account> createAccount(const QString &assistantFile);

    // True when the account was added and registers; otherwise false, mostly with a translated errorMessage.
    bool login(QString username, QString password, QString displayName, QString domain,
               parlovox::TransportType transportType, QString *errorMessage, QString registrarUri = QString(),
               QString outboundProxyAddress = QString(), QString connectionId = QString());

    // The user part of what was typed: no "sip:" scheme, nothing from the last "@" on.
    static QString normalizedUsername(const QString &typed);
    // The server refused the credentials: a 403, or a second challenge in answer to a typed password.
    static bool credentialsRejected(parlovox::Reason reason, bool passwordGiven);

signals:
    void registrationStateChanged(parlovox::RegistrationState state, parlovox::Reason reason,
                                  const QString &message = QString());

private:
    class Watcher;

    void onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                    parlovox::RegistrationState state, const std::string &message);
    void stopWatching();

    std::shared_ptr<parlovox::Account> mAccount;
    std::shared_ptr<parlovox::AuthInfo> mAuthInfo;
    std::shared_ptr<Watcher> mWatcher;
    bool mPasswordGiven = false;
};
