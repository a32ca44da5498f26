#include "App.hpp"
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "tools/Notifier.hpp"

#include <QDateTime>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimeZone>
#include <QtQuickTest/quicktest.h>

#include <cstring>
#include <memory>
#include <string>

#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

// A meeting that a colleague books on the conference server reaches the user as a card in their conversation, in
// the running program's main window on a virtual display: the day box, the subject, the hours with the zone's
// offset and Join, which opens the waiting room and reaches the conference; an update and a cancellation come as
// cards of their own, the cancelled one without Join. The program runs in a zone five and a half hours ahead of UTC.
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

constexpr auto Subject = "<b>Roadmap</b> & <i>review</i>";
constexpr auto Description = "Agenda: <a href=\"https://example.org\">plan</a> <img src=\"x\"/>";

QString textOf(QQuickItem *item) {
    return item ? item->property("text").toString() : QString();
}

// The time range as the card writes it: hours of the computer's zone and that zone's offset at the start.
QString timeRange(const QDateTime &start, int minutes) {
    const double hours = start.offsetFromUtc() / 3600.0;
    const QString offset = (hours > 0 ? QStringLiteral("+") : QString()) + QString::number(hours);
    return QStringLiteral("from %1 to %2 (UTC%3)")
        .arg(start.toString(QStringLiteral("hh:mm")), start.addSecs(minutes * 60).toString(QStringLiteral("hh:mm")),
             offset);
}

// The texts of the message notifications on screen.
QStringList notifiedTexts() {
    QStringList texts;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (const auto data = window->property("notificationData").toMap();
            window->isVisible() && data.contains(QStringLiteral("message")))
            texts.append(data.value(QStringLiteral("message")).toString());
    return texts;
}

bool closeNotifications() {
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->property("notificationData").isValid())
            window->close();
    return waitFor([]() { return App::getInstance()->getNotifier()->getInstanceCount() == 0; });
}

// The program's call, once the conference server runs its streams; null before.
std::shared_ptr<parlovox::Call> conferenceCall() {
    return inSdkThread([]() -> std::shared_ptr<parlovox::Call> {
        const auto list = chatpeers::programCore()->getCalls();
        if (list.size() != 1 || list.front()->getState() != parlovox::Call::State::StreamsRunning)
            return nullptr;
        return list.front();
    });
}
} // namespace

class MeetingInvitationTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    std::shared_ptr<parlovox::ConferenceScheduler> mScheduler;
    QDateTime mStart;

    static QQuickItem *find(const char *name, QQuickItem *under = nullptr) {
        return findNamed(under ? under : mainWindow()->contentItem(), QLatin1String(name));
    }
    static QQuickItem *messageList() { return find("chatMessagesListView", find("selectedChatView")); }

    static void screenshot(QQuickWindow *window, const QString &name) {
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        waitFor([&]() { return swapped.count() > 0; });
        displayScreenshot(*chatpeers::environment().display, QStringLiteral("meetinginvitation-") + name);
    }

    // The cards of the shown conversation, oldest first.
    static QList<QQuickItem *> cards() {
        QList<QQuickItem *> found;
        collectNamed(messageList(), QStringLiteral("invitationInfo"), found);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }
    // The card holding the info panel.
    static QQuickItem *cardOf(QQuickItem *info) { return info ? info->parentItem() : nullptr; }
    // The card at index once the conversation shows count cards, laid out; null before. Looked up again after each
    // wait, which deletes what was let go: the list may make its rows anew while the conversation settles.
    static QQuickItem *cardAt(qsizetype count, qsizetype index) {
        const auto found = cards();
        auto card = found.size() == count ? cardOf(found.at(index)) : nullptr;
        return card && card->width() > 0 && card->height() > 0 ? card : nullptr;
    }

    void openConversationWithBob() { openConversationWith(QStringLiteral("bob")); }
    void openConversationWith(const QString &user) {
        QVERIFY(waitFor([]() { return find("tabbar") != nullptr; }));
        auto tabbar = find("tabbar");
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabbar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, 2));
        QVERIFY(clickOn(mainWindow(), button));
        QVERIFY(waitFor([]() { return find("chatListItem") != nullptr; }));
        QVERIFY(waitFor([&]() { return findTextHolding(find("chatListView"), user) != nullptr; }));
        // The list may make its rows again, or move them, as messages come: the row is looked up and clicked again
        // until the conversation opens on that user.
        QVERIFY(waitFor([&]() {
            clickOn(mainWindow(), findTextHolding(find("chatListView"), user));
            return waitFor(
                [&]() { return messageList() != nullptr && findTextHolding(find("selectedChatView"), user); }, 3000);
        }));
    }

    // Bob hands the meeting to the conference server, then invites its participants by message.
    bool bobBooks(const std::shared_ptr<parlovox::ConferenceInfo> &info, bool cancel = false) {
        if (cancel)
            mScheduler->cancelConference(info);
        else
            mScheduler->setInfo(info);
        if (!waitFor([this]() { return mScheduler->getState() == parlovox::ConferenceScheduler::State::Ready; }))
            return false;
        auto params = mBob->core->createConferenceParams(nullptr);
        params->enableChat(true);
        mScheduler->sendInvitations(params);
        return true;
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), EventTimeoutMs));
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 19800);
        mScheduler = mBob->core->createConferenceScheduler(nullptr);
    }

    void cleanupTestCase() {
        inSdkThread([]() { chatpeers::programCore()->terminateAllCalls(); });
        mScheduler.reset();
        mBob.reset();
        mCarol.reset();
    }

    // Tomorrow 10:00 to 11:00 with the user and carol: the card shows the day, the subject and description as
    // written (markup included), the hours with the offset, the invitees and Join, which leads through the waiting
    // room into the conference.
    void anInvitationShowsAsACardThatJoinsTheMeeting() {
        mStart = QDateTime(QDate::currentDate().addDays(1), QTime(10, 0));
        auto factory = parlovox::Factory::get();
        auto info = factory->createConferenceInfo();
        info->setSubject(Subject);
        info->setDescription(Description);
        info->setDateTime(mStart.toSecsSinceEpoch());
        info->setDuration(60);
        info->setParticipantInfos({factory->createParticipantInfo(factory->createAddress(chatpeers::programUri())),
                                   factory->createParticipantInfo(factory->createAddress(mCarol->uri()))});
        QVERIFY(bobBooks(info));

        openConversationWithBob();
        QQuickItem *card = nullptr;
        QVERIFY(waitFor([&]() { return (card = cardAt(1, 0)) != nullptr; }));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationDayNumber"))), QString::number(mStart.date().day()));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationWeekday"))),
                 QLocale().toString(mStart, QStringLiteral("ddd")));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationTimeRange"))), timeRange(mStart, 60));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationTimeRange"))),
                 QStringLiteral("from 10:00 to 11:00 (UTC+5.5)"));
        QVERIFY(!findNamed(card, QStringLiteral("invitationStateText")));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationParticipantCount"))),
                 QStringLiteral("2 participants"));
        // The organiser's markup stays text; in the description only the web address is a link.
        auto subject = findNamed(card, QStringLiteral("invitationSubject"));
        QVERIFY(subject);
        QCOMPARE(textOf(subject), QString::fromLatin1(Subject));
        QCOMPARE(subject->property("textFormat").toInt(), int(Qt::PlainText));
        auto description = findNamed(card, QStringLiteral("invitationDescription"));
        QVERIFY(description);
        QCOMPARE(description->property("textFormat").toInt(), int(Qt::RichText));
        QVERIFY(waitFor([&]() { return !textOf(description).isEmpty(); }));
        QTextDocument shown;
        shown.setHtml(textOf(description));
        // Shown as written around the link, which a space ends as in a message.
        const QString plain = shown.toPlainText().remove(QChar(0x2063));
        QVERIFY2(plain.startsWith(QLatin1String("Agenda: <a href=\"https://example.org")) &&
                     plain.trimmed().endsWith(QLatin1String("\">plan</a> <img src=\"x\"/>")),
                 qPrintable(plain));
        QVERIFY2(textOf(description).contains(QLatin1String("href=\"https://example.org\"")),
                 qPrintable(textOf(description)));
        QVERIFY2(!textOf(description).contains(QLatin1String("<img")), qPrintable(textOf(description)));
        screenshot(mainWindow(), QStringLiteral("card"));
        // The conversation list says what came, never the invitation's iCalendar.
        QVERIFY(waitFor(
            []() { return findTextHolding(find("chatListView"), QStringLiteral("Meeting invitation")) != nullptr; }));
        QVERIFY(!findTextHolding(find("chatListView"), QStringLiteral("BEGIN:VCALENDAR")));

        QVERIFY(card = cardAt(1, 0));
        QVERIFY(clickOn(mainWindow(), findNamed(card, QStringLiteral("invitationJoinButton"))));
        QVERIFY(waitFor([]() { return callsWindow() && callsWindow()->isExposed(); }));
        QQuickItem *room = nullptr;
        QVERIFY(waitFor([&]() { return (room = findNamed(callsWindow()->contentItem(), "waitingRoom")) != nullptr; }));
        // Standing still in the window's middle area.
        auto stack = room->parentItem();
        while (stack && !stack->property("busy").isValid())
            stack = stack->parentItem();
        QVERIFY(stack);
        QVERIFY(waitFor([&]() { return !stack->property("busy").toBool(); }));
        QCOMPARE(textOf(findNamed(callsWindow()->contentItem(), QStringLiteral("subjectText"))),
                 QString::fromLatin1(Subject));
        screenshot(callsWindow(), QStringLiteral("waiting-room"));
        QQuickItem *join = nullptr;
        QVERIFY(waitFor([&]() {
            join = findNamed(callsWindow()->contentItem(), QStringLiteral("joinButton"));
            return join && join->isEnabled() && QQuickTest::qWaitForPolish(callsWindow());
        }));
        QVERIFY(clickOn(callsWindow(), join));
        std::shared_ptr<parlovox::Call> call;
        QVERIFY(waitFor([&]() { return (call = conferenceCall()) != nullptr; }));
        const QString meeting = inSdkThread(
            [this]() { return QString::fromStdString(mScheduler->getInfo()->getUri()->asStringUriOnly()); });
        QVERIFY(inSdkThread([call, meeting]() {
            return call->getRemoteAddress()->weakEqual(
                       parlovox::Factory::get()->createAddress(meeting.toStdString())) &&
                   call->getConference() != nullptr;
        }));
        QVERIFY(waitFor([]() {
            return findNamed(callsWindow()->contentItem(), QStringLiteral("inCallItem")) &&
                   !findNamed(callsWindow()->contentItem(), QStringLiteral("waitingRoom"));
        }));
        screenshot(callsWindow(), QStringLiteral("in-meeting"));
        inSdkThread([]() { chatpeers::programCore()->terminateAllCalls(); });
        QVERIFY(waitFor([]() { return !callsWindow() || !callsWindow()->isVisible(); }));
    }

    // The invitation bob sent to carol, as her engine received it: her forgeries start from it.
    std::string bobsInvitation() const {
        std::string calendar;
        waitFor([&]() {
            for (const auto &message : mCarol->received())
                for (const auto &content : message->getContents())
                    if (content->isIcalendar())
                        calendar = content->getUtf8Text();
            return !calendar.empty();
        });
        return calendar;
    }

    // Carol sends a calendar to the program, as the engine sends invitations: the message's text, typed
    // text/calendar.
    void carolSends(const std::string &calendar) { sends(*mCarol, calendar); }
    static void sends(ChatPeer &peer, const std::string &calendar) {
        auto room = peer.roomWith(chatpeers::programUri());
        auto message = room->createEmptyMessage();
        message->addUtf8TextContent(calendar);
        message->getContents().back()->setSubtype("calendar");
        message->send();
    }

    // Bob's invitation turned into a cancellation by carol, who does not organise the meeting; empty when none came.
    std::string carolsCancellation() const {
        std::string forged = bobsInvitation();
        const auto method = forged.find("METHOD:REQUEST");
        if (method == std::string::npos)
            return {};
        return forged.replace(method, std::strlen("METHOD:REQUEST"), "METHOD:CANCEL");
    }

    // Carol's own meeting with more attendees than the engine reads.
    std::string crowdedInvitation() const {
        std::string crowded = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\n"
                              "UID:crowded-meeting\r\nDTSTART:20300101T100000Z\r\nDURATION:PT1H\r\n"
                              "SUMMARY:Town hall\r\nORGANIZER:" +
                              mCarol->uri() + "\r\n";
        for (int index = 0; index < 1100; ++index)
            crowded += "ATTENDEE:sip:listener" + std::to_string(index) + "@quilbex7.test\r\n";
        return crowded + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }

    // A cancellation of bob's meeting from carol changes nothing in the engine, and her conversation's card says
    // it was ignored rather than "cancelled"; an invitation past what the engine reads shows as ignored too, never
    // as an empty bubble.
    void anInvitationTheEngineIgnoredSaysSo() {
        const std::string forged = carolsCancellation();
        QVERIFY(!forged.empty());
        carolSends(forged);
        openConversationWith(QStringLiteral("carol"));
        QQuickItem *card = nullptr;
        QVERIFY(waitFor(
            [&]() { return (card = cardAt(1, 0)) && findNamed(card, QStringLiteral("invitationIgnoredText")); }));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationIgnoredText"))),
                 QStringLiteral("Ignored: this invitation does not come from the meeting's organizer"));
        QVERIFY(!findNamed(card, QStringLiteral("invitationStateText")));
        QVERIFY(!findNamed(card, QStringLiteral("invitationJoinButton")));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationSubject"))), QString::fromLatin1(Subject));
        const QString meeting = inSdkThread(
            [this]() { return QString::fromStdString(mScheduler->getInfo()->getUri()->asStringUriOnly()); });
        QVERIFY(inSdkThread([meeting]() {
            const auto stored = chatpeers::programCore()->findConferenceInformationFromUri(
                parlovox::Factory::get()->createAddress(meeting.toStdString()));
            return stored && stored->getState() != parlovox::ConferenceInfo::State::Cancelled;
        }));
        screenshot(mainWindow(), QStringLiteral("forged-cancel"));

        carolSends(crowdedInvitation());
        QVERIFY(waitFor(
            [&]() { return (card = cardAt(2, 1)) && findNamed(card, QStringLiteral("invitationIgnoredText")); }));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationIgnoredText"))),
                 QStringLiteral("Ignored: this invitation cannot be read"));
        QVERIFY(!findNamed(card, QStringLiteral("invitationJoinButton")));
        QVERIFY(!findNamed(card, QStringLiteral("invitationDayNumber")));
        screenshot(mainWindow(), QStringLiteral("unreadable"));
        openConversationWithBob();
    }

    void anIgnoredInvitationIsAnnouncedAsIgnored_data() {
        QTest::addColumn<bool>("forged");
        QTest::addColumn<QString>("said");
        QTest::newRow("cancellation not from the organizer")
            << true << QStringLiteral("Ignored: this invitation does not come from the meeting's organizer");
        QTest::newRow("unreadable") << false << QStringLiteral("Ignored: this invitation cannot be read");
    }

    // With another conversation on screen, the notification and carol's row in the conversation list say what the
    // engine did with her invitation, as its card does, never "cancelled" nor "invitation received".
    void anIgnoredInvitationIsAnnouncedAsIgnored() {
        QFETCH(bool, forged);
        QFETCH(QString, said);
        openConversationWithBob();
        QVERIFY(closeNotifications());
        const std::string calendar = forged ? carolsCancellation() : crowdedInvitation();
        QVERIFY(!calendar.empty());
        carolSends(calendar);
        QVERIFY2(waitFor([]() { return !notifiedTexts().isEmpty(); }), "no notification");
        QCOMPARE(notifiedTexts(), QStringList{said});
        QVERIFY(waitFor([&]() { return findTextHolding(find("chatListView"), said) != nullptr; }));
        QVERIFY(!findTextHolding(find("chatListView"), QStringLiteral("Meeting cancellation")));
        screenshot(mainWindow(), QStringLiteral("ignored-in-list-") + (forged ? "forged" : "unreadable"));
        QVERIFY(closeNotifications());
    }

    // Bob's calendar cancels next week's occurrence only: the stored meeting stays, and the card and the
    // conversation list say which occurrence is off, in the date format of the program's lists.
    void aCancelledOccurrenceSaysWhichOne() {
        std::string calendar = bobsInvitation();
        const auto method = calendar.find("METHOD:REQUEST");
        QVERIFY(method != std::string::npos);
        calendar.replace(method, std::strlen("METHOD:REQUEST"), "METHOD:CANCEL");
        const QDateTime occurrence = mStart.addDays(7);
        const std::string recurrenceId =
            "RECURRENCE-ID:" + occurrence.toUTC().toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'")).toStdString() +
            "\r\n";
        calendar.insert(calendar.find("BEGIN:VEVENT\r\n") + std::strlen("BEGIN:VEVENT\r\n"), recurrenceId);
        sends(*mBob, calendar);

        const QString day = QLocale().toString(occurrence, occurrence.date().year() == QDate::currentDate().year()
                                                               ? QStringLiteral("dd MMMM")
                                                               : QStringLiteral("dd MMMM yyyy"));
        const QString shown = day + QStringLiteral(" | 10:00");
        QQuickItem *card = nullptr;
        QVERIFY(waitFor([&]() {
            card = cardAt(2, 1);
            return card && findNamed(card, QStringLiteral("invitationStateText"));
        }));
        QCOMPARE(textOf(findNamed(card, QStringLiteral("invitationStateText"))),
                 QStringLiteral("Meeting has been cancelled : ") + shown);
        QVERIFY(!findNamed(card, QStringLiteral("invitationJoinButton")));
        QVERIFY(waitFor([&]() {
            return findTextHolding(find("chatListView"), QStringLiteral("Meeting cancellation : ") + shown) != nullptr;
        }));
        const QString meeting = inSdkThread(
            [this]() { return QString::fromStdString(mScheduler->getInfo()->getUri()->asStringUriOnly()); });
        QVERIFY(inSdkThread([meeting]() {
            const auto stored = chatpeers::programCore()->findConferenceInformationFromUri(
                parlovox::Factory::get()->createAddress(meeting.toStdString()));
            return stored && stored->getState() == parlovox::ConferenceInfo::State::New;
        }));
        screenshot(mainWindow(), QStringLiteral("cancelled-occurrence"));
    }

    // Bob moves the meeting half an hour later, then cancels it: each comes as a card of its own, the update with
    // its new hours, the cancellation in red and without Join.
    void anUpdateAndACancellationComeAsCards() {
        auto moved = mScheduler->getInfo()->clone();
        moved->setDateTime(mStart.addSecs(1800).toSecsSinceEpoch());
        QVERIFY(bobBooks(moved));
        openConversationWithBob();
        QQuickItem *updated = nullptr;
        QVERIFY(waitFor([&]() {
            updated = cardAt(3, 2);
            return updated && findNamed(updated, QStringLiteral("invitationStateText"));
        }));
        QCOMPARE(textOf(findNamed(updated, QStringLiteral("invitationStateText"))),
                 QStringLiteral("Meeting has been updated :"));
        QCOMPARE(textOf(findNamed(updated, QStringLiteral("invitationTimeRange"))),
                 QStringLiteral("from 10:30 to 11:30 (UTC+5.5)"));
        QVERIFY(findNamed(updated, QStringLiteral("invitationJoinButton")));
        screenshot(mainWindow(), QStringLiteral("updated"));

        QVERIFY(bobBooks(mScheduler->getInfo(), true));
        QQuickItem *cancelled = nullptr;
        QVERIFY(waitFor([&]() {
            cancelled = cardAt(4, 3);
            return cancelled && findNamed(cancelled, QStringLiteral("invitationStateText"));
        }));
        auto state = findNamed(cancelled, QStringLiteral("invitationStateText"));
        QCOMPARE(textOf(state), QStringLiteral("Meeting has been cancelled :"));
        QCOMPARE(state->property("color").value<QColor>(), QColor(QStringLiteral("#DD5F5F")));
        QVERIFY(findNamed(cancelled, QStringLiteral("invitationParticipantCount")));
        QVERIFY(!findNamed(cancelled, QStringLiteral("invitationJoinButton")));
        screenshot(mainWindow(), QStringLiteral("cancelled"));
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    qputenv("TZ", "Asia/Kolkata");
    chatpeers::Options options;
    options.users = {"bob", "carol"};
    options.conferenceServer = true;
    options.display = true;
    return chatpeers::run<MeetingInvitationTest>(argc, argv, options);
}

#include "tst_meetinginvitation.moc"
