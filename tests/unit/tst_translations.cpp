/*
 * Tests the translation catalogues, the registration of fonts and the language picked at start-up.
 * Catalogue tests collect pairs of context and id from the XML language files and ask them of
 * translators loaded from the resources. Font tests work on the font database that the whole
 * process shares, and read the page map of Linux to see what stays in memory. The start-up test
 * launches this same executable with an environment variable set, and main then goes to helperMain
 * instead of the tests.
 */
#include "App.hpp"
#include "DefaultTranslatorCore.hpp"
#include "FontLoader.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// Language files, the translator and the language chosen at start-up. The start-up is seen through
// copies of this test started under a given LANG, each building a real App (see helperMain).
namespace {
// Covers the whole life of a helper process, from its start to its exit.
constexpr int WaitMs = 20000;
constexpr auto CoreModelId = "fetching_config_empty_path_failure_error_message";

// Goes through the translators installed in the application, unlike a direct call on a translator
// object, and gives back the id itself when none of them knows it.
QString translated(const char *context, const char *id) {
    return QCoreApplication::translate(context, id);
}

// Creates missing parent folders first. The answer is false if the file cannot be opened or takes
// fewer bytes than given.
bool writeFile(const QString &path, const QByteArray &content = "import QtQuick\nItem {}\n") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
// The pages of the bytes that are mapped into this process, read from its page map.
int mappedPages(const void *data, qint64 size) {
    // The page map is indexed by page number, so addresses are divided by the page size. With
    // pages of 4096 bytes, 5000 bytes at address 8000 end at byte 12999 and touch pages 1 to 3.
    // Subtracting 1 keeps data that ends on a page boundary from counting the next page; it also
    // means that the size must be at least 1.
    const auto page = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<quintptr>(data) / page;
    const auto last = (reinterpret_cast<quintptr>(data) + static_cast<quintptr>(size) - 1) / page;
    std::vector<quint64> entries(last - first + 1);
    // The map holds one 64-bit entry for each virtual page, so the entry of page 3 starts at byte
    // 24.
    const int map = ::open("/proc/self/pagemap", O_RDONLY);
    const auto bytes = static_cast<ssize_t>(entries.size() * sizeof(quint64));
    const bool read = map >= 0 && ::pread(map, entries.data(), static_cast<size_t>(bytes),
                                          static_cast<off_t>(first * sizeof(quint64))) == bytes;
    if (map >= 0)
        ::close(map);
    // A failed open or a short read gives -1, apart from a true count of 0. The test that uses
    // this first asks for more than 100 pages, which -1 does not meet.
    if (!read)
        return -1;
    // The top bit of an entry tells that the page is present in memory; shifting by 63 leaves just
    // that bit.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](quint64 entry) { return entry >> 63; }));
}

// Reference bytes read from the file itself, not through the resources. They are empty if the file
// cannot be opened, so a caller should check that before relying on them.
QByteArray notoItalic() {
    QFile file(QStringLiteral(QUILBEX7_NOTO_DIR "/NotoSans-Italic.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The base names of the QML files in the given folders of the sources: their translation contexts.
QSet<QString> qmlContexts(const QStringList &folders) {
    // Looks in each folder itself, not below it. The folder names are appended to the source path
    // as they are, so they need a leading slash. A folder that does not exist adds nothing and
    // raises no error, which is why callers check how many ids were looked at.
    QSet<QString> contexts;
    for (const QString &folder : folders)
        for (const auto &file :
             QDir(QStringLiteral(QUILBEX7_SOURCE_DIR) + folder).entryInfoList({QStringLiteral("*.qml")}, QDir::Files))
            contexts.insert(file.completeBaseName());
    return contexts;
}

// The ids that the English file holds for the given contexts and the translator leaves untranslated, as
// "context id"; counts the ids looked at.
QStringList untranslated(const DefaultTranslatorCore &translator, const QSet<QString> &contexts, int &checked) {
    // Streams through the file and remembers the last context name, which comes before the
    // messages it applies to. A file that cannot be opened is reported as an entry of the list, so
    // the caller's comparison with an empty list fails with a readable reason.
    QStringList missing;
    QFile english(QStringLiteral(QUILBEX7_SOURCE_DIR "/src/data/languages/en.ts"));
    if (!english.open(QIODevice::ReadOnly))
        return {QStringLiteral("no English file")};
    QXmlStreamReader xml(&english);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source") && contexts.contains(context)) {
            const QByteArray id = xml.readElementText().toUtf8();
            if (translator.translate(context.toUtf8().constData(), id.constData()).isEmpty())
                missing << context + QLatin1Char(' ') + QString::fromUtf8(id);
            // Counts ids with and without a translation. The number is added to what the caller
            // passed in, so it has to start at 0.
            ++checked;
        }
    }
    // The loop also ends at an XML error. Without this entry, a file broken halfway would look
    // fully translated.
    if (xml.hasError())
        missing << xml.errorString();
    return missing;
}

// Equality leaves out the numerus mark, so an id listed with and without it is one entry in a set.
struct TextId {
    QString context;
    QString id;
    bool numerus = false;
    bool operator==(const TextId &other) const { return context == other.context && id == other.id; }
};

// Hashes just the two fields that equality compares; a set needs equal entries to have equal
// hashes. It stands in the same namespace as TextId so that QSet finds it through its argument.
size_t qHash(const TextId &text, size_t seed = 0) {
    return qHashMulti(seed, text.context, text.id);
}

// The entries of a catalogue file, and those that do not hold exactly one id and one text (a finished one unless
// the file only lists ids).
struct Catalogue {
    // Entries judged malformed are left out of this set, so a reader who wants the full list has
    // to look at the other field as well.
    QSet<TextId> ids;
    QStringList malformed;
};

// Each message is gathered between its start and end tags and judged at the end tag. A message
// with the sources a and b in context C is reported as "C a+b" and its ids are not kept.
Catalogue readCatalogue(const QString &path, bool idsOnly = false) {
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {QStringLiteral("cannot read ") + path}};
    QXmlStreamReader xml(&file);
    QString context;
    TextId entry;
    QStringList sources;
    int texts = 0;
    bool finished = true;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Handled before the filter below, which lets start tags only through.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("message")) {
            entry.context = context;
            // Gives an empty string if the message had no source, where indexing would run past
            // the list; the count check then reports the entry.
            entry.id = sources.value(0);
            if (sources.size() != 1 || texts != 1 || !finished)
                catalogue.malformed << context + QLatin1Char(' ') + sources.join(QLatin1Char('+'));
            else
                catalogue.ids.insert(entry);
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Everything gathered for the previous message is cleared, or its sources and texts
            // would be counted again.
            entry = {};
            entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            sources.clear();
            texts = 0;
            finished = true;
        } else if (xml.name() == QLatin1String("source")) {
            sources << xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++texts;
            // Read before the text, because readElementText moves the reader on to the end tag,
            // where the attributes are gone.
            const auto type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural texts sit in child elements, which the default mode of readElementText treats
            // as an error.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A type attribute, such as the one on unfinished texts, or an empty text spoils the
            // message, and a later good text does not mend it. With idsOnly neither matters, but
            // there must still be one translation element.
            finished = finished && (idsOnly || (type.isEmpty() && !text.isEmpty()));
        }
    }
    // Reading stops at an XML error too, so it is recorded to keep a partly read file from passing
    // as complete.
    if (xml.hasError())
        catalogue.malformed << path + QStringLiteral(": ") + xml.errorString();
    return catalogue;
}

// Sorted and without repeats, so two texts match if they use the same markers, in whatever order
// or number: "%2 of %1, %1" gives %1 and %2. The percent sign stays in the result, and %n counts
// as a marker.
QStringList placeholders(const QString &text) {
    static const QRegularExpression marker(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (auto match = marker.globalMatch(text); match.hasNext();)
        found << match.next().captured(0);
    found.sort();
    found.removeDuplicates();
    return found;
}
} // namespace

// Catalogue tests ask local translators directly and leave the application's own list alone;
// missingIdsFallBackToEnglishThenToTheId is the one that installs any.
class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void languageFilesHoldEveryIdOfTheProgram_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("fetchConfig");
        QTest::newRow("en") << "en"
                            << "Show this help"
                            << "Could not get file path for fetching config";
        QTest::newRow("de") << "de"
                            << "Diese Hilfe anzeigen"
                            << "Der Dateipfad zum Abrufen der Konfiguration konnte nicht ermittelt werden";
        QTest::newRow("fr") << "fr"
                            << "Afficher cette aide"
                            << "Impossible d'obtenir le chemin du fichier pour récupérer la configuration";
    }

    // Two texts are compared word for word, from two contexts, which shows that the right language
    // was loaded. The other command line ids need only have some text, so rewording them does not
    // break the test.
    void languageFilesHoldEveryIdOfTheProgram() {
        QFETCH(QString, language);
        QFETCH(QString, help);
        QFETCH(QString, fetchConfig);
        DefaultTranslatorCore translator;
        QVERIFY(translator.load(language, ":/data/languages/"));
        QCOMPARE(translator.translate("App", "command_line_option_show_help"), help);
        QCOMPARE(translator.translate("CoreModel", CoreModelId), fetchConfig);
        const char *ids[] = {"application_description",
                             "command_line_arg_order",
                             "command_line_option_show_app_version",
                             "command_line_option_config_to_fetch",
                             "command_line_option_config_to_fetch_arg",
                             "command_line_option_minimized",
                             "command_line_option_log_to_stdout",
                             "command_line_option_print_app_logs_only"};
        // The id is passed as the message, so a failure names the one that is missing.
        for (const char *id : ids)
            QVERIFY2(!translator.translate("App", id).isEmpty(), id);
    }

    // Every text of the settings pages reads in German and French; a few of them as a user meets them.
    void settingsPagesAreTranslated_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("autoStart");
        // The codec plug-in offer of the advanced settings asks from the script library.
        QTest::addColumn<QString>("codecOffer");
        QTest::newRow("de") << "de"
                            << "Einstellungen"
                            << "Speichern"
                            << "Quilbex7 automatisch starten"
                            << "Codec H264 (H.264) herunterladen?";
        QTest::newRow("fr") << "fr"
                            << "Paramètres"
                            << "Enregistrer"
                            << "Démarrer Quilbex7 automatiquement"
                            << "Télécharger le codec H264 (H.264) ?";
    }

    void settingsPagesAreTranslated() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, save);
        QFETCH(QString, autoStart);
        QFETCH(QString, codecOffer);
        DefaultTranslatorCore translator;
        QVERIFY(translator.load(language, ":/data/languages/"));
        QCOMPARE(translator.translate("SettingsPage", "settings_title"), title);
        QCOMPARE(translator.translate("AbstractSettingsLayout", "save"), save);
        // The name is filled into the marker of the translated text, so a translation that lost
        // its marker would not give the expected sentence.
        QCOMPARE(translator.translate("AdvancedSettingsLayout", "settings_advanced_auto_start_title").arg("Quilbex7"),
                 autoStart);
        // This context belongs to a script, which the search for QML files below does not pick up,
        // so it is checked by itself.
        QCOMPARE(translator.translate("utils", "download_codec").arg("H264", "H.264"), codecOffer);

        // The contexts are the settings pages' QML files; their ids are those the English file holds for them.
        int checked = 0;
        QCOMPARE(untranslated(translator,
                              qmlContexts({"/src/view/Page/Layout/Settings", "/src/view/Page/Form/Settings"}), checked),
                 QStringList());
        // If the folders were moved, no context would be found and the list of missing ids would
        // be empty as well. The count tells that apart from success, and has to be read after the
        // comparison that fills it.
        QVERIFY(checked > 0);
    }

    // Every text of the calls window, its panels and the call pages, the window's own context included.
    void callsWindowAndCallPagesAreTranslated_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("participants");
        QTest::addColumn<QString>("transfer");
        QTest::newRow("de") << "de"
                            << "Teilnehmer (3)"
                            << "bob weiterleiten an…";
        QTest::newRow("fr") << "fr"
                            << "Participants (3)"
                            << "Transférer bob à…";
    }

    void callsWindowAndCallPagesAreTranslated() {
        QFETCH(QString, language);
        QFETCH(QString, participants);
        QFETCH(QString, transfer);
        DefaultTranslatorCore translator;
        QVERIFY(translator.load(language, ":/data/languages/"));
        // The English id is the same for each language; the number 3 and the name bob are filled
        // in after the look-up, as in "Teilnehmer (3)".
        QCOMPARE(translator.translate("CallsWindow", "conference_participants_list_title").arg(3), participants);
        QCOMPARE(translator.translate("CallsWindow", "call_transfer_current_call_title").arg("bob"), transfer);
        auto contexts = qmlContexts({"/src/view/Page/Window/Call", "/src/view/Page/Main/Call",
                                     "/src/view/Page/Form/Call", "/src/view/Control/Container/Call",
                                     "/src/view/Control/Display/Call", "/src/view/Control/Display/Participant"});
        // These are added by name, not by folder. As the contexts form a set, a name that a folder
        // already gave does no harm.
        contexts += QSet<QString>{"MultimediaSettings", "ScreencastSettings", "EncryptionSettings",
                                  "ChangeLayoutForm",   "CreationFormLayout", "Sticker",
                                  "SearchBar",          "AddParticipantsForm"};
        int checked = 0;
        QCOMPARE(untranslated(translator, contexts, checked), QStringList());
        // A floor well above zero also notices when some of the folders no longer lead anywhere.
        QVERIFY(checked > 100);
    }

    // Each entry of each language file holds one id and its text: an entry that held two showed its second id.
    void languageFilesHoldOneTextPerEntry_data() {
        QTest::addColumn<QString>("file");
        const auto files =
            QDir(QStringLiteral(QUILBEX7_SOURCE_DIR "/src/data/languages")).entryInfoList({"*.ts"}, QDir::Files);
        // A wrong source path would list no files and leave the table without rows, so the count
        // is checked first. A new language file gets its row without a change to this test.
        QVERIFY(files.size() >= 3);
        for (const auto &file : files)
            QTest::newRow(qPrintable(file.fileName())) << file.filePath();
    }

    void languageFilesHoldOneTextPerEntry() {
        QFETCH(QString, file);
        // Without idsOnly, each entry needs a finished text that is not empty, as well as a single
        // id.
        QCOMPARE(readCatalogue(file).malformed, QStringList());
    }

    // Every id the C++ and the QML ask for, and every id of the English file (some are asked for through helpers
    // that lupdate cannot follow), reads in every shipped catalogue, with the English text's placeholders.
    void everyIdOfTheProgramReadsInEveryShippedLanguage_data() {
        QTest::addColumn<QString>("catalogue");
        const auto shipped = QDir(QStringLiteral(":/data/languages/")).entryList({"*.qm"}, QDir::Files);
        // These three languages have to be in the resources. Any further catalogue found there
        // gets a row too and is held to the same rule.
        for (const char *language : {"en.qm", "fr.qm", "de.qm"})
            QVERIFY2(shipped.contains(language), language);
        for (const auto &name : shipped)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyIdOfTheProgramReadsInEveryShippedLanguage() {
        QFETCH(QString, catalogue);
        // This list is read for its ids alone, so entries without a finished text are accepted.
        const Catalogue program = readCatalogue(QStringLiteral(QUILBEX7_PROGRAM_IDS), true);
        const Catalogue englishFile = readCatalogue(QStringLiteral(QUILBEX7_SOURCE_DIR "/src/data/languages/en.ts"));
        QCOMPARE(program.malformed, QStringList());
        // Guards against a nearly empty list of ids, with which the checks below would prove
        // little.
        QVERIFY(program.ids.size() > 500);
        QSet<TextId> ids = program.ids;
        // An id known to both the program and the English file is checked once, since entries are
        // equal by context and id.
        ids.unite(englishFile.ids);
        QTranslator english;
        QTranslator translator;
        QVERIFY(english.load(QStringLiteral(":/data/languages/en.qm")));
        QVERIFY(translator.load(QStringLiteral(":/data/languages/") + catalogue));
        QStringList missing;
        QStringList misplaced;
        for (const auto &text : std::as_const(ids)) {
            // The command line's function descriptions are kept in the table, never shown.
            if (text.context == QLatin1String("CliModel") && text.id.endsWith(QLatin1String("_function_description")))
                continue;
            const QByteArray context = text.context.toUtf8();
            const QByteArray id = text.id.toUtf8();
            // Plural entries are asked for with the number 2, others with -1, which means no
            // number. QTranslator picks the plural form but leaves %n in the text, since
            // QCoreApplication::translate is what replaces it, so the marker can still be
            // compared.
            const int n = text.numerus ? 2 : -1;
            const QString translated = translator.translate(context.constData(), id.constData(), nullptr, n);
            // Reported as missing and then skipped, so one gap does not also show up as a
            // difference in placeholders.
            if (translated.isEmpty()) {
                missing << text.context + QLatin1Char(' ') + text.id;
                continue;
            }
            const QString reference = english.translate(context.constData(), id.constData(), nullptr, n);
            if (placeholders(translated) != placeholders(reference))
                misplaced << text.context + QLatin1Char(' ') + text.id;
        }
        // A set has no fixed order; sorting makes the lists in a failure read the same from run to
        // run. Both are gathered in full first, so one run shows every gap.
        missing.sort();
        misplaced.sort();
        QCOMPARE(missing, QStringList());
        QCOMPARE(misplaced, QStringList());
    }

    void nullContextIsNeverLookedUp() {
        DefaultTranslatorCore translator;
        QVERIFY(translator.load("en", ":/data/languages/"));
        // Asks for a null string, which is stricter than the next line: comparing with QString()
        // accepts an empty string as well.
        QVERIFY(translator.translate(nullptr, "command_line_option_show_help").isNull());
        QCOMPARE(translator.translate("App", "no_such_id"), QString());
    }

    // Installed as App installs them: the system's language above English. The German catalogue here holds one
    // text only.
    void missingIdsFallBackToEnglishThenToTheId() {
        DefaultTranslatorCore english;
        DefaultTranslatorCore german;
        QVERIFY(english.load("en", ":/data/languages/"));
        QVERIFY(german.load("de", ":/fallback/"));
        QVERIFY(QCoreApplication::installTranslator(&english));
        // The translator installed last is asked first, so German has to come after English to
        // stand above it.
        QVERIFY(QCoreApplication::installTranslator(&german));
        QCOMPARE(translated("App", "command_line_option_show_help"), QString("Diese Hilfe anzeigen"));
        // This German catalogue lacks the id. QCoreApplication goes on to the next translator only
        // when the answer is a null string, so an empty but non-null one would end the search
        // before English is asked.
        QCOMPARE(translated("CoreModel", CoreModelId), QString("Could not get file path for fetching config"));
        QCOMPARE(translated("App", "no_such_id"), QString("no_such_id"));
        // Both objects are local, so they are taken out of the application before they go, and
        // later tests start without them.
        QCoreApplication::removeTranslator(&german);
        QCoreApplication::removeTranslator(&english);
    }

    // The contexts are the interface's QML files as they lie in the sources, each base name once.
    void contextsAreTheBaseNamesOfTheInterfacesQmlFiles() {
        // The expected set comes from a walk through the source folders, independent of the
        // translator, so a QML file missing from its contexts shows up, and so does a stale one.
        QSet<QString> expected;
        QDirIterator files(QUILBEX7_SOURCE_DIR "/src/view", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            expected.insert(QFileInfo(files.next()).baseName());
        // Two names known to exist, so that an empty walk cannot match an empty list of contexts.
        QVERIFY(expected.contains("MainWindow") && expected.contains("SettingsPage"));
        QCOMPARE(DefaultTranslatorCore().getContexts(), expected);
    }

    void fontFamiliesAreListedOnce() {
        QTemporaryDir fonts;
        QVERIFY(fonts.isValid());
        const QString noto = "/usr/share/fonts/truetype/noto/";
        QVERIFY(QFile::copy(noto + "NotoSans-Regular.ttf", fonts.filePath("NotoSans-Regular.ttf")));
        // The bold font lies one folder deeper, which shows that subfolders are searched. Both
        // files belong to the family Noto Sans, yet it is expected once.
        QVERIFY(QDir(fonts.path()).mkdir("Bold"));
        QVERIFY(QFile::copy(noto + "NotoSans-Bold.ttf", fonts.filePath("Bold/NotoSans-Bold.ttf")));
        // Not a font: skipped without a word.
        QVERIFY(writeFile(fonts.filePath("README.txt"), "not a font"));
        // The second folder does not exist and is expected to add nothing.
        QCOMPARE(FontLoader::addApplicationFonts({fonts.path(), fonts.filePath("missing")}), QStringList{"Noto Sans"});
        QVERIFY(QFontDatabase::families().contains("Noto Sans"));
        // Their files go with the folder: left registered, a later text could be given a font that cannot be read.
        QVERIFY(QFontDatabase::removeAllApplicationFonts());
    }

    // The program keeps its fonts uncompressed in its resources and registers them in place, without a copy.
    void fontStoredUncompressedIsRegisteredInPlace() {
        const QString path = ":/stored/NotoSans-Italic.ttf";
        // Only uncompressed data can be used where it lies; compressed data would first have to be
        // unpacked into memory of its own.
        QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(FontLoader::addApplicationFonts({":/stored"}), QStringList{"Noto Sans"});
    }

    // Registering reads the font's tables; the pages it read are not kept mapped, and the font's bytes stay whole.
    void fontRegisteredInPlaceKeepsNoPagesMapped() {
        const QResource resource(":/stored/NotoSans-Italic.ttf");
        const QByteArray file = notoItalic();
        QVERIFY(!file.isEmpty());
        // Wraps the resource's bytes without copying them, so the last comparison reads the mapped
        // memory again and not a copy taken earlier.
        const QByteArray stored = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                          static_cast<qsizetype>(resource.size()));
        // Besides checking the content, this reads the whole font and so brings its pages into
        // memory, which the count on the next line relies on.
        QCOMPARE(stored, file);
        QVERIFY(mappedPages(resource.data(), resource.size()) > 100);
        QCOMPARE(FontLoader::addApplicationFonts({":/stored"}), QStringList{"Noto Sans"});
        // Only the pages the font shares with its neighbours in the resources may remain.
        QVERIFY(mappedPages(resource.data(), resource.size()) <= 2);
        // Stands after the second count because it reads all the pages in again. It shows that
        // pages let go come back with the right content.
        QCOMPARE(stored, file);
        QVERIFY(QFontDatabase::removeAllApplicationFonts());
    }

    // Resources registered from the heap are not the file's pages: letting them go would lose the font.
    void fontRegisteredInPlaceFromTheHeapKeepsItsBytes() {
        QFile archive(QStringLiteral(QUILBEX7_HEAP_FONT_RCC));
        QVERIFY(archive.open(QIODevice::ReadOnly));
        // Registering does not copy the data, so this array has to live until the resources are
        // unregistered at the end.
        const QByteArray resources = archive.readAll();
        QVERIFY(QResource::registerResource(reinterpret_cast<const uchar *>(resources.constData()), "/heap"));
        {
            // The inner block ends the life of this object before the resources are unregistered,
            // which succeeds only when nothing refers to them any more.
            const QResource resource(":/heap/NotoSans-Italic.ttf");
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
            QCOMPARE(FontLoader::addApplicationFonts({":/heap"}), QStringList{"Noto Sans"});
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(resource.data()),
                                static_cast<qsizetype>(resource.size())),
                     notoItalic());
            // The fonts use the bytes in place, so they are dropped while the array is still
            // registered.
            QVERIFY(QFontDatabase::removeAllApplicationFonts());
        }
        // Takes the same address and root as the registration, and its result confirms that no
        // reference was left.
        QVERIFY(QResource::unregisterResource(reinterpret_cast<const uchar *>(resources.constData()), "/heap"));
    }

    // A symbol that has an emoji shows in colour, as in the emoji picker, even where a text font of the system has
    // it too; one that only text fonts have keeps their glyph.
    void symbolsWithAnEmojiShowInTheEmojiFont_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("emoji");
        QTest::newRow("smiling face") << QStringLiteral("\u263A") << true;
        QTest::newRow("heart suit") << QStringLiteral("\u2665") << true;
        QTest::newRow("airplane") << QStringLiteral("\u2708") << true;
        QTest::newRow("arrow") << QStringLiteral("\u2192") << false;
        QTest::newRow("check mark") << QStringLiteral("\u2713") << false;
    }
    void symbolsWithAnEmojiShowInTheEmojiFont() {
        QFETCH(QString, text);
        QFETCH(bool, emoji);
        // The families just registered are passed on, so that the emoji font is put ahead for
        // them. The font below asks for Noto Sans by name, so the emoji font can appear only by
        // way of this order.
        FontLoader::putEmojiFirst(FontLoader::addApplicationFonts({":/stored"}));
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(14);
        QTextLayout layout(text, font);
        // Glyph runs exist only once a line has been laid out between beginLayout and endLayout.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto runs = layout.glyphRuns();
        // One symbol should give one run; this is checked before the first run is taken.
        QCOMPARE(runs.size(), 1);
        // Compares two truth values, so the rows for the arrow and the check mark fail if the
        // emoji font takes over symbols it should leave alone.
        QCOMPARE(runs.first().rawFont().familyName() == QStringLiteral("Noto Color Emoji"), emoji);
    }

    // The territory is kept even when the catalogue is the general one: de_AT reads the German
    // texts but reports de_AT. A language without a catalogue, such as Spanish, reports en_US with
    // English texts, and no system locale is logged as installed.
    void startUpPicksTheSystemLanguageOnce_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("fetchConfig");
        QTest::addColumn<bool>("installed");
        const QString english = "Could not get file path for fetching config";
        const QString german = "Der Dateipfad zum Abrufen der Konfiguration konnte nicht ermittelt werden";
        QTest::newRow("German") << "de_DE.UTF-8"
                                << "de_DE"
                                << "Diese Hilfe anzeigen" << german << true;
        QTest::newRow("Austrian German") << "de_AT.UTF-8"
                                         << "de_AT"
                                         << "Diese Hilfe anzeigen" << german << true;
        QTest::newRow("Canadian French") << "fr_CA.UTF-8"
                                         << "fr_CA"
                                         << "Afficher cette aide"
                                         << "Impossible d'obtenir le chemin du fichier pour récupérer la configuration"
                                         << true;
        QTest::newRow("British English") << "en_GB.UTF-8"
                                         << "en_GB"
                                         << "Show this help" << english << true;
        QTest::newRow("Spanish") << "es_ES.UTF-8"
                                 << "en_US"
                                 << "Show this help" << english << false;
        QTest::newRow("C") << "C.UTF-8"
                           << "en_US"
                           << "Show this help" << english << false;
    }

    void startUpPicksTheSystemLanguageOnce() {
        QFETCH(QString, lang);
        QFETCH(QString, locale);
        QFETCH(QString, help);
        QFETCH(QString, fetchConfig);
        QFETCH(bool, installed);
        auto env = QProcessEnvironment::systemEnvironment();
        // LC_ALL, the other LC_ variables and LANGUAGE can override LANG, so a setting of the
        // machine would otherwise decide the result. The loop runs over a copy of the names, so
        // removing entries inside it is fine.
        for (const auto &name : env.keys())
            if (name.startsWith("LC_") || name == "LANGUAGE")
                env.remove(name);
        env.insert("LANG", lang);
        // Sends the copy into helperMain; without it the copy would run the tests and start copies
        // in turn.
        env.insert("QUILBEX7_HELPER", "1");
        QProcess helper;
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(), {});
        // Gives false if the helper does not start or takes too long, so output and exit code are
        // read only from a finished process.
        QVERIFY(helper.waitForFinished(WaitMs));
        const auto errors = helper.readAllStandardError();
        // The program's own log lines (dated, continued after a tab) share the output with what the helper prints.
        const auto output = helper.readAllStandardOutput();
        QStringList lines;
        QByteArray logLines;
        // A line such as "2024-03-05 14:07:09 text" counts as a log line, while de_DE or a
        // translated sentence does not.
        static const QRegularExpression dated(QStringLiteral("^\\s*\\d{4}-\\d{2}-\\d{2} "));
        for (const auto &line : QString::fromUtf8(output).split('\n')) {
            if (dated.match(line).hasMatch() || line.startsWith('\t'))
                logLines += line.toUtf8() + '\n';
            else
                lines << line;
        }
        QCOMPARE(helper.exitCode(), 0);
        // The output ends in a line feed, so splitting it adds an empty last piece; hence at least
        // four and not exactly four. The helper's error output is shown on failure, and the size
        // is checked before the lines are taken by index.
        QVERIFY2(lines.size() >= 4, errors.constData());
        QCOMPARE(lines.at(0), locale);
        QCOMPARE(lines.at(1), help);
        QCOMPARE(lines.at(2), fetchConfig);
        QCOMPARE(lines.at(3), QString("no_such_id"));
        // Log lines may come through either stream, so both are searched. For rows without a
        // matching catalogue the message has to be absent.
        QCOMPARE((errors + logLines).contains("installed sys locale \"" + locale.toUtf8() + "\""), installed);
    }
};

// Builds the App under the LANG it was given and prints what its start-up chose.
static int helperMain(int argc, char *argv[]) {
    // Declared before the App so that they outlive it, as Qt's application classes keep a
    // reference to the argument count. Only the program name is passed on.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    Q_UNUSED(argc)
    App app(appArgc, appArgv);
    // startUpPicksTheSystemLanguageOnce reads these four lines by position, so the order has to
    // change in both places together. The temporary byte arrays live until printf returns.
    std::printf("%s\n%s\n%s\n%s\n", app.getLocaleAsString().toUtf8().constData(),
                translated("App", "command_line_option_show_help").toUtf8().constData(),
                translated("CoreModel", CoreModelId).toUtf8().constData(),
                translated("App", "no_such_id").toUtf8().constData());
    // Pushes the lines out before the App is taken down, so they do not depend on how the shutdown
    // goes.
    std::fflush(stdout);
    app.clean();
    return 0;
}

int main(int argc, char *argv[]) {
    // Decided before the QGuiApplication below is made, because a helper builds its own App
    // instead.
    if (qEnvironmentVariableIsSet("QUILBEX7_HELPER"))
        return helperMain(argc, argv);
    // The helpers' single-instance guards meet here, away from any other program of this user.
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    // Set before the application object exists and inherited by the helpers, whose environment
    // starts as a copy of this one. The folder is declared ahead of the application and so is
    // deleted after it.
    qputenv("TMPDIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The font database and text layout need a GUI application; a QCoreApplication would not do.
    QGuiApplication app(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
