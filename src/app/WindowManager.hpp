#pragma once

#include "AbstractObject.hpp"
#include "WindowGeometry.hpp"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

#include <functional>

class AccountCore;
class AccountList;
class QQmlEngine;
class QQuickWindow;

// The program's windows and the popups the main window shows; presence follows whether any of them is active.
class WindowManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(WindowManager)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    using AccountsSource = std::function<QSharedPointer<AccountList>()>;

    WindowManager(AccountsSource accounts, QObject *parent);

    // The QML engine new windows are made in; both windows belong to it and go with it.
    void setEngine(QQmlEngine *engine);

    QQuickWindow *getMainWindow() const;
    // The main window that goes keeps its geometry for the next one, which takes it unless it is already shown.
    void setMainWindow(QQuickWindow *window);
    // For the next run of the program.
    void saveMainWindowGeometry() const;
    QQuickWindow *getLastActiveWindow() const;
    void setLastActiveWindow(QQuickWindow *window);
    // One calls window serves every call: created on the first request, then handed each new call (a CallGui
    // as QObject); an empty value leaves its call as it is. Neither shows nor raises it. Null on failure.
    QQuickWindow *getOrCreateCallsWindow(const QVariant &callGui = QVariant());
    // Without creating it.
    QQuickWindow *getCallsWindow() const;
    void setCallsWindowProperty(const char *name, const QVariant &value);
    // Closes the calls window and lets it go; the next call makes a new one.
    void closeCallsWindow();
    // Shows, raises and activates the main window, when there is one.
    void showMainWindow();
    // The new main window appears, unless the start asks it to stay minimized; activated later, once the rest of
    // the start-up has run.
    void openMainWindow(bool stayMinimized);
    void activateMainWindow();
    // Whether the object is, or lies in, the main window.
    bool isInMainWindow(QObject *object) const;

    // The main window's popups; nothing is shown while there is no main window.
    void showInformationPopup(const QString &title, const QString &description, bool isSuccess);
    void showConfirmationPopup(QObject *dialog);

    // Presence follows the user: Away while none of the program's windows is active, Online on return.
    void handleAppActivity();
    void handleAccountActivity(const QSharedPointer<AccountCore> &account);

signals:
    void mainWindowChanged();

private:
    void onMainWindowVisibleChanged(bool visible);

    AccountsSource mAccounts;
    QPointer<QQmlEngine> mEngine;
    QPointer<QQuickWindow> mMainWindow;
    QPointer<QQuickWindow> mCallsWindow;
    QPointer<QQuickWindow> mLastActiveWindow;
    WindowGeometry mMainWindowGeometry{QStringLiteral("mainWindow")};
};
