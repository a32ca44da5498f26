#include "EngineCalls.hpp"
#include "InProcessApp.hpp"
#include "KeptMessages.hpp"
#include "SdkThread.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/payloadtype/PayloadTypeCore.hpp"
#include "cores/payloadtype/PayloadTypeGui.hpp"
#include "cores/payloadtype/PayloadTypeProxy.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/payloadtype/DownloadedCodecs.hpp"

#include <QAbstractProxyModel>
#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

// What the start sequence takes from the configuration before the first window: the language, the download
// folder, the video codec policy (over the H.264 plug-in installed as a download would) and the update check.
namespace {
constexpr int WaitMs = 10000;
constexpr int CallWaitMs = 20000;

// Nothing listens there: the check fails at once, which is enough to see that it ran.
int gReleasesPort = 0;
QString gDownloads;
} // namespace

class StartupTest : public QObject {
    Q_OBJECT

    // The settings' video codec list, as a settings page holds it.
    std::unique_ptr<PayloadTypeProxy> mVideoCodecs;

    // Its rows once it has been built again, after what changed the engine's order.
    QStringList videoCodecsShown() {
        if (!mVideoCodecs) {
            mVideoCodecs = std::make_unique<PayloadTypeProxy>();
            mVideoCodecs->setFilterType(PayloadTypeProxy::Video | PayloadTypeProxy::NotDownloadable);
        }
        auto list = qobject_cast<QAbstractProxyModel *>(mVideoCodecs->sourceModel())->sourceModel();
        QSignalSpy reset(list, &QAbstractItemModel::modelReset);
        mVideoCodecs->reload();
        if (!QTest::qWaitFor([&reset]() { return !reset.isEmpty(); }, WaitMs))
            return {QStringLiteral("no list")};
        // The first build, asked when the list was made, may come after this one.
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QStringList names;
        for (int row = 0; row < mVideoCodecs->rowCount(); ++row) {
            std::unique_ptr<PayloadTypeGui> gui(
                qobject_cast<PayloadTypeGui *>(mVideoCodecs->getAt(row).value<QObject *>()));
            names << (gui ? gui->getCore()->getMimeType() : QStringLiteral("?"));
        }
        return names;
    }

    // The video codecs of the INVITE of a video call the engine places to a callee that records it, in the order of
    // its m=video line.
    QStringList videoCodecsOffered() {
        testpeers::Sipp::Options options;
        options.scenario = "direct-callee.xml";
        options.service = "bob";
        options.timeout = std::chrono::seconds(20);
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp peer(options);
        if (!peer.waitListening(std::chrono::seconds(20)))
            return {QStringLiteral("no callee")};
        const auto call = inSdkThread([port = peer.localPort()]() {
            auto core = engine();
            auto params = core->createCallParams(nullptr);
            params->enableVideo(true);
            return core->inviteAddressWithParams(
                parlovox::Factory::get()->createAddress("sip:bob@127.0.0.1:" + std::to_string(port)), params);
        });
        if (!call)
            return {QStringLiteral("no call")};
        if (QTest::qWaitFor([&call]() { return stateOf(call) == parlovox::Call::State::StreamsRunning; }, CallWaitMs))
            inSdkThread([call]() { return call->terminate(); });
        if (!QTest::qWaitFor([&call]() { return stateOf(call) == parlovox::Call::State::Released; }, CallWaitMs))
            return {QStringLiteral("call not ended")};
        const QString messages = QString::fromStdString(peer.wait().messages);
        const auto invite = messages.indexOf(QStringLiteral("INVITE sip:"));
        const auto line = QRegularExpression(QStringLiteral("^m=video [0-9]+ \\S+((?: [0-9]+)+)\\r?$"),
                                             QRegularExpression::MultilineOption)
                              .match(messages, invite);
        if (invite < 0 || !line.hasMatch())
            return {QStringLiteral("no video offered")};
        QStringList names;
        for (const auto &number : line.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const auto rtpmap = QRegularExpression(QStringLiteral("^a=rtpmap:%1 ([^/]+)/").arg(number),
                                                   QRegularExpression::MultilineOption)
                                    .match(messages, line.capturedEnd());
            names << (rtpmap.hasMatch() ? rtpmap.captured(1) : number);
        }
        return names;
    }

private slots:
    void initTestCase() {
        inSdkThread([]() {
            auto config = engine()->getConfig();
            config->setString("sound", "capture_dev_id", "Null: null");
            config->setString("sound", "playback_dev_id", "Null: null");
        });
    }

    void theConfiguredLanguageIsTheApplicationsLocale() {
        QTRY_COMPARE_WITH_TIMEOUT(App::getInstance()->getLocale().name(), QStringLiteral("fr_FR"), WaitMs);
    }

    void downloadsGoToTheConfiguredFolder() {
        QCOMPARE(inSdkThread([]() { return parlovox::Factory::get()->getDownloadDir(); }),
                 (gDownloads + QDir::separator()).toStdString());
    }

    void theUpdateCheckRunsOnceTheWindowIsThere() {
        QAtomicInt results = 0;
        auto model = CoreModel::getInstance();
        connect(
            model.get(), &CoreModel::versionUpdateCheckResultReceived, model.get(),
            [&results](const auto &, parlovox::VersionUpdateCheckResult, const std::string &, const std::string &,
                       bool requestedByUser) {
                if (!requestedByUser)
                    ++results;
            },
            Qt::DirectConnection);
        QTRY_COMPARE_WITH_TIMEOUT(results.loadRelaxed(), 1, WaitMs);
        disconnect(model.get(), &CoreModel::versionUpdateCheckResultReceived, model.get(), nullptr);
    }

    // The settings core is made in the engine's start and held by the application; the language and what closing
    // the last window does follow it.
    void theApplicationHoldsTheSettingsCoreAndFollowsIt() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getSettings(), WaitMs);
        const auto settings = App::getInstance()->getSettings();
        QCOMPARE(settings.get(), SettingsCore::getInstance());
        QCOMPARE(settings->thread(), QThread::currentThread());
        QVERIFY(gMessages.values().contains(QStringLiteral("[App]: Creating SettingsCore")));
        QCOMPARE(settings->getConfigLocale(), QStringLiteral("fr_FR"));
        const bool exitOnClose = settings->getExitOnClose();
        QCOMPARE(QGuiApplication::quitOnLastWindowClosed(), exitOnClose);

        emit settings->setExitOnClose(!exitOnClose);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::quitOnLastWindowClosed(), !exitOnClose, WaitMs);
        emit settings->setConfigLocale(QStringLiteral("de_DE"));
        QTRY_COMPARE_WITH_TIMEOUT(App::getInstance()->getLocale().name(), QStringLiteral("de_DE"), WaitMs);

        emit settings->setExitOnClose(exitOnClose);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::quitOnLastWindowClosed(), exitOnClose, WaitMs);
        emit settings->setConfigLocale(QStringLiteral("fr_FR"));
        QTRY_COMPARE_WITH_TIMEOUT(App::getInstance()->getLocale().name(), QStringLiteral("fr_FR"), WaitMs);
    }

    // An account added while no configuration was fetched brings no settings with it: an edit not saved yet stays.
    void anAddedAccountLeavesAnEditNotSavedYet() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getSettings(), WaitMs);
        const auto settings = App::getInstance()->getSettings();
        const bool before = settings->getVideoEnabled();
        settings->setVideoEnabled(!before);
        auto account = inSdkThread([]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:eve@quilbex7.test"));
            params->enableRegister(false);
            auto made = core->createAccount(params);
            return core->addAccount(made) == 0 ? made : nullptr;
        });
        QVERIFY(account);
        // What the engine reported for the new account has reached this thread.
        QTRY_VERIFY_WITH_TIMEOUT(
            App::getInstance()->getAccountList() && App::getInstance()->getAccountList()->getCount() == 1, WaitMs);
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QCOMPARE(settings->getVideoEnabled(), !before);
        settings->undo(true);
        QTRY_COMPARE_WITH_TIMEOUT(settings->getVideoEnabled(), before, WaitMs);
        inSdkThread([account]() { CoreModel::getInstance()->getCore()->removeAccount(account); });
    }

    // The plug-in's codec comes before the engine's own in the list the settings show and in the offer of a video
    // call, as the policy the program sets asks; the engine's order is the other one without it.
    void pluginCodecsComeFirstForVideo_data() {
        QTest::addColumn<int>("policy");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("as the program sets it") << -1 << QStringList{"H264", "VP8"};
        QTest::newRow("built-in first") << 0 << QStringList{"VP8", "H264"};
    }

    void pluginCodecsComeFirstForVideo() {
        QFETCH(int, policy);
        QFETCH(QStringList, shown);
        if (policy >= 0)
            inSdkThread([policy]() { CoreModel::getInstance()->getCore()->setVideoCodecPriorityPolicy(policy); });
        QCOMPARE(videoCodecsShown(), shown);
        QCOMPARE(inSdkThread([]() {
                     QList<int> priorities;
                     for (const auto &type : CoreModel::getInstance()->getCore()->getVideoPayloadTypes())
                         priorities << type->getPriority();
                     return priorities;
                 }),
                 (QList<int>{0, 1}));
        QCOMPARE(videoCodecsOffered(), shown);
        inSdkThread([]() { CoreModel::getInstance()->getCore()->setVideoCodecPriorityPolicy(1); });
    }
};

int main(int argc, char *argv[]) {
    gReleasesPort = testpeers::freePort();
    inprocess::Options options;
    options.updateCheckOnStart = true;
    options.beforeCore = [](const QTemporaryDir &home) {
        gPreviousHandler = qInstallMessageHandler(keepMessage);
        // Installed as a checked download leaves it, for the start to load.
        const QString plugin = Paths::getCodecsDirPath() + QStringLiteral("libnfh264.so");
        if (!QDir().mkpath(Paths::getCodecsDirPath()) || !QFile::copy(QStringLiteral(QUILBEX7_TEST_PLUGIN), plugin) ||
            !DownloadedCodecs::trust(plugin))
            return false;
        gDownloads = home.filePath("downloads");
        QFile config(Paths::getConfigFilePath(QString(), true));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("[ui]\nlocale=fr_FR\ndownload_folder=%1\nauto_check_for_update_on_start=1\n"
                                    "[misc]\nversion_check_url_root=https://127.0.0.1:%2/releases\n"
                                    "[sip]\nsip_udp_port=-2\nsip_tcp_port=-1\nsip_tls_port=-1\n")
                         .arg(gDownloads)
                         .arg(gReleasesPort)
                         .toUtf8());
        return true;
    };
    return inprocess::run<StartupTest>(argc, argv, options);
}

#include "tst_startup.moc"
