#include "cores/meeting/ConferenceInfoCore.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"

#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The meeting record on its own: a new meeting's starting values, start, end and duration kept in step, its date
// texts, and the QML handle's hold on it. Stored meetings read from the engine are checked with the engine
// (tst_meetingjoin).
class ConferenceInfoCoreTest : public QObject {
    Q_OBJECT

    static QSharedPointer<ConferenceInfoCore> newMeeting() { return ConferenceInfoCore::create(nullptr); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void newMeetingStartsNowForAnHour() {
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
        meeting->setDuration(60);
        QCOMPARE(meeting->getEndDateTime(), start.addSecs(3600));
        const QDateTime end = start.addSecs(3600);

        meeting->setDateTime(start.addSecs(30 * 60));
        QCOMPARE(meeting->getDuration(), 30);
        QCOMPARE(meeting->getEndDateTime(), end);

        meeting->setDateTime(end.addSecs(90 * 60));
        QCOMPARE(meeting->getDuration(), -90);
        QCOMPARE(meeting->getEndDateTime(), end);

        meeting->setDateTime(start);
        meeting->setEndDateTime(start.addSecs(90));
        QCOMPARE(meeting->getDuration(), 1);
        QCOMPARE(meeting->getEndDateTime(), start.addSecs(60));
        meeting->setEndDateTime(start.addSecs(-30));
        QCOMPARE(meeting->getDuration(), 0);
        QCOMPARE(meeting->getEndDateTime(), start);

        meeting->setDuration(120);
        QCOMPARE(meeting->getEndDateTime(), start.addSecs(2 * 3600));
        QCOMPARE(meeting->getStartEndDateString(), QStringLiteral("Wed 3 Feb - 14h - 16h"));
    }

    void invalidStartStopsMovingTheEnd() {
        auto meeting = newMeeting();
        QSignalSpy scheduled(meeting.get(), &ConferenceInfoCore::isScheduledChanged);
        QSignalSpy ends(meeting.get(), &ConferenceInfoCore::endDateTimeChanged);
        meeting->setDateTime(QDateTime());
        QCOMPARE(meeting->getDuration(), 60);
        QVERIFY(!meeting->isScheduled());
        QCOMPARE(scheduled.count(), 1);
        meeting->setDuration(120);
        QCOMPARE(ends.count(), 0);
        QVERIFY(!meeting->getEndDateTime().isValid());
    }

    void writingTheCurrentValueEmitsNothing() {
        auto meeting = newMeeting();
        meeting->setSubject(QStringLiteral("Planning"));
        QSignalSpy any(meeting.get(), &ConferenceInfoCore::subjectChanged);
        QSignalSpy dates(meeting.get(), &ConferenceInfoCore::dateTimeChanged);
        QSignalSpy durations(meeting.get(), &ConferenceInfoCore::durationChanged);
        meeting->setSubject(QStringLiteral("Planning"));
        meeting->setDateTime(meeting->getDateTime());
        meeting->setDuration(meeting->getDuration());
        meeting->setIsEnded(false);
        QCOMPARE(any.count() + dates.count() + durations.count(), 0);
    }

    void startEndDateStringShowsBothDaysAcrossMidnight() {
        auto meeting = newMeeting();
        meeting->setDateTime(QDateTime(QDate(2027, 2, 1), QTime(23, 0)));
        meeting->setDuration(120);
        QCOMPARE(meeting->getStartEndDateString(), QStringLiteral("Mon 1 Feb - 23h - Tue 2 Feb - 01h"));
    }

    void isAllDayConf_data() {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<bool>("allDay");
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
        meeting->setDateTime(QDateTime(day, start));
        meeting->setEndDateTime(QDateTime(day, end));
        QCOMPARE(meeting->isAllDayConf(), allDay);
    }

    void handlesShareTheirRecord() {
        ConferenceInfoGui first;
        ConferenceInfoGui second;
        QVERIFY(first.getCore() && second.getCore() && first.getCore() != second.getCore());

        QPointer<ConferenceInfoCore> record;
        {
            auto shared = newMeeting();
            record = shared.get();
            auto one = std::make_unique<ConferenceInfoGui>(shared);
            ConferenceInfoGui other(shared);
            QCOMPARE(one->getCore(), other.getCore());
            shared.reset();
            one.reset();
            QVERIFY(record);
            QCOMPARE(other.getCore()->getDuration(), 60);
        }
        QTRY_VERIFY(!record);

        ConferenceInfoGui none(nullptr);
        QVERIFY(!none.getCore());
    }
};

QTEST_GUILESS_MAIN(ConferenceInfoCoreTest)
#include "tst_conferenceinfocore.moc"
