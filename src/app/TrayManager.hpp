#pragma once

#include "AbstractObject.hpp"
#include "WindowManager.hpp"

#include <QImage>
#include <QObject>
#include <QSharedPointer>

#include <memory>

class CoreModel;
class EventCountNotifier;
class QSystemTrayIcon;
class SettingsCore;
template <typename A, typename B> class SafeConnection;

// The tray icon and its menu, the badge of waiting events drawn on it, and the autostart entry.
class TrayManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(TrayManager)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    TrayManager(WindowManager *windows, WindowManager::AccountsSource accounts);
    ~TrayManager() override;

    // Joins the badge to the engine's events that change the count; called once, with the pointer owning this.
    void setSelf(const QSharedPointer<TrayManager> &self, const std::shared_ptr<CoreModel> &coreModel);

    // Builds the tray icon once and its menu at every call; the menu follows the exit-on-close setting.
    void setSysTrayIcon();
    QSystemTrayIcon *getSystemTrayIcon() const;
    // The tray's picture, for the unread badge; a null image brings the logo back.
    void setSysTrayIconImage(const QImage &image);
    EventCountNotifier *getEventCountNotifier() const;
    void removeSysTrayIcon();

    // What closing the last window does and the autostart entry follow the settings core, no longer the previous.
    void followSettings(SettingsCore *previous, SettingsCore *settings);
    // The setting as read at start: closing the last window quits the program, or leaves it in the tray.
    void setExitOnClose(bool exitOnClose);
    void onExitOnCloseChanged(bool exitOnClose);
    // Writes or removes the autostart entry, every time.
    void setAutoStart(bool enabled);
    bool isAutoStartEnabled() const;

    void markAllAsRead();
    // The accounts' unread counts changed: the badge is recounted in the SDK thread.
    void onAccountsUnreadChanged();

signals:
    void updateCheckRequested();

private:
    // Runs in the SDK thread: the tray badge's count of waiting events.
    void postEventCount();
    // The count is read again in the SDK thread, from every account.
    void requestRecount();

    WindowManager *mWindows = nullptr;
    WindowManager::AccountsSource mAccounts;
    QSharedPointer<SafeConnection<TrayManager, CoreModel>> mCoreModelConnection;
    // Mirrors of the settings, kept in this thread.
    bool mExitOnClose = true;
    bool mAutoStart = false;
    QSystemTrayIcon *mSystemTrayIcon = nullptr;
    EventCountNotifier *mEventCountNotifier = nullptr;
};
