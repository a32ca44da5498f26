/*
 * Fills a list model with one CarddavCore for each CardDAV friend list of the engine. A refresh
 * crosses the threads twice: lUpdate posts to the SDK thread, which builds the editors, and the
 * finished rows are posted back to the GUI thread. data() wraps a row in a new CarddavGui for QML.
 */
#include "CarddavList.hpp"

#include "App.hpp"
#include "CarddavCore.hpp"
#include "CarddavGui.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QJSEngine>

#include <parlovox/core.hh>
#include <parlovox/friend_list.hh>

QSharedPointer<CarddavList> CarddavList::create() {
    QSharedPointer<CarddavList> list(new CarddavList(), &QObject::deleteLater);
    if (auto app = App::getInstance())
        list->moveToThread(app->thread());
    list->setSelf(list);
    return list;
}

CarddavList::CarddavList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

CarddavList::~CarddavList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mCoreModelConnection.reset();
}

void CarddavList::setSelf(const QSharedPointer<CarddavList> &me) {
    mCoreModelConnection = SafeConnection<CarddavList, CoreModel>::create(me, CoreModel::getInstance());
    mCoreModelConnection->makeConnectToModel(&CarddavList::lUpdate, [this]() {
        mCoreModelConnection->invokeToModel([this]() {
            Thread::mustBeInParlovoxThread(getClassName());
            QList<QSharedPointer<CarddavCore>> cores;
            const auto core = CoreModel::getInstance()->getCore();
            // Without a core the rows stay empty, and resetData then empties the list. Three
            // friend lists of which one is CardDAV give one row.
            if (core)
                for (const auto &friendList : core->getFriendsLists())
                    if (friendList && friendList->getType() == parlovox::FriendList::Type::CardDAV)
                        cores.append(CarddavCore::create(friendList));
            mCoreModelConnection->invokeToCore([this, cores]() {
                Thread::mustBeInMainThread(getClassName());
                QList<QSharedPointer<QObject>> rows(cores.begin(), cores.end());
                resetData(rows);
            });
        });
    });
    // Any removed list, CardDAV or not, reads the books again.
    mCoreModelConnection->makeConnectToCore(&CoreModel::friendListRemoved, [this]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        emit lUpdate();
    });
    // The first fill, asked for only now because the handler of lUpdate had to be connected
    // before.
    emit lUpdate();
}

void CarddavList::removeAllEntries() {
    // remove() only posts a request, so mList does not change under the loop, and views see one
    // reset instead of one removal per row.
    beginResetModel();
    for (auto row = mList.size() - 1; row >= 0; --row)
        if (auto core = qSharedPointerObjectCast<CarddavCore>(mList.at(row)))
            core->remove();
    mList.clear();
    endResetModel();
}

QVariant CarddavList::data(const QModelIndex &index, int role) const {
    if (!hasElement(index, role))
        return QVariant();
    // Each call makes a handle without a parent; its constructor leaves the deletion to the
    // JavaScript engine. The editor is shared with the row.
    return QVariant::fromValue(new CarddavGui(qSharedPointerObjectCast<CarddavCore>(mList.at(index.row()))));
}
