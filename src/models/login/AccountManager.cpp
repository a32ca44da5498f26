/*
 * Signs existing SIP accounts in and creates new ones, in the SDK thread. login builds an account
 * from a preset and the typed fields, adds it to the core and follows its registration; a success
 * makes it the default account, a failure has it removed again. registerNewAccount runs a chain of
 * service requests: validation page, polled token conversion, account creation, then a code by
 * email or SMS, which linkNewAccountUsingCode sends back. The service requests share one model, so
 * handlers pick their answers by request type, and results leave as signals.
 */
#include "AccountManager.hpp"

#include "OIDCModel.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "models/account/AccountManagerServicesModel.hpp"
#include "models/account/AccountModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/core/ServiceDefaults.hpp"
#include "models/login/AssistantPreset.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryFile>

#include <utility>

#include <parlovox/account.hh>
#include <parlovox/account_manager_services.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/dictionary.hh>
#include <parlovox/factory.hh>

namespace {
std::string toStd(const QString &text) {
    return text.toUtf8().toStdString();
}

QString toQt(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Read from the configuration at each call, with the built-in domain as fallback; the result is
// empty when neither has one.
QString defaultDomain(const std::shared_ptr<parlovox::Core> &core) {
    return toQt(core->getConfig()->getString("app", "default_domain", ServiceDefaults::domain()));
}

// A domain may be typed with a port ("example.org:5070", "[::1]:5070"): the identity then takes both.
bool setTypedDomain(parlovox::Address &identity, const QString &domain) {
    if (identity.setDomain(toStd(domain)) == 0)
        return true;
    const auto typed = parlovox::Factory::get()->createAddress(toStd(QStringLiteral("sip:%1").arg(domain)));
    return typed && typed->getUsername().empty() && !typed->getDomain().empty() &&
           identity.setDomain(typed->getDomain()) == 0 && identity.setPort(typed->getPort()) == 0;
}

// Whether the typed domain would give the identity of an existing account: the port the scheme implies written
// out, or another letter case of the user name, is no other account.
bool isSameIdentity(const parlovox::Address &identity, const QString &domain,
                    const std::shared_ptr<const parlovox::Address> &existing) {
    if (!existing)
        return false;
    // Works on copies, so neither the identity being built nor the existing account's address
    // changes.
    auto typed = identity.clone();
    if (!setTypedDomain(*typed, domain))
        return false;
    auto other = existing->clone();
    typed->setUsername(toStd(toQt(typed->getUsername()).toLower()));
    other->setUsername(toStd(toQt(other->getUsername()).toLower()));
    return typed->weakEqual(other);
}

int pollSetting(const char *key, int fallback) {
    auto core = CoreModel::getInstance()->getCore();
    auto config = core ? core->getConfig() : nullptr;
    return config ? config->getInt(AccountManager::PollSection, key, fallback) : fallback;
}

using RequestType = parlovox::AccountManagerServicesRequest::Type;
} // namespace

AccountManager::AccountManager(QObject *parent) : QObject(parent) {
    Thread::mustBeInParlovoxThread(getClassName());
    // Typed credentials the server refuses end the sign-in at once: the page says so, nobody is asked again.
    connect(
        CoreModel::getInstance().get(), &CoreModel::authenticationRequested, this,
        [this](const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::AuthInfo> &info,
               parlovox::AuthMethod method) {
            // Only a digest challenge for the credentials of the running sign-in counts as a
            // refusal: the same user name exactly, the same domain in any letter case. Challenges
            // for other accounts, or for a sign-in without a password, are left alone.
            if (mAccountModel && mAuthInfo && mPasswordGiven && method == parlovox::AuthMethod::HttpDigest && info &&
                core && info->getUsername() == mAuthInfo->getUsername() &&
                toQt(info->getDomain()).compare(toQt(mAuthInfo->getDomain()), Qt::CaseInsensitive) == 0) {
                mPasswordRefused = true;
                core->abortAuthentication(info);
            }
        },
        Qt::DirectConnection);
    // Single shot: the next attempt is timed from the failure of the previous one, so attempts do
    // not pile up behind a slow service.
    mPollTimer.setSingleShot(true);
    connect(&mPollTimer, &QTimer::timeout, this, [this]() {
        if (auto model = servicesModel())
            model->convertCreationRequestTokenIntoCreationToken(toStd(mRequestToken));
    });
}

AccountManager::~AccountManager() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    // The model listens to its account through a reference to itself: let it go.
    if (mAccountModel)
        mAccountModel->removeListener();
}

QString AccountManager::normalizedUsername(const QString &typed) {
    QString name = typed;
    if (name.startsWith(QStringLiteral("sip:")))
        name.remove(QStringLiteral("sip:"));
    const auto at = name.lastIndexOf('@');
    return at < 0 ? name : name.left(at);
}

bool AccountManager::credentialsRejected(parlovox::Reason reason) {
    return reason == parlovox::Reason::Forbidden;
}

// Loads the preset into the core's configuration before the account parameters are made, so that
// they start from the preset's values. A preset that cannot be read or loaded is only logged: the
// account is then made from the configuration as it stands.
std::shared_ptr<parlovox::Account> AccountManager::createAccount(const QString &assistantFile) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto core = CoreModel::getInstance()->getCore();
    const QString path = QString::fromLatin1(PresetFolder) + assistantFile;
    qInfo().noquote() << log().arg(QStringLiteral("Set config on assistant: `%1`.").arg(path));
    // The engine reads files only: hand it a copy of the filled resource, removed once it is loaded.
    const QByteArray preset = AssistantPreset::read(path);
    QTemporaryFile copy;
    // The flush matters because the engine opens the file by name: bytes still in Qt's buffer
    // would be missing. The file disappears with copy at the end of the function.
    if (preset.isEmpty() || !copy.open() || copy.write(preset) != preset.size() || !copy.flush()) {
        qWarning().noquote() << log().arg(QStringLiteral("Unable to read assistant preset `%1`.").arg(path));
    } else if (core->getConfig()->loadFromXmlFile(toStd(copy.fileName())) != 0) {
        qWarning().noquote() << log().arg(QStringLiteral("Unable to load assistant preset `%1`.").arg(path));
    }
    return core->createAccount(core->createAccountParams());
}

// Returns true once the account is in the core, which does not mean that the registrar has
// accepted it; that outcome arrives through registrationStateChanged. A check that fails before
// the credentials are added leaves the core's account list and credentials as they were.
// errorMessage may be null.
bool AccountManager::login(QString username, QString password, QString displayName, QString domain,
                           parlovox::TransportType transportType, QString *errorMessage, QString registrarUri,
                           QString outboundProxyAddress, QString connectionId) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto core = CoreModel::getInstance()->getCore();
    auto factory = parlovox::Factory::get();
    const auto fail = [errorMessage](const QString &text) {
        if (errorMessage)
            *errorMessage = text;
        return false;
    };

    // An empty domain or the service's own, in any letter case, selects the app preset. With a
    // service domain of example.org, "Example.ORG" is an app account and "example.net" is not.
    const QString serviceDomain = QString::fromUtf8(ServiceDefaults::domain());
    const bool appAccount =
        domain.isEmpty() || (!serviceDomain.isEmpty() && domain.compare(serviceDomain, Qt::CaseInsensitive) == 0);
    auto account = createAccount(QString::fromLatin1(appAccount ? AppAccountPreset : OtherAccountPreset));
    if (!account || !account->getParams())
        return fail(tr("assistant_account_login_params_configuration_error"));
    auto params = account->getParams()->clone();
    // Without a preset identity the account is at the typed domain, else at the default one; with neither, nowhere.
    const QString fallbackDomain = defaultDomain(core);
    if (!params->getIdentityAddress() && domain.isEmpty() && fallbackDomain.isEmpty())
        return fail(tr("assistant_account_login_proxy_address_error"));
    // A reserved name stands for the domain until the typed one replaces it.
    const QString identityDomain = fallbackDomain.isEmpty() ? QStringLiteral("invalid") : fallbackDomain;
    auto identity = params->getIdentityAddress() ? params->getIdentityAddress()->clone()
                                                 : factory->createAddress("sip:user@" + toStd(identityDomain));
    if (!identity)
        return fail(tr("assistant_account_login_params_configuration_error"));

    username = normalizedUsername(username);
    identity->setUsername(toStd(username));

    // mAccountModel is set while a sign-in is under way; replacing it now would lose track of the
    // first one.
    if (mAccountModel)
        return false;

    // With no domain typed, the account's is the preset's.
    const QString signedInDomain = domain.isEmpty() ? toQt(identity->getDomain()) : domain;
    // The identity still carries the domain it started with, so the typed one is passed along and
    // applied to a copy inside isSameIdentity.
    for (const auto &existing : core->getAccountList()) {
        if (!existing || !existing->getParams())
            continue;
        if (isSameIdentity(*identity, signedInDomain, existing->getParams()->getIdentityAddress()))
            return fail(tr("assistant_account_login_already_connected_error"));
    }

    if (!displayName.isEmpty())
        identity->setDisplayName(toStd(displayName));

    if (!domain.isEmpty()) {
        if (!setTypedDomain(*identity, domain))
            return fail(tr("assistant_account_login_proxy_address_error"));
        // Domains are host names: letter case does not make another provider.
        if (domain.compare(defaultDomain(core), Qt::CaseInsensitive) != 0) {
            // The preset's server settings are kept for the default domain only. For another one
            // the server becomes the domain itself, reached by the chosen transport: example.org
            // gives sip:example.org. A registrar address typed by the user replaces this below.
            params->setKestServerUrl("");
            auto server = factory->createAddress(toStd(QStringLiteral("sip:%1").arg(domain)));
            if (!server)
                return fail(tr("assistant_account_login_proxy_address_error"));
            server->setTransport(transportType);
            params->setServerAddress(server);
        }
    }

    if (params->setIdentityAddress(identity) != 0) {
        const QString text = toQt(identity->asStringUriOnly());
        qWarning().noquote() << log().arg(QStringLiteral("Unable to set identity address: `%1`.").arg(text));
        return fail(tr("assistant_account_login_address_configuration_error").arg(text));
    }

    if (!registrarUri.isEmpty()) {
        auto registrar = factory->createAddress(toStd(registrarUri));
        if (!registrar)
            return fail(tr("assistant_account_login_registrar_uri_error"));
        params->setServerAddress(registrar);
    }

    if (!outboundProxyAddress.isEmpty()) {
        auto proxy = factory->createAddress(toStd(outboundProxyAddress));
        if (!proxy)
            return fail(tr("assistant_account_login_outbound_proxy_uri_error"));
        params->setRoutesAddresses({proxy});
    }

    if (account->setParams(params) != 0)
        return fail(tr("assistant_account_login_params_configuration_error"));

    // The domain is read back from the identity, which holds it without a port even when one was
    // typed: "example.org:5070" gives example.org here.
    auto authInfo =
        factory->createAuthInfo(toStd(username), toStd(connectionId), toStd(password), "", "", identity->getDomain());
    core->addAuthInfo(authInfo);

    // These are in place before addAccount, since registration callbacks and challenges look at
    // them. mPasswordRefused is cleared so that a refusal in an earlier sign-in does not colour
    // this one.
    mPasswordGiven = !password.isEmpty();
    mPasswordRefused = false;
    mAuthInfo = authInfo;
    mAccountModel = AccountModel::create(account);
    // Connected before addAccount, so that the first state change is not missed. The lambda keeps
    // its own references to the credentials and the core for the clean-up after a failure.
    connect(mAccountModel.get(), &AccountModel::registrationStateChanged, this,
            [this, authInfo, core](const std::shared_ptr<parlovox::Account> &registered,
                                   parlovox::RegistrationState state, const std::string &message) {
                onRegistrationStateChanged(registered, state, message, authInfo, core);
            });

    if (core->addAccount(account) == -1) {
        core->removeAuthInfo(authInfo);
        return fail(tr("assistant_account_add_error"));
    }
    return true;
}

// Turns the account's registration states into registrationStateChanged. Intermediate states pass
// through with the engine's message; Ok and Failed also end the sign-in, and for a failure a
// translated text replaces the message.
void AccountManager::onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                                parlovox::RegistrationState state, const std::string &message,
                                                const std::shared_ptr<parlovox::AuthInfo> &authInfo,
                                                const std::shared_ptr<parlovox::Core> &core) {
    QString text = toQt(message);
    // A registrar that challenges the typed password again refuses it as surely as one that forbids it; any other
    // end (a sign-in at an identity provider that failed, a server out of reach) is not the password's fault.
    const parlovox::Reason reason = mPasswordRefused ? parlovox::Reason::Forbidden : account->getError();
    if (mAccountModel && account == mAccountModel->getAccount()) {
        if (state == parlovox::RegistrationState::Failed) {
            qInfo().noquote() << log().arg(QStringLiteral("Registration failed: %1").arg(text));
            auto model = mAccountModel;
            // The removal's own state changes are no outcome of this sign-in.
            disconnect(model.get(), &AccountModel::registrationStateChanged, this, nullptr);
            // Idle again only once the account is gone: until then a new login on this manager is refused.
            connect(
                model.get(), &AccountModel::removed, this,
                [this, removedModel = model.get()]() {
                    // The pointer is only compared, never followed. Holding a shared pointer in a
                    // connection of the model itself would keep the model alive until the signal
                    // came.
                    if (mAccountModel.get() == removedModel) {
                        mAccountModel.reset();
                        mAuthInfo.reset();
                    }
                },
                Qt::SingleShotConnection);
            text = credentialsRejected(reason) ? tr("assistant_account_login_forbidden_error")
                                               : tr("assistant_account_login_error");
            // Not from inside the account's own callback, and still done when this manager is gone by then.
            QMetaObject::invokeMethod(
                CoreModel::getInstance().get(),
                [model, core, authInfo]() {
                    // The closure holds model, core and authInfo, so they stay valid after the
                    // removed signal has cleared this manager's members. The credentials go too,
                    // or those of a failed sign-in would stay in the core.
                    model->removeAccount();
                    core->removeAuthInfo(authInfo);
                    model->removeListener();
                },
                Qt::QueuedConnection);
        } else if (state == parlovox::RegistrationState::Ok) {
            // The credentials stay in the core for the registered account; only this manager's
            // hold on both ends, which makes it free for another login.
            core->setDefaultAccount(account);
            mAccountModel->removeListener();
            mAccountModel.reset();
            mAuthInfo.reset();
        }
    }
    // Emitted last, so that after a success a receiver can already start another login on this
    // manager.
    emit registrationStateChanged(state, reason, text);
}

// Created on first use and kept, so the linking and resend steps use the same model as the
// creation. A handler connected to it therefore hears the answers to requests of other steps too.
std::shared_ptr<AccountManagerServicesModel> AccountManager::servicesModel() {
    if (!mAccountManagerServicesModel)
        mAccountManagerServicesModel = AccountManagerServicesModel::create();
    return mAccountManagerServicesModel;
}

// "host/validate/abc" gives "abc". Without a slash lastIndexOf returns -1, so mid starts at 0 and
// the whole text is the token; a trailing slash gives an empty token.
QString AccountManager::requestTokenOf(const QString &validationUrl) {
    return validationUrl.mid(validationUrl.lastIndexOf('/') + 1);
}

// The text after the last slash is the request token, which stays out of the log:
// "host/validate/abc" becomes "host/validate/". Without a slash the two cannot be told apart, so
// the result is empty.
QString AccountManager::loggableValidationUrl(const QString &validationUrl) {
    const auto slash = validationUrl.lastIndexOf('/');
    return slash < 0 ? QString() : validationUrl.left(slash + 1);
}

bool AccountManager::isPolling() const {
    return mPolling;
}

// Returns whether polling was under way. A conversion request already sent is not cancelled here;
// its answer is ignored because mPolling is false by then.
bool AccountManager::stopPolling() {
    mPollTimer.stop();
    return std::exchange(mPolling, false);
}

// Starts the creation chain. Without a token, requestToken leads to the validation page and
// polling; with one from an earlier try, both are skipped and the account is created straight
// away. The handler captures the typed fields because the later steps need them when the answers
// come.
void AccountManager::registerNewAccount(const QString &username, const QString &password, RegisterType type,
                                        const QString &registerAddress, QString lastToken) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto model = servicesModel();
    connect(model.get(), &AccountManagerServicesModel::requestSuccessfull, this,
            [this, username, password, type, registerAddress](const auto &request, const std::string &data) {
                onCreationRequestSucceeded(request, data, username, password, type, registerAddress);
            });
    connect(model.get(), &AccountManagerServicesModel::requestError, this,
            [this](const auto &request, int, const std::string &errorMessage, const auto &parameterErrors) {
                onCreationRequestFailed(request, errorMessage, parameterErrors);
            });
    if (lastToken.isEmpty()) {
        model->requestToken();
    } else {
        emit tokenConversionSucceed(lastToken);
        createAccountWithToken(username, password, lastToken);
    }
}

void AccountManager::createAccountWithToken(const QString &username, const QString &password, const QString &token) {
    servicesModel()->createNewAccountUsingToken(toStd(username), toStd(password), toStd(token), PasswordAlgorithm);
}

// The deadline runs from here and is looked at only when an attempt fails, so the end can come
// after the limit. With an interval of 2000 ms, a limit of 5000 ms and instant answers, attempts
// go out at 2000, 4000 and 6000 ms, and the third failure gives up. A limit of 0 allows one
// attempt.
void AccountManager::startPolling(const QString &requestToken) {
    mRequestToken = requestToken;
    mPolling = true;
    mPollDeadline.setRemainingTime(pollSetting(PollLimitKey, DefaultPollLimitMs));
    mPollTimer.setInterval(pollSetting(PollIntervalKey, DefaultPollIntervalMs));
    mPollTimer.start();
}

// The cases follow the order of the chain, and data means something else in each of the first
// three: the validation page's address, the creation token, then the new account's SIP address.
void AccountManager::onCreationRequestSucceeded(
    const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request, const std::string &data,
    const QString &username, const QString &password, RegisterType type, const QString &registerAddress) {
    if (!request)
        return;
    const QString text = toQt(data);
    switch (request->getType()) {
    case RequestType::AccountCreationRequestToken: {
        qInfo().noquote() << log().arg(QStringLiteral("request token succeed %1").arg(loggableValidationUrl(text)));
        // The address comes from the service and is handed to the desktop to open, so it is
        // checked first; a refusal ends the creation before polling starts.
        if (!OIDCModel::isSecureEndpoint(QUrl(text))) {
            qWarning().noquote() << log().arg(
                QStringLiteral("refusing the validation page at %1").arg(loggableValidationUrl(text)));
            emit registerNewAccountFailed(tr("assistant_account_creation_validation_page_error"));
            return;
        }
        QDesktopServices::openUrl(QUrl(text));
        startPolling(requestTokenOf(text));
        break;
    }
    case RequestType::AccountCreationTokenFromAccountCreationRequestToken:
        qInfo().noquote() << log().arg(QStringLiteral("request token conversion succeed"));
        // False when polling was given up meanwhile: a token that arrives late must not create an
        // account.
        if (!stopPolling())
            break;
        emit tokenConversionSucceed(text);
        createAccountWithToken(username, password, text);
        break;
    case RequestType::CreateAccountUsingToken: {
        // Kept for the final signal, because the answer to the code request is not read for an
        // address.
        mCreatedSipAddress = text;
        auto address = ToolModel::interpretUrl(text);
        if (!address) {
            qWarning().noquote() << log().arg(QStringLiteral("unusable address of the new account: %1").arg(text));
            emit registerNewAccountFailed(tr("assistant_account_creation_address_error").arg(text));
            return;
        }
        auto core = CoreModel::getInstance()->getCore();
        // The core gets the credentials as soon as the account exists, under the domain of the
        // address the service returned.
        core->addAuthInfo(parlovox::Factory::get()->createAuthInfo(toStd(username), "", toStd(password), "", "",
                                                                   address->getDomain()));
        if (type == Email) {
            qInfo().noquote() << log().arg(
                QStringLiteral("creation succeed, email verification %1").arg(registerAddress));
            servicesModel()->sendEmailLinkingCodeByEmail(address, toStd(registerAddress));
        } else {
            qInfo().noquote() << log().arg(
                QStringLiteral("creation succeed, sms verification %1").arg(registerAddress));
            servicesModel()->sendPhoneNumberLinkingCodeBySms(address, toStd(registerAddress));
        }
        break;
    }
    case RequestType::SendEmailLinkingCodeByEmail:
    case RequestType::SendPhoneNumberLinkingCodeBySms: {
        qInfo().noquote() << log().arg(request->getType() == RequestType::SendEmailLinkingCodeByEmail
                                           ? QStringLiteral("send email succeed, link account using code")
                                           : QStringLiteral("send phone number succeed, link account using code"));
        const QString created = std::exchange(mCreatedSipAddress, QString());
        emit newAccountCreationSucceed(created, type, registerAddress);
        break;
    }
    default:
        break;
    }
}

// A failed token request or the end of polling is reported as a whole; failures of the later steps
// are reported field by field when the service names the fields. A failed conversion without
// parameter errors is taken as a page not validated yet and leads to another attempt until the
// deadline.
void AccountManager::onCreationRequestFailed(
    const std::shared_ptr<const parlovox::AccountManagerServicesRequest> &request, const std::string &errorMessage,
    const std::shared_ptr<const parlovox::Dictionary> &parameterErrors) {
    if (!request)
        return;
    const QString message = toQt(errorMessage);
    switch (request->getType()) {
    case RequestType::AccountCreationRequestToken:
        qInfo().noquote() << log().arg(QStringLiteral("error creating request token : %1").arg(message));
        emit registerNewAccountFailed(message);
        break;
    case RequestType::AccountCreationTokenFromAccountCreationRequestToken:
        qInfo().noquote() << log().arg(QStringLiteral("error converting token into creation token : %1").arg(message));
        if (!mPolling) {
            // Given up meanwhile: the answer of the last attempt changes nothing.
        } else if (parameterErrors) {
            // Parameter errors are taken as a final refusal, so no further attempt is made.
            stopPolling();
            emit registerNewAccountFailed(message);
        } else if (mPollDeadline.hasExpired()) {
            // Nobody validated the page in time: stop asking the service for ever.
            stopPolling();
            qInfo().noquote() << log().arg(QStringLiteral("the validation page was not validated in time"));
            emit registerNewAccountFailed(tr("assistant_account_creation_timeout"));
        } else {
            mPollTimer.start();
        }
        break;
    case RequestType::CreateAccountUsingToken:
    case RequestType::SendEmailLinkingCodeByEmail:
    case RequestType::SendPhoneNumberLinkingCodeBySms: {
        const auto type = request->getType();
        const QString what = type == RequestType::CreateAccountUsingToken ? QStringLiteral("error creating account :")
                             : type == RequestType::SendEmailLinkingCodeByEmail
                                 ? QStringLiteral("error sending code to email")
                                 : QStringLiteral("error sending code to phone number");
        qInfo().noquote() << log().arg(QStringLiteral("%1 %2").arg(what, message));
        if (parameterErrors) {
            // The same message goes to each field named; registerNewAccountFailed is not emitted
            // in this case.
            for (const auto &key : parameterErrors->getKeys())
                emit errorInField(toQt(key), message);
        } else {
            emit registerNewAccountFailed(message);
        }
        break;
    }
    default:
        break;
    }
}

// Last step of the creation: sends back the code received by email or SMS. The outcome arrives as
// a signal, and linkingNewAccountWithCodeFailed also covers an address that cannot be interpreted,
// so the caller has one failure path.
void AccountManager::linkNewAccountUsingCode(const QString &code, RegisterType registerType,
                                             const QString &sipAddress) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto address = ToolModel::interpretUrl(sipAddress);
    auto model = servicesModel();
    connect(model.get(), &AccountManagerServicesModel::requestSuccessfull, this,
            [this](const auto &request, const std::string &data) {
                if (!request)
                    return;
                const auto type = request->getType();
                // The model also answers the creation and resend requests, so other types are
                // passed over.
                if (type != RequestType::LinkEmailUsingCode && type != RequestType::LinkPhoneNumberUsingCode)
                    return;
                qInfo().noquote() << log().arg(QStringLiteral("%1 %2").arg(
                    type == RequestType::LinkEmailUsingCode ? QStringLiteral("link email to account succeed")
                                                            : QStringLiteral("link phone number to account succeed"),
                    toQt(data)));
                emit linkingNewAccountWithCodeSucceed();
            });
    connect(model.get(), &AccountManagerServicesModel::requestError, this,
            [this](const auto &request, int, const std::string &errorMessage, const auto &) {
                if (!request)
                    return;
                const auto type = request->getType();
                if (type != RequestType::LinkEmailUsingCode && type != RequestType::LinkPhoneNumberUsingCode)
                    return;
                const QString message = toQt(errorMessage);
                qInfo().noquote() << log().arg(QStringLiteral("%1 %2").arg(
                    type == RequestType::LinkEmailUsingCode ? QStringLiteral("error linking email to account")
                                                            : QStringLiteral("error linking phone number to account"),
                    message));
                emit linkingNewAccountWithCodeFailed(message);
            });
    if (!address) {
        qWarning().noquote() << log().arg(QStringLiteral("cannot link an unusable address: %1").arg(sipAddress));
        emit linkingNewAccountWithCodeFailed(tr("assistant_account_creation_address_error").arg(sipAddress));
        return;
    }
    if (registerType == Email)
        model->linkEmailToAccountUsingCode(address, toStd(code));
    else
        model->linkPhoneNumberToAccountUsingCode(address, toStd(code));
}

// Asks for the code again without creating anything. Email and phone use different requests, so
// expected is fixed here from type and compared with each answer. For an unusable address
// resendingLinkingCodeFailed is emitted and no request is sent.
void AccountManager::resendLinkingCode(RegisterType type, const QString &sipAddress, const QString &registerAddress) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto expected =
        type == Email ? RequestType::SendEmailLinkingCodeByEmail : RequestType::SendPhoneNumberLinkingCodeBySms;
    auto model = servicesModel();
    connect(model.get(), &AccountManagerServicesModel::requestSuccessfull, this,
            [this, expected](const auto &request, const std::string &) {
                if (!request || request->getType() != expected)
                    return;
                qInfo().noquote() << log().arg(QStringLiteral("linking code sent again"));
                emit linkingCodeResent();
            });
    connect(model.get(), &AccountManagerServicesModel::requestError, this,
            [this, expected](const auto &request, int, const std::string &errorMessage, const auto &) {
                if (!request || request->getType() != expected)
                    return;
                const QString message = toQt(errorMessage);
                qInfo().noquote() << log().arg(QStringLiteral("error sending the linking code again %1").arg(message));
                emit resendingLinkingCodeFailed(message);
            });
    auto address = ToolModel::interpretUrl(sipAddress);
    if (!address) {
        qWarning().noquote() << log().arg(
            QStringLiteral("cannot send a code for an unusable address: %1").arg(sipAddress));
        emit resendingLinkingCodeFailed(tr("assistant_account_creation_address_error").arg(sipAddress));
        return;
    }
    if (type == Email)
        model->sendEmailLinkingCodeByEmail(address, toStd(registerAddress));
    else
        model->sendPhoneNumberLinkingCodeBySms(address, toStd(registerAddress));
}
