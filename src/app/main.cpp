#include "App.hpp"
#include "Locale.hpp"

#include <QDebug>
#include <QQmlDebuggingEnabler>
#include <QSharedPointer>
#include <QSurfaceFormat>

namespace {
// Help and version only print: they must work without any display.
bool onlyPrints(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char *argv[]) {
    // A QML debugger or profiler can attach only when started with Qt's -qmljsdebugger argument.
    QQmlDebuggingEnabler::enableDebugging(true);
    // Window ids, capture and positions need X11; on Wayland desktops this means XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", onlyPrints(argc, argv) ? "offscreen" : "xcb");

    qDebug() << "[Main] Setting ShareOpenGLContexts";
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    qDebug() << "[Main] Disabling VSync";
    auto format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    qDebug() << "[Main] Disabling QML disk cache";
    qputenv("QML_DISABLE_DISK_CACHE", "true");
    qDebug() << "[Main] Setting application to UTF8";
    Locale::useUtf8();

    qDebug() << "[Main] Creating application";
    auto app = QSharedPointer<App>::create(argc, argv);

    qDebug() << "[Main] Initializing core for primary application";
    app->initCore();
    qInfo() << "[Main] Running application";
    const int exitCode = app->exec();

    const QString exitLine = QStringLiteral("[Main] Exiting app with the code : %1").arg(exitCode);
    if (exitCode != 0)
        qWarning().noquote() << exitLine;
    else
        qInfo().noquote() << exitLine;
    app->clean();
    app.reset();
    return exitCode;
}
