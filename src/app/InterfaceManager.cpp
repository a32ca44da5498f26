#include "InterfaceManager.hpp"

#include "App.hpp"
#include "ResourceUrlCache.hpp"
#include "WindowManager.hpp"
#include "tools/Constants.hpp"
#include "tools/Notifier.hpp"
#include "tools/providers/AvatarProvider.hpp"
#include "tools/providers/EmojiProvider.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/ScreenProvider.hpp"
#include "tools/providers/ShadowProvider.hpp"
#include "tools/providers/ThumbnailProvider.hpp"
#include "tools/providers/TintedImageProvider.hpp"
#include "tools/providers/WindowIconProvider.hpp"
#include "tools/providers/WindowProvider.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QFileSelector>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlFileSelector>
#include <QQuickWindow>
#include <QUrl>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
constexpr auto MainWindowUrl = "qrc:/qt/qml/Parlovox/view/Page/Window/Main/MainWindow.qml";
} // namespace

InterfaceManager::InterfaceManager(WindowManager *windows, QObject *parent) : QObject(parent), mWindows(windows) {}

void InterfaceManager::setApplicationProperties(QQmlContext *context) {
    context->setContextProperty("applicationDirPath", QCoreApplication::applicationDirPath());
    context->setContextProperty("applicationVendor", Constants::getApplicationVendor());
    context->setContextProperty("applicationLicence", Constants::getApplicationLicence());
    context->setContextProperty("applicationLicenceUrl", Constants::getApplicationLicenceUrl());
    context->setContextProperty("copyrightRangeDate", Constants::getCopyrightRangeDate());
    context->setContextProperty("applicationName", Constants::getApplicationName());
    context->setContextProperty("executableName", QStringLiteral("quilbex7"));
}

void InterfaceManager::build() {
    if (mEngine)
        return;
    mEngine = new QQmlApplicationEngine(parent());
    // Where the module lies in the resources; Qt 6.4 does not look there by itself, and windows built from the
    // resources by URL need their module's types.
    mEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    mWindows->setEngine(mEngine);
    auto selector = new QQmlFileSelector(mEngine, mEngine);
    selector->setExtraSelectors({QStringLiteral("custom")});
    qInfo().noquote() << log().arg("Activated selectors:") << selector->selector()->allSelectors();
    // The engine sets itself up at its first load: its translations and a file selector of its own, which it adds to
    // the URL interceptors while the loader thread may be compiling. Done now, before any compilation, nothing
    // changes them under that thread, and the cache takes both selectors.
    mEngine->loadData(QByteArrayLiteral("import QtQml\nQtObject {}"));
    qDeleteAll(mEngine->rootObjects());
    // Owned by the selector, whose interceptor it calls: the engine resolves nothing once it is taken down.
    ResourceUrlCache::install(mEngine, selector);

    setApplicationProperties(mEngine->rootContext());

    App::initCppInterfaces();
    // The engine owns the providers.
    mEngine->addImageProvider(ImageProvider::ProviderId, new ImageProvider());
    mEngine->addImageProvider(EmojiProvider::ProviderId, new EmojiProvider());
    mEngine->addImageProvider(AvatarProvider::ProviderId, new AvatarProvider());
    mEngine->addImageProvider(ScreenProvider::ProviderId, new ScreenProvider());
    mEngine->addImageProvider(WindowProvider::ProviderId, new WindowProvider());
    mEngine->addImageProvider(WindowIconProvider::ProviderId, new WindowIconProvider());
    mEngine->addImageProvider(ThumbnailProvider::ProviderId, new ThumbnailProvider());
    mEngine->addImageProvider(TintedImageProvider::ProviderId, new TintedImageProvider(mEngine));
    mEngine->addImageProvider(ShadowProvider::ProviderId, new ShadowProvider());
    // Programs built without the interface module (the engine's test programs) have no notification to show.
    if (Notifier::hasWindows())
        mNotifier = new Notifier(mEngine);
    else
        qWarning().noquote() << log().arg("No notification windows in this build.");
    mMainWindowCompilation =
        new QQmlComponent(mEngine, QUrl(QString::fromLatin1(MainWindowUrl)), QQmlComponent::Asynchronous, this);
}

void InterfaceManager::loadMainWindow() {
    const QUrl mainWindowUrl(QString::fromLatin1(MainWindowUrl));
    // Handled once load() has returned. A quit that comes first (SIGTERM at start-up) takes the window down with the
    // engine before that: the window is then left alone.
    connect(mEngine, &QQmlApplicationEngine::objectCreated, this,
            [this, mainWindowUrl](QObject *object, const QUrl &url) {
                if (url != mainWindowUrl)
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, created = object != nullptr, window = QPointer<QObject>(object)]() {
                        if (created && !window)
                            return;
                        // Once the main window has shown itself: the notification windows' own check, then the freed
                        // heap of the first pages (about 2 MiB) goes back, which the allocator would otherwise keep for
                        // the program's whole life.
                        if (auto quickWindow = qobject_cast<QQuickWindow *>(window))
                            connect(
                                quickWindow, &QQuickWindow::frameSwapped, this,
                                [this]() {
                                    if (mNotifier)
                                        mNotifier->compileWindows();
#ifdef __GLIBC__
                                    malloc_trim(0);
#endif
                                },
                                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
                        emit mainWindowCreated(window);
                    },
                    Qt::QueuedConnection);
            });
    // Finishes the compilation begun by build(), on this thread, and makes the window from it.
    mEngine->load(mainWindowUrl);
    delete mMainWindowCompilation;
}

void InterfaceManager::destroy(bool notifierFirst) {
    // Its windows may still be compiling: taken down by the engine, their compilation would end in an error, which
    // the notifier takes for a broken build and ends the process.
    if (notifierFirst)
        delete mNotifier;
    if (mEngine) {
        // A compilation still under way is dropped with its component.
        delete mMainWindowCompilation;
        mEngine->clearComponentCache();
        mEngine->clearSingletons();
        delete mEngine;
    }
    mEngine = nullptr;
}

Notifier *InterfaceManager::getNotifier() const {
    return mNotifier.data();
}
