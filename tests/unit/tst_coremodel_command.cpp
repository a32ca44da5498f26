/*
 * Checks how a configured command line becomes an argument list and then a running program when a
 * call comes in. The table cases compare the built list alone, while the other cases go through
 * runFor() or start(), the former with a config that holds the command and its off switch. For the
 * real run the configured program is a short Python script that writes the arguments it received
 * to a JSON file, which the test polls and compares.
 */
#include "models/core/IncomingCallCommand.hpp"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <parlovox/config.hh>
#include <parlovox/factory.hh>

class IncomingCallCommandTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFolder;

    // Sets both keys on every call, since each config is made from the same rc path and no case
    // should rest on a value from an earlier one.
    std::shared_ptr<parlovox::Config> config(const QString &commandLine, bool disabled) {
        auto made = parlovox::Factory::get()->createConfig(mFolder.filePath("rc").toStdString());
        made->setString("ui", "command_line", commandLine.toStdString());
        made->setBool("ui", "disable_command_line", disabled);
        return made;
    }

    // A program that writes the arguments it got, as JSON, into its first argument.
    QString recorder(const QString &output) {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // The quoted script must reach Python as the single argument after -c. There sys.argv[1]
        // is the output path and sys.argv[2:] is whatever a test appends. Both paths stand
        // unquoted, so they must contain no spaces.
        return QStringLiteral("%1 -c \"import sys, json; open(sys.argv[1], 'w').write(json.dumps(sys.argv[2:]))\" %2")
            .arg(python, output);
    }

    // Gives an empty list while the file is absent or its JSON is still incomplete, so a caller
    // can poll it until the program has finished writing.
    static QStringList readArguments(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments;
        for (const auto &value : QJsonDocument::fromJson(file.readAll()).array())
            arguments << value.toString();
        return arguments;
    }

private slots:
    void buildsOneArgumentPerPart_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("placeholders") << "notify-send $1 $2"
                                      << "bob"
                                      << "Bob Builder" << QStringList{"notify-send", "bob", "Bob Builder"};
        QTest::newRow("inside an argument") << "tool --from=$1@host --title=\"Call: $2\""
                                            << "bob"
                                            << "Bob" << QStringList{"tool", "--from=bob@host", "--title=Call: Bob"};
        QTest::newRow("quoted program") << "\"/opt/my tools/ring\" $2 $2"
                                        << "bob"
                                        << "B" << QStringList{"/opt/my tools/ring", "B", "B"};
        QTest::newRow("shell characters stay text")
            << "log $2"
            << "bob"
            << "Eve \"the\" Caller; rm -rf ~ && $(reboot) | `id` > /tmp/x"
            << QStringList{"log", "Eve \"the\" Caller; rm -rf ~ && $(reboot) | `id` > /tmp/x"};
        // Each text looks like the other placeholder. Replacing $1 first and then $2 over the
        // whole line would give log $1 $1.
        QTest::newRow("one pass") << "log $1 $2"
                                  << "$2"
                                  << "$1" << QStringList{"log", "$2", "$1"};
        QTest::newRow("no placeholder") << "beep"
                                        << "bob"
                                        << "Bob" << QStringList{"beep"};
        // In $$1 the first dollar stays and $1 becomes bob, which gives $bob.
        QTest::newRow("other dollars") << "log $3 $$1 $"
                                       << "bob"
                                       << "Bob" << QStringList{"log", "$3", "$bob", "$"};
        QTest::newRow("empty") << ""
                               << "bob"
                               << "Bob" << QStringList{};
    }
    void buildsOneArgumentPerPart() {
        QFETCH(QString, commandLine);
        QFETCH(QString, userName);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QCOMPARE(IncomingCallCommand::build(commandLine, userName, name), expected);
    }

    // The arguments the program really got prove that no shell split or ran anything of the caller's name.
    void startsTheProgramWithTheCallersTexts() {
        const QString output = mFolder.filePath("args.json");
        const QString name = QStringLiteral("Eve \"the\" Caller; touch %1 $(touch %1)").arg(mFolder.filePath("x"));
        const auto started =
            IncomingCallCommand::runFor(*config(recorder(output) + " $1 \"[$2]\"", false), "eve", name);
        QVERIFY(!started.isEmpty());
        // The program runs in its own process, so its file appears some time after runFor() has
        // returned. The check for x comes afterwards, as its absence would prove nothing before
        // the program had run.
        QTRY_COMPARE_WITH_TIMEOUT(readArguments(output), (QStringList{"eve", "[" + name + "]"}), 10000);
        QVERIFY(!QFile::exists(mFolder.filePath("x")));
    }

    void runsNothingWhenDisabledOrUnset() {
        QVERIFY(IncomingCallCommand::runFor(*config(recorder(mFolder.filePath("no.json")) + " $1", true), "eve", "E")
                    .isEmpty());
        QVERIFY(IncomingCallCommand::runFor(*config("", false), "eve", "E").isEmpty());
    }

    void reportsAProgramThatCannotStart() {
        // Has to be registered before the call that warns. It also makes the warning a
        // requirement, and it covers one message, hence the second registration below.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to start process\\."));
        QVERIFY(!IncomingCallCommand::start({mFolder.filePath("no-such-program")}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to start process\\."));
        QVERIFY(IncomingCallCommand::runFor(*config(mFolder.filePath("no-such-program"), false), "e", "E").isEmpty());
    }
};

QTEST_GUILESS_MAIN(IncomingCallCommandTest)
#include "tst_coremodel_command.moc"
