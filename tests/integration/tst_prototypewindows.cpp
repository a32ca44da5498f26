#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/camera/CameraGui.hpp"

#include <testpeers/xvfb.hh>

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <memory>

// The developer windows of the program, made by their type name as a developer does, on a virtual display with
// software OpenGL and the real engine behind them.
namespace {
constexpr int EventTimeoutMs = 20000;

QString screenshotPath(const QString &name) {
    return QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name);
}
} // namespace

class PrototypeWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> create(const QByteArray &source) {
        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()));
        component.setData(source, QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning() << component.errorString();
        return window;
    }

private slots:
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), EventTimeoutMs); }

    // With neither a call nor the preview the video item has nothing to draw: it asks for a new renderer, and the
    // window makes the item again, again and again, its red frame over the contact's picture meanwhile.
    void cameraPrototypeRemakesItsVideoItemOnRequest() {
        auto window = create("import Parlovox\nCameraPrototype {}\n");
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), QSize(800, 400));
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), EventTimeoutMs));
        QPointer<CameraGui> first = window->findChild<CameraGui *>(QStringLiteral("cameraItem"));
        QVERIFY(first);
        QCOMPARE(first->getWindowIdLocation(), CameraGui::WindowIdLocation::None);
        QVERIFY(!first->isVisible());

        QTest::ignoreMessage(QtDebugMsg, "Request new renderer");
        QTRY_VERIFY_WITH_TIMEOUT(!first, EventTimeoutMs);
        CameraGui *second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((second = window->findChild<CameraGui *>(QStringLiteral("cameraItem"))),
                                 EventTimeoutMs);
        QVERIFY(!second->getIsReady());
        // The engine's preview stays off: the window never asked for it.
        QVERIFY(!inSdkThread([]() { return CoreModel::getInstance()->getCore()->videoPreviewEnabled(); }));

        const QImage shot = window->grabWindow();
        shot.save(screenshotPath(QStringLiteral("camera-prototype.png")));
        // The red frame fills the grey box in the middle and covers the picture; around it the window is bare.
        for (const QPoint &inside : {QPoint(400, 200), QPoint(305, 55), QPoint(494, 344)})
            QCOMPARE(shot.pixelColor(inside), QColor("red"));
        for (const QPoint &outside : {QPoint(295, 200), QPoint(400, 45), QPoint(505, 355)})
            QVERIFY2(shot.pixelColor(outside) != QColor("red"), qPrintable(shot.pixelColor(outside).name()));
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        display = std::make_unique<testpeers::Xvfb>();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<PrototypeWindowsTest>(argc, argv, options);
}

#include "tst_prototypewindows.moc"
