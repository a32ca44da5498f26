#include "ChatPeers.hpp"
#include "ItemSearch.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"

#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/recorder.hh>

// The conversation list view in a window of the running program, over the conversations that peer engines start
// with it through kamailio and the conference server, on a virtual display with a window manager: what each row
// shows, its menu's requests as the engine receives them, and the current row through clicks, searches and
// removals.
namespace {
using chatpeers::nextSecond;
using chatpeers::waitFor;

constexpr auto WindowQml = R"(
import QtQuick
import Parlovox

AbstractWindow {
    id: mainWindow

    property alias list: list
    property alias search: search

    width: 560
    height: 700
    visible: true

    SearchBar {
        id: search

        objectName: "search"
        x: 20
        y: 10
        width: 520
        delaySearch: false
    }

    ChatListView {
        id: list

        objectName: "list"
        x: 20
        y: 80
        width: 520
        height: 600
        searchBar: search
    }
}
)";

// A meeting invitation as a calendar program writes it.
const char *const Invitation = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Calendar//EN\r\nMETHOD:REQUEST\r\n"
                               "BEGIN:VEVENT\r\nUID:plans-1@calendar.test\r\nSUMMARY:Plans\r\n"
                               "ORGANIZER;CN=Bob:sip:bob@calendar.test\r\nDTSTART:20270105T100000Z\r\n"
                               "DURATION:PT1H\r\nURL:sip:plans@conference.test\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

std::shared_ptr<parlovox::ChatRoom> programRoomWith(const std::string &uri) {
    return inSdkThread([uri]() -> std::shared_ptr<parlovox::ChatRoom> {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (room->getPeerAddress() && room->getPeerAddress()->asStringUriOnly() == uri &&
                !room->hasCapability(static_cast<int>(parlovox::ChatRoom::Capabilities::Conference)))
                return room;
        return nullptr;
    });
}

std::shared_ptr<parlovox::ChatRoom> programRoomWithSubject(const std::string &subject) {
    return inSdkThread([subject]() -> std::shared_ptr<parlovox::ChatRoom> {
        for (const auto &room : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
            if (room->getSubject() == subject)
                return room;
        return nullptr;
    });
}

int unreadIn(const std::shared_ptr<parlovox::ChatRoom> &room) {
    return inSdkThread([room]() { return room ? room->getUnreadMessagesCount() : -1; });
}

// Whatever the SDK thread has posted so far has run.
void settle() {
    inSdkThread([]() { return true; });
    waitFor([]() { return false; }, 100);
}

QQuickItem *child(QQuickItem *item, const char *name) {
    return item ? item->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
}

QString identifierOf(QObject *chat) {
    auto gui = qobject_cast<ChatGui *>(chat);
    return gui && gui->getCore() ? gui->getCore()->getIdentifier() : QString();
}

// How wide the item's text is when every character of it is drawn.
qreal plainWidth(QQuickItem *text) {
    return QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance(text->property("text").toString());
}
} // namespace

class ChatListViewTest : public QObject {
    Q_OBJECT

    std::shared_ptr<chatpeers::ChatPeer> mBob;
    std::shared_ptr<chatpeers::ChatPeer> mCarol;
    std::shared_ptr<chatpeers::ChatPeer> mDave;
    std::unique_ptr<QQuickWindow> mWindow;

    QQuickItem *list() { return mWindow->property("list").value<QQuickItem *>(); }
    int count() { return list()->property("count").toInt(); }
    int currentIndex() { return list()->property("currentIndex").toInt(); }
    QObject *currentChat() { return list()->property("currentChatGui").value<QObject *>(); }

    QQuickItem *rowAt(int index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }
    static ChatCore *coreOf(QQuickItem *row) {
        return row ? qobject_cast<ChatCore *>(row->property("chatCore").value<QObject *>()) : nullptr;
    }
    int indexOf(const QString &title) {
        for (int index = 0; index < count(); ++index)
            if (auto core = coreOf(rowAt(index)); core && core->getTitle() == title)
                return index;
        return -1;
    }
    QQuickItem *row(const QString &title) {
        const int index = indexOf(title);
        return index < 0 ? nullptr : rowAt(index);
    }
    QStringList titles() {
        QStringList result;
        for (int index = 0; index < count(); ++index)
            result.append(coreOf(rowAt(index)) ? coreOf(rowAt(index))->getTitle() : QString());
        return result;
    }
    QString text(const QString &title, const char *name) {
        auto item = child(row(title), name);
        return item ? item->property("text").toString() : QString();
    }
    bool shown(const QString &title, const char *name) {
        auto item = child(row(title), name);
        return item && item->isVisible();
    }

    // Moves onto the item first, as a hand on the mouse does, so that hover follows.
    bool click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton) {
        const QPointer<QQuickItem> target(item);
        if (!target || !target->isVisible() || !QQuickTest::qWaitForPolish(mWindow.get()) || !target)
            return false;
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), centre);
        QTest::mouseClick(mWindow.get(), button, Qt::NoModifier, centre);
        return true;
    }
    // A change of any conversation makes the rows anew: the row is looked up again until a click lands on it.
    bool clickRow(const QString &title, Qt::MouseButton button = Qt::LeftButton) {
        return waitFor([&]() { return click(row(title), button); }, 5000);
    }
    bool clickText(const QString &label) {
        QQuickItem *found = nullptr;
        return waitFor([&]() { return (found = findText(mWindow->contentItem(), label)) != nullptr; }, 5000) &&
               click(found);
    }

    // Hovers the row so that its menu button shows, then opens the menu with it. A change of any conversation
    // makes the rows anew, which closes their menus: the engine's news are let in first, and a menu lost meanwhile
    // is opened again.
    bool openMenu(const QString &title) {
        settle();
        for (int attempt = 0; attempt < 3; ++attempt) {
            QPointer<QQuickItem> button;
            const bool hovered = waitFor(
                [&]() {
                    auto target = row(title);
                    if (!target)
                        return false;
                    QTest::mouseMove(mWindow.get(),
                                     target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
                    button = child(target, "chatroomPopup");
                    return button && button->isVisible();
                },
                5000);
            if (hovered && click(button) && waitFor([&]() { return menuOpen(title); }, 5000))
                return true;
        }
        screenshot(QStringLiteral("chatlist-menu-failed"));
        return false;
    }
    // The handle the list's proxy gives for a row.
    QVariant chatAt(int index) {
        QVariant chat;
        QMetaObject::invokeMethod(list()->property("chatProxy").value<QObject *>(), "getAt",
                                  Q_RETURN_ARG(QVariant, chat), Q_ARG(int, index));
        return chat;
    }
    QString identifierAt(int index) { return identifierOf(chatAt(index).value<QObject *>()); }
    // Chooses an entry of the row's menu that asks for a confirmation, until the confirmation shows: a menu that a
    // change of any conversation closed before the click is opened again.
    bool chooseConfirmed(const QString &title, const QString &entry, const QString &question) {
        const auto asked = [&]() { return findText(mWindow->contentItem(), question) != nullptr; };
        for (int attempt = 0; attempt < 3 && !asked(); ++attempt) {
            if (!menuOpen(title) && !openMenu(title))
                continue;
            if (auto item = findText(mWindow->contentItem(), entry))
                click(item);
            waitFor(asked, 3000);
        }
        return asked();
    }

    // Selects a row as the conversation page does, by the handle the list gives for it.
    void select(int index) { list()->setProperty("chatToSelect", chatAt(index)); }
    bool inView(int index) {
        auto item = rowAt(index);
        auto scrolling = list()->findChild<QObject *>(QStringLiteral("moveAnimation"));
        if (!item || !scrolling || scrolling->property("running").toBool())
            return false;
        const qreal top = item->mapToItem(list(), QPointF(0, 0)).y();
        return top >= -1 && top + item->height() <= list()->height() + 1;
    }
    bool menuOpen(const QString &title) {
        auto button = child(row(title), "chatroomPopup");
        return button && button->property("popup").value<QObject *>()->property("visible").toBool();
    }
    void closeMenus() {
        const auto menuOf = [this](int index) -> QObject * {
            auto button = child(rowAt(index), "chatroomPopup");
            return button ? button->property("popup").value<QObject *>() : nullptr;
        };
        for (int index = 0; index < count(); ++index)
            if (auto button = child(rowAt(index), "chatroomPopup"))
                QMetaObject::invokeMethod(button, "close");
        QVERIFY(waitFor(
            [&]() {
                for (int index = 0; index < count(); ++index)
                    if (auto menu = menuOf(index); menu && menu->property("visible").toBool())
                        return false;
                return true;
            },
            5000));
        // Away from the rows, so that no row keeps the hover.
        QTest::mouseMove(mWindow.get(), QPoint(5, 5));
    }

    void screenshot(const QString &name) {
        QVERIFY(QQuickTest::qWaitForPolish(mWindow.get()));
        QVERIFY(
            mWindow->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png")));
    }

    // A peer's text, once the program's engine holds it and the row shows it.
    bool write(const std::shared_ptr<chatpeers::ChatPeer> &peer, const std::string &message) {
        peer->sendText(chatpeers::programUri(), message);
        return waitFor([&]() {
            return text(QString::fromStdString(peer->user()), "lastMessageText") == QString::fromStdString(message);
        });
    }

    // The message cards take the activation while they show, and keys go to the active window.
    bool activate() {
        mWindow->requestActivate();
        return QTest::qWaitForWindowActive(mWindow.get(), chatpeers::EventTimeoutMs);
    }

    // Sets the search text by typing it into the field, and waits for the reload it starts.
    bool typeSearch(const QString &typed, QSignalSpy &done) {
        auto field = mWindow->findChild<QQuickItem *>(QStringLiteral("searchField"));
        if (!activate() || !click(field))
            return false;
        const int before = done.count();
        QSignalSpy research(list(), SIGNAL(makingResearchChanged()));
        QTest::keyClick(mWindow.get(), Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty())
            QTest::keyClick(mWindow.get(), Qt::Key_Backspace);
        else
            for (const QChar key : typed)
                QTest::keyClick(mWindow.get(), key.toLatin1());
        // The reload is asked for at once and comes later; the keys may already have let it come.
        if (research.isEmpty() && !list()->property("makingResearch").toBool())
            return false;
        const auto answered = [&]() {
            return done.count() > before && !list()->property("loading").toBool() &&
                   !list()->property("makingResearch").toBool() &&
                   list()->property("chatProxy").value<QObject *>()->property("filterText").toString() == typed;
        };
        if (!waitFor(answered))
            return false;
        // Each key asked for a reload: the last one may still come.
        settle();
        return waitFor(answered);
    }

    // A group room that dave makes with alice and carol, once the program has its row.
    std::shared_ptr<parlovox::ChatRoom> groupRoom(const std::string &subject) {
        mDave->conferenceRoom(subject, {chatpeers::programUri(), mCarol->uri()});
        std::shared_ptr<parlovox::ChatRoom> room;
        if (!waitFor([&]() { return (room = mDave->conferenceRoomWithSubject(subject)) != nullptr; }))
            return nullptr;
        mDave->sendText(room, "Welcome");
        if (!waitFor([&]() { return row(QString::fromStdString(subject)) != nullptr; }))
            return nullptr;
        return room;
    }

    // Bob records a second of a tone and makes it a voice message.
    std::shared_ptr<parlovox::ChatMessage> voiceMessage() {
        const QString tone = QDir(mBob->folder()).filePath(QStringLiteral("tone.wav"));
        if (!tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, 3000)))
            return nullptr;
        auto config = mBob->core->getConfig();
        config->setString("sound", "file_card_capture", tone.toStdString());
        config->setString("sound", "capture_dev_id", "File: file");
        auto params = mBob->core->createRecorderParams();
        params->setFileFormat(2);
        const auto recorder = mBob->core->createRecorder(params);
        const std::string path = QDir(mBob->folder()).filePath(QStringLiteral("voice.mka")).toStdString();
        if (!recorder || recorder->open(path) != 0 || recorder->start() != 0)
            return nullptr;
        if (!waitFor([&]() { return recorder->getDuration() >= 800; }))
            return nullptr;
        recorder->close();
        config->setString("sound", "capture_dev_id", "Null: null");
        return mBob->roomWith(chatpeers::programUri())->createVoiceRecordingMessage(recorder);
    }

    // The kind icons a row shows, left to right.
    QStringList kindIcons(const QString &title) {
        QList<QQuickItem *> shownIcons;
        for (const char *name : {"replyIcon", "forwardIcon", "fileIcon", "voiceIcon", "meetingIcon"})
            if (auto icon = child(row(title), name); icon && icon->isVisible())
                shownIcons.append(icon);
        std::sort(shownIcons.begin(), shownIcons.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        QStringList names;
        for (auto icon : shownIcons)
            names.append(icon->objectName());
        return names;
    }

public slots:
    // What the list shows at each change of its loading state.
    void recordLoading() {
        bool rowShown = false;
        for (int index = 0; index < count(); ++index)
            rowShown = rowShown || (rowAt(index) && rowAt(index)->isVisible());
        auto busy = list()->findChild<QQuickItem *>(QStringLiteral("busyIndicator"));
        mLoadings.append({list()->property("loading").toBool(), busy && busy->isVisible(), rowShown});
    }

private:
    struct Loading {
        bool loading;
        bool busyShown;
        bool rowShown;
    };
    QList<Loading> mLoadings;

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = chatpeers::ChatPeer::make("bob");
        mCarol = chatpeers::ChatPeer::make("carol");
        mDave = chatpeers::ChatPeer::make("dave");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        QVERIFY(mDave->waitRegistered());
        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()));
        component.setData(WindowQml, QUrl());
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get(), chatpeers::EventTimeoutMs));
        mWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mWindow.get(), chatpeers::EventTimeoutMs));
        QVERIFY(waitFor([&]() { return !list()->property("loading").toBool(); }));
    }

    void cleanup() { closeMenus(); }

    // A received message: its text as preview, the time alone for today, the unread count and the bold title; the
    // newest conversation on top. With the focus and no current row, the first row becomes current.
    void aRowShowsItsConversation() {
        QCOMPARE(count(), 0);
        QCOMPARE(currentIndex(), -1);
        QVERIFY(write(mBob, "Hello Alice"));
        QVERIFY(nextSecond());
        QVERIFY(write(mCarol, "Carol here"));
        QCOMPARE(titles(), (QStringList{"carol", "bob"}));
        QCOMPARE(currentIndex(), -1);

        const QDateTime time = coreOf(row("bob"))->getLastUpdatedTime();
        QCOMPARE(text("bob", "dateText"), time.toString(QStringLiteral("hh:mm")));
        QCOMPARE(text("bob", "friendAddress"), QStringLiteral("bob"));
        QVERIFY(shown("bob", "unreadCount"));
        QCOMPARE(child(row("bob"), "unreadCount")->property("unread").toInt(), 1);
        QCOMPARE(child(row("bob"), "friendAddress")->property("font").value<QFont>().weight(), QFont::Bold);
        QCOMPARE(child(row("bob"), "lastMessageText")->property("font").value<QFont>().weight(), QFont::Bold);
        for (const char *hidden :
             {"replyIcon", "forwardIcon", "fileIcon", "voiceIcon", "meetingIcon", "remoteComposingInfo", "deliveryIcon",
              "mutedIcon", "ephemeralIcon", "chatroomPopup"})
            QVERIFY2(!shown("bob", hidden), hidden);
        screenshot(QStringLiteral("chatlist-rows"));

        QVERIFY(activate());
        list()->forceActiveFocus();
        QTRY_COMPARE_WITH_TIMEOUT(currentIndex(), 0, 5000);
        QCOMPARE(identifierOf(currentChat()), coreOf(rowAt(0))->getIdentifier());
    }

    // The date text by the day of the last activity.
    void theDateTextFollowsTheDay_data() {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("expected");
        const QDate today = QDate::currentDate();
        QTest::newRow("today") << 0 << QStringLiteral("09:41");
        QTest::newRow("yesterday") << 1 << QStringLiteral("Yesterday | 09:41");
        // Two days ago may fall into last year in early January: then it is the year's form.
        const QDate before = today.addDays(-2);
        QTest::newRow("earlier day") << 2
                                     << before.toString(before.year() == today.year() ? QStringLiteral("dd/MM")
                                                                                      : QStringLiteral("dd/MM/yy")) +
                                            QStringLiteral(" | 09:41");
        const QDate lastYear = today.addYears(-1);
        QTest::newRow("earlier year") << static_cast<int>(lastYear.daysTo(today))
                                      << lastYear.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" | 09:41");
    }
    void theDateTextFollowsTheDay() {
        QFETCH(int, daysAgo);
        QFETCH(QString, expected);
        auto core = coreOf(row("bob"));
        QVERIFY(core);
        const QDateTime kept = core->getLastUpdatedTime();
        core->setLastUpdatedTime(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(9, 41)));
        QTRY_COMPARE_WITH_TIMEOUT(text("bob", "dateText"), expected, 5000);
        core->setLastUpdatedTime(kept);
        QTRY_COMPARE_WITH_TIMEOUT(text("bob", "dateText"), kept.toString(QStringLiteral("hh:mm")), 5000);
    }

    // The pointer over a row that is not current gives it the lighter background, which goes when the pointer leaves;
    // the current row keeps the darker one.
    void theHoverBackgroundFollowsThePointer() {
        const int bob = indexOf(QStringLiteral("bob"));
        QVERIFY(bob >= 0 && bob != currentIndex());
        const auto background = [&](const char *title) {
            return child(row(QString::fromLatin1(title)), "rowBackground");
        };
        QVERIFY(!background("bob")->isVisible());
        QVERIFY(background("carol")->isVisible());
        QCOMPARE(background("carol")->property("color").value<QColor>(), QColor(QStringLiteral("#DFECF2")));
        const QPoint centre =
            row("bob")->mapToScene(QPointF(row("bob")->width() / 2, row("bob")->height() / 2)).toPoint();
        QTest::mouseMove(mWindow.get(), centre);
        QVERIFY(waitFor([&]() { return list()->property("lastMouseContainsIndex").toInt() == bob; }, 5000));
        QVERIFY(background("bob")->isVisible());
        QCOMPARE(background("bob")->property("color").value<QColor>(), QColor(QStringLiteral("#EEF6F8")));
        screenshot(QStringLiteral("chatlist-hover"));
        QTest::mouseMove(mWindow.get(), QPoint(5, 5));
        QVERIFY(waitFor([&]() { return list()->property("lastMouseContainsIndex").toInt() == -1; }, 5000));
        QVERIFY(!background("bob")->isVisible());
        QVERIFY(background("carol")->isVisible());
    }

    // A left press selects the row and tells its conversation; a right press opens the row's menu and keeps the
    // selection.
    void aLeftPressSelectsARightPressOpensTheMenu() {
        QSignalSpy clicked(list(), SIGNAL(chatClicked(ChatGui *)));
        const int bob = indexOf(QStringLiteral("bob"));
        QVERIFY(clickRow(QStringLiteral("bob")));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(identifierOf(clicked.first().first().value<QObject *>()), coreOf(row("bob"))->getIdentifier());
        QCOMPARE(currentIndex(), bob);
        QCOMPARE(identifierOf(currentChat()), coreOf(row("bob"))->getIdentifier());
        // The current row's background, at the left edge before the avatar.
        QTest::mouseMove(mWindow.get(), QPoint(5, 5));
        QVERIFY(waitFor([&]() { return list()->property("lastMouseContainsIndex").toInt() == -1; }, 5000));
        const QPoint edge = row("bob")->mapToScene(QPointF(4, row("bob")->height() / 2)).toPoint();
        const QColor drawn = mWindow->grabWindow().pixelColor(edge * mWindow->devicePixelRatio());
        // #DFECF2 at 70 % over white.
        QVERIFY2(qAbs(drawn.red() - 0xE9) <= 4 && qAbs(drawn.green() - 0xF2) <= 4 && qAbs(drawn.blue() - 0xF6) <= 4,
                 qPrintable(drawn.name()));
        screenshot(QStringLiteral("chatlist-selected"));

        QVERIFY(clickRow(QStringLiteral("carol"), Qt::RightButton));
        QVERIFY(waitFor([&]() { return menuOpen(QStringLiteral("carol")); }, 5000));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(currentIndex(), bob);
        screenshot(QStringLiteral("chatlist-menu"));
    }

    // With no conversation selected and the focus elsewhere, a row's menu button opens that row's menu: the press on
    // it selects no conversation, neither that row's nor the first one.
    void theMenuButtonOpensItsMenuWithNothingSelected() {
        list()->setProperty("currentIndex", -1);
        list()->setFocus(false);
        QVERIFY(waitFor([&]() { return !list()->hasActiveFocus(); }, 5000));
        QCOMPARE(currentIndex(), -1);
        QSignalSpy clicked(list(), SIGNAL(chatClicked(ChatGui *)));
        QVERIFY(indexOf(QStringLiteral("bob")) > 0);
        QVERIFY(openMenu(QStringLiteral("bob")));
        QCOMPARE(currentIndex(), -1);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!currentChat());
    }

    // The entry shows only while messages are unread; it marks the conversation read in the engine, and the badge
    // and the bold text go.
    void markAsReadFromTheMenu() {
        const auto room = programRoomWith(mCarol->uri());
        QCOMPARE(unreadIn(room), 1);
        QVERIFY(openMenu(QStringLiteral("carol")));
        QVERIFY(clickText(QStringLiteral("Mark as read")));
        QVERIFY(waitFor([&]() { return unreadIn(room) == 0; }));
        QVERIFY(waitFor([&]() { return !shown(QStringLiteral("carol"), "unreadCount"); }));
        QCOMPARE(child(row("carol"), "friendAddress")->property("font").value<QFont>().weight(), QFont::Normal);
        QCOMPARE(child(row("carol"), "lastMessageText")->property("font").value<QFont>().weight(), QFont::Normal);
        QVERIFY(waitFor([&]() { return !menuOpen(QStringLiteral("carol")); }, 5000));
        // The list's own change for the new count comes after the badge's.
        settle();

        QVERIFY(openMenu(QStringLiteral("carol")));
        QVERIFY(findText(mWindow->contentItem(), QStringLiteral("Mute")));
        QCOMPARE(findText(mWindow->contentItem(), QStringLiteral("Mark as read")), nullptr);
    }

    // Mute asks the engine to mute the conversation; the row then shows the crossed bell and the menu offers Unmute
    // with the bell, which asks for the opposite.
    void muteAndUnmuteFromTheMenu() {
        const auto room = programRoomWith(mBob->uri());
        const auto muted = [&]() { return inSdkThread([room]() { return room->getMuted(); }); };
        QVERIFY(!muted());
        QVERIFY(openMenu(QStringLiteral("bob")));
        QVERIFY(clickText(QStringLiteral("Mute")));
        QVERIFY(waitFor([&]() { return muted(); }));
        QVERIFY(waitFor([&]() { return shown(QStringLiteral("bob"), "mutedIcon"); }));
        QVERIFY(waitFor([&]() { return !menuOpen(QStringLiteral("bob")); }, 5000));
        screenshot(QStringLiteral("chatlist-muted"));

        QVERIFY(openMenu(QStringLiteral("bob")));
        auto unmute = child(row("bob"), "muteButton");
        QCOMPARE(unmute->property("text").toString(), QStringLiteral("Unmute"));
        QCOMPARE(child(unmute, "icon")->property("imageSource").toUrl(),
                 QUrl(QStringLiteral("image://internal/bell.svg")));
        QVERIFY(clickText(QStringLiteral("Unmute")));
        QVERIFY(waitFor([&]() { return !muted(); }));
        QVERIFY(waitFor([&]() { return !shown(QStringLiteral("bob"), "mutedIcon"); }));
    }

    // Someone writing takes the preview's place with the writer's name; a draft shows in italic when nobody
    // writes, and keeps the writing notice italic while someone does.
    void theWriterAndTheDraftTakeThePreview() {
        auto bobRoom = mBob->roomWith(chatpeers::programUri());
        bobRoom->compose();
        QVERIFY(waitFor([&]() { return shown(QStringLiteral("bob"), "remoteComposingInfo"); }));
        QCOMPARE(text("bob", "remoteComposingInfo"), QStringLiteral("bob is writing…"));
        QVERIFY(!shown("bob", "lastMessageText"));
        QVERIFY(!child(row("bob"), "remoteComposingInfo")->property("font").value<QFont>().italic());

        auto core = coreOf(row("bob"));
        core->setSendingText(QStringLiteral("Half a thought"));
        QVERIFY(waitFor(
            [&]() { return child(row("bob"), "remoteComposingInfo")->property("font").value<QFont>().italic(); },
            5000));
        QCOMPARE(text("bob", "remoteComposingInfo"), QStringLiteral("bob is writing…"));
        screenshot(QStringLiteral("chatlist-writing"));

        // The message ends the typing.
        QVERIFY(write(mBob, "Done typing"));
        QVERIFY(
            waitFor([&]() { return text("bob", "remoteComposingInfo") == QStringLiteral("Draft : Half a thought"); }));
        QVERIFY(!shown("bob", "lastMessageText"));
        QVERIFY(child(row("bob"), "remoteComposingInfo")->property("font").value<QFont>().italic());
        screenshot(QStringLiteral("chatlist-draft"));

        core->setSendingText(QString());
        QVERIFY(waitFor([&]() { return shown(QStringLiteral("bob"), "lastMessageText"); }, 5000));
        QVERIFY(!shown("bob", "remoteComposingInfo"));
        QCOMPARE(text("bob", "lastMessageText"), QStringLiteral("Done typing"));
    }

    // The user's own last message: the envelope once delivered, one check once the peer has it, two once the peer
    // has read it; the warning circle when it could not be delivered.
    void theDeliveryIconFollowsTheLastSentMessage() {
        // The rows may be made anew at each re-sort: the icon is read from the row that holds carol each time.
        QStringList icons;
        const auto icon = [&]() {
            auto item = child(row(QStringLiteral("carol")), "deliveryIcon");
            const QString source =
                item && item->isVisible() ? item->property("imageSource").toUrl().toString() : QString();
            if (!source.isEmpty() && (icons.isEmpty() || icons.last() != source))
                icons.append(source);
            return source;
        };
        emit coreOf(row("carol"))->lSendTextMessage(QStringLiteral("On my way"));
        QVERIFY(waitFor([&]() { return icon() == QStringLiteral("image://internal/check.svg"); }));
        QVERIFY(mCarol->waitReceivedText("On my way"));
        screenshot(QStringLiteral("chatlist-delivered"));
        mCarol->markRead(mCarol->roomWith(chatpeers::programUri()));
        QVERIFY(waitFor([&]() { return icon() == QStringLiteral("image://internal/checks.svg"); }));
        // The envelope may pass between two looks; what was seen keeps the order of the states.
        const QStringList order{"image://internal/envelope-simple.svg", "image://internal/check.svg",
                                "image://internal/checks.svg"};
        QCOMPARE(icons, order.mid(order.size() - icons.size()));

        // Nobody of that name is signed in: kamailio answers that nobody is there.
        const auto nobody = inSdkThread([]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            auto room =
                core->createChatRoom(params, {parlovox::Factory::get()->createAddress(chatpeers::uriOf("nobody"))});
            room->createMessageFromUtf8("Anyone?")->send();
            return room;
        });
        QVERIFY(nobody);
        QVERIFY(waitFor([&]() { return shown(QStringLiteral("nobody"), "deliveryIcon"); }));
        QVERIFY(waitFor([&]() {
            return child(row("nobody"), "deliveryIcon")->property("imageSource").toUrl().toString() ==
                   QStringLiteral("image://internal/warning-circle.svg");
        }));
        screenshot(QStringLiteral("chatlist-not-delivered"));
    }

    // The icons of the last message's kinds stand before its text, in one order, several together.
    void theLastMessageKindShowsItsIcons_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("icons");
        QTest::newRow("reply") << "reply" << QStringList{"replyIcon"};
        QTest::newRow("forward") << "forward" << QStringList{"forwardIcon"};
        QTest::newRow("file") << "file" << QStringList{"fileIcon"};
        QTest::newRow("forwarded file") << "forwarded file" << QStringList{"forwardIcon", "fileIcon"};
        QTest::newRow("voice recording") << "voice recording" << QStringList{"voiceIcon"};
        QTest::newRow("meeting invitation") << "meeting invitation" << QStringList{"meetingIcon"};
        QTest::newRow("text") << "text" << QStringList{};
    }
    void theLastMessageKindShowsItsIcons() {
        QFETCH(QString, kind);
        QFETCH(QStringList, icons);
        auto room = mBob->roomWith(chatpeers::programUri());
        const std::string marker = "Kind " + kind.toStdString();
        std::shared_ptr<parlovox::ChatMessage> message;
        if (kind == "reply") {
            emit coreOf(row("bob"))->lSendTextMessage(QStringLiteral("A question?"));
            auto question = mBob->waitReceivedText("A question?");
            QVERIFY(question);
            message = room->createReplyMessage(question);
            message->addUtf8TextContent(marker);
        } else if (kind == "forward" || kind == "forwarded file") {
            auto original = kind == "forward"
                                ? mBob->sendText(mCarol->uri(), "Pass it on")
                                : mBob->sendFile(mBob->roomWith(mCarol->uri()), mBob->writeFile("plan.txt", 3000));
            QVERIFY(mCarol->waitReceived(1));
            QVERIFY(mBob->waitState(original, parlovox::ChatMessage::State::Delivered));
            message = room->createForwardMessage(original);
        } else if (kind == "file") {
            message = room->createEmptyMessage();
            message->addFileContent(
                parlovox::Factory::get()->createContentFromFile(mBob->writeFile("notes.txt", 2000).toStdString()));
        } else if (kind == "voice recording") {
            message = voiceMessage();
        } else if (kind == "meeting invitation") {
            message = room->createEmptyMessage();
            message->addUtf8TextContent(Invitation);
            message->getContents().back()->setSubtype("calendar");
        } else {
            message = room->createMessageFromUtf8(marker);
        }
        QVERIFY(message);
        const QString before = text("bob", "lastMessageText");
        message->send();
        QVERIFY(waitFor([&]() { return text("bob", "lastMessageText") != before; }));
        QVERIFY(waitFor([&]() { return kindIcons(QStringLiteral("bob")) == icons; }, 5000));
        // Laid out before the text, at their size; the rows may be made anew meanwhile, so each look finds them again.
        for (const auto &name : icons)
            QVERIFY2(waitFor(
                         [&]() {
                             auto icon = child(row("bob"), name.toLatin1().constData());
                             auto preview = child(row("bob"), "lastMessageText");
                             return icon && preview && icon->width() == 14.0 && icon->x() < preview->x();
                         },
                         5000),
                     qPrintable(name));
        screenshot(QStringLiteral("chatlist-kind-") + kind.replace(' ', '-'));
    }

    // Ephemeral messages on: the count-down clock among the status icons.
    void ephemeralMessagesShowTheClock() {
        QVERIFY(!shown("bob", "ephemeralIcon"));
        emit coreOf(row("bob"))->lSetEphemeralLifetime(60);
        QVERIFY(waitFor([&]() { return shown(QStringLiteral("bob"), "ephemeralIcon"); }));
        screenshot(QStringLiteral("chatlist-ephemeral"));
        emit coreOf(row("bob"))->lSetEphemeralLifetime(0);
        QVERIFY(waitFor([&]() { return !shown(QStringLiteral("bob"), "ephemeralIcon"); }));
    }

    // A conversation that is not encrypted is marked only while the account has both an end-to-end encryption
    // server and a conference factory.
    void theNotEncryptedWarningNeedsBothServers() {
        const std::unique_ptr<AccountGui> account(App::getInstance()->getCurrentAccount());
        QVERIFY(account && account->getCore());
        auto core = account->getCore();
        QVERIFY(!core->getKestServerUrl().isEmpty());
        QVERIFY(!core->getConferenceFactoryAddress().isEmpty());
        QVERIFY(waitFor([&]() { return shown(QStringLiteral("bob"), "notEncryptedIcon"); }, 5000));
        const QString server = core->getKestServerUrl();
        core->setKestServerUrl(QString());
        QVERIFY(waitFor([&]() { return !shown(QStringLiteral("bob"), "notEncryptedIcon"); }, 5000));
        core->setKestServerUrl(server);
        const QString factory = core->getConferenceFactoryAddress();
        core->setConferenceFactoryAddress(QString());
        QVERIFY(waitFor([&]() { return !shown(QStringLiteral("bob"), "notEncryptedIcon"); }, 5000));
        core->setConferenceFactoryAddress(factory);
        QVERIFY(waitFor([&]() { return shown(QStringLiteral("bob"), "notEncryptedIcon"); }, 5000));
    }

    // The search reloads the list; the current conversation stays current while it passes, is lost when it does not
    // and is not brought back when the search is cleared.
    void aSearchKeepsTheSelectionOnlyWhileItPasses() {
        QSignalSpy done(list(), SIGNAL(researchDone()));
        QVERIFY(clickRow(QStringLiteral("carol")));
        const QString carol = coreOf(row("carol"))->getIdentifier();
        QCOMPARE(identifierOf(currentChat()), carol);

        // While the list reloads its rows give way to the busy indicator.
        mLoadings.clear();
        connect(list(), SIGNAL(loadingChanged()), this, SLOT(recordLoading()));
        QVERIFY(typeSearch(QStringLiteral("car"), done));
        disconnect(list(), SIGNAL(loadingChanged()), this, SLOT(recordLoading()));
        QVERIFY(!mLoadings.isEmpty());
        QVERIFY(mLoadings.first().loading && mLoadings.first().busyShown && !mLoadings.first().rowShown);
        QVERIFY(!mLoadings.last().loading && !mLoadings.last().busyShown && mLoadings.last().rowShown);
        QVERIFY(!list()->property("makingResearch").toBool());
        QCOMPARE(titles(), QStringList{"carol"});
        QCOMPARE(identifierOf(currentChat()), carol);
        QCOMPARE(currentIndex(), 0);

        QVERIFY(typeSearch(QStringLiteral("bob"), done));
        QCOMPARE(titles(), QStringList{"bob"});
        QCOMPARE(currentIndex(), -1);
        QCOMPARE(currentChat(), nullptr);

        QVERIFY(typeSearch(QString(), done));
        QVERIFY(titles().contains(QStringLiteral("carol")));
        QCOMPARE(currentIndex(), -1);
    }

    // Marking all as read reaches only the conversations the search shows.
    void markAllAsReadKeepsToTheSearch() {
        QVERIFY(write(mBob, "One for Bob"));
        QVERIFY(write(mCarol, "One for Carol"));
        const auto bob = programRoomWith(mBob->uri());
        const auto carol = programRoomWith(mCarol->uri());
        QVERIFY(waitFor([&]() { return unreadIn(bob) > 0 && unreadIn(carol) > 0; }));
        QSignalSpy done(list(), SIGNAL(researchDone()));
        QVERIFY(typeSearch(QStringLiteral("bob"), done));
        QMetaObject::invokeMethod(list(), "markAllAsRead");
        QVERIFY(waitFor([&]() { return unreadIn(bob) == 0; }));
        settle();
        QVERIFY(unreadIn(carol) > 0);
        QVERIFY(typeSearch(QString(), done));
    }

    // Writing chatToSelect with a conversation the list leaves out (one the search does not show) lists and
    // selects it, and reads null again.
    void chatToSelectAddsAnUnlistedConversation() {
        QSignalSpy done(list(), SIGNAL(researchDone()));
        QVERIFY(typeSearch(QStringLiteral("bob"), done));
        QCOMPARE(titles(), QStringList{"bob"});
        // A handle is owned by the QML engine once it reaches QML, as the program's own handles are.
        auto carol =
            new ChatGui(inSdkThread([room = programRoomWith(mCarol->uri())]() { return ChatCore::create(room); }));
        const QString identifier = carol->getCore()->getIdentifier();
        list()->setProperty("chatToSelect", QVariant::fromValue(carol));
        QCOMPARE(list()->property("chatToSelect").value<QObject *>(), nullptr);
        QVERIFY(waitFor([&]() { return identifierOf(currentChat()) == identifier; }, 5000));
        QCOMPARE(count(), 2);
        QCOMPARE(titles().value(currentIndex()), QStringLiteral("carol"));
        QCOMPARE(list()->property("chatToSelect").value<QObject *>(), nullptr);
        QVERIFY(typeSearch(QString(), done));
    }

    // Markup in what peers write, a subject and a message, shows as the very characters sent.
    void peerMarkupShowsAsPlainText() {
        const std::string subject = "<b>Plans</b> & <i>more</i>";
        QVERIFY(groupRoom(subject));
        const QString title = QString::fromStdString(subject);
        QCOMPARE(text(title, "friendAddress"), title);
        const std::string markup = "<b>bold</b> <img src=\"x.png\"> <a href=\"file:///etc/passwd\">link</a>";
        QVERIFY(write(mBob, markup));
        for (auto item : {child(row(title), "friendAddress"), child(row("bob"), "lastMessageText")}) {
            QCOMPARE(item->property("textFormat").toInt(), static_cast<int>(Qt::PlainText));
            // Drawn as markup, the tags would take no room.
            QVERIFY2(qAbs(item->property("implicitWidth").toReal() - plainWidth(item)) < 2,
                     qPrintable(item->property("text").toString()));
        }
        screenshot(QStringLiteral("chatlist-markup"));
    }

    // Markup in the name a peer goes by (here a contact's name, as a directory may deliver it) shows as the very
    // characters in the title and in the notice that the peer is writing.
    void aPeerNameWithMarkupShowsAsPlainText() {
        const std::string name = "<b>Eve</b> <img src=\"x.png\"> &amp;";
        inSdkThread([name]() {
            auto contact = chatpeers::programCore()->createFriend();
            contact->setName(name);
            contact->setAddress(parlovox::Factory::get()->createAddress(chatpeers::uriOf("eve")));
            FriendLists::appList()->addFriend(contact);
        });
        auto eve = chatpeers::ChatPeer::make("eve");
        QVERIFY(eve->waitRegistered());
        auto room = eve->roomWith(chatpeers::programUri());
        eve->sendText(room, "Hello from Eve");
        const QString title = QString::fromStdString(name);
        QVERIFY(waitFor([&]() { return row(title) != nullptr; }));
        room->compose();
        QVERIFY(waitFor([&]() { return shown(title, "remoteComposingInfo"); }));
        auto notice = child(row(title), "remoteComposingInfo");
        QCOMPARE(notice->property("text").toString(), title + QStringLiteral(" is writing…"));
        for (auto item : {notice, child(row(title), "friendAddress")}) {
            QCOMPARE(item->property("textFormat").toInt(), static_cast<int>(Qt::PlainText));
            QVERIFY2(qAbs(item->property("implicitWidth").toReal() - plainWidth(item)) < 2,
                     qPrintable(item->property("text").toString()));
        }
        screenshot(QStringLiteral("chatlist-markup-name"));
        eve->sendText(room, "Bye");
        QVERIFY(waitFor([&]() { return !shown(title, "remoteComposingInfo"); }));
    }

    // The leave entry is only a group's; it asks first, a cancel sends nothing, a confirm leaves the group.
    void leaveAGroupAfterItsConfirmation() {
        const QString title = QStringLiteral("<b>Plans</b> & <i>more</i>");
        QVERIFY(openMenu(QStringLiteral("bob")));
        QCOMPARE(findText(mWindow->contentItem(), QStringLiteral("Leave")), nullptr);
        closeMenus();

        const auto room = programRoomWithSubject(title.toStdString());
        const auto state = [room]() { return inSdkThread([room]() { return room->getState(); }); };
        QCOMPARE(state(), parlovox::ChatRoom::State::Created);
        QVERIFY(chooseConfirmed(title, QStringLiteral("Leave"), QStringLiteral("Leave the conversation ?")));
        screenshot(QStringLiteral("chatlist-leave-confirmation"));
        QVERIFY(clickText(QStringLiteral("Cancel")));
        QVERIFY(waitFor([&]() { return !findText(mWindow->contentItem(), QStringLiteral("Leave the conversation ?")); },
                        5000));
        settle();
        QCOMPARE(state(), parlovox::ChatRoom::State::Created);

        QVERIFY(chooseConfirmed(title, QStringLiteral("Leave"), QStringLiteral("Leave the conversation ?")));
        QVERIFY(clickText(QStringLiteral("Confirm")));
        QVERIFY(waitFor([&]() { return state() == parlovox::ChatRoom::State::Terminated; }));
        QVERIFY(waitFor([&]() { return !menuOpen(title); }, 5000));
    }

    // Delete asks first; a cancel keeps the conversation, a confirm deletes it in the engine, and the conversation
    // that takes the selected row becomes current.
    void deleteAfterItsConfirmationSelectsTheNextRow() {
        QVERIFY(nextSecond());
        QVERIFY(write(mBob, "Newest"));
        QVERIFY(waitFor([&]() { return indexOf(QStringLiteral("bob")) == 0; }));
        QVERIFY(clickRow(QStringLiteral("bob")));
        QCOMPARE(currentIndex(), 0);
        const QString next = coreOf(rowAt(1))->getIdentifier();
        const auto exists = [uri = mBob->uri()]() { return programRoomWith(uri) != nullptr; };

        QVERIFY(chooseConfirmed(QStringLiteral("bob"), QStringLiteral("Delete"),
                                QStringLiteral("Delete the conversation ?")));
        QVERIFY(clickText(QStringLiteral("Cancel")));
        settle();
        QVERIFY(exists());
        QCOMPARE(indexOf(QStringLiteral("bob")), 0);

        QVERIFY(chooseConfirmed(QStringLiteral("bob"), QStringLiteral("Delete"),
                                QStringLiteral("Delete the conversation ?")));
        QVERIFY(clickText(QStringLiteral("Confirm")));
        QVERIFY(waitFor([&]() { return !exists(); }));
        QVERIFY(waitFor([&]() { return indexOf(QStringLiteral("bob")) == -1; }));
        QVERIFY(waitFor([&]() { return currentIndex() == 0 && identifierOf(currentChat()) == next; }, 5000));
        screenshot(QStringLiteral("chatlist-deleted"));
    }

    // A conversation selected out of sight is scrolled into the middle of the view, and the top one back to the top.
    void theCurrentRowIsScrolledIntoView() {
        const int before = count();
        const QString selected = identifierOf(currentChat());
        QVERIFY(!selected.isEmpty());
        QVERIFY(nextSecond());
        inSdkThread([]() {
            auto core = chatpeers::programCore();
            for (int index = 0; index < 12; ++index) {
                auto params = core->createConferenceParams(nullptr);
                params->enableChat(true);
                core->createChatRoom(params, {parlovox::Factory::get()->createAddress(
                                                 chatpeers::uriOf("extra" + std::to_string(index)))});
            }
        });
        QVERIFY(waitFor([&]() { return count() == before + 12; }));
        const int last = count() - 1;
        QVERIFY(!inView(last));
        // Newer conversations came above the selected one, which stayed selected on its new row.
        QVERIFY(waitFor([&]() { return currentIndex() > 0 && identifierAt(currentIndex()) == selected; }, 5000));
        QCOMPARE(identifierOf(currentChat()), selected);
        select(last);
        QVERIFY(waitFor([&]() { return currentIndex() == last && inView(last); }, 5000));
        QVERIFY(list()->property("contentY").toReal() > 0);
        screenshot(QStringLiteral("chatlist-scrolled"));
        select(0);
        QVERIFY(waitFor([&]() { return currentIndex() == 0 && inView(0); }, 5000));
        QCOMPARE(list()->property("contentY").toReal(), 0.0);
    }

    // Deleting the selected bottom row leaves no conversation selected.
    void deletingTheSelectedBottomRowSelectsNothing() {
        const int last = count() - 1;
        select(last);
        QVERIFY(waitFor([&]() { return currentIndex() == last && inView(last); }, 5000));
        const QString title = coreOf(rowAt(last))->getTitle();
        QVERIFY(chooseConfirmed(title, QStringLiteral("Delete"), QStringLiteral("Delete the conversation ?")));
        QVERIFY(clickText(QStringLiteral("Confirm")));
        QVERIFY(waitFor([&]() { return count() == last; }));
        QVERIFY2(waitFor([&]() { return currentChat() == nullptr; }, 5000),
                 qPrintable(QStringLiteral("row %1 of %2").arg(currentIndex()).arg(count())));
    }

    void cleanupTestCase() {
        mWindow.reset();
        mBob.reset();
        mCarol.reset();
        mDave.reset();
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol", "dave", "eve"};
    options.conferenceServer = true;
    options.fileTransferServer = true;
    options.keyServer = true;
    options.display = true;
    return chatpeers::run<ChatListViewTest>(argc, argv, options);
}

#include "tst_chatlistview.moc"
