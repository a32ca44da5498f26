/*
 * Turns an incoming call or message, reported in the SDK thread, into small frameless windows, one
 * on each screen. notifyReceivedCall and notifyReceivedMessages decide in that thread whether and
 * what to show, then post the texts and handles to the main thread. There createNotification has
 * the engine load the window, and onWindowCreated places and shows it. Closing, the timer and the
 * window's own signal all end in deleteNotification. The count of windows, the height of each
 * screen's pile and the mark on a deleted window must stay in step, since the count reaching zero
 * is what empties the piles.
 */
#include "Notifier.hpp"

#include "AccessibilityHelper.hpp"
#include "App.hpp"
#include "Thread.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/account/AccountModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/meeting/ReceivedInvitation.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/text/MessageText.hpp"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/call_params.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

// Each entry repeats its key as the type, which getDisplayTime reads back; the number is the
// display time in seconds.
const QHash<int, Notifier::Notification> Notifier::Notifications = {
    {Notifier::ReceivedMessage, {QStringLiteral("NotificationReceivedMessage.qml"), 10, Notifier::ReceivedMessage}},
    {Notifier::ReceivedCall, {QStringLiteral("NotificationReceivedCall.qml"), 30, Notifier::ReceivedCall}},
};

namespace {
constexpr auto TimerProperty = "__timer";
constexpr auto ValidProperty = "__valid";
constexpr auto DataProperty = "notificationData";

// False also when the data holds no call handle or the handle has no core: only a known state
// other than IncomingReceived keeps a window away.
bool stoppedRinging(const QVariantMap &data) {
    const auto call = qobject_cast<CallGui *>(data.value(QStringLiteral("call")).value<QObject *>());
    return call && call->getCore() && call->getCore()->getState() != ParlovoxEnums::CallState::IncomingReceived;
}
} // namespace

Notifier::Notifier(QQmlApplicationEngine *engine) : QObject(engine), mEngine(engine) {
    Thread::mustBeInMainThread(getClassName());
}

void Notifier::compileWindows() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!mComponents.isEmpty())
        return;
    // Sized before the loop because the types serve as indexes: with the two entries above they
    // have to be 0 and 1. The filled list is also what makes a second call return at once.
    mComponents.resize(Notifications.size(), nullptr);
    // A notification that cannot be built is a defect of the program itself: better end than lose calls.
    // Compiled here, in this thread: a compilation left to the engine's loader thread could still run when the
    // engine is taken down at exit, and the loader then works on freed types.
    for (auto it = Notifications.cbegin(); it != Notifications.cend(); ++it) {
        const int type = it.key();
        // createNotification loads by address and not from these components; held here, they keep
        // the compiled types in the engine for those loads.
        auto component = new QQmlComponent(mEngine, getUrl(type), QQmlComponent::PreferSynchronous, this);
        mComponents[type] = component;
        if (component->isError()) {
            qWarning() << QStringLiteral("Errors found in `Notification` component %1:").arg(type)
                       << component->errors();
            std::abort();
        }
    }
}

Notifier::~Notifier() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mComponents.clear();
    mScreenHeightOffset.clear();
}

int Notifier::getInstanceCount() const {
    return mInstanceCount;
}

// In milliseconds: 30 * 1000 = 30000 for a call, and 10 * 1000 = 10000 for a message, from the 10
// seconds in the table.
int Notifier::getDisplayTime(int type) {
    const auto notification = Notifications.value(type);
    return notification.type == ReceivedCall ? 30 * 1000 : notification.timeout * 1000;
}

QUrl Notifier::getUrl(int type) {
    return QUrl(QString::fromLatin1(NotificationsPath) + Notifications.value(type).filename);
}

bool Notifier::hasWindows() {
    // QFile knows resources by a leading colon and not by the qrc scheme, so an address such as
    // qrc:/dir/a.qml is looked up as :/dir/a.qml.
    for (auto it = Notifications.cbegin(); it != Notifications.cend(); ++it)
        if (!QFile::exists(QLatin1Char(':') + getUrl(it.key()).path()))
            return false;
    return true;
}

// True means that the loads were asked for, not that a window is on screen: each window arrives
// later in onWindowCreated. On false no window holds the data, and the caller has to delete the
// handle in it.
bool Notifier::createNotification(int type, const QVariantMap &data) {
    QMutexLocker locker(&mMutex);
    qInfo().noquote() << log().arg("Create notification") << type;
    // A call always gets its window: only messages wait for room.
    if (type != ReceivedCall && mInstanceCount >= MaxNotificationsNumber) {
        qWarning() << "Unable to create another notification.";
        return false;
    }
    const QUrl url = getUrl(type);
    for (QScreen *screen : QGuiApplication::screens()) {
        // Counted before the load, one place per screen: a message on two screens takes two.
        // onWindowCreated gives the place back when the load fails, deleteNotification when the
        // window goes.
        ++mInstanceCount;
        // The handler runs later and the screen may be unplugged by then; this pointer turns null
        // instead of dangling.
        QPointer<QScreen> guardedScreen(screen);
        // Single-shot and made right before its own load, so each handler gets the window of its load; queued,
        // so it runs once this lock is released.
        connect(
            mEngine, &QQmlApplicationEngine::objectCreated, this,
            [this, url, guardedScreen, type, data](QObject *object, const QUrl &createdUrl) {
                onWindowCreated(object, createdUrl, url, guardedScreen, type, data);
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        qDebug().noquote() << log().arg("Engine loading notification");
        mEngine->load(url);
    }
    return true;
}

void Notifier::onWindowCreated(QObject *object, const QUrl &createdUrl, const QUrl &url, QScreen *screen, int type,
                               const QVariantMap &data) {
    if (!object && createdUrl == url) {
        // A window that could not be made frees its place; the program goes on without it.
        qCritical().noquote() << QStringLiteral("%1 couldn't be load.").arg(url.toString());
        QMutexLocker locker(&mMutex);
        if (--mInstanceCount == 0)
            mScreenHeightOffset.clear();
        return;
    }
    qInfo().noquote() << log().arg(QStringLiteral("Load %1").arg(url.toString()));
    auto window = qobject_cast<QQuickWindow *>(object);
    if (!window)
        return;
    // The card follows its call's changes only from now on: a call that stopped ringing meanwhile would leave it
    // on screen, answering nothing.
    if (type == ReceivedCall && stoppedRinging(data)) {
        qInfo().noquote() << log().arg("The call stopped ringing before its notification was shown");
        deleteNotification(QVariant::fromValue(object));
        return;
    }
    window->setParent(static_cast<QWindow *>(nullptr));
    window->setProperty(DataProperty, data);
    // Null when the screen was removed since the load was asked for; the window then stays on the
    // screen Qt gave it, and placeWindow below uses that one.
    if (screen)
        window->setScreen(screen);
    window->setFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    // A card that took the focus would take the user's typing and cancel a drag in the window under it; a click on
    // it still makes it active.
    window->setProperty("_q_showWithoutActivating", true);
    const int timeout = getDisplayTime(type);
    placeWindow(window, screen ? screen : window->screen());

    // The window's closing signal carries a type Qt keeps private: its close event is watched instead.
    window->installEventFilter(this);
    // At exit the windows outlive the notifier and still change as they go: these end with either.
    connect(window, &QWindow::visibleChanged, this,
            [this](bool visible) { qInfo().noquote() << log().arg("Notification visible changed") << visible; });
    connect(window, &QWindow::activeChanged, this,
            [this, window]() { qInfo().noquote() << log().arg("Notification active changed") << window->isActive(); });
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        qInfo().noquote() << log().arg("Notification visibility changed") << visibility;
    });
    connect(window, &QWindow::widthChanged, this,
            [this](int width) { qInfo().noquote() << log().arg("Notification width changed") << width; });
    connect(window, &QWindow::heightChanged, this,
            [this](int height) { qInfo().noquote() << log().arg("Notification height changed") << height; });
    qInfo().noquote() << log().arg("Create notification:") << window;
    showNotification(window, timeout);
}

// Windows pile upwards in the order they were made; a deleted one leaves its gap until the pile is empty.
void Notifier::placeWindow(QObject *object, QScreen *screen) {
    auto window = qobject_cast<QWindow *>(object);
    if (!window || !screen)
        return;
    const int height = window->height();
    const int width = window->width();
    const QString key = screen->name();
    // What earlier windows already take on this screen, in pixels, 0 for a new pile. In an area of
    // 1920 by 1040 at 0,0 a window of 300 by 100 goes to x 1620, y 940 and leaves 100 here; the
    // next one, 80 high, goes to y 1040 - 100 - 80 = 860 and leaves 180.
    const int offset = mScreenHeightOffset.value(key, 0);
    // The available area leaves out panels and docks where the system reports them. Its origin
    // need not be 0,0, on a second screen for example, which is why x and y are added below.
    const QRect available = screen->availableGeometry();
    window->setX(available.x() + available.width() - width);
    window->setY(available.y() + available.height() - offset - height);
    mScreenHeightOffset[key] = offset + window->height();
}

void Notifier::showNotification(QObject *notification, int timeout) {
    auto window = qobject_cast<QQuickWindow *>(notification);
    if (!window)
        return;
    qInfo().noquote() << log().arg("Show notification");
    // A child of the window, so it cannot fire for a window already gone; deleteNotification finds
    // it again through the property and stops it.
    auto timer = new QTimer(window);
    timer->setInterval(timeout);
    timer->setSingleShot(true);
    window->setProperty(TimerProperty, QVariant::fromValue(timer));
    if (auto app = App::getInstance()) {
        QPointer<QQuickWindow> guarded(window);
        QPointer<Notifier> notifier(this);
        // The window is the context, so the connection ends with it. The check of the notifier has
        // to stay before log(), which is called on this.
        connect(app, &App::sessionUnlocked, window, [this, guarded, notifier]() {
            if (!guarded || !notifier)
                return;
            qInfo().noquote() << log().arg("Windows : screen unlocked, force raising notification");
            // The window may still count as visible after the lock; hiding it first makes
            // showNormal map it anew.
            guarded->hide();
            guarded->showNormal();
            qInfo().noquote() << log().arg("Notification visibility : visible =") << guarded->isVisible()
                              << "visibility =" << guarded->visibility();
        });
    }
    window->hide();
    window->showNormal();
    qInfo().noquote() << log().arg("Notification visibility : visible =") << window->isVisible()
                      << "visibility =" << window->visibility() << "size =" << window->width() << window->height();
    connect(timer, &QTimer::timeout, this,
            [this, window]() { deleteNotificationOnTimeout(QVariant::fromValue<QObject *>(window)); });
    // Connected by name because the signal is declared in the window's QML, where the compiler
    // cannot check it: renaming it there, or changing its argument, breaks the connection with no
    // more than a warning at run time.
    connect(window, SIGNAL(deleteNotification(QVariant)), this, SLOT(deleteNotification(QVariant)));
    timer->start();
}

bool Notifier::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Close && qobject_cast<QQuickWindow *>(watched)) {
        qInfo().noquote() << log().arg("Closing notification");
        deleteNotification(QVariant::fromValue(watched));
    }
    // The close is only watched, not consumed: the window goes on to handle it, while its deletion
    // waits for the event loop.
    return QObject::eventFilter(watched, event);
}

void Notifier::deleteNotificationOnTimeout(QVariant notification) {
    deleteNotification(notification);
}

void Notifier::deleteNotification(QVariant notification) {
    QMutexLocker locker(&mMutex);
    auto window = notification.value<QObject *>();
    // Its closing and its timer may both ask: the first one deletes it.
    if (!window || window->property(ValidProperty).isValid())
        return;
    --mInstanceCount;
    qInfo().noquote() << log().arg("Delete notification:") << window << mInstanceCount;
    // The presence of the property, not its value, is the mark. A close followed by the timeout
    // therefore lowers the count once: from 2 to 1, not to 0, which would empty the pile under a
    // window still shown.
    window->setProperty(ValidProperty, true);
    if (auto timer = window->property(TimerProperty).value<QTimer *>())
        timer->stop();
    if (mInstanceCount == 0)
        mScreenHeightOffset.clear();
    locker.unlock();
    // Deferred because the request may come from the window's own close event or signal, which
    // must return before the object is destroyed.
    window->deleteLater();
}

// Incoming calls --------------------------------------------------------------------------------------------------

namespace {
// The windows follow the switch as the interface shows it; the sounds follow the engine's.
bool dndInSettings() {
    const auto settings = App::getInstance()->getSettings();
    return settings && settings->getDnd();
}
} // namespace

// What needs the SDK's objects is worked out here, in their thread; the posted code gets only the
// name and the handle.
void Notifier::notifyReceivedCall(const std::shared_ptr<parlovox::Call> &call) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!call)
        return;
    if (const auto account = ToolModel::findAccount(call->getToAddress())) {
        const auto accountModel = AccountModel::create(account);
        if (!accountModel->getNotificationsAllowed()) {
            qInfo().noquote() << log().arg(
                "Notifications have been disabled for this account - not creating a notification for incoming call");
            if (accountModel->getForwardToVoicemailInDndPresence()) {
                qInfo().noquote() << log().arg("Transferring call to voicemail");
                const auto voicemail = accountModel->getVoicemailAddress();
                // Without a valid address there is no transfer: the call is left as it is, and
                // still gets no window.
                if (const auto address = parlovox::Factory::get()->createAddress(voicemail.toStdString()))
                    call->transferTo(address);
            }
            return;
        }
    }
    auto gui = new CallGui(CallCore::create(call));
    // A meeting or a group call is announced by its subject, a plain call by its caller.
    const auto callLog = call->getCallLog();
    const auto meeting = callLog ? callLog->getConferenceInfo() : nullptr;
    const auto remote = call->getRemoteAddress();
    const auto remoteParams = call->getRemoteParams();
    // In SIP the isfocus parameter marks the address of a conference, whose subject is then taken
    // from the Subject header of the invitation; on a plain call that header is not used.
    const QString invitationSubject = remote && remote->hasUriParam("isfocus") && remoteParams
                                          ? QString::fromStdString(remoteParams->getCustomHeader("Subject"))
                                          : QString();
    // The meeting of the call log comes first, then the invitation's subject, then the caller: a
    // group call with no meeting and an empty Subject header is announced by the name of the
    // remote address.
    const QString displayName = meeting                        ? QString::fromStdString(meeting->getSubject())
                                : !invitationSubject.isEmpty() ? invitationSubject
                                                               : ToolModel::getDisplayName(remote);
    QPointer<Notifier> notifier(this);
    QPointer<CallGui> handle(gui);
    QMetaObject::invokeMethod(App::getInstance(), [notifier, handle, displayName]() {
        Thread::mustBeInMainThread(QString::fromLatin1(gClassName));
        if (!handle)
            return;
        // Announced before the do not disturb switch is looked at, so assistive technology is told
        // of the call even when the switch keeps the window away.
        AccessibilityHelper::announceMessage(tr("new_call_alert_accessible_name").arg(displayName));
        const QVariantMap data{{"displayName", displayName}, {"call", QVariant::fromValue<QObject *>(handle.data())}};
        // A handle no window holds would keep its call's core for ever.
        if (dndInSettings() || !notifier || !notifier->createNotification(ReceivedCall, data))
            handle->deleteLater();
    });
}

// Incoming messages -----------------------------------------------------------------------------------------------

namespace {
// The sender's name, and the text shown for a message: a file, a voice message, its text, or an invitation.
void describeMessage(const std::shared_ptr<parlovox::ChatMessage> &message, QString &text, QString &sender,
                     QString &senderAddress) {
    if (message->isRead())
        return;
    const auto from = message->getFromAddress();
    sender = ToolModel::getDisplayName(from);
    senderAddress = from ? QString::fromStdString(from->asStringUriOnly()) : QString();
    if (const auto file = message->getFileTransferInformation()) {
        text = file->isVoiceRecording() ? Notifier::tr("new_voice_message") : Notifier::tr("new_file_message");
        return;
    }
    // An invitation is text to the engine, but its calendar is no message to read.
    for (const auto &content : message->getContents())
        if (content && content->isText() && !content->isIcalendar())
            text += QString::fromStdString(content->getUtf8Text());
    // Reached with an empty text only: a message with the words "Join us" and a calendar shows
    // "Join us", one with the calendar alone is described here.
    if (text.isEmpty() && message->hasConferenceInvitationContent()) {
        // What the engine did with it, as its card says: a forged or unreadable one is no invitation.
        text = ReceivedInvitation::ignoredTextOf(message);
        if (text.isEmpty())
            text = Notifier::tr("new_conference_invitation");
    }
}
} // namespace

void Notifier::notifyReceivedMessages(const std::shared_ptr<parlovox::ChatRoom> &room,
                                      const std::list<std::shared_ptr<parlovox::ChatMessage>> &messages) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!room || room->getMuted() || messages.empty() || !messages.front())
        return;
    // Stands for the whole batch in the account checks below; the sender shown comes later, from
    // the first unread message.
    const auto first = messages.front();
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    if (const auto account = ToolModel::findAccount(first->getToAddress())) {
        const auto senderAccount = ToolModel::findAccount(first->getFromAddress());
        const auto defaultAccount = core ? core->getDefaultAccount() : nullptr;
        const auto senderContact = senderAccount ? senderAccount->getContactAddress() : nullptr;
        const auto defaultContact = defaultAccount ? defaultAccount->getContactAddress() : nullptr;
        if (senderContact && defaultContact && senderContact->weakEqual(defaultContact)) {
            qDebug().noquote() << log().arg("sender is current account, return");
            return;
        }
        if (!AccountModel::notificationsAllowed(account)) {
            qInfo().noquote() << log().arg("Notifications have been disabled for this account - not creating a "
                                           "notification for incoming message");
            return;
        }
    }

    QString text;
    QString sender;
    QString senderAddress;
    const auto settings = SettingsModel::getInstance();
    // The content is shown only for a single message and only with the setting on. With the
    // setting off, a single message takes the other branch too and gets a neutral text.
    if (messages.size() == 1 && settings && settings->getDisplayNotificationContent()) {
        if (first->isRead())
            return;
        describeMessage(first, text, sender, senderAddress);
        // Nothing to show also means nothing to hear: the sound is played further down.
        if (text.isEmpty()) {
            qDebug().noquote() << log().arg("empty notif, return");
            return;
        }
    } else {
        int unread = 0;
        for (const auto &message : messages) {
            if (!message || message->isRead())
                continue;
            // True for the first unread message only, as the count is compared before it goes up.
            // Of three messages with the first one read, the second gives the sender and the count
            // ends at 2, hence the plural text.
            if (unread++ == 0) {
                // Thrown away: this branch needs the sender but must not show what was written.
                QString ignored;
                describeMessage(message, ignored, sender, senderAddress);
            }
        }
        if (unread == 0)
            return;
        text = unread == 1 ? tr("new_chat_room_message") : tr("new_chat_room_messages");
    }

    // Heard also when the conversation is on screen: only the window depends on that.
    if (core && settings && !settings->dndEnabled())
        core->playLocal(settings->getChatNotificationSoundPath().toStdString());

    auto chatCore = ChatCore::create(room);
    const QString identifier = QString::fromStdString(room->getIdentifier());
    QPointer<Notifier> notifier(this);
    QMetaObject::invokeMethod(App::getInstance(), [notifier, chatCore, identifier, text, sender, senderAddress]() {
        Thread::mustBeInMainThread(QString::fromLatin1(gClassName));
        // The conversation on screen is read here, where the interface keeps it.
        const auto app = App::getInstance();
        // True only for an active window, not minimized, that has this conversation open.
        // Identifiers are compared, not cores, since the interface may hold another core for the
        // same room.
        const auto shows = [&identifier](QQuickWindow *window, QObject *chat) {
            const auto gui = qobject_cast<ChatGui *>(chat);
            return gui && gui->getCore() && window && window->isActive() &&
                   window->visibility() != QWindow::Minimized && gui->getCore()->getIdentifier() == identifier;
        };
        // Null when there is no calls window. Its conversation is read as a property by name, so
        // the window has to keep the name shownChat.
        const auto calls = app->getCallsWindow();
        if (shows(app->getMainWindow(), app->getCurrentChat()) ||
            (calls && shows(calls, calls->property("shownChat").value<QObject *>()))) {
            qInfo().noquote() << QStringLiteral(
                                     "[%1]: Chat is currently displayed in the view, do not show notification")
                                     .arg(QLatin1String(gClassName));
            return;
        }
        const QString title = chatCore ? chatCore->getTitle() : QString();
        AccessibilityHelper::announceMessage(tr("new_message_alert_accessible_name").arg(title));
        // Checked before the handle is made, so this way out has nothing to delete.
        if (dndInSettings() || !notifier)
            return;
        auto handle = chatCore ? new ChatGui(chatCore) : nullptr;
        const QVariantMap data{{"message", MessageText::shownPart(text, MessageText::PreviewBudget)},
                               {"remoteAddress", sender},
                               {"remoteSipAddress", senderAddress},
                               {"chatRoomName", title},
                               {"chatRoomAddress", chatCore ? chatCore->getChatRoomAddress() : QString()},
                               {"avatarUri", chatCore ? chatCore->getAvatarUri() : QString()},
                               {"isGroupChat", chatCore && chatCore->getIsGroupChat()},
                               {"chat", QVariant::fromValue<QObject *>(handle)}};
        // A handle no window holds would keep its conversation's core for ever.
        if (!notifier->createNotification(ReceivedMessage, data) && handle)
            handle->deleteLater();
    });
}
