#include "ProgramEnvironment.hpp"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <unistd.h>

#include <cstdlib>
#include <vector>

// The built program started on a fresh profile, on a machine whose only name server records every question: it asks
// about no host, since nobody named one to it. The suite runs itself in a network namespace of its own, where that
// name server listens on the loopback and the system's resolver configuration points at it.
namespace {
constexpr int WaitMs = 30000;
constexpr auto IsolatedVariable = "QUILBEX7_TEST_ISOLATED_NETWORK";
constexpr auto ResolverFile = QUILBEX7_TEST_OUTPUT_DIR "/freshprofile-resolv.conf";
// Logged once the main window has been created and shown, just before the update check at start.
constexpr auto WindowShown = "Checking remote provisioning";
constexpr auto UpdateCheckSkipped = "Check for update settings is not set";

// Answers every question with a refusal, so that no resolver waits, and keeps the names asked about.
class RecordingNameServer {
public:
    bool listen() {
        QObject::connect(&mSocket, &QUdpSocket::readyRead, [this]() { read(); });
        return mSocket.bind(QHostAddress::LocalHost, 53);
    }

    const QStringList &questions() const { return mQuestions; }

private:
    void read() {
        while (mSocket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = mSocket.receiveDatagram();
            QByteArray message = datagram.data();
            if (message.size() < 12)
                continue;
            mQuestions << questionName(message);
            message[2] = static_cast<char>(0x80 | (message[2] & 0x79)); // a response, with the query's opcode
            message[3] = 0x05;                                          // refused
            mSocket.writeDatagram(message, datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
        }
    }

    static QString questionName(const QByteArray &message) {
        QStringList labels;
        for (qsizetype at = 12; at < message.size();) {
            const int length = static_cast<unsigned char>(message[at]);
            if (length == 0 || at + 1 + length > message.size())
                break;
            labels << QString::fromLatin1(message.mid(at + 1, length));
            at += 1 + length;
        }
        return labels.join('.');
    }

    QUdpSocket mSocket;
    QStringList mQuestions;
};

// Runs this suite again as the root of a new user, network and mount namespace: the loopback is brought up and a
// resolver configuration naming only 127.0.0.1 is mounted over the system's one, seen by this process tree only.
[[noreturn]] void runIsolated(char **argv) {
    QFile resolver(QString::fromLatin1(ResolverFile));
    if (!resolver.open(QIODevice::WriteOnly) || resolver.write("nameserver 127.0.0.1\noptions attempts:1\n") < 0)
        std::exit(2);
    resolver.close();
    setenv(IsolatedVariable, "1", 1);
    std::vector<const char *> command{"unshare",
                                      "--user",
                                      "--map-root-user",
                                      "--net",
                                      "--mount",
                                      "sh",
                                      "-ec",
                                      "ip link set lo up; mount --bind \"$0\" /etc/resolv.conf; exec \"$@\"",
                                      ResolverFile};
    for (char **argument = argv; *argument; ++argument)
        command.push_back(*argument);
    command.push_back(nullptr);
    execvp(command.front(), const_cast<char *const *>(command.data()));
    std::perror("unshare");
    std::exit(2);
}
} // namespace

class FreshProfileTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        for (const auto *folder : {"config", "data", "runtime", "tmp"})
            QVERIFY(QDir(mHome.path()).mkpath(folder));
        QVERIFY(
            QFile::setPermissions(mHome.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void aFreshProfileAsksAboutNoHost() {
        RecordingNameServer names;
        QVERIFY2(names.listen(), "the name server could not listen on 127.0.0.1:53");

        QProcess program;
        program.setProcessEnvironment(offscreenProgramEnvironment(mHome));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(QUILBEX7_BINARY), {"--verbose"});
        QByteArray output;
        const auto waitFor = [&](const auto &done) {
            [[maybe_unused]] const bool settled = QTest::qWaitFor(
                [&]() {
                    output += program.readAll();
                    return done() || program.state() == QProcess::NotRunning;
                },
                WaitMs);
        };
        waitFor([&]() { return output.contains(WindowShown); });
        QVERIFY2(output.contains(WindowShown), output.right(900).constData());
        // The check at start is the last thing a start does: it either asks a server or says that none is set.
        waitFor([&]() { return output.contains(UpdateCheckSkipped) || !names.questions().isEmpty(); });
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(5000);

        QVERIFY2(names.questions().isEmpty(), qPrintable("asked about " + names.questions().join(", ")));
        QVERIFY2(output.contains(UpdateCheckSkipped), output.right(900).constData());
    }
};

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet(IsolatedVariable))
        runIsolated(argv);
    QCoreApplication app(argc, argv);
    FreshProfileTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_freshprofile.moc"
