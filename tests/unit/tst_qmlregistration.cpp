#include "App.hpp"
#include "QmlRegistration.hpp"
#include "VariantList.hpp"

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
    enum State { Idle = 1, Busy = 2 };
    Q_ENUM(State)
    explicit SealedCore(QObject *parent = nullptr) : QObject(parent) {}
};

namespace {
struct Created {
    std::unique_ptr<QObject> object;
    QString errors;
};

Created create(QQmlEngine &engine, const QByteArray &body) {
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Parlovox\n" + body, QUrl("qrc:/Test.qml"));
    Created result{std::unique_ptr<QObject>(component.create()), component.errorString()};
    return result;
}
} // namespace

class QmlRegistrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> mEngine;

private slots:
    void initTestCase() {
        App::initCppInterfaces();
        QmlRegistration::registerUncreatableType<SealedCore>("SealedCore");
    }

    void init() { mEngine = std::make_unique<QQmlEngine>(); }
    void cleanup() { mEngine.reset(); }

    void creatableTypeIsCreated() {
        const auto created = create(*mEngine, "VariantList { model: [1, 2, 3] }");
        QVERIFY2(created.object, qPrintable(created.errors));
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
        QTest::newRow("unknown") << QByteArray("NoSuchType {}") << "NoSuchType is not a type";
    }

    void typesThatCannotBeDeclaredFailWithTheirReason() {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        const auto created = create(*mEngine, body);
        QVERIFY(!created.object);
        QVERIFY2(created.errors.contains(reason), qPrintable(created.errors));
    }

    // A name of each domain's registrar, known to QML.
    void everyDomainRegistersItsTypes_data() {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QByteArray>("name");
        for (const char *name :
             {"AccountProxy",     "CallProxy",    "CallHistoryProxy", "CameraGui",         "CarddavProxy",
              "ParticipantProxy", "FriendCore",   "LdapProxy",        "ConferenceInfoGui", "PayloadTypeProxy",
              "PhoneNumberProxy", "RecorderGui",  "ScreenProxy",      "SoundPlayerGui",    "VideoSourceDescriptorGui",
              "SettingsCpp",      "LoginPageCpp", "RegisterPageCpp",  "RequestDialog",     "ParlovoxEnums"})
            QTest::newRow(name) << QByteArray("Parlovox") << QByteArray(name);
        QTest::newRow("UtilsCpp") << QByteArray("UtilsCpp") << QByteArray("UtilsCpp");
        QTest::newRow("FocusHelper") << QByteArray("CustomControls") << QByteArray("FocusHelper");
    }

    void everyDomainRegistersItsTypes() {
        QFETCH(QByteArray, module);
        QFETCH(QByteArray, name);
        QVERIFY(qmlTypeId(module.constData(), 1, 0, name.constData()) >= 0);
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
        QCOMPARE(created.object->property("app").value<QObject *>(), App::getInstance());
        QCOMPARE(created.object->property("locale").toString(), App::getInstance()->getLocaleAsString());
        QCOMPARE(QJSEngine::objectOwnership(App::getInstance()), QJSEngine::CppOwnership);
    }

    // Run last of the engine tests: the engine is deleted with the singleton it handed out.
    void engineDeletionLeavesTheApplication() {
        QVERIFY(create(*mEngine, "QtObject { property QtObject app: AppCpp }").object);
        mEngine.reset();
        QVERIFY(App::getInstance());
        QCOMPARE(App::getInstance()->getLocaleAsString(), App::getInstance()->getLocale().name());
    }
};

int main(int argc, char *argv[]) {
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    qputenv("TMPDIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    QmlRegistrationTest test;
    const int result = QTest::qExec(&test, argc, argv);
    app.clean();
    return result;
}

#include "tst_qmlregistration.moc"
