/*
 * Keeps the delivery states in a list model of the main thread, replaced as a whole on each write.
 */
#include "ImdnStatusList.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

QSharedPointer<ImdnStatusList> ImdnStatusList::create() {
    // The destructor insists on the main thread: deleteLater leaves the deletion to the list's own
    // thread, wherever the last pointer is dropped.
    QSharedPointer<ImdnStatusList> list(new ImdnStatusList(), &QObject::deleteLater);
    if (auto app = App::getInstance())
        list->moveToThread(app->thread());
    return list;
}

ImdnStatusList::ImdnStatusList() : AbstractListProxy<ImdnStatus>(nullptr) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ImdnStatusList::~ImdnStatusList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void ImdnStatusList::setImdnStatusList(const QList<ImdnStatus> &statuses) {
    resetData(statuses);
}

QList<ImdnStatus> ImdnStatusList::getImdnStatusList() const {
    return mList;
}
