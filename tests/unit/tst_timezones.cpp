#include "cores/meeting/TimeZoneList.hpp"
#include "cores/meeting/TimeZoneModel.hpp"
#include "cores/meeting/TimeZoneProxy.hpp"

#include <QDateTime>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

// The time zones a meeting form offers: the platform's zones that have a territory, by standard-time offset (hours
// and minutes) then territory, each labelled with its offset, and found again by zone. The expectations are computed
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
            QVERIFY2(zone.territory() != QLocale::AnyTerritory, zone.id().constData());
            if (row == 0)
                continue;
            const QTimeZone previous = zoneAt(proxy, row - 1);
            const int before = previous.standardTimeOffset(now);
            const int offset = zone.standardTimeOffset(now);
            QVERIFY2(before < offset || (before == offset && QLocale::territoryToString(previous.territory()) <=
                                                                 QLocale::territoryToString(zone.territory())),
                     zone.id().constData());
        }
        QCOMPARE(rowOf(proxy, "UTC"), -1);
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
        QVERIFY(found == system ||
                (found.standardTimeOffset(QDateTime::currentDateTime()) ==
                     system.standardTimeOffset(QDateTime::currentDateTime()) &&
                 (system.territory() == QLocale::AnyTerritory || found.territory() == system.territory())));
        QCOMPARE(proxy.getDefaultIndex(), proxy.getIndex());
        // A zone not listed, without a territory: the first one with its standard-time offset.
        TimeZoneModel fixed(QTimeZone(3 * 3600));
        const QTimeZone like = zoneAt(proxy, proxy.getIndex(&fixed));
        QCOMPARE(like.standardTimeOffset(QDateTime::currentDateTime()), 3 * 3600);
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
