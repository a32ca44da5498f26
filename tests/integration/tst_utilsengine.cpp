/*
 * Runs UtilsCpp functions against an engine living in the test's own process. main picks the SIP
 * port and writes the configuration before the engine starts; initTestCase then waits for the
 * engine, installs a recording script as the incoming call command and arranges for calls to be
 * declined. The tests touch the engine through inSdkThread and watch the results from the test
 * thread: the script's output file, the VariantObject that a look-up fills in later, and the sound
 * file that stands in for a playback card.
 */
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "VariantObject.hpp"
#include "cores/account/AccountGui.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

// UtilsCpp against the running engine: the command run for an incoming call from a real SIP caller, and the
// look-up of a local account.
namespace {
constexpr int EventTimeoutMs = 20000;

// 0 until the beforeCore callback in main sets it. The engine's configuration and the caller's
// target must use the same number.
int gSipPort = 0;

// May be null while the engine is starting, which initTestCase allows for. The callers here use it
// inside inSdkThread.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

// Replaces any earlier content; a partial write counts as a failure. The file is closed on return,
// so the script can be run straight away.
bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Calls the engine with the display name [display] and the user ann.caller, then expects the decline.
constexpr auto CallerScenario = R"(<?xml version="1.0" encoding="UTF-8" ?>
<scenario name="caller with a display name">
  <send>
    <![CDATA[

      INVITE sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      Via: SIP/2.0/[transport] [local_ip]:[local_port];branch=[branch]
      From: "[display]" <sip:ann.caller@[local_ip]:[local_port]>;tag=[pid]caller[call_number]
      To: <sip:[service]@[remote_ip]:[remote_port]>
      Call-ID: [call_id]
      CSeq: 1 INVITE
      Contact: <sip:ann.caller@[local_ip]:[local_port]>
      Max-Forwards: 70
      Content-Type: application/sdp
      Content-Length: [len]

      v=0
      o=- 1 1 IN IP[local_ip_type] [local_ip]
      s=-
      c=IN IP[media_ip_type] [media_ip]
      t=0 0
      m=audio [media_port] RTP/AVP 0
      a=rtpmap:0 PCMU/8000
      a=sendrecv

    ]]>
  </send>
  <recv response="100" optional="true" />
  <recv response="180" optional="true" />
  <recv response="603" />
  <send>
    <![CDATA[

      ACK sip:[service]@[remote_ip]:[remote_port] SIP/2.0
      [last_Via:]
      From: "[display]" <sip:ann.caller@[local_ip]:[local_port]>;tag=[pid]caller[call_number]
      [last_To:]
      Call-ID: [call_id]
      CSeq: 1 ACK
      Max-Forwards: 70
      Content-Length: 0

    ]]>
  </send>
</scenario>
)";
} // namespace

class UtilsEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFolder;
    // Kept so that cleanupTestCase can end the declining of calls.
    QMetaObject::Connection mDecliner;

    // One incoming call from sipp, declined as soon as it rings; true when sipp saw the whole exchange.
    bool receiveCall(const QString &displayName) {
        testpeers::Sipp::Options options;
        options.scenario = mFolder.filePath("caller.xml").toStdString();
        options.target = "127.0.0.1:" + std::to_string(gSipPort);
        options.service = "me";
        // Fills [display] in the scenario, in both the INVITE and the ACK.
        options.keys = {{"display", displayName.toStdString()}};
        options.timeout = std::chrono::seconds(15);
        const auto result = testpeers::Sipp::run(options);
        // The peer's own account of the exchange goes to the log, since the caller's QVERIFY can
        // only say that it failed.
        if (!result.success)
            qWarning().noquote() << QString::fromStdString(result.describe());
        return result.success;
    }

    // Each run of the command, its arguments.
    QList<QStringList> runs() const {
        QFile file(mFolder.filePath("runs.out"));
        QList<QStringList> list;
        // The script creates the file on its first run, so a file that is not there means no runs.
        if (!file.open(QIODevice::ReadOnly))
            return list;
        // One line per run. The newline that ends the last record leaves an empty piece after it,
        // which is skipped; an argument holding a newline would break this format.
        for (const QByteArray &record : file.readAll().split('\n')) {
            if (record.isEmpty())
                continue;
            QStringList arguments = QString::fromUtf8(record).split(QChar(0));
            // Each argument is ended, not separated, by a zero byte. Three arguments therefore
            // split into four pieces, the last one empty.
            arguments.removeLast();
            list << arguments;
        }
        return list;
    }

private slots:
    void initTestCase() {
        QVERIFY(mFolder.isValid());
        QVERIFY(writeFile(mFolder.filePath("caller.xml"), CallerScenario));
        // The script appends its arguments as one record and so keeps every run. Zero bytes as
        // terminators keep spaces and quotes within an argument intact.
        const QString script = mFolder.filePath("record.sh");
        QVERIFY(
            writeFile(script, "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\0' \"$a\"; done; printf '\\n'; } >> \"" +
                                  mFolder.filePath("runs.out").toUtf8() + "\"\n"));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The engine starts on its own time; its configuration is used only once it exists and
        // reports that it is on.
        QTRY_VERIFY_WITH_TIMEOUT(
            inSdkThread([]() { return engine() && engine()->getGlobalState() == parlovox::GlobalState::On; }),
            EventTimeoutMs);
        inSdkThread([script]() {
            auto config = engine()->getConfig();
            // $1 is to become the caller's user name and $2 the display name. The script's path is
            // quoted in case the temporary folder has a space in it.
            config->setString("ui", "command_line", ("\"" + script + "\" --from $1 \"--name=$2\"").toStdString());
        });
        // Every incoming call is declined once it rings, after the command has been started.
        mDecliner = connect(
            CoreModel::getInstance().get(), &CoreModel::callStateChanged, CoreModel::getInstance().get(),
            [](const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &call,
               parlovox::Call::State state, const std::string &) {
                // The decline is queued rather than made here, so the engine is not re-entered
                // from within its own state callback. The lambda's copy of the pointer keeps the
                // call alive until then.
                if (state == parlovox::Call::State::IncomingReceived)
                    QMetaObject::invokeMethod(
                        CoreModel::getInstance().get(), [call]() { call->decline(parlovox::Reason::Declined); },
                        Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    void cleanupTestCase() { disconnect(mDecliner); }

    // Switched off, nothing runs; switched on, it runs once per call with the caller's user and display names
    // as whole arguments, whatever they hold.
    void theIncomingCallCommandRunsOnceWithTheCallersNames() {
        // This call leaves no record. If it did, the count of 1 expected after the second call
        // would be exceeded.
        inSdkThread([]() { engine()->getConfig()->setBool("ui", "disable_command_line", true); });
        QVERIFY(receiveCall(QStringLiteral("Silent Caller")));
        inSdkThread([]() { engine()->getConfig()->setBool("ui", "disable_command_line", false); });

        // Shell characters and a literal $1: the name must arrive unchanged, neither run by a
        // shell nor substituted a second time.
        const QString display = QStringLiteral("Ann & Bo; $1 | `id` > x");
        QVERIFY(receiveCall(display));
        // The command is a process of its own and may write its record after the SIP exchange is
        // over.
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 1, EventTimeoutMs);
        QCOMPARE(runs().first(), QStringList({"--from", "ann.caller", "--name=" + display}));
    }

    void aLocalAccountIsFoundByItsAddress() {
        auto account = inSdkThread([]() {
            auto params = engine()->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:ivy@quilbex7.test"));
            // The account only has to be known locally, so no registrar is involved.
            params->enableRegister(false);
            auto created = engine()->createAccount(params);
            // addAccount returns 0 on success; anything else becomes a null pointer that the check
            // below catches.
            return engine()->addAccount(created) == 0 ? created : nullptr;
        });
        QVERIFY(account);
        // The look-up returns its holder at once and sets the value later. The test owns the
        // holder.
        std::unique_ptr<VariantObject> stranger(Utils::findLocalAccountByAddress("sip:nobody@quilbex7.test"));
        QSignalSpy strangerChanged(stranger.get(), &VariantObject::valueChanged);
        std::unique_ptr<VariantObject> own(Utils::findLocalAccountByAddress("sip:ivy@quilbex7.test"));
        // No events have been processed since the request, so the answer cannot have been
        // delivered yet.
        QVERIFY(!own->getValue().isValid());
        QTRY_VERIFY_WITH_TIMEOUT(own->getValue().isValid(), EventTimeoutMs);
        // The variant carries a bare pointer, and the test takes over its deletion.
        std::unique_ptr<AccountGui> handle(own->getValue().value<AccountGui *>());
        QVERIFY(handle);
        QVERIFY(handle->getCore());
        QCOMPARE(handle->getCore()->getIdentityAddress(), QStringLiteral("sip:ivy@quilbex7.test"));
        // The handle is for the interface, so it must belong to the application's thread although
        // the account was looked up in the engine.
        QCOMPARE(handle->thread(), QCoreApplication::instance()->thread());
        // Asked first, answered first: the stranger has had its answer, which is none.
        QVERIFY(!stranger->getValue().isValid());
        QCOMPARE(strangerChanged.count(), 0);
        // Removes the account again, so the engine goes on to the next test without it.
        inSdkThread([account]() { engine()->removeAccount(account); });
    }

    // The key tone is started in the engine before the call returns, and sounds on the playback card.
    void aKeyToneIsPlayedOnThePlaybackCard() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString out = folder.filePath("out.wav");
        // Makes a file act as the playback card. This has to be set before the tone, which opens
        // the card.
        inSdkThread([out]() {
            auto config = engine()->getConfig();
            config->setString("sound", "file_card_playback", out.toStdString());
            config->setString("sound", "playback_dev_id", "File: file");
            return true;
        });
        Utils::playDtmf(QStringLiteral("5"));
        // Started means the card is open: the file exists at once, and fills while the tone lasts.
        QVERIFY(QFile::exists(out));
        // 44 bytes of WAV header plus 1600 bytes, a tenth of a second of 16-bit mono sound at 8000
        // Hz: more than 1644 bytes means that samples were written. A new QFileInfo for each poll
        // avoids a cached size.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 44 + 2 * 8000 / 10, EventTimeoutMs);
        // Goes back to the null card before the temporary folder, and the file in it, is removed.
        inSdkThread([]() {
            auto config = engine()->getConfig();
            config->setString("sound", "playback_dev_id", "Null: null");
            config->setString("sound", "file_card_playback", "");
            return true;
        });
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The port is chosen here, before the engine exists, because the engine has to find it in its
    // configuration when it starts.
    options.beforeCore = [](const QTemporaryDir &) {
        gSipPort = testpeers::freePort();
        return inprocess::writeDirectPeerConfig(gSipPort);
    };
    return inprocess::run<UtilsEngineTest>(argc, argv, options);
}

#include "tst_utilsengine.moc"
