#include "QmlTestEnvironment.hpp"

#include "SortFilterProxy.hpp"
#include "VariantList.hpp"
#include "cores/account/AccountQmlTypes.hpp"
#include "cores/camera/CameraQmlTypes.hpp"
#include "tools/ToolQmlTypes.hpp"
#include "tools/Utils.hpp"
#include "tools/providers/ImageProvider.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTranslator>

namespace qmltest {

FakeSettings::FakeSettings(QString theme, QObject *parent)
    : QObject(parent), mTheme(std::move(theme)), mStartTheme(mTheme) {}

void FakeSettings::setThemeMainColor(const QString &theme) {
    if (theme == mTheme)
        return;
    mTheme = theme;
    emit themeMainColorChanged();
}

void FakeApp::setScreenRatio(double ratio) {
    mRatio = ratio;
    ++mCalls;
    emit screenRatioChanged();
}

namespace {

QStringList consoleLines;
QtMessageHandler previousHandler = nullptr;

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
    if (current != recordConsole)
        previousHandler = current;
}

int ConsoleLog::count(const QString &line) const {
    return static_cast<int>(consoleLines.count(line));
}

void prepareApplication() {
    // The icon test reads the catalogue's own file from the resources.
    qputenv("QML_XHR_ALLOW_FILE_READ", "1");
    // The interface's English texts, as the program shows them.
    auto english = new QTranslator(QCoreApplication::instance());
    if (english->load(QStringLiteral(":/data/languages/en.qm")))
        QCoreApplication::installTranslator(english);
    const auto fonts = QDir(QStringLiteral(":/data/font")).entryList({QStringLiteral("*.ttf")});
    for (const auto &font : fonts)
        QFontDatabase::addApplicationFont(QStringLiteral(":/data/font/") + font);
    // As the application registers them: the tools, the video tile's item (no test gives it a stream to show) and the
    // account handle the avatar and the account card take (no test here has an account to give them).
    ToolQmlTypes::registerTypes();
    CameraQmlTypes::registerTypes();
    AccountQmlTypes::registerTypes();
}

void prepareEngine(QQmlEngine *engine, ImageFallback fallback) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->addImageProvider(ImageProvider::ProviderId,
                             fallback == ImageFallback::Warning
                                 ? new ImageProvider
                                 : new ImageProvider(QString::fromLatin1(ImageProvider::Folder), {}));
    const QString theme = qEnvironmentVariable("QUILBEX7_TEST_THEME", QStringLiteral("orange"));
    auto context = engine->rootContext();
    context->setContextProperty(QStringLiteral("SettingsCpp"), new FakeSettings(theme, engine));
    context->setContextProperty(QStringLiteral("AppCpp"), new FakeApp(engine));
    context->setContextProperty(QStringLiteral("consoleLog"), new ConsoleLog(engine));
    context->setContextProperty(QStringLiteral("UtilsCpp"), new Utils(engine));
    // The product's name, as the application object gives it to the pages.
    context->setContextProperty(QStringLiteral("applicationName"), QStringLiteral("Quilbex7"));
    context->setContextProperty(QStringLiteral("applicationVendor"), QStringLiteral("Quilbex7"));
    context->setContextProperty(QStringLiteral("applicationLicence"), QStringLiteral("Proprietary"));
    context->setContextProperty(QStringLiteral("applicationLicenceUrl"), QString());
    context->setContextProperty(QStringLiteral("copyrightRangeDate"), QStringLiteral("2026"));
    // A list model of the program (rows under "$modelData", getAt), as the combo boxes receive them.
    auto list = new VariantList(QVariantList{QVariantMap{{"text", "Alpha"}, {"flag", "A"}},
                                             QVariantMap{{"text", "Beta"}, {"flag", "B"}},
                                             QVariantMap{{"text", "Gamma"}, {"flag", "C"}}});
    list->setParent(engine);
    context->setContextProperty(QStringLiteral("testListModel"), new SortFilterProxy(list));
}

} // namespace qmltest
