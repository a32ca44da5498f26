#include "AccountManager.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/core/ServiceDefaults.hpp"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QScopedPointer>
#include <QTemporaryFile>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

namespace {
std::string toStd(const QString &text) {
    return text.toUtf8().toStdString();
}

QString toQt(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString defaultDomain(const std::shared_ptr<parlovox::Core> &core) {
    return toQt(core->getConfig()->getString("app", "default_domain", ServiceDefaults::Domain));
}
} // namespace

// Relays the registration events of the account being signed in; the engine holds it while it listens.
class AccountManager::Watcher : public parlovox::AccountListener {
public:
    explicit Watcher(AccountManager *manager) : mManager(manager) {}

    void onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                    parlovox::RegistrationState state, const std::string &message) override {
        if (mManager)
            mManager->onRegistrationStateChanged(account, state, message);
    }

private:
    QPointer<AccountManager> mManager;
};

AccountManager::AccountManager(QObject *parent) : QObject(parent) {
    Thread::mustBeInParlovoxThread(getClassName());
}

AccountManager::~AccountManager() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    stopWatching();
}

QString AccountManager::normalizedUsername(const QString &typed) {
    QString name = typed;
    if (name.startsWith(QStringLiteral("sip:")))
        name.remove(QStringLiteral("sip:"));
    const auto at = name.lastIndexOf('@');
    return at < 0 ? name : name.left(at);
}

bool AccountManager::credentialsRejected(parlovox::Reason reason, bool passwordGiven) {
    return reason == parlovox::Reason::Forbidden || (passwordGiven && reason == parlovox::Reason::Unauthorized);
}

std::shared_ptr<parlovox::Account> AccountManager::createAccount(const QString &assistantFile) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto core = CoreModel::getInstance()->getCore();
    const QString path = QString::fromLatin1(PresetFolder) + assistantFile;
    qInfo().noquote() << log().arg(QStringLiteral("Set config on assistant: `%1`.").arg(path));
    // The engine reads files only: hand it a copy of the resource, removed once it is loaded.
    QScopedPointer<QTemporaryFile> copy(QTemporaryFile::createNativeFile(path));
    if (!copy) {
        qWarning().noquote() << log().arg(QStringLiteral("Unable to read assistant preset `%1`.").arg(path));
    } else if (core->getConfig()->loadFromXmlFile(toStd(copy->fileName())) != 0) {
        qWarning().noquote() << log().arg(QStringLiteral("Unable to load assistant preset `%1`.").arg(path));
    }
    return core->createAccount(core->createAccountParams());
}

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

    const bool appAccount = domain.isEmpty() || domain.compare(ServiceDefaults::Domain, Qt::CaseInsensitive) == 0;
    auto account = createAccount(QString::fromLatin1(appAccount ? AppAccountPreset : OtherAccountPreset));
    if (!account || !account->getParams())
        return fail(tr("assistant_account_login_params_configuration_error"));
    auto params = account->getParams()->clone();
    auto identity = params->getIdentityAddress() ? params->getIdentityAddress()->clone()
                                                 : factory->createAddress("sip:user@" + toStd(defaultDomain(core)));
    if (!identity)
        return fail(tr("assistant_account_login_params_configuration_error"));

    username = normalizedUsername(username);
    identity->setUsername(toStd(username));

    if (mAccount)
        return false;

    for (const auto &existing : core->getAccountList()) {
        if (!existing || !existing->getParams())
            continue;
        if (domain.isEmpty()) {
            domain = QString::fromLatin1(ServiceDefaults::Domain);
            qDebug().noquote() << log().arg(QStringLiteral("Empty domain, using `%1`.").arg(domain));
        }
        const auto existingIdentity = existing->getParams()->getIdentityAddress();
        const QString existingUser = existingIdentity ? toQt(existingIdentity->getUsername()) : QString();
        const QString existingDomain = toQt(existing->getParams()->getDomain());
        if (existingUser.compare(username, Qt::CaseInsensitive) == 0 &&
            existingDomain.compare(domain, Qt::CaseInsensitive) == 0)
            return fail(tr("assistant_account_login_already_connected_error"));
    }

    if (!displayName.isEmpty())
        identity->setDisplayName(toStd(displayName));

    if (!domain.isEmpty()) {
        identity->setDomain(toStd(domain));
        // Domains are host names: letter case does not make another provider.
        if (domain.compare(defaultDomain(core), Qt::CaseInsensitive) != 0) {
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

    auto authInfo =
        factory->createAuthInfo(toStd(username), toStd(connectionId), toStd(password), "", "", identity->getDomain());
    core->addAuthInfo(authInfo);

    mAccount = account;
    mAuthInfo = authInfo;
    mPasswordGiven = !password.isEmpty();
    mWatcher = std::make_shared<Watcher>(this);
    account->addListener(mWatcher);

    if (core->addAccount(account) == -1) {
        core->removeAuthInfo(authInfo);
        return fail(tr("assistant_account_add_error"));
    }
    return true;
}

void AccountManager::stopWatching() {
    if (mAccount && mWatcher)
        mAccount->removeListener(mWatcher);
    mWatcher.reset();
}

void AccountManager::onRegistrationStateChanged(const std::shared_ptr<parlovox::Account> &account,
                                                parlovox::RegistrationState state, const std::string &message) {
    QString text = toQt(message);
    if (mAccount && account == mAccount) {
        if (state == parlovox::RegistrationState::Failed) {
            qInfo().noquote() << log().arg(QStringLiteral("Registration failed: %1").arg(text));
            text = credentialsRejected(account->getError(), mPasswordGiven)
                       ? tr("assistant_account_login_forbidden_error")
                       : tr("assistant_account_login_error");
            auto core = CoreModel::getInstance()->getCore();
            auto authInfo = mAuthInfo;
            stopWatching();
            mAccount.reset();
            mAuthInfo.reset();
            // Not from inside the account's own callback, and still done when this manager is gone by then.
            QMetaObject::invokeMethod(
                CoreModel::getInstance().get(),
                [core, account, authInfo]() {
                    core->removeAccount(account);
                    if (auto used = account->findAuthInfo(); used && used != authInfo)
                        core->removeAuthInfo(used);
                    core->removeAuthInfo(authInfo);
                },
                Qt::QueuedConnection);
        } else if (state == parlovox::RegistrationState::Ok) {
            CoreModel::getInstance()->getCore()->setDefaultAccount(account);
            stopWatching();
            mAccount.reset();
            mAuthInfo.reset();
        }
    }
    emit registrationStateChanged(state, account->getError(), text);
}
