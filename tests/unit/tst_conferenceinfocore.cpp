/*
 * Drives ConferenceInfoCore through its setters and checks the values that follow from them, with
 * signal spies showing when a change is announced and when it is not. Each test builds its own
 * records, mostly through newMeeting, which passes a null conference, so no engine is needed and
 * tests share nothing but the default locale set at the start. Times are read on the machine's
 * clock unless a test gives the record another zone. The last test turns to ConferenceInfoGui,
 * whose handles keep a record alive through shared pointers.
 */
#include "cores/meeting/ConferenceInfoCore.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "cores/meeting/TimeZoneModel.hpp"

#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <memory>

// The meeting record on its own: a new meeting's starting values, start, end and duration kept in step, its date
// texts, its participant list, its time zone, and the QML handle's hold on it. Stored meetings read from the engine are
// checked with the engine (tst_meetingjoin).
class ConferenceInfoCoreTest : public QObject {
    Q_OBJECT

    static QSharedPointer<ConferenceInfoCore> newMeeting() { return ConferenceInfoCore::create(nullptr); }

private slots:
    // Pins the day and month names, so that expected texts such as "Wed 3 Feb" do not depend on
    // the machine's language.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void newMeetingStartsNowForAnHour() {
        // The start must lie between this reading and the one taken in the check, so no exact time
        // has to be known.
        const QDateTime before = QDateTime::currentDateTime();
        auto meeting = newMeeting();
        QVERIFY(meeting->getDateTime() >= before && meeting->getDateTime() <= QDateTime::currentDateTime());
        QCOMPARE(meeting->getDuration(), 60);
        QCOMPARE(meeting->getEndDateTime(), meeting->getDateTime().addSecs(3600));
        QVERIFY(meeting->isScheduled());
        QVERIFY(!meeting->isEnded());
        QCOMPARE(meeting->getConferenceInfoState(), ParlovoxEnums::ConferenceInfoState::New);
        QCOMPARE(meeting->getParticipantCount(), 0);
        QVERIFY(meeting->getUri().isEmpty());
        QVERIFY(meeting->getSubject().isEmpty());
    }

    // Moving the start keeps the end; moving the end or the duration follows in whole minutes.
    void startEndAndDurationKeepInStep() {
        auto meeting = newMeeting();
        const QDateTime start(QDate(2027, 2, 3), QTime(14, 0));
        meeting->setDateTime(start);
        // Moving the start kept the new meeting's end, an hour from now, so the duration is no
        // longer 60 here. It has to be set again to bring the end to 15:00.
        meeting->setDuration(60);
        QCOMPARE(meeting->getEndDateTime(), start.addSecs(3600));
        const QDateTime end = start.addSecs(3600);

        // 14:30 to the unchanged 15:00 leaves 30 minutes.
        meeting->setDateTime(start.addSecs(30 * 60));
        QCOMPARE(meeting->getDuration(), 30);
        QCOMPARE(meeting->getEndDateTime(), end);

        // The start is now 16:30, past the end at 15:00. The duration goes negative, to -90, and
        // the end is neither pushed along nor the duration held at zero.
        meeting->setDateTime(end.addSecs(90 * 60));
        QCOMPARE(meeting->getDuration(), -90);
        QCOMPARE(meeting->getEndDateTime(), end);

        meeting->setDateTime(start);
        // 90 seconds hold one whole minute, so the duration is 1 and the end itself is cut back to
        // 14:01.
        meeting->setEndDateTime(start.addSecs(90));
        QCOMPARE(meeting->getDuration(), 1);
        QCOMPARE(meeting->getEndDateTime(), start.addSecs(60));
        // Half a minute before the start is cut towards zero and not down to -1, which puts the
        // end exactly on the start.
        meeting->setEndDateTime(start.addSecs(-30));
        QCOMPARE(meeting->getDuration(), 0);
        QCOMPARE(meeting->getEndDateTime(), start);

        meeting->setDuration(120);
        QCOMPARE(meeting->getEndDateTime(), start.addSecs(2 * 3600));
        // 14:00 plus 120 minutes is 16:00 on the same day, so the day is written once.
        QCOMPARE(meeting->getStartEndDateString(), QStringLiteral("Wed 3 Feb - 14h - 16h"));
    }

    void invalidStartStopsMovingTheEnd() {
        auto meeting = newMeeting();
        QSignalSpy scheduled(meeting.get(), &ConferenceInfoCore::isScheduledChanged);
        QSignalSpy ends(meeting.get(), &ConferenceInfoCore::endDateTimeChanged);
        // No distance can be measured from an invalid start, so the duration keeps its 60 minutes,
        // while the record stops being scheduled and says so once.
        meeting->setDateTime(QDateTime());
        QCOMPARE(meeting->getDuration(), 60);
        QVERIFY(!meeting->isScheduled());
        QCOMPARE(scheduled.count(), 1);
        // Without a start there is nothing to add the 120 minutes to: the end stays invalid and no
        // change of it is announced.
        meeting->setDuration(120);
        QCOMPARE(ends.count(), 0);
        QVERIFY(!meeting->getEndDateTime().isValid());
        QVERIFY(meeting->getStartEndDateString().isEmpty());
    }

    void writingTheCurrentValueEmitsNothing() {
        auto meeting = newMeeting();
        // Set before the spies exist, so this real change is not counted; the same text below is
        // then a repeat.
        meeting->setSubject(QStringLiteral("Planning"));
        QSignalSpy any(meeting.get(), &ConferenceInfoCore::subjectChanged);
        QSignalSpy dates(meeting.get(), &ConferenceInfoCore::dateTimeChanged);
        QSignalSpy durations(meeting.get(), &ConferenceInfoCore::durationChanged);
        meeting->setSubject(QStringLiteral("Planning"));
        meeting->setDateTime(meeting->getDateTime());
        meeting->setDuration(meeting->getDuration());
        meeting->setIsEnded(false);
        // Counts cannot be negative, so a sum of zero means that each of the three signals stayed
        // silent.
        QCOMPARE(any.count() + dates.count() + durations.count(), 0);
    }

    void startEndDateStringShowsBothDaysAcrossMidnight() {
        auto meeting = newMeeting();
        meeting->setDateTime(QDateTime(QDate(2027, 2, 1), QTime(23, 0)));
        // 23:00 plus 120 minutes is 01:00 on the next day, so the text names the second day too
        // and writes the hour with two digits.
        meeting->setDuration(120);
        QCOMPARE(meeting->getStartEndDateString(), QStringLiteral("Mon 1 Feb - 23h - Tue 2 Feb - 01h"));
    }

    void isAllDayConf_data() {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<bool>("allDay");
        // A whole day runs from 00:00 to 23:59; one minute off at either end is enough to lose it,
        // as the next two rows show.
        QTest::newRow("whole day") << QTime(0, 0) << QTime(23, 59) << true;
        QTest::newRow("ends a minute early") << QTime(0, 0) << QTime(23, 58) << false;
        QTest::newRow("starts a minute late") << QTime(0, 1) << QTime(23, 59) << false;
    }

    void isAllDayConf() {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(bool, allDay);
        auto meeting = newMeeting();
        const QDate day(2027, 3, 4);
        // The start goes in first because an end is cut to whole minutes counted from the start.
        // Measured from the new meeting's start, which carries the current seconds, the end could
        // fall short of 23:59.
        meeting->setDateTime(QDateTime(day, start));
        meeting->setEndDateTime(QDateTime(day, end));
        QCOMPARE(meeting->isAllDayConf(), allDay);
    }

    void newMeetingHasNoModelAndInvites() {
        auto meeting = newMeeting();
        // The null conference passed by newMeeting leaves the record without a model.
        QVERIFY(!meeting->getHaveModel());
        QVERIFY(meeting->isInviteEnabled());
        QCOMPARE(meeting->getConferenceSchedulerState(), ParlovoxEnums::ConferenceSchedulerState::Idle);
        QCOMPARE(meeting->getTimeZoneModel()->getTimeZone(), QTimeZone::systemTimeZone());
        // Without a model there is nothing to reload or to cancel.
        meeting->setSubject(QStringLiteral("Draft"));
        meeting->undo();
        emit meeting->lCancelCreation();
        // The unsaved subject must survive both requests; an undo that reset the record would have
        // emptied it.
        QCOMPARE(meeting->getSubject(), QStringLiteral("Draft"));
    }

    // The emissions column counts participantsChanged for the tested operation alone; an operation
    // that leaves the list as it was must emit nothing.
    void participantEditing_data() {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("argument");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<int>("emissions");
        const QString a = QStringLiteral("sip:a@example.org");
        const QString b = QStringLiteral("sip:b@example.org");
        QTest::newRow("add new") << QStringList{} << "add" << QStringList{a} << QStringList{a} << 1;
        QTest::newRow("add present") << QStringList{a} << "add" << QStringList{a} << QStringList{a} << 0;
        // Addresses are compared with their case, so the upper-case form counts as a second
        // participant.
        QTest::newRow("add in other case")
            << QStringList{a} << "add" << QStringList{a.toUpper()} << QStringList{a, a.toUpper()} << 1;
        // Repeats within the argument are dropped as well, and the whole batch is announced with
        // one signal, not one per address.
        QTest::newRow("add several once each")
            << QStringList{} << "addAll" << QStringList{a, a, b} << QStringList{a, b} << 1;
        // The argument's order is of no account: the list stays a, b and nothing is emitted.
        QTest::newRow("add only present ones")
            << QStringList{a, b} << "addAll" << QStringList{b, a} << QStringList{a, b} << 0;
        // Reset takes the list as it is, whereas addAll would have kept a single entry.
        QTest::newRow("reset keeps duplicates")
            << QStringList{b} << "reset" << QStringList{a, a} << QStringList{a, a} << 1;
        QTest::newRow("reset to none") << QStringList{a} << "reset" << QStringList{} << QStringList{} << 1;
        QTest::newRow("remove first match") << QStringList{a, b} << "remove" << QStringList{a} << QStringList{b} << 1;
        QTest::newRow("remove absent") << QStringList{a} << "remove" << QStringList{b} << QStringList{a} << 0;
        QTest::newRow("clear") << QStringList{a, b} << "clear" << QStringList{} << QStringList{} << 1;
    }

    void participantEditing() {
        QFETCH(QStringList, start);
        QFETCH(QString, operation);
        QFETCH(QStringList, argument);
        QFETCH(QStringList, result);
        QFETCH(int, emissions);
        auto meeting = newMeeting();
        // Fills the list before the spy is attached, so the signal of this step is not counted.
        meeting->resetParticipants(start);
        QSignalSpy changed(meeting.get(), &ConferenceInfoCore::participantsChanged);
        if (operation == "add")
            meeting->addParticipant(argument.first());
        else if (operation == "addAll")
            meeting->addParticipants(argument);
        else if (operation == "reset")
            meeting->resetParticipants(argument);
        else if (operation == "remove")
            meeting->removeParticipant(argument.first());
        else
            meeting->clearParticipants();
        QStringList addresses;
        for (int index = 0; index < meeting->getParticipantCount(); ++index)
            addresses << meeting->getParticipantAddressAt(index);
        QCOMPARE(addresses, result);
        QCOMPARE(changed.count(), emissions);
        // Whichever operation brought an address in, its entry must carry the Listener role.
        for (const auto &entry : meeting->getParticipants())
            QCOMPARE(entry.toMap().value(QStringLiteral("role")).toInt(),
                     static_cast<int>(ParlovoxEnums::ParticipantRole::Listener));
    }

    void participantLookUps() {
        auto meeting = newMeeting();
        meeting->resetParticipants({QStringLiteral("sip:a@example.org"), QStringLiteral("sip:b@example.org")});
        // Indexes count from 0, and -1 stands for an address that is not in the list.
        QCOMPARE(meeting->getParticipantIndex(QStringLiteral("sip:b@example.org")), 1);
        QCOMPARE(meeting->getParticipantIndex(QStringLiteral("sip:c@example.org")), -1);
        // With two entries the valid indexes are 0 and 1. Both -1 and 2 give an empty text, so the
        // look-up tolerates an index just outside the list.
        QCOMPARE(meeting->getParticipantAddressAt(-1), QString());
        QCOMPARE(meeting->getParticipantAddressAt(2), QString());
        // Here the argument is a position, whereas participantEditing removes by address; the
        // second entry moves down to index 0.
        meeting->removeParticipant(0);
        QCOMPARE(meeting->getParticipantAddressAt(0), QStringLiteral("sip:b@example.org"));
    }

    // The form's day and hours are read on the clock of the chosen zone; another zone keeps the clock and moves the
    // instant, and the record keeps a zone of its own.
    void timeZoneReadsTheFormsClock() {
        // Tokyo is at UTC+9 and Lima at UTC-5 all year, so the expected hours do not shift with
        // the season.
        const QTimeZone tokyo("Asia/Tokyo");
        const QTimeZone lima("America/Lima");
        // On a system without time zone data the zones would be invalid, and the test stops here
        // with a clear cause.
        QVERIFY(tokyo.isValid() && lima.isValid());
        auto meeting = newMeeting();
        const QDate day(2027, 5, 6);
        meeting->setDateTime(QDateTime(day, QTime(10, 0)));
        meeting->setDuration(90);
        QSignalSpy zones(meeting.get(), &ConferenceInfoCore::timeZoneModelChanged);
        QSignalSpy durations(meeting.get(), &ConferenceInfoCore::durationChanged);
        {
            // The zone ends with this block while the record goes on using its own, so the record
            // must take the value and not keep the pointer it was given.
            TimeZoneModel zone(tokyo);
            meeting->setTimeZoneModel(&zone);
            QVERIFY(meeting->getTimeZoneModel() != &zone);
        }
        QCOMPARE(zones.count(), 1);
        // 10:00 in Tokyo is 01:00 UTC, and the end at 11:30 is 02:30. Both ends shift by the same
        // nine hours, so the 90 minutes stay and durationChanged is silent.
        QCOMPARE(meeting->getDateTimeUtc(), QDateTime(day, QTime(1, 0), Qt::UTC));
        QCOMPARE(meeting->getEndDateTimeUtc(), QDateTime(day, QTime(2, 30), Qt::UTC));
        QCOMPARE(durations.count(), 0);
        // What the form writes afterwards is Tokyo's clock too.
        meeting->setDateTime(QDateTime(day, QTime(9, 0)));
        QCOMPARE(meeting->getDateTimeUtc(), QDateTime(day, QTime(0, 0), Qt::UTC));
        // Another object with an equal zone is no change: the zones are compared and not the
        // pointers, so the count stays at 1.
        TimeZoneModel same(tokyo);
        meeting->setTimeZoneModel(&same);
        QCOMPARE(zones.count(), 1);
        TimeZoneModel other(lima);
        meeting->setTimeZoneModel(&other);
        QCOMPARE(zones.count(), 2);
        // The clock still reads 9:00, now in Lima, and five hours more make 14:00 UTC.
        QCOMPARE(meeting->getDateTimeUtc(), QDateTime(day, QTime(14, 0), Qt::UTC));
    }

    // A snapshot holds the values and shares the zone, with no links of its own.
    void snapshotCopiesValuesWithoutLinks() {
        auto meeting = newMeeting();
        meeting->setSubject(QStringLiteral("Sync"));
        meeting->resetParticipants({QStringLiteral("sip:a@example.org")});
        meeting->enableInvite(false);
        ConferenceInfoCore snapshot(*meeting);
        QCOMPARE(snapshot.getSubject(), QStringLiteral("Sync"));
        QCOMPARE(snapshot.getParticipantCount(), 1);
        QVERIFY(!snapshot.isInviteEnabled());
        // The very same zone object is expected, not an equal copy.
        QCOMPARE(snapshot.getTimeZoneModel(), meeting->getTimeZoneModel());
        QCOMPARE(snapshot.getConferenceSchedulerState(), ParlovoxEnums::ConferenceSchedulerState::Idle);
        const int duration = snapshot.getDuration();
        // On a record with its links in place, a start moved by 600 seconds would bring 60 minutes
        // down to 50. Here nothing follows and the duration stays.
        snapshot.setDateTime(snapshot.getDateTime().addSecs(600));
        QCOMPARE(snapshot.getDuration(), duration);
    }

    void handlesShareTheirRecord() {
        // A handle made without arguments brings a record of its own, so two of them must not meet
        // in one.
        ConferenceInfoGui first;
        ConferenceInfoGui second;
        QVERIFY(first.getCore() && second.getCore() && first.getCore() != second.getCore());

        // Watches the record without owning it, and turns null when the record is destroyed.
        QPointer<ConferenceInfoCore> record;
        {
            auto shared = newMeeting();
            record = shared.get();
            auto one = std::make_unique<ConferenceInfoGui>(shared);
            ConferenceInfoGui other(shared);
            QCOMPARE(one->getCore(), other.getCore());
            // With the local pointer and the first handle gone, the second handle alone has to
            // keep the record alive.
            shared.reset();
            one.reset();
            QVERIFY(record);
            QCOMPARE(other.getCore()->getDuration(), 60);
        }
        // The last owner went with the block. The wait runs the event loop, so a deletion put off
        // to it passes as well as one done at once.
        QTRY_VERIFY(!record);

        // An explicit null is kept as no record, unlike the default constructor, which makes one.
        ConferenceInfoGui none(nullptr);
        QVERIFY(!none.getCore());
    }
};

// Starts a QCoreApplication, which supplies the event loop the waiting check needs without
// requiring a display.
QTEST_GUILESS_MAIN(ConferenceInfoCoreTest)
#include "tst_conferenceinfocore.moc"
