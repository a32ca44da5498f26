#include "LdapModel.hpp"

#include "Thread.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>

#include <parlovox/core.hh>
#include <parlovox/friend_list.hh>

namespace {
constexpr unsigned DefaultLimit = 50;
constexpr unsigned DefaultTimeout = 5;
constexpr unsigned DefaultMinCharacters = 0;
constexpr int DefaultDelay = 2000;

std::shared_ptr<parlovox::Core> engineCore() {
    const auto coreModel = CoreModel::getInstance();
    return coreModel ? coreModel->getCore() : nullptr;
}

parlovox::Ldap::DebugLevel debugLevel(bool debug) {
    return debug ? parlovox::Ldap::DebugLevel::Verbose : parlovox::Ldap::DebugLevel::Off;
}
} // namespace

std::shared_ptr<LdapModel> LdapModel::create(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory) {
    return std::shared_ptr<LdapModel>(new LdapModel(directory), [](LdapModel *model) { model->deleteLater(); });
}

LdapModel::LdapModel(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory) : QObject(nullptr) {
    Thread::mustBeInParlovoxThread(getClassName());
    if (directory) {
        mDirectory = directory;
        mLdapParams = directory->getLdapParams();
    } else if (const auto core = engineCore()) {
        mLdapParams = core->createLdapParams();
        mLdapParams->setDelay(DefaultDelay);
        mLdapParams->enableTls(true);
        mLdapParams->setEnabled(true);
        // Not added to the core: a new server exists there only once saved.
        mDirectory = core->createLdapRemoteContactDirectory(mLdapParams);
        mDirectory->setTimeout(DefaultTimeout);
        mDirectory->setLimit(DefaultLimit);
        mDirectory->setMinCharacters(DefaultMinCharacters);
    }
    if (!mDirectory || !mLdapParams) {
        // Without an engine the editor still works on values of its own; nothing can be saved.
        mLdapParams = std::make_shared<parlovox::LdapParams>();
        mDirectory = std::make_shared<parlovox::RemoteContactDirectory>(std::string(), mLdapParams);
        qWarning().noquote() << log().arg(QStringLiteral("No engine core: the LDAP server cannot be saved"));
    }
    mSavedValues = readValues();
}

LdapModel::~LdapModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

bool LdapModel::getEnabled() const {
    return mLdapParams->getEnabled();
}

void LdapModel::setEnabled(const bool &enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getEnabled() == enabled)
        return;
    mLdapParams->setEnabled(enabled);
    emit enabledChanged(enabled);
}

QString LdapModel::getServerUrl() const {
    return TextBridge::toQString(mDirectory->getServerUrl());
}

void LdapModel::setServerUrl(const QString &serverUrl) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getServerUrl() == serverUrl)
        return;
    mDirectory->setServerUrl(TextBridge::toStdString(serverUrl));
    emit serverUrlChanged(serverUrl);
}

QString LdapModel::getBindDn() const {
    return TextBridge::toQString(mLdapParams->getBindDn());
}

void LdapModel::setBindDn(const QString &bindDn) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getBindDn() == bindDn)
        return;
    mLdapParams->setBindDn(TextBridge::toStdString(bindDn));
    emit bindDnChanged(bindDn);
}

QString LdapModel::getPassword() const {
    return TextBridge::toQString(mLdapParams->getPassword());
}

void LdapModel::setPassword(const QString &password) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getPassword() == password)
        return;
    mLdapParams->setPassword(TextBridge::toStdString(password));
    emit passwordChanged(password);
}

parlovox::Ldap::AuthMethod LdapModel::getAuthMethod() const {
    return mLdapParams->getAuthMethod();
}

void LdapModel::setAuthMethod(const parlovox::Ldap::AuthMethod &authMethod) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getAuthMethod() == authMethod)
        return;
    mLdapParams->setAuthMethod(authMethod);
    emit authMethodChanged(authMethod);
}

bool LdapModel::getTls() const {
    return mLdapParams->tlsEnabled();
}

void LdapModel::setTls(const bool &tls) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getTls() == tls)
        return;
    mLdapParams->enableTls(tls);
    emit tlsChanged(tls);
}

parlovox::Ldap::CertVerificationMode LdapModel::getServerCertificatesVerificationMode() const {
    return mLdapParams->getServerCertificatesVerificationMode();
}

void LdapModel::setServerCertificatesVerificationMode(const parlovox::Ldap::CertVerificationMode &mode) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getServerCertificatesVerificationMode() == mode)
        return;
    mLdapParams->setServerCertificatesVerificationMode(mode);
    emit serverCertificatesVerificationModeChanged(mode);
}

QString LdapModel::getBaseObject() const {
    return TextBridge::toQString(mLdapParams->getBaseObject());
}

void LdapModel::setBaseObject(const QString &baseObject) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getBaseObject() == baseObject)
        return;
    mLdapParams->setBaseObject(TextBridge::toStdString(baseObject));
    emit baseObjectChanged(baseObject);
}

QString LdapModel::getFilter() const {
    return TextBridge::toQString(mLdapParams->getFilter());
}

void LdapModel::setFilter(const QString &filter) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getFilter() == filter)
        return;
    mLdapParams->setFilter(TextBridge::toStdString(filter));
    emit filterChanged(filter);
}

int LdapModel::getLimit() const {
    return static_cast<int>(mDirectory->getLimit());
}

void LdapModel::setLimit(const int &limit) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getLimit() == limit)
        return;
    mDirectory->setLimit(static_cast<unsigned>(limit));
    emit limitChanged(limit);
}

int LdapModel::getTimeout() const {
    return static_cast<int>(mDirectory->getTimeout());
}

void LdapModel::setTimeout(const int &timeout) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getTimeout() == timeout)
        return;
    mDirectory->setTimeout(static_cast<unsigned>(timeout));
    emit timeoutChanged(timeout);
}

int LdapModel::getDelay() const {
    return mLdapParams->getDelay();
}

void LdapModel::setDelay(const int &delay) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getDelay() == delay)
        return;
    mLdapParams->setDelay(delay);
    emit delayChanged(delay);
}

int LdapModel::getMinCharacters() const {
    return static_cast<int>(mDirectory->getMinCharacters());
}

void LdapModel::setMinCharacters(const int &minCharacters) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getMinCharacters() == minCharacters)
        return;
    mDirectory->setMinCharacters(static_cast<unsigned>(minCharacters));
    emit minCharactersChanged(minCharacters);
}

QString LdapModel::getNameAttribute() const {
    return TextBridge::toQString(mLdapParams->getNameAttribute());
}

void LdapModel::setNameAttribute(const QString &nameAttribute) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getNameAttribute() == nameAttribute)
        return;
    mLdapParams->setNameAttribute(TextBridge::toStdString(nameAttribute));
    emit nameAttributeChanged(nameAttribute);
}

QString LdapModel::getSipAttribute() const {
    return TextBridge::toQString(mLdapParams->getSipAttribute());
}

void LdapModel::setSipAttribute(const QString &sipAttribute) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getSipAttribute() == sipAttribute)
        return;
    mLdapParams->setSipAttribute(TextBridge::toStdString(sipAttribute));
    emit sipAttributeChanged(sipAttribute);
}

QString LdapModel::getSipDomain() const {
    return TextBridge::toQString(mLdapParams->getSipDomain());
}

void LdapModel::setSipDomain(const QString &sipDomain) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getSipDomain() == sipDomain)
        return;
    mLdapParams->setSipDomain(TextBridge::toStdString(sipDomain));
    emit sipDomainChanged(sipDomain);
}

bool LdapModel::getDebug() const {
    return mLdapParams->getDebugLevel() == parlovox::Ldap::DebugLevel::Verbose;
}

void LdapModel::setDebug(const bool &debug) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (getDebug() == debug)
        return;
    writeDebug(debug);
    // The debug level is taken by the engine only when the directory is registered again.
    save();
    emit debugChanged(debug);
}

void LdapModel::writeDebug(bool debug) {
    mLdapParams->setDebugLevel(debugLevel(debug));
}

void LdapModel::save() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto core = engineCore();
    if (!core) {
        qWarning().noquote() << log().arg(QStringLiteral("No engine core: LDAP Server not saved"));
        return;
    }
    unsigned timeout = DefaultTimeout;
    unsigned limit = DefaultLimit;
    unsigned minCharacters = DefaultMinCharacters;
    if (mDirectory) {
        timeout = mDirectory->getTimeout();
        limit = mDirectory->getLimit();
        minCharacters = mDirectory->getMinCharacters();
        core->removeRemoteContactDirectory(mDirectory);
    }
    auto directory = core->createLdapRemoteContactDirectory(mLdapParams);
    if (!directory) {
        qWarning().noquote() << log().arg(QStringLiteral("The engine made no directory: LDAP Server not saved"));
        return;
    }
    mDirectory = directory;
    mDirectory->setTimeout(timeout);
    mDirectory->setLimit(limit);
    mDirectory->setMinCharacters(minCharacters);
    core->addRemoteContactDirectory(mDirectory);
    qDebug().noquote() << log().arg(QStringLiteral("LDAP Server saved"));
    if (auto params = mDirectory->getLdapParams())
        mLdapParams = params;
    // Contacts copied from the directories may no longer match the new settings.
    if (auto copies = core->getFriendListByName(FriendLists::LdapListName))
        core->removeFriendList(copies);
    mSavedValues = readValues();
    emit saved();
}

void LdapModel::remove() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (const auto core = engineCore())
        core->removeRemoteContactDirectory(mDirectory);
    qDebug().noquote() << log().arg(QStringLiteral("LDAP Server removed"));
    emit removed();
}

LdapModel::Values LdapModel::readValues() const {
    Values values;
#define QUILBEX7_LDAP_READ(Type, name, Name) values.name = get##Name();
    QUILBEX7_LDAP_FIELDS(QUILBEX7_LDAP_READ)
#undef QUILBEX7_LDAP_READ
    return values;
}

LdapModel::Values LdapModel::restoreSaved() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const Values saved = mSavedValues;
    // Debug goes first and as it is: through its setter it would register the directory again. Its setter below
    // then finds nothing to change.
    if (getDebug() != saved.debug) {
        writeDebug(saved.debug);
        emit debugChanged(saved.debug);
    }
#define QUILBEX7_LDAP_RESTORE(Type, name, Name) set##Name(saved.name);
    QUILBEX7_LDAP_FIELDS(QUILBEX7_LDAP_RESTORE)
#undef QUILBEX7_LDAP_RESTORE
    return saved;
}
