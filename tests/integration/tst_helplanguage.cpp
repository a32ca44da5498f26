/*
 * Starts the built binary with --help once for each locale in a table and looks for the expected
 * phrases in its standard output. Each run gets its own environment, where LANG alone carries the
 * language and the home and runtime folders point into a temporary directory.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program speaks the language of the system it starts on, with English for every other.
class HelpLanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;

private slots:
    void helpSpeaksTheSystemLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("expected");
        const QStringList english{"Show this help", "Show app version", "URL, path or file"};
        QTest::newRow("German") << "de_DE.UTF-8"
                                << QStringList{"Diese Hilfe anzeigen", "App-Version anzeigen", "URL, Pfad oder Datei"};
        // A territory without texts of its own shares those of its language, and one phrase is
        // enough to tell German from English.
        QTest::newRow("Swiss German") << "de_CH.UTF-8" << QStringList{"Diese Hilfe anzeigen"};
        QTest::newRow("French") << "fr_FR.UTF-8"
                                << QStringList{"Afficher cette aide", "Afficher la version de l'application",
                                               "URL, chemin ou fichier"};
        QTest::newRow("Belgian French") << "fr_BE.UTF-8" << QStringList{"Afficher cette aide"};
        QTest::newRow("English") << "en_US.UTF-8" << english;
        QTest::newRow("Italian") << "it_IT.UTF-8" << english;
        QTest::newRow("no language") << "C.UTF-8" << english;
    }

    void helpSpeaksTheSystemLanguage() {
        QFETCH(QString, lang);
        QFETCH(QStringList, expected);
        auto env = QProcessEnvironment::systemEnvironment();
        // LC_ALL, LC_MESSAGES and LANGUAGE outrank LANG, so one left over from the developer's
        // session would decide the language instead of the row. The list from keys() is a copy,
        // which allows removing entries inside the loop.
        for (const auto &name : env.keys())
            if (name.startsWith("LC_") || name == "LANGUAGE")
                env.remove(name);
        env.insert("LANG", lang);
        env.insert("HOME", mHome.path());
        env.insert("TMPDIR", mHome.path());
        env.insert("XDG_RUNTIME_DIR", mHome.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QUILBEX7_BINARY, {"--help"});
        // Also false when the binary cannot be started.
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        const auto help = QString::fromUtf8(program.readAllStandardOutput());
        for (const auto &text : expected)
            QVERIFY2(help.contains(text), qPrintable(help));
        // No id leaks through, whatever the language.
        QVERIFY2(!help.contains("command_line_"), qPrintable(help));
    }
};

QTEST_GUILESS_MAIN(HelpLanguageTest)
#include "tst_helplanguage.moc"
