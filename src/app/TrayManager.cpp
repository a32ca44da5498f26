/*
 * Keeps a tray icon whose menu shows or hides the main window, marks everything read, asks for an
 * update check or quits, and keeps the autostart entry in step with the settings. Counting waiting
 * events is a round trip between threads: engine events, or requestRecount() through a signal it
 * emits, lead to postEventCount() in the SDK thread, which hands the number back for the notifier
 * to show. setSelf() has to come first for that, since recount requests are dropped while there is
 * no connection. followSettings() feeds the two mirrored settings, and a change of exit-on-close
 * rebuilds an existing menu.
 */
#include "TrayManager.hpp"

#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/EventCountNotifier.hpp"
#include "tools/platform/Autostart.hpp"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QQuickWindow>
#include <QSystemTrayIcon>

#include <utility>

namespace {
constexpr auto TrayIconImage = ":/data/image/logo.svg";
} // namespace

// The autostart mirror begins with what the system's entry says, until followSettings() brings the
// value of the settings.
TrayManager::TrayManager(WindowManager *windows, WindowManager::AccountsSource accounts)
    : mWindows(windows), mAccounts(std::move(accounts)), mAutoStart(Autostart::isEnabled()) {}

TrayManager::~TrayManager() {
    removeSysTrayIcon();
}

void TrayManager::setSelf(const QSharedPointer<TrayManager> &self, const std::shared_ptr<CoreModel> &coreModel) {
    mCoreModelConnection = SafeConnection<TrayManager, CoreModel>::create(self, coreModel);
    // The tray badge follows every change of the waiting events; the count is read in the SDK thread.
    const auto recount = [this]() { postEventCount(); };
    // This is also the signal requestRecount() emits, so its requests are carried out through this
    // connection.
    mCoreModelConnection->makeConnectToCore(&CoreModel::unreadNotificationsChanged, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::callLogUpdated, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::messageReceived, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::messagesReceived, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::messageReadInChatRoom, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::defaultAccountChanged, recount);
    mCoreModelConnection->makeConnectToCore(&CoreModel::globalStateChanged, recount);
}

void TrayManager::setSysTrayIcon() {
    qDebug() << "setSysTrayIcon";
    // On a rebuild the icon and its menu object are reused and just the actions are made anew.
    const bool hadIcon = mSystemTrayIcon != nullptr;
    QSystemTrayIcon *trayIcon = hadIcon ? mSystemTrayIcon : new QSystemTrayIcon();
    QMenu *menu = hadIcon ? trayIcon->contextMenu() : new QMenu();
    // The menu owns its actions: clearing it on a rebuild deletes them.
    menu->clear();
    menu->setTitle(QStringLiteral("Quilbex7"));

    // Hiding makes sense only if the program outlives its last window; with exit-on-close the
    // entry is left out, which is why a change of that setting rebuilds the menu.
    if (!mExitOnClose) {
        QQuickWindow *root = mWindows->getMainWindow();
        auto showHide = new QAction(root && root->isVisible() ? tr("hide_action") : tr("show_action"), menu);
        // The action is the connection's context, so clearing the menu also ends this link to the
        // window. With no main window yet, the label stays at "show_action" until the next
        // rebuild.
        if (root)
            connect(root, &QWindow::visibleChanged, showHide,
                    [showHide](bool visible) { showHide->setText(visible ? tr("hide_action") : tr("show_action")); });
        // The window is looked up at each click, not captured, so the entry also works for a main
        // window set or replaced after the menu was built.
        connect(showHide, &QAction::triggered, this, [this]() {
            QQuickWindow *window = mWindows->getMainWindow();
            if (!window)
                return;
            if (window->isVisible())
                window->close();
            else
                window->show();
        });
        menu->addAction(showHide);
        menu->addSeparator();
    }
    auto markAllRead = new QAction(tr("mark_all_read_action"), menu);
    connect(markAllRead, &QAction::triggered, this, &TrayManager::markAllAsRead);
    menu->addAction(markAllRead);
    if (SettingsModel::isUpdateCheckSupported()) {
        auto update = new QAction(tr("check_for_update"), menu);
        connect(update, &QAction::triggered, this, &TrayManager::updateCheckRequested);
        menu->addAction(update);
    }
    auto quitAction = new QAction(tr("quit_action"), menu);
    connect(quitAction, &QAction::triggered, this, &QCoreApplication::quit);
    menu->addAction(quitAction);

    // Done for a new icon only: a second connection on a rebuild would handle each click twice,
    // and setting the logo again would wipe the badge image.
    if (!hadIcon) {
        trayIcon->setContextMenu(menu);
        // Trigger is a plain click. Other reasons, such as Context for the menu, are left alone.
        connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
                mWindows->showMainWindow();
        });
        trayIcon->setIcon(QIcon(QString::fromLatin1(TrayIconImage)));
    }
    trayIcon->setToolTip(QStringLiteral("Quilbex7"));
    trayIcon->show();
    mSystemTrayIcon = trayIcon;
    if (!mEventCountNotifier)
        mEventCountNotifier = new EventCountNotifier(this);
    // Passed at every call, because the icon may be a new one after removeSysTrayIcon() while the
    // notifier is kept.
    mEventCountNotifier->setTrayIcon(trayIcon);
    // A new icon shows the bare logo, so the badge has to be counted and drawn again.
    requestRecount();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qInfo() << "System tray is not available";
}

QSystemTrayIcon *TrayManager::getSystemTrayIcon() const {
    return mSystemTrayIcon;
}

EventCountNotifier *TrayManager::getEventCountNotifier() const {
    return mEventCountNotifier;
}

void TrayManager::setSysTrayIconImage(const QImage &image) {
    if (!mSystemTrayIcon)
        return;
    mSystemTrayIcon->setIcon(image.isNull() ? QIcon(QString::fromLatin1(TrayIconImage))
                                            : QIcon(QPixmap::fromImage(image)));
}

void TrayManager::removeSysTrayIcon() {
    if (!mSystemTrayIcon)
        return;
    // The menu is deleted by hand because QSystemTrayIcon does not take ownership of its context
    // menu. It goes first, while the icon can still be asked for it.
    delete mSystemTrayIcon->contextMenu();
    delete mSystemTrayIcon;
    // The null pointer makes a second removal harmless and lets setSysTrayIcon() build a fresh
    // icon.
    mSystemTrayIcon = nullptr;
}

void TrayManager::followSettings(SettingsCore *previous, SettingsCore *settings) {
    // Drops every connection from the previous core to this object, so following the same core
    // again does not double the handlers. With no new core, both mirrors keep their last values.
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (!settings)
        return;
    setAutoStart(settings->getAutoStart());
    setExitOnClose(settings->getExitOnClose());
    connect(settings, &SettingsCore::exitOnCloseChanged, this,
            [this, settings]() { onExitOnCloseChanged(settings->getExitOnClose()); });
    // A save tells the system's autostart entry, whether or not the value changes.
    connect(settings, &SettingsCore::autoStartChanged, this, [this, settings]() {
        Thread::mustBeInMainThread(log().arg("autoStartChanged"));
        setAutoStart(settings->getAutoStart());
    });
}

// Leaves the menu as it is, unlike onExitOnCloseChanged(): the value must be set before
// setSysTrayIcon() builds the menu that depends on it.
void TrayManager::setExitOnClose(bool exitOnClose) {
    mExitOnClose = exitOnClose;
    QApplication::setQuitOnLastWindowClosed(exitOnClose);
}

void TrayManager::onExitOnCloseChanged(bool exitOnClose) {
    // Set before the rebuild, which reads it to decide on the show/hide entry.
    mExitOnClose = exitOnClose;
    // Without a tray there is nothing to rebuild, and no icon to make.
    if (mSystemTrayIcon)
        setSysTrayIcon();
    QApplication::setQuitOnLastWindowClosed(exitOnClose);
    setAutoStart(mAutoStart);
}

void TrayManager::setAutoStart(bool enabled) {
    // A failure is logged, for instance "[App]: Cannot remove the autostart entry" followed by its
    // path, and is not reported to the caller; the mirror takes the requested value either way.
    if (!Autostart::setEnabled(enabled, QCoreApplication::applicationFilePath()))
        qWarning().noquote() << log().arg(
            QStringLiteral("Cannot %1 the autostart entry %2")
                .arg(enabled ? QStringLiteral("write") : QStringLiteral("remove"), Autostart::filePath()));
    mAutoStart = enabled;
}

bool TrayManager::isAutoStartEnabled() const {
    return Autostart::isEnabled();
}

void TrayManager::markAllAsRead() {
    qDebug() << "Mark all as read";
    // There may be no account list yet; the badge is recounted all the same.
    if (const auto accounts = mAccounts()) {
        accounts->resetMissedCalls();
        accounts->resetUnreadMessages();
    }
    requestRecount();
}

void TrayManager::onAccountsUnreadChanged() {
    qDebug() << "unreadNotificationsChanged of AccountList";
    if (mCoreModelConnection)
        mCoreModelConnection->invokeToModel([this]() { postEventCount(); });
}

// Emits the engine model's own signal in the SDK thread, so anything else connected to it hears it
// too; onAccountsUnreadChanged() calls postEventCount() directly instead.
void TrayManager::requestRecount() {
    if (mCoreModelConnection)
        mCoreModelConnection->invokeToModel([]() { emit CoreModel::getInstance()->unreadNotificationsChanged(); });
}

// Counted in the SDK thread, shown in this one.
void TrayManager::postEventCount() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const EventCount count = AbstractEventCountNotifier::readEventCount();
    // The count travels by value, and the notifier is tested on arrival because setSysTrayIcon()
    // creates it in the main thread, perhaps later than the first events.
    mCoreModelConnection->invokeToCore([this, count]() {
        if (mEventCountNotifier)
            mEventCountNotifier->notifyEventCount(count);
    });
}
