#include "LdapList.hpp"

#include "App.hpp"
#include "LdapCore.hpp"
#include "LdapGui.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QJSEngine>

#include <parlovox/core.hh>
#include <parlovox/ldap.hh>

QSharedPointer<LdapList> LdapList::create() {
    QSharedPointer<LdapList> list(new LdapList(), &QObject::deleteLater);
    if (auto app = App::getInstance())
        list->moveToThread(app->thread());
    list->setSelf(list);
    return list;
}

LdapList::LdapList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

LdapList::~LdapList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mCoreModelConnection.reset();
}

void LdapList::setSelf(const QSharedPointer<LdapList> &me) {
    mCoreModelConnection = SafeConnection<LdapList, CoreModel>::create(me, CoreModel::getInstance());
    mCoreModelConnection->makeConnectToModel(&LdapList::lUpdate, [this]() {
        mCoreModelConnection->invokeToModel([this]() {
            Thread::mustBeInParlovoxThread(getClassName());
            QList<QSharedPointer<LdapCore>> cores;
            const auto core = CoreModel::getInstance()->getCore();
            if (core)
                for (const auto &directory : core->getRemoteContactDirectories())
                    if (directory && directory->getType() == parlovox::RemoteContactDirectory::Type::LDAP)
                        cores.append(LdapCore::create(directory));
            mCoreModelConnection->invokeToCore([this, cores]() {
                Thread::mustBeInMainThread(getClassName());
                QList<QSharedPointer<QObject>> rows(cores.begin(), cores.end());
                resetData(rows);
            });
        });
    });
    emit lUpdate();
}

void LdapList::removeAllEntries() {
    beginResetModel();
    for (auto row = mList.size() - 1; row >= 0; --row)
        if (auto core = qSharedPointerObjectCast<LdapCore>(mList.at(row)))
            core->remove();
    mList.clear();
    endResetModel();
}

QVariant LdapList::data(const QModelIndex &index, int role) const {
    if (!hasElement(index, role))
        return QVariant();
    return QVariant::fromValue(new LdapGui(qSharedPointerObjectCast<LdapCore>(mList.at(index.row()))));
}
