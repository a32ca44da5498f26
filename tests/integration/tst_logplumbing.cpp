#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
constexpr int StartTimeoutMs = 30000;
// The App's answer to the state query: once it is written the core runs and the log plumbing is in place.
constexpr auto StartedLine = "Start app, core global state = 2";
// A console line: a blank, the date-time, a blank, the domain in brackets, a blank, the word and the text.
const QString ConsoleLine = QStringLiteral("^ \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} \\[%1\\] %2 %3$");
} // namespace

// The program's console and log files, for each combination of the logging options.
class LogPlumbingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mHome;

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", mHome->path());
        env.insert("XDG_CONFIG_HOME", mHome->filePath("config"));
        env.insert("XDG_DATA_HOME", mHome->filePath("data"));
        env.insert("TMPDIR", mHome->path());
        env.insert("XDG_RUNTIME_DIR", mHome->path());
        return env;
    }

    QString logFiles() const {
        QString all;
        QDirIterator it(mHome->filePath("data"), {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    struct Run {
        QString out;
        QString err;
    };

    // Runs the program until its core is on, then ends it as a session end would.
    void run(const QStringList &arguments, Run &result) {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.start(QUILBEX7_BINARY, arguments);
        QVERIFY2(program.waitForStarted(StartTimeoutMs), qPrintable(program.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(logFiles().contains(StartedLine), StartTimeoutMs);
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(5000);
        result.out = QString::fromLocal8Bit(program.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(program.readAllStandardError());
    }

    static bool has(const QString &text, const QString &domain, const QString &word, const QString &message) {
        return text.contains(
            QRegularExpression(ConsoleLine.arg(domain, word, message), QRegularExpression::MultilineOption));
    }

    static bool hasEngineLine(const QString &text) {
        return text.contains(
            QRegularExpression("^ \\S+ \\S+ \\[(?!app\\])[^\\]]+\\] ", QRegularExpression::MultilineOption));
    }

private slots:
    void init() {
        mHome = std::make_unique<QTemporaryDir>();
        QVERIFY(mHome->isValid());
    }

    void defaultPrintsOnlyWhatCameBeforeTheLogger() {
        Run result;
        run({}, result);
        if (QTest::currentTestFailed())
            return;
        // Before the core model exists every Qt message is printed.
        QVERIFY2(has(result.out, "app", "DEBUG", "\\[Main\\] Creating application"), qPrintable(result.out));
        QVERIFY2(!result.out.contains(StartedLine), qPrintable(result.out));
        QVERIFY(!hasEngineLine(result.out + result.err));

        const QString files = logFiles();
        QVERIFY(files.contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} app MESSAGE "
                                                  "\\[App\\]: Start app, core global state = 2$",
                                                  QRegularExpression::MultilineOption)));
        QVERIFY(
            files.contains(QRegularExpression("^\\S+ \\S+ (?!app )\\S+ [A-Z]+ ", QRegularExpression::MultilineOption)));
    }

    void verbosePrintsQtMessagesAndEngineLines() {
        Run result;
        run({"--verbose"}, result);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(has(result.out, "app", "MESSAGE", "\\[App\\]: Start app, core global state = 2"),
                 qPrintable(result.out));
        QVERIFY2(hasEngineLine(result.out + result.err), qPrintable(result.out));
        // Printed once: the line the engine hands back to its listeners is not printed again.
        QCOMPARE(result.out.count(StartedLine), 1);
    }

    void qtLogsOnlyWithVerboseLeavesEngineLinesOut() {
        Run result;
        run({"--verbose", "--qt-logs-only"}, result);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(has(result.out, "app", "MESSAGE", "\\[App\\]: Start app, core global state = 2"),
                 qPrintable(result.out));
        QVERIFY2(!hasEngineLine(result.out + result.err), qPrintable(result.out + result.err));
    }

    void qtLogsOnlyAlonePrintsAsDefault() {
        Run result;
        run({"--qt-logs-only"}, result);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!result.out.contains(StartedLine));
        QVERIFY(!hasEngineLine(result.out + result.err));
    }
};

QTEST_GUILESS_MAIN(LogPlumbingTest)
#include "tst_logplumbing.moc"
