#include "cores/meeting/TimeZoneList.hpp"
#include "cores/meeting/TimeZoneModel.hpp"
#include "cores/meeting/TimeZoneProxy.hpp"

#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

// The time zones a meeting form offers: the platform's zones that have a territory and the system's own, by their
// offset (hours and minutes) at the meeting's start then territory, each labelled with that offset, and found again
// by zone. The expectations are computed
// from the platform's zone data, as the labels and order depend on it.
class TimeZonesTest : public QObject {
    Q_OBJECT

    static QTimeZone zoneAt(const TimeZoneProxy &proxy, int row) {
        auto model = proxy.data(proxy.index(row, 0), Qt::DisplayRole + 1).value<TimeZoneModel *>();
        return model ? model->getTimeZone() : QTimeZone();
    }

    static int rowOf(const TimeZoneProxy &proxy, const QByteArray &id) {
        for (int row = 0; row < proxy.getCount(); ++row)
            if (zoneAt(proxy, row).id() == id)
                return row;
        return -1;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // The zones arrive in one reset; until then there is no row to find.
    void zonesArriveInOneReset() {
        TimeZoneProxy proxy;
        QCOMPARE(proxy.getCount(), 0);
        QCOMPARE(proxy.getIndex(), -1);
        QCOMPARE(proxy.getDefaultIndex(), -1);
        QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 100, 20000);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(resets.count(), 1);
    }

    void zonesAreOrderedByOffsetThenTerritory() {
        TimeZoneProxy proxy;
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 100, 20000);
        const QDateTime now = QDateTime::currentDateTime();
        for (int row = 0; row < proxy.getCount(); ++row) {
            const QTimeZone zone = zoneAt(proxy, row);
            QVERIFY2(zone.territory() != QLocale::AnyTerritory || zone.id() == QTimeZone::systemTimeZoneId(),
                     zone.id().constData());
            if (row == 0)
                continue;
            const QTimeZone previous = zoneAt(proxy, row - 1);
            const int before = previous.offsetFromUtc(now);
            const int offset = zone.offsetFromUtc(now);
            QVERIFY2(before < offset || (before == offset && QLocale::territoryToString(previous.territory()) <=
                                                                 QLocale::territoryToString(zone.territory())),
                     zone.id().constData());
        }
        if (QTimeZone::systemTimeZoneId() != "UTC")
            QCOMPARE(rowOf(proxy, "UTC"), -1);
    }

    // A new meeting starts in the machine's own zone, whether or not it has a territory.
    void theSystemZoneIsTheDefault_data() {
        QTest::addColumn<QByteArray>("system");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("UTC as a machine is set to it, not listed by the platform") << QByteArray("Etc/UTC");
        QTest::newRow("a zone with summer time") << QByteArray("Europe/Dublin");
        QTest::newRow("a half-hour zone") << QByteArray("Asia/Kolkata");
    }
    void theSystemZoneIsTheDefault() {
        QFETCH(QByteArray, system);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", system);
        const auto restore = qScopeGuard([&before]() { qputenv("TZ", before); });
        QCOMPARE(QTimeZone::systemTimeZoneId(), system);
        TimeZoneProxy proxy;
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 100, 20000);
        QCOMPARE(zoneAt(proxy, proxy.getDefaultIndex()).id(), system);
        if (system.endsWith("UTC"))
            QCOMPARE(proxy.data(proxy.index(proxy.getDefaultIndex(), 0)).toString(),
                     QStringLiteral("(GMT+00:00) %1 ").arg(QString::fromLatin1(system)));
    }

    // A zone with summer time is labelled, and ordered, by the offset its clocks have at the meeting's start.
    void labelsFollowTheMeetingsDate_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("offset");
        QTest::newRow("Dublin in winter") << QByteArray("Europe/Dublin") << QDate(2026, 12, 28) << "+00:00";
        QTest::newRow("Dublin in summer") << QByteArray("Europe/Dublin") << QDate(2027, 7, 1) << "+01:00";
        QTest::newRow("New York in winter") << QByteArray("America/New_York") << QDate(2026, 12, 28) << "-05:00";
        QTest::newRow("New York in summer") << QByteArray("America/New_York") << QDate(2027, 7, 1) << "-04:00";
        QTest::newRow("Sydney in its summer") << QByteArray("Australia/Sydney") << QDate(2026, 12, 28) << "+11:00";
    }
    void labelsFollowTheMeetingsDate() {
        QFETCH(QByteArray, id);
        QFETCH(QDate, date);
        QFETCH(QString, offset);
        TimeZoneProxy proxy;
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 100, 20000);
        QSignalSpy changed(&proxy, &TimeZoneProxy::dateTimeChanged);
        const QDateTime start(date, QTime(9, 0), Qt::UTC);
        proxy.setDateTime(start);
        proxy.setDateTime(start);
        QCOMPARE(changed.count(), 1);
        const int row = rowOf(proxy, id);
        QVERIFY2(row >= 0, id.constData());
        QVERIFY2(proxy.data(proxy.index(row, 0)).toString().startsWith(QStringLiteral("(GMT%1) ").arg(offset)),
                 qPrintable(proxy.data(proxy.index(row, 0)).toString()));
        // Among the zones of that offset then.
        const int seconds = QTimeZone(id).offsetFromUtc(start);
        if (row > 0)
            QVERIFY(zoneAt(proxy, row - 1).offsetFromUtc(start) <= seconds);
        if (row + 1 < proxy.getCount())
            QVERIFY(zoneAt(proxy, row + 1).offsetFromUtc(start) >= seconds);
    }

    // The label gives the standard-time offset in hours and minutes, the territory, and the zone's comment.
    void labelsShowTheOffsetInHoursAndMinutes_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("offset");
        QTest::newRow("half an hour past") << QByteArray("Asia/Kolkata") << "+05:30";
        QTest::newRow("half an hour behind") << QByteArray("America/St_Johns") << "-03:30";
        QTest::newRow("ten hours ahead") << QByteArray("Australia/Brisbane") << "+10:00";
        QTest::newRow("ten hours behind") << QByteArray("Pacific/Honolulu") << "-10:00";
        QTest::newRow("greenwich") << QByteArray("Africa/Abidjan") << "+00:00";
    }

    void labelsShowTheOffsetInHoursAndMinutes() {
        QFETCH(QByteArray, id);
        QFETCH(QString, offset);
        TimeZoneProxy proxy;
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 100, 20000);
        const int row = rowOf(proxy, id);
        QVERIFY2(row >= 0, id.constData());
        const QTimeZone zone(id);
        const QString comment = zone.comment();
        const QString expected = QStringLiteral("(GMT%1) %2 %3")
                                     .arg(offset, QLocale::territoryToString(zone.territory()),
                                          comment.isEmpty() ? QString() : QStringLiteral(" - ") + comment);
        QCOMPARE(proxy.data(proxy.index(row, 0)).toString(), expected);
        QCOMPARE(proxy.data(proxy.index(row, 0), Qt::EditRole).toString(), expected);
    }

    void zonesAreFoundAgain() {
        TimeZoneProxy proxy;
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 100, 20000);
        TimeZoneModel tokyo(QTimeZone("Asia/Tokyo"));
        QCOMPARE(zoneAt(proxy, proxy.getIndex(&tokyo)).id(), QByteArray("Asia/Tokyo"));
        const QTimeZone system = QTimeZone::systemTimeZone();
        const QTimeZone found = zoneAt(proxy, proxy.getIndex());
        QVERIFY(
            found == system ||
            (found.offsetFromUtc(QDateTime::currentDateTime()) == system.offsetFromUtc(QDateTime::currentDateTime()) &&
             (system.territory() == QLocale::AnyTerritory || found.territory() == system.territory())));
        QCOMPARE(proxy.getDefaultIndex(), proxy.getIndex());
        // A zone not listed, without a territory: the first one with its standard-time offset.
        TimeZoneModel fixed(QTimeZone(3 * 3600));
        const QTimeZone like = zoneAt(proxy, proxy.getIndex(&fixed));
        QCOMPARE(like.offsetFromUtc(QDateTime::currentDateTime()), 3 * 3600);
        // No zone at all has that offset: the first row.
        TimeZoneModel odd(QTimeZone(3 * 3600 + 17 * 60));
        QCOMPARE(proxy.getIndex(&odd), 0);
    }

    // A box closed before its zones arrive drops them.
    void proxyClosedBeforeTheZonesArrive() {
        auto proxy = std::make_unique<TimeZoneProxy>();
        proxy.reset();
        TimeZoneProxy later;
        QTRY_VERIFY_WITH_TIMEOUT(later.getCount() > 100, 20000);
    }
};

QTEST_GUILESS_MAIN(TimeZonesTest)
#include "tst_timezones.moc"
