/*
 * Checks the one App built in main() through its C++ getters and signals, and through small QML
 * objects that read AppCpp. Qt Test runs the functions in the order of their declaration, and all
 * of them work on that same App, so a value set by one is still there for the next. The checks of
 * starting values, such as a ratio of 1 or null lists, therefore need that no earlier function has
 * set them.
 */
#include "App.hpp"
#include "DateTexts.hpp"
#include "cores/call/CallList.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/ChatList.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <parlovox/core.hh>

// What the application object shows to QML and to the rest of the program, before any engine core exists.
namespace {
// Compiles the body under the two imports and creates its root object. On failure the result is
// null and errors holds the reason. The caller owns the object and must destroy it before the
// engine, which the tests ensure by declaring the engine first.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &body, QString *errors) {
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Parlovox\n" + body, QUrl("qrc:/AppTest.qml"));
    std::unique_ptr<QObject> object(component.create());
    *errors = component.errorString();
    return object;
}
} // namespace

class AppTest : public QObject {
    Q_OBJECT

    App *app() const { return App::getInstance(); }

private slots:
    // Runs once, ahead of the first QML text that imports Parlovox.
    void initTestCase() {
        QVERIFY(app());
        App::initCppInterfaces();
    }

    void qmlReadsTheVersionsOfTheBuild() {
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine, R"(QtObject {
            property string shortVersion: AppCpp.shortApplicationVersion
            property string qt: AppCpp.qtVersion
            property string sdk: AppCpp.sdkVersion
            property string build: AppCpp.gitBranchName
            property string full: AppCpp.applicationVersion
        })",
                                   &errors);
        QVERIFY2(object, qPrintable(errors));
        const QString shortVersion = object->property("shortVersion").toString();
        // Exactly three numbers, such as 1.2.3, with no suffix; the full version may add one but
        // has to begin with the same three.
        QVERIFY2(QRegularExpression(R"(^\d+\.\d+\.\d+$)").match(shortVersion).hasMatch(), qPrintable(shortVersion));
        QVERIFY(object->property("full").toString().startsWith(shortVersion));
        QCOMPARE(object->property("qt").toString(), QString::fromLatin1(qVersion()));
        QCOMPARE(object->property("sdk").toString(), QString::fromStdString(parlovox::Core::getVersion()));
        QVERIFY(!object->property("sdk").toString().isEmpty());
        QVERIFY(!object->property("build").toString().isEmpty());
    }

    void screenRatioIsOneUntilTheStyleReportsOne() {
        // Holds only while nothing has set a ratio on the shared App; after this test it stays at
        // 1.5.
        QCOMPARE(app()->getScreenRatio(), 1.0f);
        QQmlEngine engine;
        QString errors;
        // Component.onCompleted runs within create(), so the ratio is already set when the object
        // comes back. 1.5 is exact in a float, so no rounding blurs the comparison.
        const auto object = create(engine, "QtObject { Component.onCompleted: AppCpp.setScreenRatio(1.5) }", &errors);
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(app()->getScreenRatio(), 1.5f);
    }

    void coreStartedSignalsOnlyItsChanges() {
        QSignalSpy changed(app(), &App::coreStartedChanged);
        // The test starts from whatever the state is and puts it back at the end, so later
        // functions find it unchanged.
        const bool before = app()->isCoreStarted();
        app()->setCoreStarted(before);
        QCOMPARE(changed.count(), 0);
        app()->setCoreStarted(!before);
        QCOMPARE(changed.count(), 1);
        // The first argument of the recorded signal is the new state, not the old one.
        QCOMPARE(changed.at(0).at(0).toBool(), !before);
        app()->setCoreStarted(before);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), before);
    }

    // A list is announced when it is another object; without lists QML reads nulls.
    void topLevelListsSignalOnlyANewObject() {
        QCOMPARE(app()->getAccounts(), nullptr);
        QCOMPARE(app()->getCurrentAccount(), nullptr);
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine,
                                   "QtObject { property bool empty: !AppCpp.accounts && !AppCpp.calls && !AppCpp.chats "
                                   "&& !AppCpp.currentAccount && !AppCpp.currentChat }",
                                   &errors);
        QVERIFY2(object, qPrintable(errors));
        QVERIFY(object->property("empty").toBool());

        QSignalSpy calls(app(), &App::callsChanged);
        QSignalSpy chats(app(), &App::chatsChanged);
        // deleteLater leaves the deletion to the event loop instead of destroying the object on
        // the spot. The test's own pointer keeps the list alive until after the application has
        // let go of it.
        const QSharedPointer<CallList> list(new CallList(), &QObject::deleteLater);
        app()->setCallList(list);
        app()->setCallList(list);
        // Two calls with the same list give one signal; replacing it by null further down gives
        // the second.
        QCOMPARE(calls.count(), 1);
        QCOMPARE(app()->getCalls(), list.get());
        // Not joined to an engine: the application only holds it.
        const QSharedPointer<ChatList> chatList(new ChatList(), &QObject::deleteLater);
        app()->setChatList(chatList);
        app()->setChatList(chatList);
        QCOMPARE(chats.count(), 1);
        QCOMPARE(app()->getChats(), chatList.get());
        app()->setCallList(nullptr);
        app()->setChatList(nullptr);
        QCOMPARE(calls.count(), 2);
        QCOMPARE(chats.count(), 2);

        QSignalSpy currentChat(app(), &App::currentChatChanged);
        ChatGui chat;
        app()->setCurrentChat(&chat);
        app()->setCurrentChat(&chat);
        QCOMPARE(currentChat.count(), 1);
        app()->setCurrentChat(nullptr);
        QCOMPARE(currentChat.count(), 2);
        // QML owns the handle: once it is gone, no conversation is on screen.
        {
            ChatGui shown;
            // The handle is destroyed at the end of this block while it is still the current chat,
            // and the application must not keep the dangling pointer.
            app()->setCurrentChat(&shown);
        }
        QCOMPARE(app()->getCurrentChat(), nullptr);
    }

    void setLocaleAlwaysSignals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // An empty name stands for the system's language. The expected value takes the same way
        // through a locale name, so the row holds on any machine.
        QTest::newRow("system") << "" << QLocale(QLocale::system().name()).name();
        QTest::newRow("german") << "de_DE"
                                << "de_DE";
        QTest::newRow("french") << "fr_FR"
                                << "fr_FR";
    }
    void setLocaleAlwaysSignals() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QSignalSpy changed(app(), &App::localeChanged);
        app()->setLocale(name);
        app()->setLocale(name);
        // The second call changes nothing and still signals, unlike setCoreStarted().
        QCOMPARE(changed.count(), 2);
        QCOMPARE(app()->getLocale().name(), expected);
        QCOMPARE(app()->getLocaleAsString(), expected);
    }

    // A model formats the dates of its summaries on the SDK thread, in the language the interface shows.
    void datesOfAnyThreadFollowTheInterfaceLanguage() {
        const QDateTime date(QDate(2026, 3, 14), QTime(9, 26));
        for (const QString &name : {QStringLiteral("de_DE"), QStringLiteral("fr_FR")}) {
            app()->setLocale(name);
            QString formatted;
            // The worker writes to a local of this function, so the text may be read only after
            // wait() has confirmed its end.
            std::unique_ptr<QThread> worker(
                QThread::create([&formatted, date]() { formatted = DateTexts::current().formatDate(date); }));
            worker->start();
            QVERIFY(worker->wait(5000));
            // The expected text names its locale outright and so does not depend on what the
            // application has set.
            QCOMPARE(formatted, DateTexts(QDateTime::currentDateTime(), QLocale(name)).formatDate(date));
        }
        // Guards the loop above: if both languages wrote this date alike, it would pass even with
        // the language ignored.
        QVERIFY(DateTexts(QDateTime::currentDateTime(), QLocale(QStringLiteral("de_DE"))).formatDate(date) !=
                DateTexts(QDateTime::currentDateTime(), QLocale(QStringLiteral("fr_FR"))).formatDate(date));
    }

    void settingTheMainWindowAlwaysSignals() {
        QSignalSpy changed(app(), &App::mainWindowChanged);
        QQuickWindow window;
        app()->setMainWindow(&window);
        QCOMPARE(app()->getMainWindow(), &window);
        app()->setMainWindow(&window);
        // Setting the same window twice counts twice, and the null below makes three.
        QCOMPARE(changed.count(), 2);
        app()->setMainWindow(nullptr);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(app()->getMainWindow(), nullptr);
    }

    void lastActiveWindowIsForgottenWhenItGoes() {
        auto first = std::make_unique<QQuickWindow>();
        QQuickWindow second;
        app()->setLastActiveWindow(first.get());
        QCOMPARE(app()->getLastActiveWindow(), first.get());
        app()->setLastActiveWindow(&second);
        QCOMPARE(app()->getLastActiveWindow(), &second);
        // The first window becomes the current one again, so that its destruction concerns the
        // pointer the application holds.
        app()->setLastActiveWindow(first.get());
        first.reset();
        QCOMPARE(app()->getLastActiveWindow(), nullptr);
    }

    // Before the interface exists there is no engine to build the calls window on: each request fails alone.
    void noCallsWindowWithoutAnInterface() {
        // Has to be announced before the call that logs it. Qt Test also fails the function if the
        // message never comes, so this checks the report as well.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Calls window could not be created"));
        QCOMPARE(app()->getOrCreateCallsWindow(), nullptr);
        QCOMPARE(app()->getCallsWindow(), nullptr);
        app()->setCallsWindowProperty("call", QVariant::fromValue<QObject *>(app()));
        QCOMPARE(app()->getCallsWindow(), nullptr);
    }
};

int main(int argc, char *argv[]) {
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    // Set before App is constructed, so that whatever it places in these folders ends up in the
    // temporary one.
    qputenv("TMPDIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The application sees the program name only; the test options in argc and argv go to qExec()
    // alone. Both locals are declared before app and so outlive it.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    AppTest test;
    const int result = QTest::qExec(&test, argc, argv);
    // Called after the last test, while app still exists; the temporary folder, declared first, is
    // removed last.
    app.clean();
    return result;
}

#include "tst_app.moc"
