#include "ScreenList.hpp"

#include "App.hpp"
#include "tools/DesktopTools.hpp"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

ScreenList::ScreenList(QObject *parent) : AbstractListProxy<QVariantMap>(parent) {
    connect(this, &ScreenList::modeChanged, this, &ScreenList::update);
    if (auto app = App::getInstance()) {
        connect(app, &QGuiApplication::screenAdded, this, &ScreenList::update);
        connect(app, &QGuiApplication::screenRemoved, this, &ScreenList::update);
    }
}

void ScreenList::setMode(Mode mode) {
    if (mode == mMode)
        return;
    mMode = mode;
    emit modeChanged();
}

void ScreenList::update() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    beginResetModel();
    mList.clear();
    if (mMode == WINDOWS) {
        const auto windows = DesktopTools::getWindows();
        qDebug() << windows;
        mList.append(windows);
    } else {
        for (auto screen : QGuiApplication::screens())
            mList.append(QVariantMap{{QStringLiteral("name"), screen->name()},
                                     {QStringLiteral("screenIndex"), qint64(mList.size())}});
    }
    endResetModel();
}

QVariant ScreenList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != 0 || index.row() < 0 || index.row() >= mList.size())
        return QVariant();
    return mList.at(index.row());
}
