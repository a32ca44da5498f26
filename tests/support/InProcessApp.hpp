#pragma once

#include "App.hpp"
#include "Paths.hpp"
#include "QmlWarnings.hpp"
#include "SdkThread.hpp"
#include "models/core/CoreModel.hpp"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <parlovox/config.hh>
#include <parlovox/core.hh>

// Runs a QtTest suite inside a real App (SDK thread, engine core, QML engine) with a private profile: the
// configuration, data, logs and the single-instance key and socket live in a folder removed at the end.
namespace inprocess {

struct Options {
    QByteArray platform = "offscreen";
    // Runs once the App exists and before its core starts; false ends the run with 1.
    std::function<bool(const QTemporaryDir &home)> beforeCore;
    // Runs after the suite, while the core still runs.
    std::function<void()> afterTests;
    // Suites never ask the release server for updates, unless they serve the answer themselves.
    bool updateCheckOnStart = false;
    // Each test function fails on a QML warning it does not expect; suites still met by some say which and why.
    bool failOnQmlWarnings = true;
    // A profile folder that outlives the run, for suites that start the program again on it; empty: a temporary
    // folder.
    QString profile;
};

// For suites whose peers call the engine directly: SIP over UDP on this port only, and no sound card.
inline bool writeDirectPeerConfig(int sipPort) {
    QFile config(Paths::getConfigFilePath(QString(), true));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("[sip]\nsip_udp_port=%1\nsip_tcp_port=-1\nsip_tls_port=-1\n[sound]\n"
                                "capture_dev_id=Null: null\nplayback_dev_id=Null: null\nringer_dev_id=Null: null\n")
                     .arg(sipPort)
                     .toUtf8());
    return true;
}

// The same, with one account of this identity that never registers (its proxy: a port nobody listens on).
inline bool writeDirectPeerConfigWithUnregisteredAccount(int sipPort, const QString &identity, int proxyPort) {
    if (!writeDirectPeerConfig(sipPort))
        return false;
    QFile config(Paths::getConfigFilePath(QString(), true));
    return config.open(QIODevice::Append) &&
           config.write(QStringLiteral("[proxy_0]\nreg_identity=%1\nreg_proxy=sip:127.0.0.1:%2\nreg_sendregister=0\n")
                            .arg(identity)
                            .arg(proxyPort)
                            .toUtf8()) > 0;
}

// Runs body (the tests, returning their result) inside the App.
template <typename Body> int runInApp(char *argv[], const Options &options, Body body) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QDir profile(options.profile.isEmpty() ? home.path() : options.profile);
    if (!profile.mkpath(QStringLiteral(".")))
        return 1;
    qputenv("HOME", profile.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", profile.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", profile.filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("TMPDIR", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", options.platform);

    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    auto app = QSharedPointer<App>::create(appArgc, appArgv);
    if (options.beforeCore && !options.beforeCore(home))
        return 1;
    app->initCore();
    // The start-up check reads this once the window is up.
    if (!options.updateCheckOnStart)
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setInt("ui", "auto_check_for_update_on_start", 0);
        });
    app->setSelf(app);
    const int result = body();
    if (options.afterTests)
        options.afterTests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app->clean();
    // Replies the SDK thread posted before it stopped hold the last references to cores, whose deleter posts a
    // deletion: they must run while posting works, not while the application is destroyed.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    app.reset();
    return result;
}

template <typename Suite> int run(int argc, char *argv[], const Options &options = {}) {
    return runInApp(argv, options, [argc, argv, &options]() {
        Suite suite;
        // Suites built without the interface have no page to warn about.
        if (options.failOnQmlWarnings &&
            QFile::exists(QStringLiteral(":/qt/qml/Parlovox/view/Page/Window/Main/MainWindow.qml")))
            return qmlwarnings::exec(&suite, argc, argv);
        return QTest::qExec(&suite, argc, argv);
    });
}

} // namespace inprocess
