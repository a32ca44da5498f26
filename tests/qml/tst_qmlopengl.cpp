#include "QmlTestEnvironment.hpp"

#include <testpeers/xvfb.hh>

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuickTest>

#include <cstdio>
#include <exception>
#include <memory>

// Component tests whose result is a picture drawn by shaders: on a virtual X display with Mesa's software OpenGL,
// where the offscreen software renderer of the other runs draws no shader effects. Each file is given with -input.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { qmltest::loadResources(); }
    void qmlEngineAvailable(QQmlEngine *engine) {
        qmltest::prepareEngine(engine, qmltest::ImageFallback::None);
        // Where the tests leave their screenshots.
        engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                                  QStringLiteral(QUICK_TEST_OUTPUT_DIR));
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        options.width = 1024;
        options.height = 768;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    // Before the App's first window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    Setup setup;
    return qmltest::runQuickTestsInApp(argc, argv, "tst_qmlopengl", QUICK_TEST_SOURCE_DIR, &setup, "xcb");
}

#include "tst_qmlopengl.moc"
