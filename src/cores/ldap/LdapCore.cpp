#include "LdapCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "cores/setting/SettingsCore.hpp"

#include <QJSEngine>
#include <QUrl>

namespace {
void announceLdapConfigChanged() {
    if (auto settings = SettingsCore::getInstance())
        emit settings->ldapConfigChanged();
}
} // namespace

QSharedPointer<LdapCore> LdapCore::create(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory) {
    QSharedPointer<LdapCore> core(new LdapCore(directory), &QObject::deleteLater);
    core->setSelf(core);
    if (auto app = App::getInstance())
        core->moveToThread(app->thread());
    return core;
}

LdapCore::LdapCore(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory) : QObject(nullptr) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mModel = LdapModel::create(directory);
    mWritten.enabled = mEnabled = mModel->getEnabled();
#define QUILBEX7_LDAP_CORE_COPY(Type, name, Name) mWritten.name = m##Name = mModel->get##Name();
    QUILBEX7_LDAP_EDITED_FIELDS_WITH(QUILBEX7_LDAP_CORE_COPY, QUILBEX7_LDAP_CORE_NOTHING)
#undef QUILBEX7_LDAP_CORE_COPY
}

LdapCore::~LdapCore() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    mConnection.reset();
    mModel.reset();
}

void LdapCore::setSelf(const QSharedPointer<LdapCore> &me) {
    mConnection = SafeConnection<LdapCore, LdapModel>::create(me, mModel);
    // Only called while the connection holds the model.
    LdapModel *model = mModel.get();
#define QUILBEX7_LDAP_CORE_WIRE(Type, name, Name)                                                                      \
    mConnection->forwardToModel(&LdapCore::set##Name, [model](const Type &value) { model->set##Name(value); });        \
    connect(this, &LdapCore::set##Name, this, [this](const Type &value) { mWritten.name = value; });                   \
    mConnection->forwardToCore(&LdapModel::name##Changed, [this](const Type &value) {                                  \
        if (m##Name == value)                                                                                          \
            return;                                                                                                    \
        m##Name = value;                                                                                               \
        emit name##Changed();                                                                                          \
    });
#define QUILBEX7_LDAP_CORE_SEND(Type, name, Name)                                                                      \
    mConnection->forwardToModel(&LdapCore::set##Name, [model](const Type &value) { model->set##Name(value); });
    QUILBEX7_LDAP_EDITED_FIELDS_WITH(QUILBEX7_LDAP_CORE_WIRE, QUILBEX7_LDAP_CORE_SEND)
#undef QUILBEX7_LDAP_CORE_SEND
#undef QUILBEX7_LDAP_CORE_WIRE
    mConnection->forwardToCore(&LdapModel::saved, []() { announceLdapConfigChanged(); });
    mConnection->forwardToCore(&LdapModel::removed, []() { announceLdapConfigChanged(); });
}

void LdapCore::setEnabled(bool enabled) {
    if (mEnabled == enabled)
        return;
    mEnabled = enabled;
    emit enabledChanged();
    setSaved(false);
}

void LdapCore::setSaved(bool saved) {
    if (mSaved == saved)
        return;
    mSaved = saved;
    emit savedChanged();
}

void LdapCore::save() {
    // The form checks isValid() first; the list's save button saves every row as it is.
    const bool enabled = mEnabled;
    mConnection->invokeToModel([this, enabled]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        mModel->setEnabled(enabled);
        mModel->save();
        mConnection->invokeToCore([this]() { setSaved(true); });
    });
}

void LdapCore::remove() {
    mConnection->invokeToModel([this]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        mModel->remove();
    });
}

void LdapCore::undo() {
    if (!mModel)
        return;
    mConnection->invokeToModel([this]() { writeFromModel(mModel); });
}

void LdapCore::writeFromModel(const std::shared_ptr<LdapModel> &model) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // The edited fields come back through their relays; whether the server is used is the editor's own.
    LdapModel::Values saved = model->restoreSaved();
    saved.password.clear();
    mConnection->invokeToCore([this, saved]() {
        mWritten = saved;
        setEnabled(saved.enabled);
    });
}

bool LdapCore::isValid() const {
    return !mWritten.serverUrl.isEmpty() && !mWritten.baseObject.isEmpty();
}

bool LdapCore::hasUsableValues() const {
    const QUrl url(mWritten.serverUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool reachable = url.isValid() && (scheme == QStringLiteral("ldap") || scheme == QStringLiteral("ldaps")) &&
                           !url.host().isEmpty() && url.port() != 0;
    return reachable && (mWritten.filter.isEmpty() || mWritten.filter.contains(QLatin1Char('*')));
}
