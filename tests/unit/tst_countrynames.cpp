/*
 * Checks that the country names are complete in the language files and that they appear in the
 * language in use. One test reads the source tree as text: it collects the country ids from the
 * C++ table and compares them with the finished translations in each .ts file. The other loads a
 * translation from the resources, installs it and asks Utils for single names.
 */
#include "tools/Utils.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <memory>

// The names of the countries in the phone-number prefix list, in every shipped language.
namespace {
const QDir SourceDir(QStringLiteral(QUILBEX7_SOURCE_DIR "/src"));

// The entries of one context of a language file, id to translation; an unfinished entry counts as missing.
QMap<QString, QString> entries(const QString &language, const QString &context) {
    QFile file(SourceDir.filePath(QStringLiteral("data/languages/%1.ts").arg(language)));
    QMap<QString, QString> result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    QString currentContext, source;
    // A .ts file gives the context name before its messages and each source before its
    // translation, so the last values read belong to the translation at hand.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            currentContext = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && currentContext == context) {
            // The attribute has to be read first, because readElementText() moves the reader on to
            // the end tag.
            const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            if (!unfinished)
                result.insert(source, text);
        }
    }
    // A file that breaks off or does not parse yields nothing, rather than the entries read before
    // the error.
    return xml.hasError() ? QMap<QString, QString>() : result;
}

// The ids the program asks for: the table of the country names.
QStringList idsOfTheProgram() {
    QFile file(SourceDir.filePath(QStringLiteral("tools/name/CountryNames.cpp")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString code = QString::fromUtf8(file.readAll());
    QStringList ids;
    // Matches entries written exactly this way, with one space after the comma; an id in another
    // layout is not collected.
    auto matches = QRegularExpression(R"re(QT_TRANSLATE_NOOP\("country", "(\w+)"\))re").globalMatch(code);
    while (matches.hasNext())
        ids << matches.next().captured(1);
    return ids;
}
} // namespace

class CountryNamesTest : public QObject {
    Q_OBJECT

private slots:
    void everyCountryHasANameInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }
    void everyCountryHasANameInEveryLanguage() {
        QFETCH(QString, language);
        const QStringList ids = idsOfTheProgram();
        // Without this check an unreadable table would pass the loop below, as no id could then be
        // missing.
        QVERIFY(!ids.isEmpty());
        const auto names = entries(language, QStringLiteral("country"));
        QStringList missing;
        for (const auto &id : ids)
            if (names.value(id).trimmed().isEmpty())
                missing << id;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        // All ids are known to have a name by now, so a difference here means that the language
        // file holds a country the program does not ask for.
        QCOMPARE(QSet<QString>(names.keyBegin(), names.keyEnd()), QSet<QString>(ids.begin(), ids.end()));
    }

    void namesAreShownInTheLanguageOfTheInterface_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("territory");
        QTest::addColumn<QString>("name");
        const struct {
            QLocale::Territory territory;
            const char *en, *de, *fr;
        } rows[] = {
            {QLocale::Germany, "Germany", "Deutschland", "Allemagne"},
            {QLocale::UnitedStates, "United States", "Vereinigte Staaten", "États-Unis"},
            {QLocale::IvoryCoast, "Ivory Coast", "Côte d’Ivoire", "Côte d’Ivoire"},
            {QLocale::HongKong, "Hong Kong", "Hongkong", "Hong Kong"},
            {QLocale::CzechRepublic, "Czechia", "Tschechien", "Tchéquie"},
            {QLocale::AntiguaAndBarbuda, "Antigua and Barbuda", "Antigua und Barbuda", "Antigua-et-Barbuda"},
            {QLocale::Macedonia, "North Macedonia", "Nordmazedonien", "Macédoine du Nord"},
        };
        // Seven countries in three languages give 21 rows, with tags such as "Germany de".
        for (const auto &row : rows) {
            const auto key = QLocale::territoryToString(row.territory);
            QTest::addRow("%s en", qPrintable(key)) << "en" << int(row.territory) << QString::fromUtf8(row.en);
            QTest::addRow("%s de", qPrintable(key)) << "de" << int(row.territory) << QString::fromUtf8(row.de);
            QTest::addRow("%s fr", qPrintable(key)) << "fr" << int(row.territory) << QString::fromUtf8(row.fr);
        }
    }
    void namesAreShownInTheLanguageOfTheInterface() {
        QFETCH(QString, language);
        QFETCH(int, territory);
        QFETCH(QString, name);
        QTranslator translator;
        QVERIFY(translator.load(language, QStringLiteral(":/data/languages/")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCOMPARE(Utils::getCountryName(static_cast<QLocale::Territory>(territory)), name);
        // Keeps this language out of the next row. When the comparison above fails, the method
        // returns before this line and the destructor of QTranslator removes it instead.
        QCoreApplication::removeTranslator(&translator);
    }
};

QTEST_GUILESS_MAIN(CountryNamesTest)

#include "tst_countrynames.moc"
