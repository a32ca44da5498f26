/*
 * Runs the real application in this process and follows CoreModel from its first start to the end
 * of the SDK thread. Handlers connected in initTestCase() record the model's signals, and tests
 * that look at these clear the records before they act. Calls on the engine go through
 * inSdkThread(), which brings the result back to the test thread. The slots share one model and
 * depend on their order: two of them restart the core, and the last ends the SDK thread.
 */
#include "InProcessApp.hpp"
#include "Recorder.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/logger/LoggerModel.hpp"
#include "models/logger/QtLogger.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>

namespace {
constexpr int EventTimeoutMs = 20000;
// Later searched for literally in the logs, so it has to be a text that nothing else would write.
constexpr auto AlicePassword = "alice-Pw-7f3Q9x";

// Reads the files anew at each call, so a polling check sees lines written in the meantime. The
// files are joined in the order the directory gives them, so only the order of lines within one
// file means anything.
QString readLogs() {
    QString all;
    QDirIterator it(QString::fromStdString(parlovox::Core::getLogCollectionPath()), {"*.log"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}
} // namespace

class CoreModelTest : public QObject {
    Q_OBJECT

    Recorder<int> mGlobalStates;
    // State and message are kept together, as one test looks at the text that came with the last
    // state.
    Recorder<std::pair<int, std::string>> mRegistrations;
    Recorder<int> mAuthMethods;
    // Atomic because the timer's thread counts while the test thread reads.
    std::atomic<int> mTicks{0};

    // Asks the model each time: a restart replaces the core, and a stored pointer would go on
    // naming the stopped one.
    std::shared_ptr<parlovox::Core> core() {
        return inSdkThread([]() { return CoreModel::getInstance()->getCore(); });
    }

private slots:
    void initTestCase() {
        auto model = CoreModel::getInstance();
        QVERIFY(model);
        // The model is also the context object, so the handlers run in its thread. Connecting once
        // is enough, because the model outlives the restarts. States passed before this point are
        // not recorded, which is why the first test asks the engine for its state directly.
        connect(model.get(), &CoreModel::globalStateChanged, model.get(),
                [this](const auto &, parlovox::GlobalState state, const auto &) {
                    mGlobalStates.add(static_cast<int>(state));
                });
        connect(model.get(), &CoreModel::accountRegistrationStateChanged, model.get(),
                [this](const auto &, const auto &, parlovox::RegistrationState state, const std::string &message) {
                    mRegistrations.add({static_cast<int>(state), message});
                });
    }

    void startsInTheSdkThreadAndReachesOn() {
        auto model = CoreModel::getInstance();
        QCOMPARE(model->thread(), App::getParlovoxThread());
        QVERIFY(model->isStarted());
        auto engine = core();
        QVERIFY(engine);
        QCOMPARE(inSdkThread([engine]() { return engine->getGlobalState(); }), parlovox::GlobalState::On);

        const QString configFile = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                                       .filePath(QStringLiteral("parlovoxrc"));
        QFile file(configFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(configFile));
        const QString content = QString::fromUtf8(file.readAll());
        // Even a first start without a file must leave one marked with the current version, or the
        // next start would migrate it.
        QVERIFY2(content.contains(QRegularExpression("rc_version\\s*=\\s*7")), qPrintable(content));
        QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).exists());
        // An empty configuration has nothing to keep aside.
        QVERIFY(QDir(QFileInfo(configFile).path()).entryList({"*.bak"}).isEmpty());
    }

    // What the started program keeps about the user is the user's alone.
    void privateFilesAreUserOnlyAfterStart() {
        auto engine = core();
        QVERIFY(engine);
        QtLogger::onQtLog(QtInfoMsg, QMessageLogContext(), "[Test] a line so that a log file exists");
        const QString logs = QString::fromStdString(parlovox::Core::getLogCollectionPath());
        // A line may reach the disk some time after it was logged, so the file is awaited.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(logs).entryList({"*.log"}, QDir::Files).isEmpty(), 5000);
        const auto [zrtp, certificates] = inSdkThread([engine]() {
            return std::pair{QString::fromStdString(engine->getZrtpSecretsFile()),
                             QString::fromStdString(engine->getUserCertificatesPath())};
        });
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // The execute bits count too: on a folder they let others reach the files inside it.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        QStringList paths = {data, config, logs, certificates, zrtp, config + "/parlovoxrc", data + "/parlovox.db"};
        for (const QString &log : QDir(logs).entryList({"*.log"}, QDir::Files))
            paths << QDir(logs).filePath(log);
        for (const QString &path : paths) {
            // Checked first, because a missing path reports no permissions and would pass the next
            // check.
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            QVERIFY2((QFileInfo(path).permissions() & others) == QFile::Permissions(), qPrintable(path));
        }
    }

    // By default the core is iterated when it has work: idle, the timer is armed for the engine's own timers
    // only, far less often than every 20 ms.
    void iteratesWhenTheEngineHasWork() {
        auto model = CoreModel::getInstance();
        auto iterator = inSdkThread([model]() { return model->getIterator(); });
        QVERIFY(iterator);
        QCOMPARE(iterator->mode(), CoreIterator::Mode::OnWake);
        auto timer = iterator->timer();
        QCOMPARE(model->getIterateTimer(), timer);
        // A single-shot timer has to be armed again for each wait, so an idle core does not tick
        // on by itself.
        QVERIFY(timer->isSingleShot());
        mTicks = 0;
        // A direct connection counts at the moment of the timeout, in the timer's own thread,
        // without waiting for an event loop.
        auto counter = connect(
            timer, &QTimer::timeout, model.get(), [this]() { ++mTicks; }, Qt::DirectConnection);
        QTest::qWait(1000);
        disconnect(counter);
        // A fixed timer of 20 ms would give about 50 ticks in this second; 10 leaves room for the
        // engine's own timers.
        QVERIFY2(mTicks <= 10, qPrintable(QString::number(mTicks)));
    }

    // The setting brings back the fixed 20 ms timer.
    void iteratesEvery20MsWhenConfigured() {
        const auto setFixed = [](bool fixed) {
            return inSdkThread([fixed]() {
                CoreModel::getInstance()->getCore()->getConfig()->setBool("app", "iterate_with_fixed_timer", fixed);
                return true;
            });
        };
        // Written before initCore(), because the restart is what puts the setting into effect.
        setFixed(true);
        App::getInstance()->initCore();
        auto model = CoreModel::getInstance();
        // Fetched after the restart, as the change of mode may have brought a different timer.
        auto timer = inSdkThread([model]() { return model->getIterateTimer(); });
        QVERIFY(timer);
        QCOMPARE(inSdkThread([model]() { return model->getIterator()->mode(); }), CoreIterator::Mode::Fixed);
        QCOMPARE(timer->interval(), CoreModel::IterateIntervalMs);
        QVERIFY(!timer->isSingleShot());
        QVERIFY(inSdkThread([timer]() { return timer->isActive(); }));
        mTicks = 0;
        auto counter = connect(
            timer, &QTimer::timeout, model.get(), [this]() { ++mTicks; }, Qt::DirectConnection);
        // Five ticks need about 100 ms; the long limit only allows for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(mTicks >= 5, 5000);
        disconnect(counter);

        // Puts the default back and restarts, so that the later tests run in the usual mode.
        setFixed(false);
        App::getInstance()->initCore();
        QCOMPARE(inSdkThread([model]() { return model->getIterator()->mode(); }), CoreIterator::Mode::OnWake);
    }

    void createReturnsTheSameModel() {
        auto model = CoreModel::getInstance();
        // Another path must not lead to a second model: the existing one is returned.
        QCOMPARE(CoreModel::create(QStringLiteral("/elsewhere/rc"), App::getParlovoxThread()), model);
    }

    void qtAndEngineLinesReachTheLogFiles() {
        // QtTest has its own message handler in place; hand the message to ours as Qt would.
        QtLogger::onQtLog(QtInfoMsg, QMessageLogContext(), "[Test] a line for the log files");
        const QString folder = QString::fromStdString(parlovox::Core::getLogCollectionPath());
        QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)));
        QTRY_VERIFY_WITH_TIMEOUT(readLogs().contains("[Test] a line for the log files"), 5000);
        // The whole line is matched: date, time with milliseconds, the domain app, the level
        // MESSAGE for an info message, then the text. The multiline option lets ^ and $ match at
        // each line of the joined files.
        const auto line = QRegularExpression(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} app MESSAGE \\[Test\\] a line for the log files$",
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(readLogs()).hasMatch(), qPrintable(readLogs().right(2000)));
        // The lookahead rejects lines of the domain app, so only a line logged under another
        // domain can match.
        QVERIFY2(readLogs().contains(QRegularExpression("^\\S+ \\S+ (?!app )\\S+ (DEBUG|MESSAGE|WARNING|ERROR) ",
                                                        QRegularExpression::MultilineOption)),
                 "no engine line of its own domain in the log files");
    }

    // A digest challenge without credentials asks the program, the answer registers the account.
    void registrationAndAuthenticationReachTheSignals() {
        std::unique_ptr<testpeers::Kamailio> kamailio;
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"alice", AlicePassword}};
            options.transports = {testpeers::Transport::Udp};
            kamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        auto model = CoreModel::getInstance();
        auto domain = QString::fromStdString(kamailio->domain());
        // The account is added without credentials, so the first challenge ends up here. The
        // direct connection runs the handler inside the signal, in the SDK thread, where it may
        // call the engine. The clone keeps what the request already says and gains the password,
        // and refreshRegisters() then tries again with it.
        auto connection = connect(
            model.get(), &CoreModel::authenticationRequested, model.get(),
            [this, domain](const std::shared_ptr<parlovox::Core> &engine, const auto &info,
                           parlovox::AuthMethod method) {
                mAuthMethods.add(static_cast<int>(method));
                auto answer = info->clone();
                answer->setPassword(AlicePassword);
                engine->addAuthInfo(answer);
                engine->refreshRegisters();
            },
            Qt::DirectConnection);
        mRegistrations.clear();
        const std::string server = "sip:" + kamailio->address(testpeers::Transport::Udp);
        const std::string identity = "sip:alice@" + kamailio->domain();
        inSdkThread([server, identity]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto params = engine->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity));
            params->setServerAddress(parlovox::Factory::get()->createAddress(server));
            return engine->addAccount(engine->createAccount(params));
        });
        // Looks through the whole record instead of the last entry, as another state may have
        // followed Ok by the time of the check.
        const auto registered = [this]() {
            for (const auto &[state, message] : mRegistrations.values())
                if (state == static_cast<int>(parlovox::RegistrationState::Ok))
                    return true;
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(registered(), qPrintable(QString::fromStdString(kamailio->log())), EventTimeoutMs);
        // The model outlives this test, so the handler would otherwise answer challenges in later
        // ones.
        disconnect(connection);
        // Compares the whole list: a second request would mean that the given password had not
        // been taken.
        QCOMPARE(mAuthMethods.values(), std::vector<int>{static_cast<int>(parlovox::AuthMethod::HttpDigest)});
        const auto states = mRegistrations.values();
        const auto progress = std::find_if(states.begin(), states.end(), [](const auto &entry) {
            return entry.first == static_cast<int>(parlovox::RegistrationState::Progress);
        });
        QVERIFY(progress != states.end());
        QVERIFY(!states.back().second.empty());

        // The secret never reaches a log line, from the program or from the engine.
        QVERIFY(!readLogs().isEmpty());
        // Only tells something because the logs were just seen to hold text.
        QVERIFY(!readLogs().contains(QString::fromLatin1(AlicePassword)));
    }

    // A restart keeps the model and its logger; the old core goes Off once and the new one comes On.
    void restartReplacesTheCoreAndKeepsOneLogger() {
        auto model = CoreModel::getInstance();
        auto logger = inSdkThread([model]() { return model->getLogger(); });
        // Holding the old core keeps it alive after the model has let go of it, so its final state
        // can still be read.
        auto oldCore = core();
        mGlobalStates.clear();
        App::getInstance()->initCore();
        QCOMPARE(CoreModel::getInstance(), model);
        QCOMPARE(inSdkThread([model]() { return model->getLogger(); }), logger);
        auto newCore = core();
        QVERIFY(newCore != oldCore);
        QCOMPARE(inSdkThread([oldCore]() { return oldCore->getGlobalState(); }), parlovox::GlobalState::Off);
        const auto states = mGlobalStates.values();
        // Exactly one Off: none would mean the old core was dropped without being stopped, two
        // that it was stopped twice. On must come last, as the new core starts after that.
        QCOMPARE(std::count(states.begin(), states.end(), static_cast<int>(parlovox::GlobalState::Off)), 1);
        QCOMPARE(states.back(), static_cast<int>(parlovox::GlobalState::On));

        QtLogger::onQtLog(QtInfoMsg, QMessageLogContext(), "[Test] once after the restart");
        QTRY_VERIFY_WITH_TIMEOUT(readLogs().contains("[Test] once after the restart"), 5000);
        // A second copy would be written before a line logged after it.
        QtLogger::onQtLog(QtInfoMsg, QMessageLogContext(), "[Test] marker after the restart");
        QTRY_VERIFY_WITH_TIMEOUT(readLogs().contains("[Test] marker after the restart"), 5000);
        QCOMPARE(readLogs().count("[Test] once after the restart"), 1);
    }

    // Last: it ends the SDK thread.
    void stopsTheCoreOnceWhenTheSdkThreadEnds() {
        // Taken while the model still exists, since it cannot be asked for its core after clean().
        auto engine = core();
        mGlobalStates.clear();
        App::getInstance()->clean();
        // Called directly from the test thread: the SDK thread has ended, so inSdkThread() would
        // have nothing to run in.
        QCOMPARE(engine->getGlobalState(), parlovox::GlobalState::Off);
        const auto states = mGlobalStates.values();
        QCOMPARE(std::count(states.begin(), states.end(), static_cast<int>(parlovox::GlobalState::Off)), 1);
        QVERIFY(!CoreModel::getInstance());
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<CoreModelTest>(argc, argv);
}

#include "tst_coremodel.moc"
