#pragma once

#include "AbstractObject.hpp"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <list>
#include <memory>

namespace parlovox {
class Call;
class ChatMessage;
class ChatRoom;
} // namespace parlovox

class QQmlApplicationEngine;
class QQmlComponent;
class QScreen;

// The desktop notification windows: one frameless, always-on-top window per screen and notification, stacked
// upwards from the lower right corner of each screen, deleted when its time is over, when it closes or when it
// asks to. Lives in the GUI thread, on the application's QML engine.
class Notifier : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(Notifier)

public:
    enum NotificationType { ReceivedMessage = 0, ReceivedCall = 1 };

    struct Notification {
        QString filename;
        int timeout = 0;
        int type = 0;
    };

    static constexpr int MaxNotificationsNumber = 5;
    static constexpr auto NotificationsPath = "qrc:/qt/qml/Parlovox/view/Control/Popup/Notification/";

    // The notifier dies with the engine it loads its windows on.
    explicit Notifier(QQmlApplicationEngine *engine);
    ~Notifier() override;

    // Compiles the notification windows once, synchronously, to find faults of the program itself (they end it),
    // but out of the way of the start: the application asks for it once its main window has shown its first frame.
    // The windows are loaded through the engine either way, so a notification before it loses nothing.
    void compileWindows();

    // One window of the kind on every screen, each with the map as its notificationData. False when too many
    // notification windows are open already.
    bool createNotification(int type, const QVariantMap &data);

    // SDK thread: a call starts ringing. Shows its window on every screen unless the account it is for has its
    // notifications off (then it goes to the voicemail when the account asks so) or do-not-disturb is on.
    void notifyReceivedCall(const std::shared_ptr<parlovox::Call> &call);

    // SDK thread: messages of one conversation arrived. Plays the chat sound and shows the message window on every
    // screen, unless the messages are the user's own, the account's notifications are off, nothing is unread or
    // do-not-disturb is on (no sound, no window).
    void notifyReceivedMessages(const std::shared_ptr<parlovox::ChatRoom> &room,
                                const std::list<std::shared_ptr<parlovox::ChatMessage>> &messages);

    // The windows created and not yet deleted, all screens together.
    int getInstanceCount() const;
    // How long a window of the kind stays, in milliseconds.
    static int getDisplayTime(int type);
    static QUrl getUrl(int type);
    // Whether the program carries the notification windows: a build without its interface module has none.
    static bool hasWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void deleteNotificationOnTimeout(QVariant notification);
    void deleteNotification(QVariant notification);

private:
    static const QHash<int, Notification> Notifications;

    void onWindowCreated(QObject *object, const QUrl &createdUrl, const QUrl &url, QScreen *screen, int type,
                         const QVariantMap &data);
    void placeWindow(QObject *window, QScreen *screen);
    void showNotification(QObject *notification, int timeout);

    QQmlApplicationEngine *mEngine = nullptr;
    QHash<QString, int> mScreenHeightOffset;
    int mInstanceCount = 0;
    QMutex mMutex;
    QList<QQmlComponent *> mComponents;
};
