/*
 * Tells one continuous story through the meetings tab: Qt Test runs the slots in the order
 * written, and the middle cases work on the meeting an earlier one booked, so they cannot be moved
 * or run alone. The program's engine is the organiser; two further engines, mBob and mCarol, are
 * the invitees, whose invitations count up to one, two and three as the meeting is booked, moved
 * and cancelled. Items are looked up by object name, often anew for a step, because lists and
 * stacks replace them. What the program's engine stores is read through inSdkThread.
 */
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "models/contact/FriendLists.hpp"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

// The meetings tab of the running program's main window on a virtual display, used with real clicks and keys:
// a meeting for tomorrow 10:00 to 11:00 with two contacts and a description is refused while incomplete, then
// booked on the conference server; it shows in the list under tomorrow, its invitees' engines receive the
// invitation and the user's conversations show its card; moved to 10:30 it is sent again; joined from the detail
// pane it reaches the conference; cancelled and deleted from the list it leaves the list and the cards say so.
namespace {
using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using mainwindowitems::callsWindow;
using mainwindowitems::clickOn;
using mainwindowitems::collectNamed;
using mainwindowitems::findNamed;
using mainwindowitems::findTextHolding;
using mainwindowitems::mainWindow;
using mainwindowitems::type;

#ifdef QUILBEX7_MEETINGS_ENCRYPTED
// Decides at compile time whether a key server is started, whether initTestCase waits for keys,
// which kind of chat room the invitations must arrive in and how the pictures are named.
constexpr bool EncryptedInvitations = true;
#else
constexpr bool EncryptedInvitations = false;
#endif

// rowOf finds the meeting's row by this text alone, so another meeting booked during the run needs
// a different subject, as "Zoned" has.
constexpr auto Subject = "Quarterly planning";
constexpr auto Description = "Bring the figures";

// A missing item reads as an empty text, so a comparison fails or is tried again instead of
// dereferencing null.
QString textOf(QQuickItem *item) {
    return item ? item->property("text").toString() : QString();
}

// The meetings the program's engine stores.
int storedMeetings() {
    // Counts what the engine holds rather than what the list shows, which lets the cases tell a
    // refused or abandoned form from a booked meeting.
    return inSdkThread(
        []() { return int(chatpeers::programCore()->getDefaultAccount()->getConferenceInformationList().size()); });
}

// Null unless there is exactly one call and its streams run, so the result can be the condition of
// a wait.
std::shared_ptr<parlovox::Call> conferenceCall() {
    return inSdkThread([]() -> std::shared_ptr<parlovox::Call> {
        const auto list = chatpeers::programCore()->getCalls();
        if (list.size() != 1 || list.front()->getState() != parlovox::Call::State::StreamsRunning)
            return nullptr;
        return list.front();
    });
}
} // namespace

// The helpers stand outside the private slots, since Qt Test could run one placed among them as a
// case. The peers are made in initTestCase and dropped in cleanupTestCase.
class MeetingPageTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    // Set while the meeting is booked and read by the cases after it, so that they expect the date
    // that was chosen without asking the clock again.
    QDateTime mStart;

    // Without a second argument the whole window is searched. The same happens when the second
    // argument is a lookup that found nothing, so a pane should be known to be shown before it is
    // searched in.
    static QQuickItem *find(const char *name, QQuickItem *under = nullptr) {
        return findNamed(under ? under : mainWindow()->contentItem(), QLatin1String(name));
    }
    // A popup's item: in the window's overlay, made by a list's row without an object parent, or by the page.
    static QQuickItem *findInWindow(const char *name) {
        // Two trees are searched, the visual one first and then the object tree. An item that only
        // one of them reaches is still found; in the second, hidden items of the same name are
        // passed over.
        if (auto shown = find(name))
            return shown;
        for (auto item : mainWindow()->findChildren<QQuickItem *>(QLatin1String(name)))
            if (item->isVisible())
                return item;
        return nullptr;
    }
    static bool click(QQuickItem *item) { return clickOn(mainWindow(), item); }
    // The popup an item is shown in: its ancestor right under the window's overlay.
    static QQuickItem *popupOf(QQuickItem *item) {
        // Climbs until the parent is the overlay. An item outside any overlay gives its topmost
        // ancestor, and null gives null.
        while (item && item->parentItem() && !item->parentItem()->inherits("QQuickOverlay"))
            item = item->parentItem();
        return item;
    }
    // Every shown text at or under item.
    static void collectTexts(QQuickItem *item, QList<QQuickItem *> &found) {
        // A hidden item ends the search of its whole branch.
        if (!item || !item->isVisible())
            return;
        // The class is asked for by name because QQuickText belongs to Qt's private headers.
        if (item->inherits("QQuickText"))
            found.append(item);
        for (auto child : item->childItems())
            collectTexts(child, found);
    }
    // A list's row, looked up again until a click lands on it: lists make their rows again as data comes.
    static bool clickRow(const std::function<QQuickItem *()> &lookup, Qt::MouseButton button = Qt::LeftButton) {
        // The lookup runs again at each try: a pointer kept from before could belong to a row the
        // list has since destroyed.
        return waitFor([&]() { return clickOn(mainWindow(), lookup(), button); });
    }
    static void screenshot(QQuickWindow *window, const QString &name) {
        // The spy is there before the update is asked for, so the frame that follows cannot be
        // missed. The wait's result is not used: the picture is taken even if no frame came.
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        waitFor([&]() { return swapped.count() > 0; });
        // The picture is of the display, not of one window. In the encrypted build "empty" is
        // saved under the name meetingpage-encrypted-empty, so the two builds keep their pictures
        // apart.
        displayScreenshot(*chatpeers::environment().display,
                          QLatin1String(EncryptedInvitations ? "meetingpage-encrypted-" : "meetingpage-") + name);
    }
    // The texts of the main window's toasts now shown.
    static QStringList toasts() {
        // The list is empty while the window has no popup layout, and entries that are not objects
        // are left out, so callers can search it at any time.
        QStringList found;
        auto layout = mainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        if (!layout)
            return found;
        for (const auto &toast : layout->property("popupList").toList())
            if (auto object = toast.value<QObject *>())
                found.append(object->property("description").toString());
        return found;
    }
    // The cases use index 2 for the conversations and 3 for the meetings. A failed check here
    // returns from this helper only, and the case goes on with the failure recorded.
    static void openTab(int index) {
        QVERIFY(waitFor([]() { return find("tabbar") != nullptr; }));
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(find("tabbar"), "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, index));
        QVERIFY(click(button));
    }
    static QQuickItem *meetingList() { return find("meetingListView"); }
    // Hours and minutes typed into an hour box as the keyboard does: its whole text replaced, then Return.
    static bool typeTime(QQuickItem *box, const QString &digits) {
        if (!click(box))
            return false;
        // Select-all makes the typed digits replace the old time instead of joining it, and Return
        // commits them. Typing 1030 gives 10:30.
        QTest::keyClick(mainWindow(), Qt::Key_A, Qt::ControlModifier);
        type(mainWindow(), digits);
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        return true;
    }
    // The page's two stacks at rest, their panes in place.
    static bool settled() {
        // A click during a transition could land beside a button that is still moving. The left
        // stack has to exist, whereas the right one may be missing.
        return waitFor([]() {
            auto left = find("meetingLeftStack");
            auto right = find("rightPanelStackView");
            return left && !left->property("busy").toBool() && (!right || !right->property("busy").toBool());
        });
    }
    // The list's row of the meeting with that subject.
    static QQuickItem *rowOf(const QString &subject) {
        // Subjects are compared whole. The pointer returned holds only until the list makes its
        // rows again, so it is best used at once.
        QList<QQuickItem *> rows;
        collectNamed(meetingList(), QStringLiteral("meetingListItem"), rows);
        for (auto row : rows)
            if (textOf(findNamed(row, QStringLiteral("meetingSubject"))) == subject)
                return row;
        return nullptr;
    }
    // The cases click this card and not the row, which holds the day number as well.
    static QQuickItem *cardOf(QQuickItem *row) { return findNamed(row, QStringLiteral("meetingCard")); }

    // The invitation cards of the user's conversation with peer, oldest first.
    QList<QQuickItem *> cardsWith(const std::shared_ptr<ChatPeer> &peer) {
        // Leaves the conversations tab open on that peer, which previewSays relies on and a later
        // step in the meetings tab has to undo with openTab. A peer other than mBob is taken for
        // Carol.
        const QString name = peer == mBob ? QStringLiteral("Bob Builder") : QStringLiteral("Carol Singer");
        openTab(2);
        QList<QQuickItem *> found;
        // An empty list is returned when the conversation cannot be opened, so callers put the
        // whole lookup in a wait for the number of cards they expect.
        if (!waitFor([&]() { return findTextHolding(find("chatListView"), name); }))
            return found;
        if (!click(findTextHolding(find("chatListView"), name)))
            return found;
        waitFor([&]() { return find("chatMessagesListView", find("selectedChatView")) != nullptr; });
        collectNamed(find("chatMessagesListView", find("selectedChatView")), QStringLiteral("invitationInfo"), found);
        // Sorted by height on the screen, because the order of items in the tree need not be the
        // order in which they are shown. The last card is thus the newest.
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }
    static bool isInvitation(const std::shared_ptr<parlovox::ChatMessage> &message) {
        return message->hasConferenceInvitationContent();
    }
    // The conversation list names what the last invitation was, never its iCalendar.
    static bool previewSays(const QString &summary) {
        // The summary is waited for and the raw calendar text is then ruled out once. The
        // conversations tab has to be open.
        return waitFor([&]() { return findTextHolding(find("chatListView"), summary) != nullptr; }) &&
               !findTextHolding(find("chatListView"), QStringLiteral("VCALENDAR"));
    }
    static int invitationsReceivedBy(const std::shared_ptr<ChatPeer> &peer) {
        // The count covers the whole run and never starts again, so each case expects one more
        // than the step before it.
        return int(std::count_if(peer->received().begin(), peer->received().end(), isInvitation));
    }

private slots:
    void initTestCase() {
        // The longer limit allows for the program's start; the waits after it use the default one.
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        // The keys of all three have to be there before the first invitation, which would
        // otherwise have nothing to be encrypted with.
        if (EncryptedInvitations) {
            QVERIFY(
                waitFor([]() { return inSdkThread([]() { return chatpeers::programCore()->kestX3DhAvailable(); }); }));
            QVERIFY(waitFor([this]() { return mBob->keysAvailable() && mCarol->keysAvailable(); }));
        }
        for (auto [name, peer] : {std::pair{"Bob Builder", mBob}, {"Carol Singer", mCarol}})
            inSdkThread([name = std::string(name), uri = peer->uri()]() {
                // Contacts are made in the engine's thread. Their names are the texts that
                // cardsWith and the participant picker look for, so the spelling has to be the
                // same in all these places.
                auto contact = chatpeers::programCore()->createFriend();
                contact->setName(name);
                contact->setAddress(parlovox::Factory::get()->createAddress(uri));
                FriendLists::appList()->addFriend(contact);
            });
        // Typed keys go to the active window, so it is shown first and then activated before any
        // case starts.
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), EventTimeoutMs));
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
    }

    void cleanupTestCase() {
        // The call is ended before the invitees' engines go, so a case that failed inside the
        // conference does not leave it running.
        inSdkThread([]() { chatpeers::programCore()->terminateAllCalls(); });
        mBob.reset();
        mCarol.reset();
    }

    // Without any meeting the tab offers to create one.
    void anEmptyListOffersTheFirstMeeting() {
        // Has to come before the booking, as does the case after it: both expect a list without
        // meetings.
        openTab(3);
        QVERIFY(waitFor([]() { return find("listLayout") != nullptr; }));
        QVERIFY(waitFor([]() { return find("noItemButton") != nullptr; }));
        QCOMPARE(textOf(find("meetingListEmptyText")), QStringLiteral("No meeting"));
        screenshot(mainWindow(), QStringLiteral("empty"));
    }

    // A page made where it is not yet shown, as under a tab or a window still hidden, is reset by its first
    // change of visibility: once shown it still has one list pane, and an empty list still offers a first meeting.
    void aPageMadeHiddenHasOneListPane() {
        // Declared before the page, so it is destroyed after it, and the page never outlives the
        // item it is parented to.
        QQuickItem holder;
        holder.setVisible(false);
        holder.setParentItem(mainWindow()->contentItem());
        holder.setSize(mainWindow()->contentItem()->size());
        // Taken from an item already shown, so the page is built by the program's own QML engine
        // with the types and context it has registered.
        auto engine = qmlEngine(find("tabbar"));
        QQmlComponent component(engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Parlovox/view/Page/Main/Meeting/MeetingPage.qml")));
        // Parented before its bindings complete, as a loader makes its item.
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.beginCreate(engine->rootContext())));
        QVERIFY2(page, qPrintable(component.errorString()));
        page->setParentItem(&holder);
        page->setSize(holder.size());
        // The bindings complete and the page's start-up code runs here, while the holder is still
        // hidden; showing the holder afterwards gives the change of visibility under test.
        component.completeCreate();
        holder.setVisible(true);

        // The search starts at this page and not at the window, whose own meetings tab may hold
        // items of the same names.
        QVERIFY(waitFor([&]() { return findNamed(page.get(), QStringLiteral("noItemButton")) != nullptr; }));
        auto stack = findNamed(page.get(), QStringLiteral("meetingLeftStack"));
        QVERIFY(stack);
        // A reset that added a pane instead of replacing it would give a depth of 2.
        QCOMPARE(stack->property("depth").toInt(), 1);
        // The panes in the item tree are counted as well, because one left behind would not show
        // in the stack's depth.
        QList<QQuickItem *> panes;
        collectNamed(page.get(), QStringLiteral("listLayout"), panes);
        QCOMPARE(panes.size(), 1);
        QCOMPARE(textOf(findNamed(page.get(), QStringLiteral("meetingListEmptyText"))), QStringLiteral("No meeting"));
        screenshot(mainWindow(), QStringLiteral("made-hidden"));
    }

    // The form refuses a meeting without subject or participants, and one that ends as it starts, with the texts
    // that say why; nothing reaches the engine. Then tomorrow 10:00 to 11:00 with Bob and Carol and a description
    // is booked and shows in the list under tomorrow.
    void aMeetingIsScheduledForTomorrowWithTwoContacts() {
        openTab(3);
        QVERIFY(waitFor([]() { return find("newMeetingButton") != nullptr; }));
        QVERIFY(click(find("newMeetingButton")));
        QVERIFY(waitFor([]() { return find("createMeetingForm") != nullptr; }));
        QVERIFY(settled());
        auto form = find("createMeetingForm");
        screenshot(mainWindow(), QStringLiteral("new"));

        // No subject, no participant.
        QVERIFY(click(find("createMeetingButton")));
        // The form names both missing fields in one text, so the same toast is expected for an
        // empty form and for one with a subject only.
        const QString mandatory = QStringLiteral("Please fill the title and select at least one participant");
        QVERIFY(waitFor([&]() { return toasts().contains(mandatory); }));
        screenshot(mainWindow(), QStringLiteral("refused-empty"));

        QVERIFY(click(find("meetingTitleInput", form)));
        type(mainWindow(), QString::fromLatin1(Subject));
        // A subject alone is not enough.
        const int toastsBefore = int(toasts().count(mandatory));
        QVERIFY(click(find("createMeetingButton")));
        QVERIFY(
            waitFor([&]() { return int(toasts().count(mandatory)) > toastsBefore || toasts().contains(mandatory); }));

        // Tomorrow, from the calendar, with the keyboard.
        QVERIFY(click(find("meetingStartDate", form)));
        QVERIFY(waitFor([]() { return findInWindow("calendarBackground") != nullptr; }));
        // The arrow key works only once a day has the focus; sent earlier, it would go to the
        // field that opened the calendar.
        QVERIFY(waitFor([]() {
            auto focused = mainWindow()->activeFocusItem();
            return focused && focused->objectName() == QLatin1String("focusDay");
        }));
        // The calendar starts on today, so one step to the right is tomorrow, also at the end of a
        // month.
        QTest::keyClick(mainWindow(), Qt::Key_Right);
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        mStart = QDateTime(QDate::currentDate().addDays(1), QTime(10, 0));
        // 10:00 typed into the start hour: the end follows an hour later.
        auto startHour = find("meetingStartHour", form);
        // Typing 1000 sets 10:00, and the duration of 1h shows that the end went to 11:00 although
        // nobody typed it.
        QVERIFY(typeTime(startHour, QStringLiteral("1000")));
        QVERIFY(waitFor([&]() { return textOf(find("meetingDurationText", form)) == QStringLiteral("1h"); }));

        QVERIFY(click(find("meetingDescription", form)));
        type(mainWindow(), QString::fromLatin1(Description));
        screenshot(mainWindow(), QStringLiteral("filled"));

        // Two contacts picked from the contact book.
        QVERIFY(click(find("addParticipantsButton", form)));
        QVERIFY(waitFor([]() { return find("addParticipantsForm") != nullptr; }));
        QVERIFY(settled());
        auto picker = find("addParticipantsForm");
        // With nobody chosen there is nothing to apply.
        QVERIFY(!find("applyParticipantsButton")->isEnabled());
        for (const char *name : {"Bob Builder", "Carol Singer"}) {
            QVERIFY(waitFor([&]() { return findTextHolding(find("contactList", picker), name) != nullptr; }));
            QVERIFY(clickRow([&]() { return findTextHolding(find("contactList", picker), name); }));
        }
        QVERIFY(waitFor([&]() { return picker->property("selectedParticipantsCount").toInt() == 2; }));
        screenshot(mainWindow(), QStringLiteral("participants"));
        QVERIFY(click(find("applyParticipantsButton")));
        QVERIFY(waitFor([]() { return find("createMeetingForm") != nullptr; }));
        QVERIFY(settled());
        // The stack has changed panes and come back, so the form is looked up again and the
        // earlier pointer is not used any more.
        form = find("createMeetingForm");
        QList<QQuickItem *> names;
        QVERIFY(waitFor([&]() {
            // Emptied at each try, or the names found by one try would be added to those of the
            // last and the count of 2 be passed over.
            names.clear();
            collectNamed(form, QStringLiteral("meetingParticipantName"), names);
            return names.size() == 2;
        }));
        // Neither the two refusals nor filling in the form has stored anything; the next click is
        // the first that may.
        QCOMPARE(storedMeetings(), 0);

        QVERIFY(click(find("createMeetingButton")));
        QVERIFY(waitFor([]() { return toasts().contains(QStringLiteral("Meeting successfully created")); }, 30000));
        // The list pane is back and the creation page gone, so the row is not searched for behind
        // a page that is still leaving.
        QVERIFY(waitFor([]() { return find("listLayout") != nullptr && !find("createConf"); }));
        QCOMPARE(storedMeetings(), 1);
        QVERIFY(settled());
        QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) != nullptr; }));
        auto row = rowOf(QString::fromLatin1(Subject));
        QCOMPARE(textOf(findNamed(row, QStringLiteral("meetingTimeRange"))), QStringLiteral("10:00 - 11:00"));
        // The rows are titled with their month, above them.
        auto month = find("meetingMonthHeader");
        QVERIFY(month && month->isVisible());
        QVERIFY(!textOf(month).isEmpty());
        // Both heights are taken in window coordinates, since the header and the row have
        // different parents.
        QVERIFY(month->mapToScene(QPointF()).y() < row->mapToScene(QPointF()).y());
        screenshot(mainWindow(), QStringLiteral("created"));
        // The calendar button brings today back: its note becomes the current row, drawn as selected.
        QVERIFY(click(find("scrollToCurrentDateButton")));
        // The card's colour is the visible sign of the current row, and it is waited for because
        // the list may still be scrolling.
        QVERIFY(waitFor([]() {
            auto today = find("meetingTodayPlaceholder", meetingList());
            auto card = today ? findNamed(today, QStringLiteral("meetingCard")) : nullptr;
            return card && card->property("color").value<QColor>() == QColor(QStringLiteral("#DFECF2"));
        }));
        // The note for today is no meeting, so selecting it must not leave a detail pane open.
        QVERIFY(!find("meetingDetail"));
        screenshot(mainWindow(), QStringLiteral("today"));

        // Its invitees are told, end-to-end encrypted when the key server is there (the rooms' keys are fetched
        // first, which takes its time).
        QVERIFY(waitFor([this]() { return invitationsReceivedBy(mBob) == 1 && invitationsReceivedBy(mCarol) == 1; },
                        60000));
        // Other messages in the conversations are skipped. The capability is compared with the
        // build's setting, so an encrypted room in the plain build fails as much as a plain one in
        // the encrypted build.
        for (const auto &peer : {mBob, mCarol})
            for (const auto &message : peer->received())
                if (isInvitation(message))
                    QCOMPARE(message->getChatRoom()->hasCapability(
                                 static_cast<int>(parlovox::ChatRoom::Capabilities::Encrypted)),
                             EncryptedInvitations);
        // Under tomorrow's date, today holding the note that nothing happens today (the row looked up again: the
        // list makes its rows anew as it reloads).
        QQuickItem *day = nullptr;
        // The number is a text inside the named item, so the wait also covers the moment when the
        // item exists but its child does not yet.
        QVERIFY(waitFor([&]() {
            return (day = findNamed(rowOf(QString::fromLatin1(Subject)), QStringLiteral("meetingDayNumber"))) &&
                   !day->childItems().isEmpty();
        }));
        // The day is written without a leading zero: the fifth reads 5.
        QCOMPARE(textOf(day->childItems().first()), QString::number(mStart.date().day()));
        QVERIFY(find("meetingTodayPlaceholder", meetingList()));
        QCOMPARE(textOf(find("meetingTodayPlaceholderText", meetingList())), QStringLiteral("No meeting for today"));
        // The user's conversations with both show the card.
        for (const auto &peer : {mBob, mCarol}) {
            QList<QQuickItem *> cards;
            // cardsWith opens the conversation again at each try, so a card that arrives late is
            // still found.
            QVERIFY(waitFor([&]() { return (cards = cardsWith(peer)).size() == 1; }));
            // The hours are shown in the machine's zone, so this text holds only where that zone
            // is UTC.
            QCOMPARE(textOf(findNamed(cards.first(), QStringLiteral("invitationTimeRange"))),
                     QStringLiteral("from 10:00 to 11:00 (UTC0)"));
            QCOMPARE(textOf(findNamed(cards.first(), QStringLiteral("invitationDayNumber"))),
                     QString::number(mStart.date().day()));
        }
        // The conversation list is still open from the loop above, which this check needs.
        QVERIFY(previewSays(QStringLiteral("Meeting invitation")));
        screenshot(mainWindow(), QStringLiteral("card-sent"));
    }

    // The detail pane shows the meeting; its edit button moves it half an hour later, which is sent again: the
    // invitees' conversations get a card with the new hours. An end at or before the start ends the next day.
    // At the window's minimum size, the calendar of the creation form and of the edit form opens whole in the
    // window.
    void theCalendarOpensWholeInTheSmallestWindow_data() {
        // The edit row needs the booked meeting, so this case stands after the booking and before
        // the cancellation.
        QTest::addColumn<QString>("form");
        QTest::newRow("creation") << QStringLiteral("createMeetingForm");
        QTest::newRow("edit") << QStringLiteral("editMeetingForm");
    }
    void theCalendarOpensWholeInTheSmallestWindow() {
        QFETCH(QString, form);
        const bool creation = form == QStringLiteral("createMeetingForm");
        auto window = mainWindow();
        const QSize size = window->size();
        // The guard also runs when a check returns early, so the cases that follow find the old
        // window size and no calendar lying over the page. The popup is closed first, while the
        // window still has the size it was opened in.
        const auto restore = qScopeGuard([&]() {
            if (auto popup = window->findChild<QObject *>(QStringLiteral("calendarPopup")))
                QMetaObject::invokeMethod(popup, "close");
            window->resize(size);
        });
        window->resize(window->minimumWidth(), window->minimumHeight());
        // The resize takes effect through the event loop, so the page is used only after the
        // window reports the new width.
        QVERIFY(waitFor([&]() { return window->width() == window->minimumWidth(); }));
        openTab(3);
        if (creation) {
            QVERIFY(waitFor([]() { return find("newMeetingButton") != nullptr; }));
            QVERIFY(click(find("newMeetingButton")));
        } else {
            QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) != nullptr; }));
            QVERIFY(settled());
            // The edit form is reached through the meeting's detail pane, so the row's card is
            // clicked first.
            QVERIFY(clickRow([]() { return cardOf(rowOf(QString::fromLatin1(Subject))); }));
            QVERIFY(waitFor([]() { return find("editMeetingButton", find("meetingDetail")) != nullptr; }));
            QVERIFY(settled());
            QVERIFY(click(find("editMeetingButton", find("meetingDetail"))));
        }
        QVERIFY(waitFor([&]() { return find(qPrintable(form)) != nullptr; }));
        QVERIFY(settled());
        QVERIFY(click(find("meetingStartDate", find(qPrintable(form)))));
        QQuickItem *calendar = nullptr;
        QVERIFY(waitFor([&]() { return (calendar = findInWindow("calendarBackground")) != nullptr; }));
        // The popup counts as opened only after its transition has ended; measured earlier, its
        // position and size could be those of a moment in between.
        QVERIFY(waitFor([&]() {
            auto popup = window->findChild<QObject *>(QStringLiteral("calendarPopup"));
            return popup && popup->property("opened").toBool();
        }));
        screenshot(window, QStringLiteral("calendar-smallest-") +
                               (creation ? QStringLiteral("creation") : QStringLiteral("edit")));
        // The whole rectangle has to lie inside the window. In one of 800 by 600, a calendar 320
        // wide starting at 500 would end at 820 and fail.
        const QRectF area = calendar->mapRectToScene(QRectF(0, 0, calendar->width(), calendar->height()));
        QVERIFY2(QRectF(0, 0, window->width(), window->height()).contains(area),
                 qPrintable(QStringLiteral("calendar %1,%2 %3x%4 in a window %5x%6")
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())
                                .arg(window->width())
                                .arg(window->height())));
        // Back leaves without saving, so the meeting is still at 10:00 to 11:00 when the next case
        // opens it.
        QVERIFY(click(find(creation ? "createMeetingBackButton" : "editMeetingBackButton")));
    }

    void editingTheTimeSendsTheUpdate() {
        openTab(3);
        QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) != nullptr; }));
        QVERIFY(clickRow([]() { return cardOf(rowOf(QString::fromLatin1(Subject))); }));
        QVERIFY(waitFor([]() { return find("meetingDetail") != nullptr; }));
        QVERIFY(settled());
        auto detail = find("meetingDetail");
        QCOMPARE(textOf(find("meetingDetailSubject", detail)), QString::fromLatin1(Subject));
        QCOMPARE(textOf(find("meetingDetailDescription", detail)), QString::fromLatin1(Description));
        // Only the end of the text is compared, because the date in front of it changes with the
        // day of the run.
        QVERIFY(textOf(find("meetingDetailDate", detail)).endsWith(QStringLiteral("10:00 - 11:00")));
        QVERIFY(waitFor([&]() { return find("editMeetingButton", detail) != nullptr; }));
        screenshot(mainWindow(), QStringLiteral("detail"));

        QVERIFY(click(find("editMeetingButton", detail)));
        QVERIFY(waitFor([]() { return find("editMeetingForm") != nullptr; }));
        QVERIFY(settled());
        auto form = find("editMeetingForm");
        // The object behind the form gives the end as a full date and time, which the hour box
        // cannot show: there 09:00 today and 09:00 tomorrow look the same.
        auto record = form->property("conferenceInfoGui").value<QObject *>()->property("core").value<QObject *>();
        QVERIFY(record);
        struct End {
            const char *typed;
            const char *duration;
            int minutes;
        };
        // The start is 10:00. An end of 09:00 lies before it and is taken as the next day's: 23
        // hours, or 1380 minutes. An end equal to the start gives 24 hours, or 1440 minutes, and
        // not zero.
        for (const auto &end : {End{"0900", "23h", 23 * 60}, End{"1000", "24h", 24 * 60}}) {
            QVERIFY(typeTime(find("meetingEndHour", form), QLatin1String(end.typed)));
            QVERIFY2(
                waitFor([&]() { return textOf(find("meetingDurationText", form)) == QLatin1String(end.duration); }),
                qPrintable(end.typed + (" " + textOf(find("meetingDurationText", form)))));
            QCOMPARE(record->property("duration").toInt(), end.minutes);
            QCOMPARE(record->property("endDateTime").toDateTime(),
                     QDateTime(mStart.date().addDays(1), QTime::fromString(QLatin1String(end.typed), "hhmm")));
        }
        screenshot(mainWindow(), QStringLiteral("next-day-end"));
        // 10:30 to 11:30.
        QVERIFY(typeTime(find("meetingStartHour", form), QStringLiteral("1030")));
        // A length of 1h45mn differs from the form's usual hour, so the next step can tell whether
        // a moved start keeps the length: from 13:00 the end must be 14:45, where a fresh hour
        // would give 14:00.
        QVERIFY(typeTime(find("meetingEndHour", form), QStringLiteral("1215")));
        QVERIFY(waitFor([&]() { return textOf(find("meetingDurationText", form)) == QStringLiteral("1h45mn"); }));
        // A start moved later takes the end with it: the meeting keeps its length, never left ending the next day.
        QVERIFY(typeTime(find("meetingStartHour", form), QStringLiteral("1300")));
        QVERIFY2(waitFor([&]() { return find("meetingEndHour", form)->property("selectedTimeString") == "14:45"; }),
                 qPrintable(find("meetingEndHour", form)->property("selectedTimeString").toString()));
        QCOMPARE(textOf(find("meetingDurationText", form)), QStringLiteral("1h45mn"));
        // The full date shows that the end is on the start's own day again, after the next-day
        // ends tried above.
        QCOMPARE(record->property("endDateTime").toDateTime(), QDateTime(mStart.date(), QTime(14, 45)));
        // The start goes back first and takes the end to 12:15; only then is the end set to 11:30,
        // since a start typed last would have moved it again.
        QVERIFY(typeTime(find("meetingStartHour", form), QStringLiteral("1030")));
        QVERIFY(waitFor([&]() { return find("meetingEndHour", form)->property("selectedTimeString") == "12:15"; }));
        QVERIFY(typeTime(find("meetingEndHour", form), QStringLiteral("1130")));
        QVERIFY(waitFor([&]() { return textOf(find("meetingDurationText", form)) == QStringLiteral("1h"); }));
        screenshot(mainWindow(), QStringLiteral("edited"));
        QVERIFY(click(find("saveMeetingButton")));
        QVERIFY(waitFor([]() { return toasts().contains(QStringLiteral("Meeting updated")); }, 30000));
        // The edit page has to be gone before the detail pane is read, which is then looked up
        // anew instead of through the pointer taken before editing.
        QVERIFY(waitFor([]() { return find("meetingDetail") && !find("editConf"); }));
        QVERIFY(waitFor([]() {
            return textOf(find("meetingDetailDate", find("meetingDetail"))).endsWith(QStringLiteral("10:30 - 11:30"));
        }));
        // A change is sent as one more invitation and does not replace the first, so each invitee
        // now holds two.
        QVERIFY(waitFor([this]() { return invitationsReceivedBy(mBob) == 2 && invitationsReceivedBy(mCarol) == 2; }));
        QList<QQuickItem *> cards;
        QVERIFY(waitFor([&]() { return (cards = cardsWith(mBob)).size() == 2; }));
        // The first card keeps the old hours; the newest, at the bottom, has to show the new ones.
        QCOMPARE(textOf(findNamed(cards.last(), QStringLiteral("invitationTimeRange"))),
                 QStringLiteral("from 10:30 to 11:30 (UTC0)"));
        QVERIFY(previewSays(QStringLiteral("Meeting modification")));
        screenshot(mainWindow(), QStringLiteral("card-updated"));
    }

    // Join in the detail pane opens the waiting room of the calls window, from which the call reaches the
    // conference.
    void joiningFromTheDetailPaneReachesTheConference() {
        openTab(3);
        QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) != nullptr; }));
        QVERIFY(clickRow([]() { return cardOf(rowOf(QString::fromLatin1(Subject))); }));
        QVERIFY(waitFor([]() { return find("meetingJoinButton") != nullptr; }));
        QVERIFY(settled());
        QVERIFY(click(find("meetingJoinButton")));
        // The calls window is made when it is needed, so it may be null at first and is asked for
        // at each try.
        QVERIFY(waitFor([]() { return callsWindow() && callsWindow()->isExposed(); }));
        QQuickItem *room = nullptr;
        QVERIFY(waitFor([&]() { return (room = findNamed(callsWindow()->contentItem(), "waitingRoom")) != nullptr; }));
        // The stack around the room is found by its busy property, which plain items lack; once it
        // is at rest, the Join button stays where the click will go.
        auto stack = room->parentItem();
        while (stack && !stack->property("busy").isValid())
            stack = stack->parentItem();
        QVERIFY(stack);
        QVERIFY(waitFor([&]() { return !stack->property("busy").toBool(); }));
        QCOMPARE(textOf(findNamed(callsWindow()->contentItem(), QStringLiteral("subjectText"))),
                 QString::fromLatin1(Subject));
        screenshot(callsWindow(), QStringLiteral("waiting-room"));
        // The click helper of this class is bound to the main window, so the calls window is
        // passed explicitly here.
        QVERIFY(clickOn(callsWindow(), findNamed(callsWindow()->contentItem(), QStringLiteral("joinButton"))));
        std::shared_ptr<parlovox::Call> call;
        QVERIFY(waitFor([&]() { return (call = conferenceCall()) != nullptr; }));
        // A running call could also be one to a single person; belonging to a conference is what
        // shows that the meeting was reached.
        QVERIFY(inSdkThread([call]() { return call->getConference() != nullptr; }));
        QVERIFY(waitFor([]() {
            return findNamed(callsWindow()->contentItem(), QStringLiteral("inCallItem")) &&
                   !findNamed(callsWindow()->contentItem(), QStringLiteral("waitingRoom"));
        }));
        screenshot(callsWindow(), QStringLiteral("in-meeting"));
        // The wait for the calls window to hide is part of the ending, so that it does not cover
        // or take the focus from the main window in the next case.
        inSdkThread([]() { chatpeers::programCore()->terminateAllCalls(); });
        QVERIFY(waitFor([]() { return !callsWindow() || !callsWindow()->isVisible(); }));
    }

    // Whether the invitees can be told of a deletion is known once the engine has said whose meeting it is: until
    // then the detail pane's delete action waits, rather than offering a deletion the invitees never hear of.
    void deletingWaitsUntilTheOrganiserIsKnown() {
        openTab(3);
        QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) != nullptr; }));
        QVERIFY(settled());
        // Selecting today's note closes the detail pane. The pane opened further down is therefore
        // a new one, which has to ask the engine for the organiser again.
        QVERIFY(click(find("scrollToCurrentDateButton")));
        QVERIFY(waitFor([]() { return !find("meetingDetail"); }));
        QVERIFY(settled());

        // The SDK thread held busy while the pane asks.
        auto gate = std::make_shared<QSemaphore>();
        auto held = std::make_shared<QSemaphore>();
        // Queued to an object living in the engine's thread, so the function runs there and blocks
        // that thread instead of this one.
        QMetaObject::invokeMethod(
            App::getParlovoxThread()->getContextObject(),
            [gate, held]() {
                held->release();
                // The limit keeps the engine's thread from hanging for good. It also means that
                // everything up to the release below has to be done within EventTimeoutMs.
                gate->tryAcquire(1, EventTimeoutMs);
            },
            Qt::QueuedConnection);
        // Lets the engine's thread go when a check returns early. On the full path the gate is
        // released twice, and the extra release stays unused.
        const auto release = qScopeGuard([gate]() { gate->release(); });
        // From here until the gate is released the engine's thread answers nothing, so a call
        // through inSdkThread in between would only wait behind it. The steps below use the
        // windows alone.
        QVERIFY(held->tryAcquire(1, EventTimeoutMs));
        // The list's row made anew (searched away and back) asks too: its menu's delete waits.
        QVERIFY(click(find("meetingSearchBar")));
        // No subject holds this text, so the row disappears; the three Backspaces below take the
        // three letters out again and bring it back as a new row.
        type(mainWindow(), QStringLiteral("zzz"));
        QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) == nullptr; }));
        for (int typed = 0; typed < 3; ++typed)
            QTest::keyClick(mainWindow(), Qt::Key_Backspace);
        QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) != nullptr; }));
        QVERIFY(settled());
        QVERIFY(clickRow([]() { return cardOf(rowOf(QString::fromLatin1(Subject))); }, Qt::RightButton));
        QQuickItem *rowDelete = nullptr;
        QVERIFY(waitFor([&]() { return (rowDelete = findInWindow("meetingDeleteButton")) != nullptr; }));
        // The engine cannot have answered yet, so an enabled button here would have been offered
        // on a guess.
        QVERIFY(!rowDelete->isEnabled());
        // Closed as a press outside it would (its item's owner is the popup).
        QVERIFY(QMetaObject::invokeMethod(rowDelete->parentItem()->parent(), "close"));
        QVERIFY(waitFor([]() { return !findInWindow("meetingDeleteButton"); }));
        QVERIFY(clickRow([]() { return cardOf(rowOf(QString::fromLatin1(Subject))); }));
        QVERIFY(waitFor([]() { return find("meetingDetail") != nullptr; }));
        QVERIFY(settled());
        QVERIFY(click(find("meetingDetailMenu", find("meetingDetail"))));
        QQuickItem *button = nullptr;
        QVERIFY(waitFor([&]() { return (button = findInWindow("meetingDetailDeleteButton")) != nullptr; }));
        QVERIFY(!button->isEnabled());
        screenshot(mainWindow(), QStringLiteral("delete-waiting"));

        gate->release();
        // The menu has stayed open, and the same button turns enabled when the answer arrives,
        // without the user opening it again.
        QVERIFY(waitFor([&]() { return button->isEnabled(); }));
        QVERIFY(click(button));
        // This dialog is what the organiser gets, so its appearance shows that the answer was
        // received and used.
        QVERIFY(waitFor([]() { return findInWindow("cancelAndDeleteButton") != nullptr; }));
        screenshot(mainWindow(), QStringLiteral("delete-known"));
        QVERIFY(click(findInWindow("deleteBackButton")));
        QVERIFY(waitFor([]() { return !findInWindow("cancelAndDeleteButton"); }));
        // Back has deleted nothing; the next case needs the meeting.
        QCOMPARE(storedMeetings(), 1);
    }

    // The row's menu deletes the meeting; as its organiser the user may cancel it first, which tells the
    // invitees: their cards show it cancelled without Join, and the list no longer holds it.
    void cancellingAndDeletingFromTheListTellsTheInvitees() {
        openTab(3);
        QVERIFY(waitFor([]() { return rowOf(QString::fromLatin1(Subject)) != nullptr; }));
        QVERIFY(settled());
        QVERIFY(clickRow([]() { return cardOf(rowOf(QString::fromLatin1(Subject))); }, Qt::RightButton));
        // The delete button may still be waiting for the engine to name the organiser, so being
        // shown is not enough for the click.
        QVERIFY(waitFor([]() {
            auto button = findInWindow("meetingDeleteButton");
            return button && button->isEnabled();
        }));
        screenshot(mainWindow(), QStringLiteral("row-menu"));
        QVERIFY(click(findInWindow("meetingDeleteButton")));
        QVERIFY(waitFor([]() { return findInWindow("cancelAndDeleteButton") != nullptr; }));
        QCOMPARE(textOf(findInWindow("deleteOnlyButton")), QStringLiteral("Delete only"));
        screenshot(mainWindow(), QStringLiteral("cancel-dialog"));
        // Every label of the dialog is shown whole.
        QList<QQuickItem *> texts;
        collectTexts(popupOf(findInWindow("deleteOnlyButton")), texts);
        // Without this, a search that found no text at all would pass the loop below.
        QVERIFY(texts.size() >= 4);
        for (auto text : texts)
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(QStringLiteral("%1: %2 wide, needs %3")
                                                                           .arg(textOf(text))
                                                                           .arg(text->width())
                                                                           .arg(text->implicitWidth())));
        QVERIFY(click(findInWindow("cancelAndDeleteButton")));
        // The three conditions belong together: the row alone could be missing just because the
        // list is reloading, while the engine still holds the meeting.
        QVERIFY(waitFor(
            []() {
                return storedMeetings() == 0 && !meetingList()->property("loading").toBool() &&
                       rowOf(QString::fromLatin1(Subject)) == nullptr;
            },
            30000));
        // Booking, move and cancellation make three invitations for each invitee.
        QVERIFY(waitFor([this]() { return invitationsReceivedBy(mBob) == 3 && invitationsReceivedBy(mCarol) == 3; }));
        screenshot(mainWindow(), QStringLiteral("deleted"));
        QList<QQuickItem *> cards;
        // Carol's conversation is read here, where the case that moved the meeting looked at
        // Bob's.
        QVERIFY(waitFor([&]() { return (cards = cardsWith(mCarol)).size() == 3; }));
        QCOMPARE(textOf(findNamed(cards.last(), QStringLiteral("invitationStateText"))),
                 QStringLiteral("Meeting has been cancelled :"));
        // The search starts one level above the card's information, so that a button standing
        // beside it would be found too.
        QVERIFY(!findNamed(cards.last()->parentItem(), QStringLiteral("invitationJoinButton")));
        QVERIFY(previewSays(QStringLiteral("Meeting cancellation")));
        screenshot(mainWindow(), QStringLiteral("card-cancelled"));
    }

    // A conversation's request to schedule a meeting opens the meetings tab on a new meeting with its title and
    // participants; Back leaves it unsaved.
    void aScheduleRequestOpensAPrefilledMeeting() {
        // Another tab is opened first, so that the creation form can only appear because the
        // request itself changes to the meetings tab.
        openTab(2);
        QVERIFY(waitFor([]() { return find("mainPage") != nullptr; }));
        const QVariantList addresses{QString::fromStdString(mBob->uri()), QString::fromStdString(mCarol->uri())};
        // The QML function takes each argument as a QVariant, so the list of addresses is wrapped
        // whole and arrives as one argument.
        QVERIFY(QMetaObject::invokeMethod(find("mainPage"), "scheduleMeeting",
                                          Q_ARG(QVariant, QStringLiteral("Team sync")),
                                          Q_ARG(QVariant, QVariant(addresses))));
        QVERIFY(waitFor([]() { return find("createMeetingForm") != nullptr; }));
        QVERIFY(settled());
        auto form = find("createMeetingForm");
        QCOMPARE(textOf(find("meetingTitleInput", form)), QStringLiteral("Team sync"));
        QList<QQuickItem *> names;
        QVERIFY(waitFor([&]() {
            names.clear();
            collectNamed(form, QStringLiteral("meetingParticipantName"), names);
            // The size is tested first, because first and last may not be called on an empty list.
            // Only addresses were passed, so the names show that they were matched with the
            // contact book, in the order given.
            return names.size() == 2 && textOf(names.first()) == QStringLiteral("Bob Builder") &&
                   textOf(names.last()) == QStringLiteral("Carol Singer");
        }));
        screenshot(mainWindow(), QStringLiteral("prefilled"));
        // The number is taken before Back and compared after it, so the check does not depend on
        // how many meetings earlier cases left.
        const int stored = storedMeetings();
        QVERIFY(click(find("createMeetingBackButton")));
        QVERIFY(waitFor([]() { return find("listLayout") != nullptr && !find("createConf"); }));
        QCOMPARE(storedMeetings(), stored);
    }

    // The time-zone box lists the platform's zones with their offsets; 10:00 read in a zone an hour ahead of UTC
    // is booked as 09:00 UTC.
    void aMeetingInAnotherZoneKeepsItsInstant() {
        openTab(3);
        QVERIFY(waitFor([]() { return find("newMeetingButton") != nullptr; }));
        QVERIFY(click(find("newMeetingButton")));
        QVERIFY(waitFor([]() { return find("createMeetingForm") != nullptr; }));
        QVERIFY(settled());
        auto form = find("createMeetingForm");
        QVERIFY(click(find("meetingTitleInput", form)));
        type(mainWindow(), QStringLiteral("Zoned"));
        QVERIFY(click(find("meetingStartDate", form)));
        QVERIFY(waitFor([]() {
            auto focused = mainWindow()->activeFocusItem();
            return focused && focused->objectName() == QLatin1String("focusDay");
        }));
        QTest::keyClick(mainWindow(), Qt::Key_Right);
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        // The end follows the start an hour later, on the next day past midnight.
        struct Hours {
            const char *typed;
            const char *end;
            const char *duration;
        };
        // An hour after 23:00 is 00:00 and after 23:45 it is 00:45, both on the next day; 09:45
        // then checks that the end comes back to the same day. The last entry leaves the form at
        // 10:00 to 11:00, which is what gets booked.
        for (const auto &hours :
             {Hours{"2230", "23:30", "1h"}, Hours{"2300", "00:00", "1h"}, Hours{"2345", "00:45", "1h"},
              Hours{"0945", "10:45", "1h"}, Hours{"1000", "11:00", "1h"}}) {
            QVERIFY(typeTime(find("meetingStartHour", form), QLatin1String(hours.typed)));
            QVERIFY2(waitFor([&]() {
                         return find("meetingEndHour", form)->property("selectedTimeString").toString() ==
                                    QLatin1String(hours.end) &&
                                textOf(find("meetingDurationText", form)) == QLatin1String(hours.duration);
                     }),
                     qPrintable(QStringLiteral("%1: %2 %3 %4")
                                    .arg(QLatin1String(hours.typed),
                                         find("meetingStartHour", form)->property("selectedTimeString").toString(),
                                         find("meetingEndHour", form)->property("selectedTimeString").toString(),
                                         textOf(find("meetingDurationText", form)))));
        }

        auto zones = find("meetingTimeZone", form);
        QVERIFY(waitFor([&]() { return zones && zones->isVisible(); }));
        // A new meeting is in the machine's own zone, named by its territory, or by itself without one ("Etc/UTC").
        const QTimeZone system = QTimeZone::systemTimeZone();
        const QString systemName = system.territory() == QLocale::AnyTerritory
                                       ? QString::fromLatin1(system.id())
                                       : QLocale::territoryToString(system.territory());
        QVERIFY2(waitFor([&]() { return findTextHolding(zones, systemName) != nullptr; }), qPrintable(systemName));
        QVERIFY(click(zones));
        auto list = zones->property("listView").value<QQuickItem *>();
        QVERIFY(list);
        // The keys below move on from the current row, so the list has to be open and have one.
        QVERIFY(waitFor([&]() { return list->isVisible() && list->property("currentItem").value<QQuickItem *>(); }));
        const auto rowText = [&]() {
            auto row = list->property("currentItem").value<QQuickItem *>();
            return row ? row->property("rowText").toString() : QString();
        };
        // The start row has to be at offset zero, so the case expects a machine in such a zone.
        QVERIFY2(rowText().contains(QStringLiteral("+00:00")), qPrintable(rowText()));
        // The rows are walked with the keyboard until one is an hour ahead. The limit of 200 steps
        // ends the loop when there is none, and the check after it then fails with the row
        // reached.
        for (int step = 0; step < 200 && !rowText().contains(QStringLiteral("(GMT+01:00)")); ++step)
            QTest::keyClick(mainWindow(), Qt::Key_Down);
        QVERIFY2(rowText().contains(QStringLiteral("(GMT+01:00)")), qPrintable(rowText()));
        const QString chosen = rowText();
        screenshot(mainWindow(), QStringLiteral("zones"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QVERIFY(waitFor([&]() { return !list->isVisible(); }));
        // Only the part up to the first closing bracket is looked for. A row that begins with
        // (GMT+01:00) has that bracket at index 10, so its first 11 characters are kept.
        QVERIFY(findTextHolding(zones, chosen.left(chosen.indexOf(QLatin1Char(')')) + 1)));

        QVERIFY(click(find("addParticipantsButton", form)));
        QVERIFY(waitFor([]() { return find("addParticipantsForm") != nullptr; }));
        QVERIFY(settled());
        auto picker = find("addParticipantsForm");
        QVERIFY(waitFor([&]() { return findTextHolding(find("contactList", picker), "Bob Builder") != nullptr; }));
        QVERIFY(clickRow([&]() { return findTextHolding(find("contactList", picker), "Bob Builder"); }));
        // One participant is enough for the form to be accepted.
        QVERIFY(waitFor([&]() { return picker->property("selectedParticipantsCount").toInt() == 1; }));
        QVERIFY(click(find("applyParticipantsButton")));
        QVERIFY(waitFor([]() { return find("createMeetingForm") != nullptr; }));
        QVERIFY(settled());
        screenshot(mainWindow(), QStringLiteral("zoned"));
        QVERIFY(click(find("createMeetingButton")));
        QVERIFY(waitFor([]() { return rowOf(QStringLiteral("Zoned")) != nullptr; }, 30000));
        QVERIFY(settled());
        // 10:00 in a zone one hour ahead is 09:00 UTC, and the comparison is made in seconds since
        // the epoch, which no zone can change.
        const QDateTime expected(QDate::currentDate().addDays(1), QTime(9, 0), Qt::UTC);
        QVERIFY(waitFor([&]() {
            return inSdkThread([&]() {
                // The first meeting with this subject decides. Without one the result is false,
                // and the wait asks again.
                for (const auto &meeting :
                     chatpeers::programCore()->getDefaultAccount()->getConferenceInformationList())
                    if (meeting->getSubject() == "Zoned")
                        return meeting->getDateTime() == expected.toSecsSinceEpoch();
                return false;
            });
        }));
        // The list shows the hours in the machine's zone, UTC here, and not in the zone the
        // meeting was booked in.
        QCOMPARE(textOf(findNamed(rowOf(QStringLiteral("Zoned")), QStringLiteral("meetingTimeRange"))),
                 QStringLiteral("09:00 - 10:00"));
        screenshot(mainWindow(), QStringLiteral("zoned-listed"));
    }
};

int main(int argc, char *argv[]) {
    // Set before the program starts, because the cases compare its texts in English.
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol"};
    options.conferenceServer = true;
    // A key server is started only for the build that expects encrypted rooms.
    options.keyServer = EncryptedInvitations;
    options.display = true;
    return chatpeers::run<MeetingPageTest>(argc, argv, options);
}

#include "tst_meetingpage.moc"
