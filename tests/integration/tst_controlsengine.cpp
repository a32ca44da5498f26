#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/ParlovoxEnums.hpp"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/kamailio.hh>

using ParlovoxEnums::RegistrationState;

namespace {
constexpr int EventTimeoutMs = 15000;

std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

bool engineListsH264() {
    return inSdkThread([]() {
        for (const auto &type : engine()->getVideoPayloadTypes())
            if (type->getMimeType() == "H264")
                return true;
        return false;
    });
}

QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// Controls of the interface bound to the real engine: a settings row that re-registers an account against
// kamailio, and the codec installer offer against a plain HTTP server on loopback.
class ControlsEngineTest : public QObject {
    Q_OBJECT

    QQmlEngine mQml;
    QTemporaryDir mServed;
    QProcess mServer;
    QString mBaseUrl;
    QString mArchiveName;
    QString mDigest;

    std::unique_ptr<QObject> create(const char *file) {
        QQmlComponent component(&mQml, QUrl::fromLocalFile(QStringLiteral(CONTROLS_QML_DIR "/") + file));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

    QSharedPointer<DownloadablePayloadTypeCore> makeCodec(const QString &url, const QString &checksum) {
        return inSdkThread([url, checksum]() {
            return DownloadablePayloadTypeCore::create(PayloadTypeCore::Video, QStringLiteral("h264"),
                                                       QStringLiteral("H.264 decoder"), url,
                                                       QStringLiteral("libnfh264.so"), checksum);
        });
    }

    static QStringList shown(QObject *window) { return window->property("shown").toStringList(); }

private slots:
    void initTestCase() {
        mQml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QVERIFY(mServed.isValid());
        const QString archive = QStringLiteral(NFH264_ARCHIVE);
        mArchiveName = QFileInfo(archive).fileName();
        QVERIFY(QFile::copy(archive, mServed.filePath(mArchiveName)));
        mDigest = readAll(archive + QStringLiteral(".sha256"));
        QCOMPARE(mDigest.size(), 64);
        mServer.start(QStringLiteral("python3"),
                      {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", mServed.path()});
        QVERIFY(mServer.waitForStarted());
        static const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += QString::fromUtf8(mServer.readAllStandardOutput()), serving.match(said).hasMatch()),
            EventTimeoutMs);
        mBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(serving.match(said).captured(1));
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getGlobalState(); }), parlovox::GlobalState::On,
                                  EventTimeoutMs);
    }

    void cleanupTestCase() {
        mServer.terminate();
        mServer.waitForFinished();
    }

    void init() { QDir(Paths::getCodecsDirPath()).removeRecursively(); }

    // Off unregisters, on registers again: each click of the user goes to the registrar.
    void registerRowReRegistersOnTheWire() {
        std::unique_ptr<testpeers::Kamailio> kamailio;
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"rita", "rita-Secret-5"}};
            options.transports = {testpeers::Transport::Udp};
            kamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const bool added = inSdkThread([&]() {
            engine()->addAuthInfo(
                parlovox::Factory::get()->createAuthInfo("rita", "", "rita-Secret-5", "", "", kamailio->domain()));
            auto params = engine()->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:rita@" + kamailio->domain()));
            params->setServerAddress(
                parlovox::Factory::get()->createAddress("sip:" + kamailio->address(testpeers::Transport::Udp)));
            return engine()->addAccount(engine()->createAccount(params)) == 0;
        });
        QVERIFY(added);
        if (!App::getInstance()->getAccountList())
            App::getInstance()->setAccountList(AccountList::create());
        QSharedPointer<AccountCore> core;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                return (core = App::getInstance()->getAccountList()->findAccountByAddress(
                            QStringLiteral("sip:rita@") + QString::fromStdString(kamailio->domain()))) != nullptr;
            },
            EventTimeoutMs));
        QTRY_VERIFY2_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::Ok, kamailio->log().c_str(),
                                  EventTimeoutMs);

        auto window = create("RegisterRowWindow.qml");
        QVERIFY(window);
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        auto row = window->property("row").value<QObject *>();
        row->setProperty("propertyOwnerGui", QVariant::fromValue(new AccountGui(core)));
        QVERIFY(window->property("control").toBool());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow));
        auto control = row->findChild<QQuickItem *>(QStringLiteral("switch"));
        QVERIFY(control);
        const QPoint centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint();

        // The account takes the write as a request: its value follows once the engine has it.
        QTest::mouseClick(quickWindow, Qt::LeftButton, {}, centre);
        QVERIFY(!window->property("control").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!core->getRegisterEnabled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::None ||
                                     core->getRegistrationState() == RegistrationState::Cleared,
                                 EventTimeoutMs);
        QVERIFY(!inSdkThread([]() { return engine()->getAccountList().front()->getParams()->registerEnabled(); }));

        QTest::mouseClick(quickWindow, Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(core->getRegisterEnabled(), EventTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::Ok, kamailio->log().c_str(),
                                  EventTimeoutMs);
        QVERIFY(window->property("control").toBool());
        inSdkThread([]() {
            for (const auto &account : engine()->getAccountList())
                engine()->removeAccount(account);
        });
    }

    void aGoodArchiveInstallsAndListsTheCodec() {
        QVERIFY(!engineListsH264());
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + mArchiveName, mDigest);
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("successes").toInt(), 1, EventTimeoutMs);
        QCOMPARE(shown(window.get()),
                 QStringList({"confirm||Codec installation|Download codec H264 (H.264 decoder) ?",
                              "loading|Download in progress…|false", "closeLoading",
                              "information|Success|The codec has been successfully installed.|true"}));
        QCOMPARE(window->property("errors").toInt(), 0);
        QVERIFY(engineListsH264());
        QVERIFY(QFile::exists(Paths::getCodecsDirPath() + QStringLiteral("libnfh264.so")));
    }

    // A digest that differs and an archive the server does not have fail alike, and leave nothing installed.
    void aFailedDownloadShowsTheFailureAndInstallsNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("rightDigest");
        QTest::newRow("digest mismatch") << QString() << false;
        QTest::newRow("404") << QStringLiteral("missing.so.bz2") << true;
    }

    void aFailedDownloadShowsTheFailureAndInstallsNothing() {
        QFETCH(QString, file);
        QFETCH(bool, rightDigest);
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + (file.isEmpty() ? mArchiveName : file),
                               rightDigest ? mDigest : QString(64, QLatin1Char('0')));
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 1, EventTimeoutMs);
        QCOMPARE(shown(window.get()).mid(2), QStringList({"closeLoading", "information|Error|The codec could not be "
                                                                          "downloaded.|false"}));
        QCOMPARE(window->property("successes").toInt(), 0);
        QCOMPARE(QDir(Paths::getCodecsDirPath()).entryList(QDir::Files), QStringList());
    }

    void aRefusalCallsOnlyTheCancel() {
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + mArchiveName, mDigest);
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        window->setProperty("answer", 0);
        QMetaObject::invokeMethod(window.get(), "offer");
        QCOMPARE(window->property("cancels").toInt(), 1);
        QCOMPARE(shown(window.get()).size(), 1);
    }

    // After a failure the user accepts again on the same codec: the second outcome is reported once.
    void aSecondAcceptanceReportsOnce() {
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + QStringLiteral("missing.so.bz2"), mDigest);
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 1, EventTimeoutMs);
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 2, EventTimeoutMs);
        // Time for a duplicate report to arrive, bounded by another full attempt's outcome.
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 3, EventTimeoutMs);
        QCOMPARE(shown(window.get()).filter(QStringLiteral("information|")).size(), 3);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<ControlsEngineTest>(argc, argv);
}

#include "tst_controlsengine.moc"
