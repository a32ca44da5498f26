/*
 * Sets up what QML components need under test, in two ways. Without an App, prepareApplication
 * loads resources and types once, then prepareEngine equips each engine with image providers and
 * context properties. runQuickTestsInApp instead writes a configuration, starts the App and runs
 * the suite inside it once its main window and settings exist. The recorded console lines and the
 * SIP port are shared by the whole process.
 */
#include "QmlTestEnvironment.hpp"

#include "App.hpp"
#include "InProcessApp.hpp"
#include "InterfaceManager.hpp"
#include "Paths.hpp"
#include "QmlWarnings.hpp"

#include "SortFilterProxy.hpp"
#include "VariantList.hpp"
#include "tools/Utils.hpp"
#include "tools/providers/AvatarProvider.hpp"
#include "tools/providers/EmojiProvider.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/ShadowProvider.hpp"
#include "tools/providers/TintedImageProvider.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTranslator>
#include <QtQuickTest>

#include <testpeers/ports.hh>

#include <vector>

namespace qmltest {

namespace {

// Shared by every ConsoleLog and not emptied between tests, so a count includes lines that earlier
// tests logged.
QStringList consoleLines;
QtMessageHandler previousHandler = nullptr;

// Keeps only debug messages of the "qml" category, and passes every message on, so the test
// framework still sees its own. The category may be null, hence the check before comparing.
void recordConsole(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtDebugMsg && context.category && QLatin1String(context.category) == QLatin1String("qml"))
        consoleLines.append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void ConsoleLog::record() {
    // Chained in front of whatever handler the test framework has installed by now.
    const auto current = qInstallMessageHandler(recordConsole);
    // A second record() in a row gets recordConsole itself back. Storing that as previousHandler
    // would make the handler call itself without end, so the earlier one is kept.
    if (current != recordConsole)
        previousHandler = current;
}

// Counts whole lines equal to the text, not lines that contain it.
int ConsoleLog::count(const QString &line) const {
    return static_cast<int>(consoleLines.count(line));
}

void ConsoleLog::allowQmlWarnings(const QString &pattern) {
    qmlwarnings::allowInThisTest(pattern);
}

void loadResources() {
    // The icon test reads the catalogue's own file from the resources.
    qputenv("QML_XHR_ALLOW_FILE_READ", "1");
    // The interface's English texts, as the program shows them.
    auto english = new QTranslator(QCoreApplication::instance());
    // When the file does not load, the translator stays uninstalled and the source texts show.
    if (english->load(QStringLiteral(":/data/languages/en.qm")))
        QCoreApplication::installTranslator(english);
    const auto fonts = QDir(QStringLiteral(":/data/font")).entryList({QStringLiteral("*.ttf")});
    for (const auto &font : fonts)
        QFontDatabase::addApplicationFont(QStringLiteral(":/data/font/") + font);
}

void prepareApplication() {
    loadResources();
    // As the application registers its declared types and the enumerations' metatypes.
    App::initCppInterfaces();
}

// The engine takes ownership of the image providers, and the objects parented to it go with it, so
// each engine needs a set of its own.
void prepareEngine(QQmlEngine *engine, ImageFallback fallback) {
    // A QtQuickTest suite gets its engines once the test framework's handler is in place.
    qmlwarnings::watch();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Only the picture provider depends on fallback: Warning takes its defaults, None names the
    // folder and leaves the second argument empty.
    engine->addImageProvider(ImageProvider::ProviderId,
                             fallback == ImageFallback::Warning
                                 ? new ImageProvider
                                 : new ImageProvider(QString::fromLatin1(ImageProvider::Folder), {}));
    engine->addImageProvider(EmojiProvider::ProviderId, new EmojiProvider);
    engine->addImageProvider(TintedImageProvider::ProviderId, new TintedImageProvider(engine));
    engine->addImageProvider(ShadowProvider::ProviderId, new ShadowProvider);
    // The suites' pictures stand for the avatars folder.
    engine->addImageProvider(AvatarProvider::ProviderId, new AvatarProvider(QStringLiteral(QUILBEX7_QML_FIXTURES_DIR)));
    auto context = engine->rootContext();
    context->setContextProperty(QStringLiteral("consoleLog"), new ConsoleLog(engine));
    context->setContextProperty(QStringLiteral("UtilsCpp"), new Utils(engine));
    InterfaceManager::setApplicationProperties(context);
    // A list model of the program (rows under "$modelData", getAt), as the combo boxes receive them.
    auto list = new VariantList(QVariantList{QVariantMap{{"text", "Alpha"}, {"flag", "A"}},
                                             QVariantMap{{"text", "Beta"}, {"flag", "B"}},
                                             QVariantMap{{"text", "Gamma"}, {"flag", "C"}}});
    list->setParent(engine);
    context->setContextProperty(QStringLiteral("testListModel"), new SortFilterProxy(list));
}

int programSipPort() {
    // Chosen at the first call and then fixed, so the configuration file and the peers that call
    // the program agree on one port.
    static const int port = testpeers::freePort();
    return port;
}

int runQuickTestsInApp(int argc, char *argv[], const char *name, const char *sourceDir, QObject *setup,
                       const QByteArray &platform) {
    inprocess::Options options;
    options.platform = platform;
    // The display is the App's; the test runner keeps the rest of the command line.
    std::vector<char *> arguments;
    // With "-platform offscreen -v2", the platform becomes offscreen and only "-v2" is left for
    // the runner. A later "-platform" replaces an earlier one; as the last word, without a value,
    // it is passed on like other arguments.
    for (int index = 0; index < argc; ++index) {
        if (QByteArray(argv[index]) == "-platform" && index + 1 < argc)
            options.platform = argv[++index];
        else
            arguments.push_back(argv[index]);
    }
    // Writes the settings before the core exists; false when the file cannot be opened. With the
    // theme "blue" and port 5070, the file holds theme_main_color=blue and sip_udp_port=5070.
    options.beforeCore = [](const QTemporaryDir &) {
        QFile config(Paths::getConfigFilePath(QString(), true));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        const QString theme = qEnvironmentVariable("QUILBEX7_TEST_THEME", QStringLiteral("orange"));
        config.write(QStringLiteral("[ui]\ntheme_main_color=%1\n"
                                    "[sip]\nsip_udp_port=%2\nsip_tcp_port=-1\nsip_tls_port=-1\n"
                                    "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n"
                                    "ringer_dev_id=Null: null\n")
                         .arg(theme)
                         .arg(programSipPort())
                         .toUtf8());
        return true;
    };
    // Borrows arguments by reference, so it has to run before this function returns. Its result is
    // 1 when the window or the settings are not there after 60 s, otherwise that of the test
    // runner.
    return inprocess::runInApp(argv, options, [&arguments, name, sourceDir, setup]() {
        // The application's types are registered with its main window, which the components' windows must not
        // sit behind.
        if (!QTest::qWaitFor([]() { return App::getInstance()->getMainWindow() && App::getInstance()->getSettings(); },
                             60000))
            return 1;
        App::getInstance()->getMainWindow()->setVisible(false);
        // The runner expects an argv that ends in null, which the count leaves out: three
        // arguments make a vector of four and a count of three.
        arguments.push_back(nullptr);
        return quick_test_main_with_setup(int(arguments.size()) - 1, arguments.data(), name, sourceDir, setup);
    });
}

// seen is both the result and the guard: an item that is a child and a child item of the same
// parent is met twice, and the second visit returns at once. Objects already in the caller's set
// are skipped together with what lies below them, so a full count needs an empty set.
void collectObjects(QObject *object, QSet<QObject *> &seen) {
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    for (QObject *child : object->children())
        collectObjects(child, seen);
    if (auto *item = qobject_cast<QQuickItem *>(object))
        for (QQuickItem *child : item->childItems())
            collectObjects(child, seen);
}

int exec(QObject *suite, int argc, char *argv[]) {
    return qmlwarnings::exec(suite, argc, argv);
}

} // namespace qmltest
