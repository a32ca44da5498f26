#include "InProcessApp.hpp"
#include "Thread.hpp"
#include "tools/Utils.hpp"

#include <testpeers/xvfb.hh>

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

// What UtilsCpp does with the program's windows on a virtual display with a window manager: information popups
// (also raised from the SDK thread), showing windows, the calls window, the clipboard and the cursor; and the
// style's colours and icons read from the interface's engine as the theme changes.
//
// The program's own main window has no popup column yet: a small window of the test, made on the application's
// engine, takes its place with the same QML function, and colours its popups through UtilsCpp.
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 10000;

testpeers::Xvfb *gDisplay = nullptr;

constexpr auto PopupHostQml = R"(import QtQuick
import UtilsCpp

Window {
    width: 480
    height: 360
    color: "white"
    function showInformationPopup(title, description, isSuccess) {
        popup.createObject(column, {"title": title, "description": description, "isSuccess": isSuccess})
    }
    Column {
        id: column
        anchors.fill: parent
        spacing: 8
    }
    Component {
        id: popup
        Rectangle {
            objectName: "informationPopup"
            property string title
            property string description
            property bool isSuccess: true
            width: 480
            height: 100
            color: UtilsCpp.getDefaultStyleColor(isSuccess ? "success_500_main" : "danger_500_main")
            Text {
                anchors.centerIn: parent
                color: "white"
                text: parent.title + "\n" + parent.description
            }
        }
    }
}
)";

constexpr auto CallsWindowQml = "import QtQuick\nWindow { property var call; width: 320; height: 240 }\n";

// Serves a file of the test in place of the calls window of the resources, which is not built yet.
class CallsWindowRedirect : public QQmlAbstractUrlInterceptor {
public:
    QUrl target;
    QUrl intercept(const QUrl &url, DataType) override {
        return url.path().endsWith(QLatin1String("/Window/Call/CallsWindow.qml")) ? target : url;
    }
};

// What the theme setting of the settings core offers the style: the one property it reads.
class ThemeSetting : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString themeMainColor MEMBER mTheme NOTIFY themeMainColorChanged)
public:
    void setTheme(const QString &theme) {
        mTheme = theme;
        emit themeMainColorChanged();
    }
signals:
    void themeMainColorChanged();

private:
    QString mTheme = QStringLiteral("orange");
};

bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Pixels of this colour in a screenshot of the window, taken by the X server, not by Qt.
int pixelsOf(QQuickWindow *window, const QColor &colour, const QString &name) {
    const QString png = QDir(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png"));
    try {
        gDisplay->screenshot(png.toStdString(), static_cast<unsigned long>(window->winId()));
    } catch (const std::exception &error) {
        qWarning() << "screenshot failed:" << error.what();
        return -1;
    }
    const QImage image(png);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                ++count;
    return count;
}

} // namespace

class PopupWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFixtures;
    CallsWindowRedirect mRedirect;
    ThemeSetting mTheme;
    QQmlEngine *mEngine = nullptr;
    QPointer<QQuickWindow> mOriginalMain;
    std::unique_ptr<QQuickWindow> mHost;

    App *app() const { return App::getInstance(); }

    QList<QQuickItem *> popups() const { return mHost->findChildren<QQuickItem *>("informationPopup"); }

private slots:
    void initTestCase() {
        QVERIFY(mFixtures.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(app()->getMainWindow(), StartTimeoutMs);
        mOriginalMain = app()->getMainWindow();
        mEngine = qmlEngine(mOriginalMain);
        QVERIFY(mEngine);
        QVERIFY(writeFile(mFixtures.filePath("CallsWindow.qml"), CallsWindowQml));
        mRedirect.target = QUrl::fromLocalFile(mFixtures.filePath("CallsWindow.qml"));
        mEngine->addUrlInterceptor(&mRedirect);
        mEngine->rootContext()->setContextProperty(QStringLiteral("SettingsCpp"), &mTheme);

        QQmlComponent component(mEngine);
        component.setData(PopupHostQml, QUrl::fromLocalFile(mFixtures.filePath("PopupHost.qml")));
        mHost.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mHost, qPrintable(component.errorString()));
        // Alone on the screen, so that the screenshots see it whole.
        mOriginalMain->hide();
        mHost->show();
        mHost->raise();
        QVERIFY(QTest::qWaitForWindowExposed(mHost.get()));
        app()->setMainWindow(mHost.get());
    }

    void cleanup() {
        if (mHost)
            qDeleteAll(popups());
        mTheme.setTheme(QStringLiteral("orange"));
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void cleanupTestCase() {
        if (mOriginalMain)
            app()->setMainWindow(mOriginalMain);
        mHost.reset();
        if (mEngine)
            mEngine->removeUrlInterceptor(&mRedirect);
    }

    void anInformationPopupFromTheSdkThreadAppearsOnTheMainWindow() {
        inSdkThread([]() {
            Utils::showInformationPopup(QStringLiteral("Error"), QStringLiteral("Call could not be created"), false);
        });
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, EventTimeoutMs);
        QQuickItem *popup = popups().first();
        QCOMPARE(popup->property("title").toString(), QStringLiteral("Error"));
        QCOMPARE(popup->property("description").toString(), QStringLiteral("Call could not be created"));
        QCOMPARE(popup->property("isSuccess").toBool(), false);
        const QColor danger("#DD5F5F");
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(mHost.get(), danger, "information-popup-from-sdk-thread") > 480 * 80,
                                 EventTimeoutMs);
        QCOMPARE(pixelsOf(mHost.get(), QColor("#4FAE80"), "information-popup-from-sdk-thread"), 0);
    }

    void anInformationPopupIsASuccessUnlessToldOtherwise() {
        Utils::showInformationPopup(QStringLiteral("Saved"), QStringLiteral("The contact was saved"));
        QCOMPARE(popups().size(), 1);
        QVERIFY(popups().first()->property("isSuccess").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(mHost.get(), QColor("#4FAE80"), "information-popup-success") > 480 * 80,
                                 EventTimeoutMs);
    }

    void anInformationPopupGoesToTheWindowGiven() {
        std::unique_ptr<QQuickWindow> other;
        {
            QQmlComponent component(mEngine);
            component.setData(PopupHostQml, QUrl::fromLocalFile(mFixtures.filePath("Other.qml")));
            other.reset(qobject_cast<QQuickWindow *>(component.create()));
        }
        QVERIFY(other);
        Utils::showInformationPopup(QStringLiteral("Error"), QStringLiteral("elsewhere"), false, other.get());
        QCOMPARE(other->findChildren<QQuickItem *>("informationPopup").size(), 1);
        QVERIFY(popups().isEmpty());
        // A window gone before the popup arrives: nothing, and no crash.
        QPointer<QQuickWindow> gone = other.get();
        inSdkThread([gone]() { Utils::showInformationPopup("Error", "late", false, gone.data()); });
        other.reset();
        // Queued after the late one from the same thread: once it shows, the late one has been handled.
        QPointer<QQuickWindow> host = mHost.get();
        inSdkThread([host]() { Utils::showInformationPopup("Marker", "after the late one", true, host.data()); });
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, EventTimeoutMs);
        QCOMPARE(popups().first()->property("title").toString(), QStringLiteral("Marker"));
    }

    void aWindowBehindAnotherComesToTheFrontActiveAndAsItWas_data() {
        QTest::addColumn<QWindow::Visibility>("visibility");
        QTest::newRow("maximized") << QWindow::Maximized;
        QTest::newRow("full screen") << QWindow::FullScreen;
        QTest::newRow("normal") << QWindow::Windowed;
    }
    void aWindowBehindAnotherComesToTheFrontActiveAndAsItWas() {
        QFETCH(QWindow::Visibility, visibility);
        QQuickWindow window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setVisibility(visibility);
        QTRY_COMPARE_WITH_TIMEOUT(window.visibility(), visibility, EventTimeoutMs);
        QQuickWindow other;
        other.resize(200, 100);
        other.show();
        other.requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(other.isActive(), EventTimeoutMs);
        QVERIFY(!window.isActive());

        Utils::smartShowWindow(&window);
        QTRY_VERIFY_WITH_TIMEOUT(window.isActive(), EventTimeoutMs);
        QCOMPARE(window.visibility(), visibility);
        QCOMPARE(Utils::getLastActiveWindow(), &window);
        Utils::setLastActiveWindow(nullptr);
        QCOMPARE(Utils::getLastActiveWindow(), nullptr);
        // Nothing to show: nothing happens.
        Utils::smartShowWindow(nullptr);
        QCOMPARE(Utils::getLastActiveWindow(), nullptr);
        QCOMPARE(Utils::getMainWindow(), mHost.get());
    }

    void oneCallsWindowIsCreatedHiddenAndShownForACall() {
        QObject call;
        Utils::openCallsWindow(nullptr);
        QCOMPARE(app()->getCallsWindow(), nullptr);
        QQuickWindow *window = Utils::getOrCreateCallsWindow();
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->property("call").value<QObject *>());
        QCOMPARE(Utils::getOrCreateCallsWindow(), window);
        Utils::openCallsWindow(&call);
        QCOMPARE(app()->getCallsWindow(), window);
        QCOMPARE(window->property("call").value<QObject *>(), &call);
        QVERIFY(window->isVisible());
        // A request without a call leaves the window's call alone.
        QCOMPARE(Utils::getOrCreateCallsWindow(nullptr), window);
        QCOMPARE(window->property("call").value<QObject *>(), &call);
        window->setProperty("call", QVariant());
        window->hide();
    }

    void copiedTextCanBeReadBack() {
        QVERIFY(Utils::copyToClipboard(QStringLiteral("sip:ann@quilbex7.test")));
        QCOMPARE(Utils::getClipboardText(), QStringLiteral("sip:ann@quilbex7.test"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sip:ann@quilbex7.test"));
        // An empty text leaves an empty clipboard, which is a failure.
        QTest::ignoreMessage(QtDebugMsg, "[Utils] Clipboard is empty!");
        QVERIFY(!Utils::copyToClipboard(QString()));
        QCOMPARE(Utils::getClipboardText(), QString());
    }

    void theCursorStackGrowsOnlyWhenTheShapeChanges_data() {
        QTest::addColumn<QList<int>>("shapes");
        QTest::addColumn<int>("restores");
        QTest::addColumn<int>("left");
        QTest::newRow("the same shape twice, one restore")
            << QList<int>{Qt::PointingHandCursor, Qt::PointingHandCursor} << 1 << -1;
        QTest::newRow("hand, beam, one restore")
            << QList<int>{Qt::PointingHandCursor, Qt::IBeamCursor} << 1 << int(Qt::PointingHandCursor);
        QTest::newRow("hand, beam, hand, two restores")
            << QList<int>{Qt::PointingHandCursor, Qt::IBeamCursor, Qt::PointingHandCursor} << 2
            << int(Qt::PointingHandCursor);
    }
    void theCursorStackGrowsOnlyWhenTheShapeChanges() {
        QFETCH(QList<int>, shapes);
        QFETCH(int, restores);
        QFETCH(int, left);
        for (int shape : shapes)
            Utils::setGlobalCursor(static_cast<Qt::CursorShape>(shape));
        for (int i = 0; i < restores; ++i)
            Utils::restoreGlobalCursor();
        const QCursor *cursor = QGuiApplication::overrideCursor();
        QCOMPARE(cursor ? int(cursor->shape()) : -1, left);
    }

    void presenceIsShownWithTheStyleColoursIconsAndTexts_data() {
        QTest::addColumn<ParlovoxEnums::Presence>("presence");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QUrl>("icon");
        QTest::addColumn<QString>("status");
        using ParlovoxEnums::Presence;
        QTest::newRow("undefined") << Presence::Undefined << QColor(0, 0, 0, 0) << QUrl() << QString();
        QTest::newRow("online") << Presence::Online << QColor("#4FAE80") << QUrl("image://internal/presence_online.svg")
                                << "Available";
        QTest::newRow("busy") << Presence::Busy << QColor("#DD5F5F") << QUrl("image://internal/presence_busy.svg")
                              << "Busy";
        QTest::newRow("do not disturb, coloured as busy")
            << Presence::DoNotDisturb << QColor("#DD5F5F") << QUrl("image://internal/presence_do_not_disturb.svg")
            << "Do not disturb";
        QTest::newRow("offline") << Presence::Offline << QColor("#4E6074")
                                 << QUrl("image://internal/presence_offline.svg") << "Offline";
        QTest::newRow("away") << Presence::Away << QColor("#FFDC2E") << QUrl("image://internal/presence_away.svg")
                              << "Idle/Away";
        QTest::newRow("out of range") << static_cast<Presence>(42) << QColor(0, 0, 0, 0) << QUrl() << QString();
    }
    void presenceIsShownWithTheStyleColoursIconsAndTexts() {
        QFETCH(ParlovoxEnums::Presence, presence);
        QFETCH(QColor, colour);
        QFETCH(QUrl, icon);
        QFETCH(QString, status);
        QCOMPARE(Utils::getPresenceColor(presence), colour);
        QCOMPARE(Utils::getPresenceColor(presence).alpha(), colour.alpha());
        QCOMPARE(Utils::getPresenceIcon(presence), icon);
        QCOMPARE(Utils::getPresenceStatus(presence), status);
    }

    void registrationStatesShowTheirIcon_data() {
        QTest::addColumn<ParlovoxEnums::RegistrationState>("state");
        QTest::addColumn<QUrl>("icon");
        using ParlovoxEnums::RegistrationState;
        const QUrl deactivated("image://internal/registration_deactivated.svg");
        const QUrl progress("image://internal/registration_progress.svg");
        QTest::newRow("none") << RegistrationState::None << deactivated;
        QTest::newRow("cleared") << RegistrationState::Cleared << deactivated;
        QTest::newRow("progress") << RegistrationState::Progress << progress;
        QTest::newRow("refreshing") << RegistrationState::Refreshing << progress;
        QTest::newRow("failed") << RegistrationState::Failed << QUrl("image://internal/registration_error.svg");
        QTest::newRow("registered shows none") << RegistrationState::Ok << QUrl();
        QTest::newRow("out of range") << static_cast<RegistrationState>(9) << QUrl();
    }
    void registrationStatesShowTheirIcon() {
        QFETCH(ParlovoxEnums::RegistrationState, state);
        QFETCH(QUrl, icon);
        QCOMPARE(Utils::getRegistrationStateIcon(state), icon);
    }

    void unknownStyleEntriesGiveNothing() {
        QVERIFY(!Utils::getDefaultStyleColor(QStringLiteral("no_such_colour")).isValid());
        QVERIFY(!Utils::getDefaultStyleColor(QStringLiteral("defaultFont")).isValid());
        QCOMPARE(Utils::getAppIconUrl(QStringLiteral("noSuchIcon")), QUrl());
        QCOMPARE(Utils::getAppIconUrl(QStringLiteral("presenceNote")), QUrl("image://internal/presence-note.svg"));
    }

    // The accent colours follow the theme setting at once; the others stay.
    void aThemeChangeIsSeenWithoutRestart() {
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#FF5E00"));
        mTheme.setTheme(QStringLiteral("blue"));
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#00AFF0"));
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_600")), QColor("#008CC0"));
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main2_600")), QColor("#4E6074"));
        mTheme.setTheme(QStringLiteral("no-such-theme"));
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#FF5E00"));
    }

    // From another thread the mapping still answers, and the wrong thread is named in the log.
    void theWrongThreadIsLoggedButAnswered() {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("\\[Utils\\]: .*getPresenceStatus"));
        QString status;
        inSdkThread([&status]() { status = Utils::getPresenceStatus(ParlovoxEnums::Presence::Busy); });
        QCOMPARE(status, QStringLiteral("Busy"));
    }

    // Last: the restart replaces the engine, and the style is then read from the new one, with its bindings.
    void theStyleIsReadFromTheNewEngineAfterARestart() {
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#FF5E00"));
        QPointer<QQmlEngine> old = mEngine;
        mEngine->removeUrlInterceptor(&mRedirect);
        mEngine = nullptr;
        app()->setMainWindow(nullptr);
        mHost.reset();
        app()->restart();
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(app()->getMainWindow(), StartTimeoutMs);
        QQmlEngine *fresh = qmlEngine(app()->getMainWindow());
        QVERIFY(fresh);
        mTheme.setTheme(QStringLiteral("green"));
        fresh->rootContext()->setContextProperty(QStringLiteral("SettingsCpp"), &mTheme);
        QCOMPARE(Utils::getDefaultStyleColor(QStringLiteral("main1_500_main")), QColor("#25D366"));
        QCOMPARE(Utils::getPresenceIcon(ParlovoxEnums::Presence::Away), QUrl("image://internal/presence_away.svg"));
        mOriginalMain = app()->getMainWindow();
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        options.windowManager = true;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    gDisplay = display.get();
    qputenv("LANGUAGE", "en");
    inprocess::Options options;
    options.platform = "xcb";
    return inprocess::run<PopupWindowsTest>(argc, argv, options);
}

#include "tst_popupwindows.moc"
