#include "App.hpp"
#include "CommandLine.hpp"
#include "Locale.hpp"
#include "LocaleManager.hpp"

#include <QDebug>
#include <QLoggingCategory>
// In debug builds (QT_QML_DEBUG) its enabler lets a QML debugger or profiler attach with -qmljsdebugger.
#include <QQmlDebuggingEnabler>
#include <QSharedPointer>
#include <QSocketNotifier>
#include <QSurfaceFormat>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int RestartCode = 1000;

int gSignalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalPipe[1], &byte, 1);
}

// The end of a session (SIGTERM) or Ctrl+C quits the event loop, so that the program shuts down in order
// and gives up its single-instance claim.
void quitOnTerminationSignals(QObject *context) {
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, []() {
        char byte = 0;
        while (::read(gSignalPipe[0], &byte, 1) > 0) {
        }
        qInfo() << "[Main] Termination requested";
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// How the OpenGL driver and its compiler library are bound: to their own libraries first. The tens of thousands of
// references they make to themselves would otherwise each be looked up through all of the program's libraries
// before, which is about a third of the driver's load. Not where something preloaded into the process (an
// allocator, a memory tracer) must see the driver's calls too, nor under AddressSanitizer, which refuses it.
int driverBinding() {
#ifdef __SANITIZE_ADDRESS__
    return RTLD_NOW | RTLD_LOCAL;
#else
    return qEnvironmentVariableIsEmpty("LD_PRELOAD") ? RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND : RTLD_NOW | RTLD_LOCAL;
#endif
}

// The OpenGL driver and the vendor library that loads it.
void preloadGraphicsDriver() {
    void *vendor = ::dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!vendor)
        return;
    std::string folder;
    if (const char *paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        folder = paths;
        folder = folder.substr(0, folder.find(':'));
    } else {
        char origin[PATH_MAX] = {};
        if (::dlinfo(vendor, RTLD_DI_ORIGIN, origin) != 0)
            return;
        folder = std::string(origin) + "/dri";
    }
    ::dlopen((folder + "/swrast_dri.so").c_str(), driverBinding());
}

// Set once the application object is built: its OpenGL integration is loaded by then if it ever is.
std::atomic<bool> gApplicationBuilt = false;

// The plug-ins of the Qt Quick modules the main window imports, with the Qt libraries behind them that the program
// does not link. The QML type loader would open them while it compiles the window, which the window's creation waits
// for. Opened here while the GUI thread sets up the driver's screen, which needs no loader lock, the type loader
// finds them loaded; that set-up begins once the OpenGL integration is loaded, after it the GUI thread opens no more
// libraries until its fonts (any sooner, the plug-ins would hold its platform plug-ins up on the loader's lock).
void preloadQuickPlugins() {
    const std::string integration = QUILBEX7_QT_PLUGINS_DIR "/xcbglintegrations/libqxcb-glx-integration.so";
    while (!::dlopen(integration.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        // Another OpenGL integration (EGL) or none: the window is built without waiting for this thread.
        if (gApplicationBuilt)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (const char *plugin :
         {"QtQml/WorkerScript/libworkerscriptplugin.so", "QtQuick/Window/libquickwindowplugin.so",
          "QtQuick/Templates/libqtquicktemplates2plugin.so", "QtQuick/Controls/impl/libqtquickcontrols2implplugin.so",
          "QtQuick/Controls/Basic/libqtquickcontrols2basicstyleplugin.so",
          "QtQuick/Controls/Basic/impl/libqtquickcontrols2basicstyleimplplugin.so",
          "QtQuick/Layouts/libqquicklayoutsplugin.so"})
        ::dlopen((std::string(QUILBEX7_QT_QML_DIR "/") + plugin).c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Building the application object creates the shared OpenGL context, which loads the OpenGL driver (with its
// compiler library, tens of milliseconds of linking) on the GUI thread. Loaded here first, on a side thread, the
// driver is bound as driverBinding() says and ready when the context asks for it; the GUI thread scans the platform
// plugins meanwhile, then waits on the loader's lock for the rest of the load. The gallium drivers are one file
// under several names, so the software one stands for all.
// Only a warm-up: a library that is missing or fails to load is left to the context creation or the type loader to
// report.
std::thread preloadLibraries() {
    return std::thread([]() {
        preloadGraphicsDriver();
        preloadQuickPlugins();
    });
}

// Help and version only print: they must work without any display.
bool onlyPrints(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}
// Help and version print in the user's language and leave, before the single-instance step: they claim nothing and
// ask no running instance anything.
int printAndLeave(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quilbex7"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILBEX7_VERSION));
    LocaleManager locales;
    locales.createTranslators();
    locales.initLocale();
    CommandLine().process(application);
    return 0;
}
} // namespace

int main(int argc, char *argv[]) {
    // Help and version are read by people and scripts: the start-up's log lines stay out of them.
    if (onlyPrints(argc, argv)) {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        return printAndLeave(argc, argv);
    }
    // Window ids, capture and positions need X11; on Wayland desktops this means XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    std::thread driverPreload;
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        driverPreload = preloadLibraries();

    qDebug() << "[Main] Setting ShareOpenGLContexts";
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    qDebug() << "[Main] Disabling VSync";
    auto format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    // The QML is compiled into the program, so the engine has no cache file to write. QML_DISABLE_DISK_CACHE is
    // not set: on Qt 6.4 it also makes the engine ignore the compiled units and compile every file at each start.
    // Qt Quick packs small pictures into one texture sized after the window: 2048 x 1024 (8 MiB) for the main
    // window, of which the interface's icons fill little. The main window's icons fit in 256 x 256 (256 KiB);
    // pictures over 128 pixels, and any that find it full, get textures of their own, as larger ones did.
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_WIDTH") && qEnvironmentVariableIsEmpty("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "256");
        qputenv("QSG_ATLAS_HEIGHT", "256");
    }
    qDebug() << "[Main] Setting application to UTF8";
    Locale::useUtf8();

    qDebug() << "[Main] Creating application";
    auto app = QSharedPointer<App>::create(argc, argv);
    gApplicationBuilt = true;
    // The shared context has loaded the same driver in the constructor, and the plug-ins took less than the driver's
    // screen: the side thread is done by now.
    if (driverPreload.joinable())
        driverPreload.join();

    // A later start has no engine, window or thread to clean up.
    if (app->isSecondaryInstance()) {
        qDebug() << "[Main] Sending command from secondary application";
        app->sendCommand();
        qInfo() << "[Main] Running secondary app success. Kill it now.";
        return 0;
    }

    qDebug() << "[Main] Initializing core for primary application";
    app->initCore();
    qDebug() << "[Main] Preparing application's connections";
    app->setSelf(app);
    quitOnTerminationSignals(app.get());
    int exitCode = 0;
    do {
        qDebug() << "[Main] Sending command from primary application";
        app->sendCommand();
        qInfo() << "[Main] Running application";
        exitCode = app->exec();
    } while (exitCode == RestartCode);

    const QString exitLine = QStringLiteral("[Main] Exiting app with the code : %1").arg(exitCode);
    if (exitCode != 0)
        qWarning().noquote() << exitLine;
    else
        qInfo().noquote() << exitLine;
    app->clean();
    app.reset();
    return exitCode;
}
