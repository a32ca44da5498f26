#include "WindowManager.hpp"

#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <utility>

namespace {
constexpr auto CallsWindowUrl = "qrc:/qt/qml/Parlovox/view/Page/Window/Call/CallsWindow.qml";
// The object name of the notifier's windows.
constexpr auto NotificationWindowName = "__internalWindow";
} // namespace

WindowManager::WindowManager(AccountsSource accounts, QObject *parent)
    : QObject(parent), mAccounts(std::move(accounts)) {}

void WindowManager::setEngine(QQmlEngine *engine) {
    mEngine = engine;
}

QQuickWindow *WindowManager::getMainWindow() const {
    return mMainWindow;
}

// The session's lock and unlock come from logind for the whole process: there is nothing to register per window.
void WindowManager::setMainWindow(QQuickWindow *window) {
    const bool another = mMainWindow != window;
    if (mMainWindow) {
        disconnect(mMainWindow, &QWindow::activeChanged, this, &WindowManager::handleAppActivity);
        disconnect(mMainWindow, &QWindow::visibleChanged, this, &WindowManager::onMainWindowVisibleChanged);
        if (another)
            mMainWindowGeometry.save(*mMainWindow);
    }
    mMainWindow = window;
    if (another) {
        if (mMainWindow && !mMainWindow->isVisible())
            mMainWindowGeometry.restore(*mMainWindow);
        mMainWindowGeometry.follow(mMainWindow);
    }
    if (mMainWindow) {
        connect(mMainWindow, &QWindow::activeChanged, this, &WindowManager::handleAppActivity);
        connect(mMainWindow, &QWindow::visibleChanged, this, &WindowManager::onMainWindowVisibleChanged);
    }
    emit mainWindowChanged();
    handleAppActivity();
}

void WindowManager::saveMainWindowGeometry() const {
    if (mMainWindow)
        mMainWindowGeometry.save(*mMainWindow);
}

// With exit-on-close, closing the main window ends the program. Qt waits for every visible window to close, and a
// notification counts as one: the program would stay on, windowless, for as long as a call rang.
void WindowManager::onMainWindowVisibleChanged(bool visible) {
    if (visible || !QGuiApplication::quitOnLastWindowClosed())
        return;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *other : windows)
        if (other != mMainWindow && other->isVisible() && other->objectName() != QLatin1String(NotificationWindowName))
            return;
    qInfo().noquote() << log().arg("Main window closed: exiting");
    QCoreApplication::quit();
}

QQuickWindow *WindowManager::getLastActiveWindow() const {
    return mLastActiveWindow;
}

void WindowManager::setLastActiveWindow(QQuickWindow *window) {
    if (mLastActiveWindow != window)
        mLastActiveWindow = window;
}

QQuickWindow *WindowManager::getOrCreateCallsWindow(const QVariant &callGui) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mCallsWindow) {
        if (!mEngine) {
            qCritical().noquote() << log().arg("Calls window could not be created.");
            return nullptr;
        }
        const QUrl url(QString::fromLatin1(CallsWindowUrl));
        qInfo().noquote() << log().arg(QStringLiteral("Creating subwindow: `%1`.").arg(url.toString()));
        QQmlComponent component(mEngine, url);
        if (component.isError()) {
            // A call must survive a calls window that fails to load: the call goes on without it.
            qWarning() << component.errors();
            qCritical().noquote() << log().arg("Calls window could not be created.");
            return nullptr;
        }
        qInfo().noquote() << log().arg(QStringLiteral("Subwindow status: `%1`.").arg(component.status()));
        QObject *object = component.create();
        if (!object) {
            qCritical().noquote() << log().arg("Calls window could not be created.");
            return nullptr;
        }
        object->setParent(mEngine);
        auto window = qobject_cast<QQuickWindow *>(object);
        if (!window) {
            qCritical().noquote() << log().arg("Calls window could not be created.");
            return nullptr;
        }
        mCallsWindow = window;
        connect(window, &QWindow::activeChanged, this, &WindowManager::handleAppActivity);
    }
    if (callGui.isValid() && !callGui.isNull())
        setCallsWindowProperty("call", callGui);
    return mCallsWindow;
}

QQuickWindow *WindowManager::getCallsWindow() const {
    return mCallsWindow;
}

void WindowManager::closeCallsWindow() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mCallsWindow)
        return;
    QQuickWindow *window = mCallsWindow;
    mCallsWindow = nullptr;
    window->close();
    window->deleteLater();
}

// Written as the window's own script writes it: Qt watches a handle written into a script property by script only,
// so that one written natively after it would be emptied when the handle the script gave before goes.
void WindowManager::setCallsWindowProperty(const char *name, const QVariant &value) {
    // The window is a child of the engine: with the window, the engine is there.
    if (!mCallsWindow)
        return;
    mEngine->newQObject(mCallsWindow).setProperty(QString::fromLatin1(name), mEngine->toScriptValue(value));
}

void WindowManager::showMainWindow() {
    if (!mMainWindow)
        return;
    mMainWindow->show();
    mMainWindow->raise();
    mMainWindow->requestActivate();
}

void WindowManager::openMainWindow(bool stayMinimized) {
    if (stayMinimized) {
        qInfo().noquote() << log().arg("Stay minimized");
        return;
    }
    qDebug().noquote() << log().arg("Openning window");
    // Not show(): Qt 6.4's turns the window back to normal, and it may open maximised as it was left.
    if (mMainWindow)
        mMainWindow->setVisible(true);
}

void WindowManager::activateMainWindow() {
    if (!mMainWindow)
        return;
    mMainWindow->setVisible(true);
    mMainWindow->requestActivate();
}

bool WindowManager::isInMainWindow(QObject *object) const {
    if (!mMainWindow)
        return false;
    while (object && !object->isWindowType())
        object = object->parent();
    return object && object == mMainWindow.data();
}

void WindowManager::showInformationPopup(const QString &title, const QString &description, bool isSuccess) {
    if (!mMainWindow)
        return;
    QMetaObject::invokeMethod(mMainWindow, "showInformationPopup", Qt::AutoConnection, Q_ARG(QVariant, title),
                              Q_ARG(QVariant, description), Q_ARG(QVariant, isSuccess));
}

void WindowManager::showConfirmationPopup(QObject *dialog) {
    if (!mMainWindow)
        return;
    QMetaObject::invokeMethod(mMainWindow, "showConfirmationPopup", Qt::AutoConnection,
                              Q_ARG(QVariant, QVariant::fromValue<QObject *>(dialog)));
}

// The account list belongs to its first proxy; until one made it there is no presence to follow, and the next
// change of a window's activity looks again.
void WindowManager::handleAppActivity() {
    if (const auto accounts = mAccounts())
        for (const auto &account : accounts->getSharedList<AccountCore>())
            handleAccountActivity(account);
}

void WindowManager::handleAccountActivity(const QSharedPointer<AccountCore> &account) {
    using ParlovoxEnums::Presence;
    if (!account || !mMainWindow)
        return;
    const Presence presence = account->getPresence();
    const bool active = mMainWindow->isActive() || (mCallsWindow && mCallsWindow->isActive());
    if (active && presence == Presence::Away) {
        emit account->lSetPresence(Presence::Online, false, false);
        return;
    }
    if ((mMainWindow->isActive() && mMainWindow->isVisible()) ||
        (mCallsWindow && mCallsWindow->isActive() && mCallsWindow->isVisible()))
        return;
    if (presence == Presence::Online)
        emit account->lSetPresence(Presence::Away, false, false);
}
