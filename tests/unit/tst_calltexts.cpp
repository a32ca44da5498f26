/*
 * Checks the static functions that turn a call's raw figures into what the user reads. Most tests
 * take one row at a time, pass its values to CallModel or CallStatsTexts and compare the result
 * with the exact text, spaces and arrows included. They all rely on the English translator
 * installed by initTestCase(), as the expected wording is that of the language file.
 */
#include "cores/call/CallStatsTexts.hpp"
#include "models/call/CallModel.hpp"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <limits>

// The texts and levels a call shows, in English, from the program's own language file.
class CallTextsTest : public QObject {
    Q_OBJECT

    QTranslator mEnglish;

private slots:
    void initTestCase() {
        QVERIFY(mEnglish.load("en", ":/data/languages/"));
        // Qt does not take ownership of the translator, so it is a member and lives through all
        // the tests.
        QVERIFY(QCoreApplication::installTranslator(&mEnglish));
    }

    void mapsTheMicrophoneLevel_data() {
        QTest::addColumn<float>("volume");
        QTest::addColumn<float>("level");
        QTest::newRow("far below") << -35.f << 0.f;
        QTest::newRow("below") << -30.f << 0.f;
        QTest::newRow("lower end") << -20.f << 0.f;
        // The scale runs from -20 to 4, a span of 24. -8 lies 12 above the lower end, and 12 / 24
        // = 0.5. Values outside the span stop at 0 or 1.
        QTest::newRow("middle") << -8.f << 0.5f;
        QTest::newRow("upper end") << 4.f << 1.f;
        QTest::newRow("above") << 10.f << 1.f;
        QTest::newRow("silence") << -120.f << 0.f;
    }
    void mapsTheMicrophoneLevel() {
        QFETCH(float, volume);
        QFETCH(float, level);
        QCOMPARE(CallModel::mapMicrophoneVolume(volume), level);
    }

    // The reasons are plain numbers, so a change in the order of the SDK's enum shows up here as a
    // wrong text.
    void namesTheEndOfACall_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("no response") << 1 << QStringLiteral("No response");
        QTest::newRow("forbidden") << 2 << QStringLiteral("403 : Forbidden resource");
        QTest::newRow("declined") << 3 << QStringLiteral("User declined the call");
        QTest::newRow("not found") << 4 << QStringLiteral("User was not found");
        QTest::newRow("not answered") << 5 << QStringLiteral("Request timeout");
        QTest::newRow("busy") << 6 << QStringLiteral("User is busy");
        // Some reasons have no text of their own and give an empty string, just like a call that
        // ended without an error.
        QTest::newRow("unsupported content") << 7 << QString();
        QTest::newRow("io error") << 9 << QStringLiteral("Unavailable service or network error");
        QTest::newRow("do not disturb") << 10 << QStringLiteral("User cannot be disturbed");
        QTest::newRow("unauthorized") << 11 << QString();
        QTest::newRow("not acceptable") << 12 << QStringLiteral("User can't accept your call");
        QTest::newRow("gone, as an ended conference") << 15 << QStringLiteral("No longer available");
        QTest::newRow("temporarily unavailable") << 16 << QStringLiteral("Temporarily unavailable");
        QTest::newRow("server timeout") << 21 << QStringLiteral("Server timeout");
        QTest::newRow("transferred") << 23 << QString();
        QTest::newRow("sas check required") << 25 << QString();
    }
    void namesTheEndOfACall() {
        QFETCH(int, reason);
        QFETCH(QString, text);
        // The cast does not check the number; the row alone decides which reason is meant.
        QCOMPARE(CallModel::errorTextOfReason(static_cast<parlovox::Reason>(reason)), text);
    }

    void writesTheCodec_data() {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<int>("clockRate");
        QTest::addColumn<QString>("text");
        // With no codec known the line keeps its shape: the name is empty, which leaves two spaces
        // before the slash, and the rate reads 0.
        QTest::newRow("none") << QString() << 0 << QStringLiteral("Codec:  / 0 kHz");
        QTest::newRow("8000") << QStringLiteral("PCMU") << 8000 << QStringLiteral("Codec: PCMU / 8 kHz");
        QTest::newRow("90000") << QStringLiteral("VP8") << 90000 << QStringLiteral("Codec: VP8 / 90 kHz");
        // Whole kilohertz only: 44100 / 1000 is 44.1 and is written as 44.
        QTest::newRow("44100") << QStringLiteral("L16") << 44100 << QStringLiteral("Codec: L16 / 44 kHz");
    }
    void writesTheCodec() {
        QFETCH(QString, mime);
        QFETCH(int, clockRate);
        QFETCH(QString, text);
        QCOMPARE(CallStatsTexts::codec(mime, clockRate), text);
    }

    void writesTheStreamFigures() {
        // Rounded to whole kilobits: 31.5 becomes 32 and 0.4 becomes 0. The first argument stands
        // by the upward arrow, the second by the downward one.
        QCOMPARE(CallStatsTexts::bandwidth(31.5f, 0.4f),
                 QStringLiteral("Bandwidth : \u2191 32 kbits/s \u2193 0 kbits/s"));
        // Halves go away from zero on both sides: 12.5 gives 13 and -12.5 gives -13. Rounding to
        // the even neighbour would give 12 and -12.
        QCOMPARE(CallStatsTexts::bandwidth(12.5f, -12.5f),
                 QStringLiteral("Bandwidth : \u2191 13 kbits/s \u2193 -13 kbits/s"));
        QCOMPARE(CallStatsTexts::lossRate(0.5f, 1.23456789f), QStringLiteral("Loss rate: 0.5% 1.2%"));
        // 12.96 rounds up to 13 and is written without a trailing ".0", as is the plain 0.
        QCOMPARE(CallStatsTexts::lossRate(0.f, 12.96f), QStringLiteral("Loss rate: 0% 13%"));
        QCOMPARE(CallStatsTexts::jitterBuffer(60.f), QStringLiteral("Jitter buffer : 60 ms"));
        // 59.6 is rounded to 60, not cut to 59.
        QCOMPARE(CallStatsTexts::jitterBuffer(59.6f), QStringLiteral("Jitter buffer : 60 ms"));
        // Without names the arrows and the spaces around them remain, so the text ends in a space.
        QCOMPARE(CallStatsTexts::resolution(QString(), QString()), QStringLiteral("Video resolution: \u2191  \u2193 "));
        QCOMPARE(CallStatsTexts::resolution(QStringLiteral("vga"), QStringLiteral("qvga")),
                 QStringLiteral("Video resolution: \u2191 vga \u2193 qvga"));
        // Frames per second as a person reads them: whole frames.
        QCOMPARE(CallStatsTexts::fps(29.97f, 15.f), QStringLiteral("FPS : \u2191 30 \u2193 15"));
        // 24.8819 is rounded up to 25, while 0.4 falls to 0 although frames still arrive.
        QCOMPARE(CallStatsTexts::fps(24.8819f, 0.4f), QStringLiteral("FPS : \u2191 25 \u2193 0"));
    }
};

QTEST_GUILESS_MAIN(CallTextsTest)
#include "tst_calltexts.moc"
