#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "models/core/CoreModel.hpp"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>

// What the start sequence takes from the configuration before the first window: the language, the download
// folder, the video codec policy and the update check.
namespace {
constexpr int WaitMs = 10000;

// Nothing listens there: the check fails at once, which is enough to see that it ran.
int gReleasesPort = 0;
QString gDownloads;
} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void theConfiguredLanguageIsTheApplicationsLocale() {
        QTRY_COMPARE_WITH_TIMEOUT(App::getInstance()->getLocale().name(), QStringLiteral("fr_FR"), WaitMs);
    }

    void downloadsGoToTheConfiguredFolder() {
        QCOMPARE(inSdkThread([]() { return parlovox::Factory::get()->getDownloadDir(); }),
                 (gDownloads + QDir::separator()).toStdString());
    }

    void pluginCodecsComeFirstForVideo() {
        QCOMPARE(inSdkThread([]() {
                     return CoreModel::getInstance()->getCore()->getConfig()->getInt("video", "codec_priority_policy",
                                                                                     -1);
                 }),
                 1);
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
};

int main(int argc, char *argv[]) {
    gReleasesPort = testpeers::freePort();
    inprocess::Options options;
    options.updateCheckOnStart = true;
    options.beforeCore = [](const QTemporaryDir &home) {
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
