/*
 * Builds small QML components in a live engine and reads the generated .qmltypes descriptions, to
 * check which C++ types QML can declare, refuse or reach as singletons. main creates the App
 * before QtTest runs the slots and calls clean on it afterwards. initTestCase registers the types
 * once, as QML registrations belong to the process, while init and cleanup give each test function
 * and each data row an engine of its own. Some tests replace or delete that engine midway to see
 * which singletons die with it and which live on.
 */
#include "App.hpp"
#include "VariantList.hpp"
#include "cores/login/LoginPage.hpp"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A type of the kind later parts register as uncreatable (cores and the like): QML may read its
// enumerations and receive it, but never declare one.
class SealedCore : public QObject {
    Q_OBJECT
public:
    // Neither value is 0, which an int property holds when nothing was assigned, so a failed
    // lookup of Busy cannot pass for the right number.
    enum State { Idle = 1, Busy = 2 };
    Q_ENUM(State)
    explicit SealedCore(QObject *parent = nullptr) : QObject(parent) {}
};

namespace {
// The outcome of one creation. When it fails, object is null and errors holds the engine's text.
// The caller owns the object, and here it is destroyed before the engine that made it.
struct Created {
    std::unique_ptr<QObject> object;
    QString errors;
};

// The block of the module's description that exports the name.
QString describedComponent(const QString &module, const QString &name) {
    const auto folder = QStringLiteral(QUILBEX7_QML_IMPORT_DIR "/") + module;
    const auto files = QDir(folder).entryList({QStringLiteral("*.qmltypes")});
    // For Parlovox and CallCore this is "Parlovox/CallCore 1.0" with its quotes. The opening quote
    // and the space before the version keep a longer name that merely contains this one from
    // matching.
    const auto exported = QStringLiteral("\"%1/%2 1.0\"").arg(module, name);
    for (const auto &file : files) {
        QFile types(folder + '/' + file);
        if (!types.open(QIODevice::ReadOnly))
            continue;
        const auto text = QString::fromUtf8(types.readAll());
        const auto at = text.indexOf(exported);
        if (at < 0)
            continue;
        const auto start = text.lastIndexOf(QStringLiteral("Component {"), at);
        // The next block at the same indentation ends this one; without that limit the flags of
        // later types would be read as this type's. The last block of a file has no follower, so
        // end is -1 and the rest of the text is taken.
        const auto end = text.indexOf(QStringLiteral("\n    Component {"), at);
        return text.mid(start, end < 0 ? -1 : end - start);
    }
    return {};
}

Created create(QQmlEngine &engine, const QByteArray &body) {
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Parlovox\n" + body, QUrl("qrc:/Test.qml"));
    // Braces evaluate their initializers from left to right, so the error text is read after
    // create() has run and holds errors of creation as well as of compilation. Arguments in
    // parentheses would give no such order.
    Created result{std::unique_ptr<QObject>(component.create()), component.errorString()};
    return result;
}
} // namespace

// The slots run in the order they are declared. The engine is held by pointer so that a test can
// swap or drop it while it runs.
class QmlRegistrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> mEngine;

private slots:
    void initTestCase() {
        App::initCppInterfaces();
        qmlRegisterUncreatableType<SealedCore>("Parlovox", 1, 0, "SealedCore", QStringLiteral("Uncreatable"));
    }

    void init() {
        mEngine = std::make_unique<QQmlEngine>();
        // Lets import statements find modules that lie in the resources under this prefix; a new
        // engine starts without the paths added to an earlier one.
        mEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    // Also runs after a test that emptied mEngine itself, where reset does nothing.
    void cleanup() { mEngine.reset(); }

    void creatableTypeIsCreated() {
        const auto created = create(*mEngine, "VariantList { model: [1, 2, 3] }");
        QVERIFY2(created.object, qPrintable(created.errors));
        // The cast shows that the QML name leads to this very class, and the count of 3 that the
        // JavaScript array reached the model.
        auto list = qobject_cast<VariantList *>(created.object.get());
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 3);
    }

    void typesThatCannotBeDeclaredFailWithTheirReason_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("uncreatable") << QByteArray("SealedCore {}") << "Uncreatable";
        QTest::newRow("call core") << QByteArray("CallCore {}") << "Uncreatable";
        QTest::newRow("without default constructor") << QByteArray("VariantObject {}") << "not creatable";
        QTest::newRow("call handle") << QByteArray("EventLogGui {}") << "Uncreatable";
        QTest::newRow("enumerations") << QByteArray("ParlovoxEnums {}") << "Only enums";
        // A name never registered fails with another text, so the rows above show types that are
        // known and refused, not merely missing.
        QTest::newRow("unknown") << QByteArray("NoSuchType {}") << "NoSuchType is not a type";
    }

    void typesThatCannotBeDeclaredFailWithTheirReason() {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        const auto created = create(*mEngine, body);
        QVERIFY(!created.object);
        // The engine's text also carries the URL and the position of the error, hence a search for
        // the reason within it and not an equality.
        QVERIFY2(created.errors.contains(reason), qPrintable(created.errors));
    }

    // A name of each domain's registrar, known to QML.
    void everyDomainRegistersItsTypes_data() {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QByteArray>("name");
        for (const char *name :
             {"AccountProxy", "CallProxy", "CallHistoryProxy", "CameraGui", "CarddavProxy", "ParticipantProxy",
              "FriendCore", "LdapProxy", "ConferenceInfoGui", "PayloadTypeProxy", "PhoneNumberProxy", "RecorderGui",
              "ScreenProxy", "SoundPlayerGui", "VideoSourceDescriptorGui", "LoginPageCpp", "RegisterPageCpp",
              "RequestDialog", "ParlovoxEnums"})
            QTest::newRow(name) << QByteArray("Parlovox") << QByteArray(name);
        QTest::newRow("UtilsCpp") << QByteArray("UtilsCpp") << QByteArray("UtilsCpp");
        QTest::newRow("FocusHelper") << QByteArray("CustomControls") << QByteArray("FocusHelper");
    }

    void everyDomainRegistersItsTypes() {
        QFETCH(QByteArray, module);
        QFETCH(QByteArray, name);
        // The lookup gives -1 when the module has no such name at version 1.0. It needs no
        // component, so uncreatable names and singletons can be asked for in the same way.
        QVERIFY(qmlTypeId(module.constData(), 1, 0, name.constData()) >= 0);
    }

    // What qmllint and the compiler of the QML files know of each type: the descriptions generated from the classes.
    void theBuildDescribesEveryType_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Adds one row per name, tagged for example "Parlovox/CallCore", so that a failure names
        // the type. QtTest turns the plain character strings into the QString the columns are
        // declared with.
        const auto rows = [](const char *module, const char *kind, const QStringList &names) {
            for (const auto &name : names)
                QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(module, name))) << module << name << kind;
        };
        // Whether a declared type has a default constructor is the engine's to find (see the reasons above).
        rows("Parlovox", "type",
             {"DashRectangle",
              "PhoneNumberProxy",
              "VariantList",
              "ParticipantInfoProxy",
              "ParticipantProxy",
              "ParticipantGui",
              "ConferenceInfoProxy",
              "ConferenceInfoGui",
              "AccountProxy",
              "AccountDeviceProxy",
              "CallHistoryProxy",
              "CallProxy",
              "ChatProxy",
              "EventLogProxy",
              "ChatMessageContentProxy",
              "ChatMessageFileProxy",
              "ConferenceGui",
              "FriendGui",
              "MagicSearchProxy",
              "MagicSearchList",
              "CameraGui",
              "FPSCounter",
              "EmojiModel",
              "EmojiProxy",
              "ImdnStatusProxy",
              "SoundPlayerGui",
              "RecorderGui",
              "TimeZoneProxy",
              "ParticipantDeviceProxy",
              "ScreenProxy",
              "LdapGui",
              "LdapProxy",
              "CarddavGui",
              "CarddavProxy",
              "PayloadTypeProxy",
              "PayloadTypeCore",
              "VariantObject",
              "AccountGui",
              "AccountDeviceGui",
              "CallGui",
              "ChatGui",
              "ChatMessageContentGui",
              "VideoSourceDescriptorGui",
              "PayloadTypeGui",
              "DownloadablePayloadTypeCore"});
        rows("Parlovox", "uncreatable",
             {"PhoneNumber", "AccountCore", "CallCore", "ConferenceCore", "FriendCore", "ScreenList",
              "VideoSourceDescriptorCore", "RequestDialog", "EventLogList", "EventLogCore", "EventLogGui",
              "ChatMessageGui", "ParticipantDeviceGui", "ParlovoxEnums"});
        rows("Parlovox", "singleton", {"AppCpp", "LoginPageCpp", "RegisterPageCpp"});
        rows("ConstantsCpp", "singleton", {"ConstantsCpp"});
        rows("UtilsCpp", "singleton", {"UtilsCpp"});
        rows("DesktopToolsCpp", "singleton", {"DesktopToolsCpp"});
        rows("EnumsToStringCpp", "singleton", {"EnumsToStringCpp"});
        rows("SettingsCpp", "singleton", {"SettingsCpp"});
        rows("AccessibilityHelperCpp", "singleton", {"AccessibilityHelperCpp"});
        // The branch for this kind looks for FocusHelperAttached by name, so a second attached
        // type cannot simply be added to this list.
        rows("CustomControls", "attached", {"FocusHelper"});
    }

    void theBuildDescribesEveryType() {
        QFETCH(QString, module);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const auto component = describedComponent(module, name);
        // This must come first: an empty description holds neither flag and would pass as an
        // ordinary creatable type.
        QVERIFY2(!component.isEmpty(), qPrintable(name + " is not described in the module " + module));
        // Only the lines that depart from the default are searched for. A description without
        // either of them counts as creatable and not a singleton.
        const bool notCreatable = component.contains(QStringLiteral("isCreatable: false"));
        const bool singleton = component.contains(QStringLiteral("isSingleton: true"));
        if (kind == "type")
            QVERIFY(!notCreatable && !singleton);
        else if (kind == "uncreatable")
            QVERIFY(notCreatable && !singleton);
        else if (kind == "singleton")
            QVERIFY(singleton);
        else
            QVERIFY(component.contains(QStringLiteral("attachedType: \"FocusHelperAttached\"")));
    }

    void oneEngineSharesItsUtilsAndANewEngineMakesItsOwn() {
        const QByteArray body = "import QtQml\nimport UtilsCpp\nQtObject { property QtObject utils: UtilsCpp }";
        // Returns the singleton through a property of a throwaway object. That object is deleted
        // on return, while the singleton stays, since its parent is the engine, as checked below.
        const auto utilsOf = [&body](QQmlEngine &engine, const char *file) {
            QQmlComponent component(&engine);
            component.setData(body, QUrl(QString::fromLatin1(file)));
            std::unique_ptr<QObject> object(component.create());
            return object ? object->property("utils").value<QObject *>() : nullptr;
        };
        auto first = utilsOf(*mEngine, "qrc:/First.qml");
        QVERIFY(first);
        QCOMPARE(utilsOf(*mEngine, "qrc:/Second.qml"), first);
        QCOMPARE(first->parent(), mEngine.get());
        // A QPointer turns null when its object is deleted, so the fate of the first singleton can
        // be asked without touching freed memory.
        QPointer<QObject> firstGuard(first);
        // The new engine is complete before the assignment deletes the old one, so for a moment
        // both exist.
        mEngine = std::make_unique<QQmlEngine>();
        QVERIFY(!firstGuard);
        auto renewed = utilsOf(*mEngine, "qrc:/First.qml");
        QVERIFY(renewed);
        QCOMPARE(renewed->parent(), mEngine.get());
    }

    // A restart builds a new engine: the sign-in form keeps what was typed in the old one.
    void signInFormKeepsItsStateAcrossEngines() {
        const QByteArray body = "import QtQml\nimport Parlovox\nQtObject { property QtObject page: LoginPageCpp }";
        const auto pageOf = [&body](QQmlEngine &engine) {
            QQmlComponent component(&engine);
            component.setData(body, QUrl("qrc:/Login.qml"));
            std::unique_ptr<QObject> object(component.create());
            return object ? object->property("page").value<QObject *>() : nullptr;
        };
        auto page = qobject_cast<LoginPage *>(pageOf(*mEngine));
        QVERIFY(page);
        // The opposite of the current value is stored, so a page that went back to its former
        // state could not pass the comparison at the end.
        const bool badIds = !page->property("badIds").toBool();
        page->setBadIds(badIds);
        QPointer<LoginPage> guard(page);
        mEngine = std::make_unique<QQmlEngine>();
        QVERIFY(guard);
        QCOMPARE(pageOf(*mEngine), page);
        QCOMPARE(page->property("badIds").toBool(), badIds);
        // With this ownership the engine's garbage collector leaves the page alone, which must
        // hold for an object that serves several engines in turn.
        QCOMPARE(QJSEngine::objectOwnership(page), QJSEngine::CppOwnership);
    }

    void uncreatableTypeStillShowsItsEnumerations() {
        const auto created = create(*mEngine, "QtObject { property int state: SealedCore.Busy }");
        QVERIFY2(created.object, qPrintable(created.errors));
        QCOMPARE(created.object->property("state").toInt(), int(SealedCore::Busy));
    }

    // A call list view declared before the application's calls exist shows no call.
    void callProxyWithoutCallsHasNoCall() {
        const auto created = create(*mEngine, "CallProxy { property bool have: haveCall; property var current: "
                                              "currentCall; property QtObject handle: CallGui {} }");
        QVERIFY2(created.object, qPrintable(created.errors));
        QCOMPARE(created.object->property("have").toBool(), false);
        QVERIFY(created.object->property("current").isNull());
        QVERIFY(created.object->property("handle").value<QObject *>());
        QCOMPARE(created.object->property("count").toInt(), 0);
    }

    void appCppIsTheApplicationAndOutlivesTheEngine() {
        const auto created = create(
            *mEngine, "QtObject { property QtObject app: AppCpp; property string locale: AppCpp.localeAsString }");
        QVERIFY2(created.object, qPrintable(created.errors));
        // The singleton must be the App that main built, not a second one made for the engine.
        QCOMPARE(created.object->property("app").value<QObject *>(), App::getInstance());
        QCOMPARE(created.object->property("locale").toString(), App::getInstance()->getLocaleAsString());
        // The App is a local variable of main, so an engine that deleted it would destroy it
        // twice.
        QCOMPARE(QJSEngine::objectOwnership(App::getInstance()), QJSEngine::CppOwnership);
    }

    // Run last of the engine tests: the engine is deleted with the singleton it handed out.
    void engineDeletionLeavesTheApplication() {
        // The created object is a temporary, gone at the end of this statement and thus before the
        // engine is reset.
        QVERIFY(create(*mEngine, "QtObject { property QtObject app: AppCpp }").object);
        mEngine.reset();
        QVERIFY(App::getInstance());
        QCOMPARE(App::getInstance()->getLocaleAsString(), App::getInstance()->getLocale().name());
    }
};

int main(int argc, char *argv[]) {
    // Declared before the App, hence destroyed after it: the folder is removed only once nothing
    // of the application is left to use it.
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    // Both variables are set before the App is built, so whatever is placed through them from its
    // first moment on goes to the test's own folder.
    qputenv("TMPDIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The App sees the program's name alone; the real arguments, such as the names of test
    // functions to run, go to qExec. Both variables are declared ahead of the App and so outlive
    // it.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    QmlRegistrationTest test;
    const int result = QTest::qExec(&test, argc, argv);
    // Called while the App is still whole and after the last test has let go of its engine; the
    // destructors follow on return, test first, then App, then folder.
    app.clean();
    return result;
}

#include "tst_qmlregistration.moc"
