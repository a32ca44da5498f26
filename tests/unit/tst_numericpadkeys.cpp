/*
 * Each method ending in _data fills a table of named rows, and Qt Test then runs the method of the
 * same name once per row, which fetches its columns and compares one static NumericPadKeys call
 * with the expected result.
 */
#include "tools/NumericPadKeys.hpp"

#include <QTest>

// Which keyboard keys press which dial-pad keys, and which key texts a call may carry as DTMF.
class NumericPadKeysTest : public QObject {
    Q_OBJECT

private slots:
    void mapsKeypadKeysToPadKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        // Indexes follow the rows of the pad, not the digits: 1 is 0, 9 is 8, the star follows at
        // 9 and zero comes after it at 10.
        QTest::newRow("1") << int(Qt::Key_1) << 0;
        QTest::newRow("9") << int(Qt::Key_9) << 8;
        QTest::newRow("*") << int(Qt::Key_Asterisk) << 9;
        QTest::newRow("0") << int(Qt::Key_0) << 10;
        QTest::newRow("# has no keypad key") << int(Qt::Key_NumberSign) << -1;
        QTest::newRow("+ presses no key") << int(Qt::Key_Plus) << -1;
        QTest::newRow("/") << int(Qt::Key_Slash) << -1;
    }

    void mapsKeypadKeysToPadKeys() {
        QFETCH(int, key);
        QFETCH(int, index);
        QCOMPARE(NumericPadKeys::indexOfKey(key), index);
    }

    void sendsOnlyDtmfSignals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dtmf");
        QTest::newRow("digit") << QStringLiteral("5") << true;
        QTest::newRow("star") << QStringLiteral("*") << true;
        QTest::newRow("hash") << QStringLiteral("#") << true;
        QTest::newRow("A") << QStringLiteral("A") << true;
        QTest::newRow("D") << QStringLiteral("D") << true;
        QTest::newRow("plus") << QStringLiteral("+") << false;
        QTest::newRow("empty") << QString() << false;
        // Two valid digits together are refused, since the text must be exactly one signal.
        QTest::newRow("two keys") << QStringLiteral("12") << false;
        QTest::newRow("E") << QStringLiteral("E") << false;
        QTest::newRow("lower a") << QStringLiteral("a") << false;
    }

    void sendsOnlyDtmfSignals() {
        QFETCH(QString, text);
        QFETCH(bool, dtmf);
        QCOMPARE(NumericPadKeys::isDtmf(text), dtmf);
    }
};

// A core application without a display is enough, as nothing here draws.
QTEST_GUILESS_MAIN(NumericPadKeysTest)
#include "tst_numericpadkeys.moc"
