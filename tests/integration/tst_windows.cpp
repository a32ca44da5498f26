#include "InProcessApp.hpp"

#include <testpeers/xvfb.hh>

#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

// The application's windows, in this process on a virtual display: the real start-up builds the interface, and
// the calls window is a small stand-in served in place of the program's own, so that what is tested here is
// how the application keeps its windows, not what the calls window shows.
namespace {
constexpr int StartTimeoutMs = 60000;

// Serves a file of the test in place of the calls window of the resources.
class CallsWindowRedirect : public QQmlAbstractUrlInterceptor {
public:
    QUrl target;
    QUrl intercept(const QUrl &url, DataType) override {
        return url.path().endsWith(QLatin1String("/Window/Call/CallsWindow.qml")) ? target : url;
    }
};

bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFixtures;
    CallsWindowRedirect mRedirect;
    QQmlEngine *mEngine = nullptr;
    QObject mFirstCall;
    QObject mSecondCall;

    App *app() const { return App::getInstance(); }

private slots:
    void initTestCase() {
        // The style singletons load while the main window is built: a cycle between them leaves one read half made.
        QTest::failOnWarning(QRegularExpression("Cyclic dependency detected"));
        QVERIFY(mFixtures.isValid());
        QVERIFY(writeFile(mFixtures.filePath("CallsWindow.qml"),
                          "import QtQuick\nWindow { property var call; width: 320; height: 240 }\n"));
        QTRY_VERIFY_WITH_TIMEOUT(app()->getMainWindow(), StartTimeoutMs);
        mEngine = qmlEngine(app()->getMainWindow());
        QVERIFY(mEngine);
        mRedirect.target = QUrl::fromLocalFile(mFixtures.filePath("CallsWindow.qml"));
        mEngine->addUrlInterceptor(&mRedirect);
    }

    void cleanupTestCase() {
        if (mEngine)
            mEngine->removeUrlInterceptor(&mRedirect);
    }

    void mainWindowIsShown() {
        auto window = app()->getMainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->isExposed(), StartTimeoutMs);
        QCOMPARE(window->objectName(), "mainWindow");
    }

    void oneCallsWindowServesEveryCall() {
        QCOMPARE(app()->getCallsWindow(), nullptr);
        auto window = app()->getOrCreateCallsWindow(QVariant::fromValue<QObject *>(&mFirstCall));
        QVERIFY(window);
        QCOMPARE(static_cast<QObject *>(window)->parent(), mEngine);
        QCOMPARE(app()->getCallsWindow(), window);
        QCOMPARE(window->property("call").value<QObject *>(), &mFirstCall);
        // Created, not shown: showing is the caller's choice.
        QVERIFY(!window->isVisible());

        QCOMPARE(app()->getOrCreateCallsWindow(QVariant::fromValue<QObject *>(&mSecondCall)), window);
        QCOMPARE(window->property("call").value<QObject *>(), &mSecondCall);
    }

    void requestWithoutACallKeepsTheWindowsCall_data() {
        QTest::addColumn<QVariant>("callGui");
        QTest::newRow("empty") << QVariant();
        QTest::newRow("null handle") << QVariant::fromValue<QObject *>(nullptr);
    }
    void requestWithoutACallKeepsTheWindowsCall() {
        QFETCH(QVariant, callGui);
        auto window = app()->getCallsWindow();
        QVERIFY(window);
        const QVariant before = window->property("call");
        QCOMPARE(app()->getOrCreateCallsWindow(callGui), window);
        QCOMPARE(window->property("call"), before);
    }

    // The window's own script gives it the current call's handle; one handed in afterwards stays its call when the
    // earlier handle goes.
    void aHandleGoneAfterTheNextOneCameLeavesTheWindowsCall() {
        auto window = app()->getCallsWindow();
        QVERIFY(window);
        auto earlier = std::make_unique<QObject>();
        QQmlEngine::setObjectOwnership(earlier.get(), QQmlEngine::CppOwnership);
        QJSValue script = mEngine->newQObject(window);
        script.setProperty(QStringLiteral("call"), mEngine->newQObject(earlier.get()));
        QCOMPARE(window->property("call").value<QObject *>(), earlier.get());
        QCOMPARE(app()->getOrCreateCallsWindow(QVariant::fromValue<QObject *>(&mSecondCall)), window);
        QCOMPARE(window->property("call").value<QObject *>(), &mSecondCall);
        earlier.reset();
        QCOMPARE(window->property("call").value<QObject *>(), &mSecondCall);
    }

    void propertiesReachTheCallsWindow() {
        QVERIFY(app()->getCallsWindow());
        app()->setCallsWindowProperty("call", QVariant::fromValue<QObject *>(&mFirstCall));
        QCOMPARE(app()->getCallsWindow()->property("call").value<QObject *>(), &mFirstCall);
    }

    // As when a restart deletes the QML engine with its windows: the next call gets a new calls window.
    void callsWindowGoneWithItsEngineIsMadeAnew() {
        QPointer<QQuickWindow> old = app()->getCallsWindow();
        QVERIFY(old);
        delete old.data();
        QCOMPARE(app()->getCallsWindow(), nullptr);
        auto window = app()->getOrCreateCallsWindow(QVariant::fromValue<QObject *>(&mSecondCall));
        QVERIFY(window);
        QCOMPARE(app()->getCallsWindow(), window);
        QCOMPARE(window->property("call").value<QObject *>(), &mSecondCall);
    }

    // A calls window that does not load leaves the call and the program running without it.
    void aCallsWindowThatFailsToLoadIsNoWindow() {
        QVERIFY(writeFile(mFixtures.filePath("BrokenCallsWindow.qml"), "import QtQuick\nWindow { nonsense: }\n"));
        delete app()->getCallsWindow();
        mEngine->clearComponentCache();
        const QUrl good = mRedirect.target;
        mRedirect.target = QUrl::fromLocalFile(mFixtures.filePath("BrokenCallsWindow.qml"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("BrokenCallsWindow.qml"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Calls window could not be created"));
        QCOMPARE(app()->getOrCreateCallsWindow(QVariant::fromValue<QObject *>(&mFirstCall)), nullptr);
        QCOMPARE(app()->getCallsWindow(), nullptr);
        mEngine->clearComponentCache();
        mRedirect.target = good;
        QVERIFY(app()->getOrCreateCallsWindow(QVariant::fromValue<QObject *>(&mFirstCall)));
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
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<WindowsTest>(argc, argv, options);
}

#include "tst_windows.moc"
