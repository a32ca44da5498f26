#pragma once

#include "AbstractObject.hpp"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

#include <parlovox/enums.hh>

class AccountManagerServicesModel;
class AccountModel;

namespace parlovox {
class Account;
class AccountManagerServicesRequest;
class AuthInfo;
class Core;
class Dictionary;
} // namespace parlovox

// Signs one SIP account in, in the SDK thread: loads the assistant preset that fits the domain, builds the
// account from the form's values, adds it with its credentials and reports how its first registration ends.
// One manager serves one sign-in; a failed registration takes the account and its credentials away again.
// It also creates an account on the account service and links its e-mail address or phone number; a manager
// serves one such flow too, since its connections to the service stay for its life.
class AccountManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountManager)

public:
    enum RegisterType { PhoneNumber = 0, Email = 1 };
    Q_ENUM(RegisterType)

    static constexpr int DefaultPollIntervalMs = 2000;
    static constexpr int DefaultPollLimitMs = 10 * 60 * 1000;
    // Where tests shorten the wait for the validation page.
    static constexpr auto PollSection = "assistant";
    static constexpr auto PollIntervalKey = "account_creation_poll_interval_ms";
    static constexpr auto PollLimitKey = "account_creation_timeout_ms";
    static constexpr auto PasswordAlgorithm = "SHA-256";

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

    // Creates the account in four requests: request token (its validation page opened in the browser), polled
    // conversion into a creation token, creation, code sent to registerAddress. A lastToken skips the first two.
    void registerNewAccount(const QString &username, const QString &password, RegisterType type,
                            const QString &registerAddress, QString lastToken);
    void linkNewAccountUsingCode(const QString &code, RegisterType registerType, const QString &sipAddress);
    // Asks the service again for the linking code of the created account sipAddress, sent to registerAddress.
    void resendLinkingCode(RegisterType type, const QString &sipAddress, const QString &registerAddress);
    // Gives up waiting for the validation page, silently; true when it was waiting.
    bool stopPolling();
    bool isPolling() const;

    // The request token: what follows the last "/" of the validation page's address.
    static QString requestTokenOf(const QString &validationUrl);
    // The address as it may be logged: its last path segment is a secret.
    static QString loggableValidationUrl(const QString &validationUrl);

    // The user part of what was typed: no "sip:" scheme, nothing from the last "@" on.
    static QString normalizedUsername(const QString &typed);
    // The server refused the credentials (reported as Forbidden, also for a typed password challenged again).
    static bool credentialsRejected(parlovox::Reason reason);

signals:
    void registrationStateChanged(parlovox::RegistrationState state, parlovox::Reason reason,
                                  const QString &message = QString());
    void newAccountCreationSucceed(const QString &sipAddress, AccountManager::RegisterType registerType,
                                   const QString &registerAddress);
    void registerNewAccountFailed(const QString &error);
    void tokenConversionSucceed(const QString &convertedToken);
    void errorInField(const QString &field, const QString &error);
    void linkingNewAccountWithCodeSucceed();
    void linkingNewAccountWithCodeFailed(const QString &error);
    void linkingCodeResent();
    void resendingLinkingCodeFailed(const QString &error);

private:
    void onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                    parlovox::RegistrationState state, const std::string &message,
                                    const std::shared_ptr<parlovox::AuthInfo> &authInfo,
                                    const std::shared_ptr<parlovox::Core> &core);

    std::shared_ptr<AccountManagerServicesModel> servicesModel();
    void onCreationRequestSucceeded(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                                    const std::string &data, const QString &username, const QString &password,
                                    RegisterType type, const QString &registerAddress);
    void onCreationRequestFailed(const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request,
                                 const std::string &errorMessage,
                                 const std::shared_ptr<const parlovox::Dictionary> &parameterErrors);
    void createAccountWithToken(const QString &username, const QString &password, const QString &token);
    void startPolling(const QString &requestToken);

    // The account being signed in; held until its first Ok, or until it is removed after a failure.
    std::shared_ptr<AccountModel> mAccountModel;
    // Its credentials, as typed.
    std::shared_ptr<parlovox::AuthInfo> mAuthInfo;
    bool mPasswordGiven = false;
    // The registrar asked again for the typed password: it refused it.
    bool mPasswordRefused = false;

    std::shared_ptr<AccountManagerServicesModel> mAccountManagerServicesModel;
    QTimer mPollTimer;
    QDeadlineTimer mPollDeadline;
    bool mPolling = false;
    QString mRequestToken;
    QString mCreatedSipAddress;
};
