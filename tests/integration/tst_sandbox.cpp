#include "sandbox/user_profile.hh"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include <testpeers/process.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/sipp.hh>
#include <testpeers/wait.hh>

// The sandbox as a newcomer starts it, without a display: a registrar, the servers and two signed-in copies of the
// program, driven through their own command channel; stopped like Ctrl-C, it leaves nothing behind.
namespace {
using namespace std::chrono_literals;
constexpr auto Wait = 60s;

// The status the registrar gives an OPTIONS for user: the program's answer while it is registered, 404 before.
int probe(std::uint16_t registrar, const QString &domain, const QString &user) {
    static int probes = 0;
    const int id = ++probes;
    const QString request = QStringLiteral("OPTIONS sip:%1@%2 SIP/2.0\r\n"
                                           "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-sandbox-%3;rport\r\n"
                                           "Max-Forwards: 70\r\n"
                                           "From: <sip:probe@elsewhere.test>;tag=sandbox%3\r\n"
                                           "To: <sip:%1@%2>\r\n"
                                           "Call-ID: sandbox-probe-%3@127.0.0.1\r\n"
                                           "CSeq: 1 OPTIONS\r\n"
                                           "Content-Length: 0\r\n\r\n")
                                .arg(user, domain)
                                .arg(id);
    const auto answer =
        testpeers::sipRequest(testpeers::Transport::Udp, "127.0.0.1", registrar, request.toStdString(), 2s);
    return answer ? testpeers::sipStatus(*answer) : 0;
}

// Every process whose parent is pid, and theirs, down the tree.
std::set<pid_t> descendants(pid_t pid) {
    std::set<pid_t> found;
    std::vector<pid_t> parents{pid};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const auto &entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t candidate = entry.toInt(&number);
            if (!number || found.count(candidate))
                continue;
            std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
            std::string line;
            // A process may end while it is read.
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos || line.rfind(')') + 2 > line.size())
                continue;
            // The parent is the second field after the command, which is in parentheses and may hold spaces.
            std::istringstream fields(line.substr(line.rfind(')') + 2));
            char state = 0;
            pid_t ppid = 0;
            if (fields >> state >> ppid && ppid == parent && state != 'Z') {
                found.insert(candidate);
                parents.push_back(candidate);
            }
        }
    }
    return found;
}

// The inodes of the sockets the processes hold.
std::set<QString> socketInodes(const std::set<pid_t> &pids) {
    std::set<QString> inodes;
    static const QRegularExpression Socket(QStringLiteral("^socket:\\[(\\d+)\\]$"));
    for (const pid_t pid : pids) {
        std::error_code error;
        for (const auto &fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            const auto found = Socket.match(QString::fromStdString(std::filesystem::read_symlink(fd, error).string()));
            if (found.hasMatch())
                inodes.insert(found.captured(1));
        }
    }
    return inodes;
}

// The local addresses of IP sockets among inodes that are bound for UDP or listening for TCP, as
// "protocol address:port" in the kernel's hexadecimal notation.
QStringList boundAddresses(const std::set<QString> &inodes) {
    QStringList bound;
    for (const char *table : {"tcp", "tcp6", "udp", "udp6"}) {
        QFile file(QStringLiteral("/proc/net/") + table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const auto lines = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const auto fields = lines[i].simplified().split(' ');
            if (fields.size() < 10 || !inodes.count(fields[9]))
                continue;
            const bool tcp = QByteArray(table).startsWith("tcp");
            if (tcp && fields[3] != "0A")
                continue;
            bound << QStringLiteral("%1 %2").arg(QString::fromLatin1(table), fields[1]);
        }
    }
    return bound;
}

bool onLoopback(const QString &bound) {
    const QString address = bound.section(' ', 1).section(':', 0, 0);
    // 127.0.0.0/8 in IPv4's little-endian notation, ::1 and ::ffff:127.x.x.x in IPv6's.
    return (address.size() == 8 && address.endsWith("7F")) || address == "00000000000000000000000001000000" ||
           (address.startsWith("0000000000000000FFFF0000") && address.endsWith("7F"));
}

// What the processes under pid listen on or have bound beyond loopback; fails when they hold no IP socket at all.
void checkLoopbackOnly(pid_t pid) {
    const auto bound = boundAddresses(socketInodes(descendants(pid)));
    QVERIFY(!bound.isEmpty());
    for (const auto &address : bound)
        QVERIFY2(onLoopback(address), qPrintable(address));
}
} // namespace

class SandboxTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    std::unique_ptr<testpeers::Process> mSandbox;
    QString mFolder;
    QString mDomain;
    std::uint16_t mRegistrar = 0;
    QHash<QString, QString> mPasswords;

    QString output() const { return QString::fromStdString(mSandbox->log()); }

    QString programLog(const QString &user) const {
        return QString::fromStdString(
            testpeers::readFile(mFolder.toStdString() + "/" + user.toStdString() + "/program.log"));
    }

    // A second start of the program in user's profile, which hands command to the running copy.
    bool send(const QString &user, const QString &command) {
        QProcess second;
        auto env = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : sandbox::UserProfile(mFolder.toStdString(), user.toStdString()).environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(QUILBEX7_BINARY, {command});
        return second.waitForFinished(30000) && second.exitCode() == 0;
    }

    bool logHas(const QString &user, const QRegularExpression &pattern) {
        return testpeers::waitUntil([&] { return pattern.match(programLog(user)).hasMatch(); }, Wait);
    }

    // Starts the sandbox without a display and reads what it says; the password and registrar it gives replace the
    // earlier ones.
    void start() {
        testpeers::Environment env = {{"HOME", mHome.path().toStdString()}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        mSandbox.reset();
        mSandbox = std::make_unique<testpeers::Process>(
            testpeers::Process::Options{.command = {QUILBEX7_SANDBOX, "--silent", "--folder=" + mFolder.toStdString()},
                                        .environment = env,
                                        .logFile = mHome.filePath("sandbox.log").toStdString()});
        static const QRegularExpression Registrar(
            QStringLiteral("registrar and proxy: 127\\.0\\.0\\.1:(\\d+) .* domain (\\S+)"));
        QVERIFY2(testpeers::waitUntil([&] { return output().contains("Ctrl-C") || !mSandbox->running(); }, Wait),
                 qPrintable(output()));
        const auto registrar = Registrar.match(output());
        QVERIFY2(registrar.hasMatch(), qPrintable(output()));
        mRegistrar = static_cast<std::uint16_t>(registrar.captured(1).toUInt());
        mDomain = registrar.captured(2);
        static const QRegularExpression Password(QStringLiteral("sip:(\\w+)@\\S+  password (\\S+)"));
        mPasswords.clear();
        for (auto it = Password.globalMatch(output()); it.hasNext();) {
            const auto user = it.next();
            mPasswords.insert(user.captured(1), user.captured(2));
        }
        QVERIFY2(mPasswords.contains("alice") && mPasswords.contains("bob") && mPasswords.contains("carol"),
                 qPrintable(output()));
    }

    QString fileServer() const {
        static const QRegularExpression Files(QStringLiteral("file transfer: +(\\S+)"));
        return Files.match(output()).captured(1);
    }

    void waitSignedIn() {
        for (const QString user : {"alice", "bob"})
            QVERIFY2(testpeers::waitUntil([&] { return probe(mRegistrar, mDomain, user) == 200; }, Wait, 500ms),
                     qPrintable(user + "\n" + programLog(user)));
    }

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        mFolder = mHome.filePath("sandbox");
        start();
    }

    void bothUsersAreSignedIn() {
        waitSignedIn();
        // The third user is for the user's own client: known to the registrar, not signed in by the sandbox.
        QCOMPARE(probe(mRegistrar, mDomain, "carol"), 404);
    }

    // On the sandbox's own display, as a user sees them.
    void eachWindowIsTitledWithItsUser() {
        static const QRegularExpression Display(QStringLiteral("virtual X display \\(Xvfb\\) (:\\d+)"));
        const auto display = Display.match(output());
        QVERIFY2(display.hasMatch(), qPrintable(output()));
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display.captured(1));
        env.insert("XAUTHORITY", mFolder + "/display/Xauthority");
        for (const QString user : {"alice", "bob"}) {
            const QString title = QStringLiteral("Quilbex7 \u2014 ") + user;
            const bool shown = testpeers::waitUntil(
                [&] {
                    QProcess search;
                    search.setProcessEnvironment(env);
                    search.start("xdotool", {"search", "--name", "^" + title + "$"});
                    return search.waitForFinished(10000) && !search.readAll().trimmed().isEmpty();
                },
                Wait, 200ms);
            QVERIFY2(shown, qPrintable(title));
        }
    }

    void nothingListensBeyondLoopback() { checkLoopbackOnly(mSandbox->pid()); }

    void aMessageFromAliceReachesBob() {
        const auto result = testpeers::Sipp::run(
            {.scenario = "message.xml",
             .target = "127.0.0.1:" + std::to_string(mRegistrar),
             .service = "alice",
             .authUser = "alice",
             .authPassword = mPasswords.value("alice").toStdString(),
             .keys = {{"domain", mDomain.toStdString()}, {"callee", "bob"}, {"text", "hello from the sandbox"}}});
        // The 200 is bob's program's own answer, relayed by the registrar.
        QVERIFY2(result.success, result.describe().c_str());
    }

    void aliceCallsBobWhoAnswers() {
        QVERIFY(send("alice", QStringLiteral("call sip-address=sip:bob@%1").arg(mDomain)));
        QVERIFY2(logHas("bob", QRegularExpression(" state 1 ")), qPrintable(programLog("bob").right(4000)));
        QVERIFY(send("bob", QStringLiteral("accept sip-address=sip:alice@%1").arg(mDomain)));
        QVERIFY2(logHas("alice", QRegularExpression(" state 8 ")), qPrintable(programLog("alice").right(4000)));
        // The call's media too.
        checkLoopbackOnly(mSandbox->pid());
        QVERIFY(send("alice", "bye"));
        QVERIFY2(logHas("bob", QRegularExpression(" state 19 ")), qPrintable(programLog("bob").right(4000)));
    }

    void badOptionsAreRefused_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one user") << "--users=1"
                                  << "--users takes a number from 2 to 6";
        QTest::newRow("seven users") << "--users=7"
                                     << "--users takes a number from 2 to 6";
        QTest::newRow("not a number") << "--users=two"
                                      << "--users takes a number from 2 to 6";
        QTest::newRow("no folder") << "--folder"
                                   << "--folder takes a folder";
        QTest::newRow("unknown") << "--colour"
                                 << "unknown option \"--colour\"";
    }

    // Refused at once, before anything starts.
    void badOptionsAreRefused() {
        QFETCH(QString, option);
        QFETCH(QString, reason);
        QProcess sandbox;
        sandbox.setProcessChannelMode(QProcess::MergedChannels);
        sandbox.start(QUILBEX7_SANDBOX, {option, "--folder=" + mHome.filePath("refused")});
        QVERIFY(sandbox.waitForFinished(10000));
        QCOMPARE(sandbox.exitCode(), 2);
        QVERIFY2(QString::fromUtf8(sandbox.readAll()).contains(reason), qPrintable(option));
        QVERIFY(!QDir(mHome.filePath("refused")).exists());
    }

    // Ctrl-C stops every process the sandbox started.
    void anInterruptStopsEverything() {
        const auto started = descendants(mSandbox->pid());
        QVERIFY(started.size() >= 6);
        QCOMPARE(::kill(mSandbox->pid(), SIGINT), 0);
        QCOMPARE(mSandbox->wait(Wait), std::optional<int>(0));
        for (const pid_t pid : started)
            QVERIFY2(!testpeers::processAlive(pid), qPrintable(QString::number(pid)));
        QCOMPARE(probe(mRegistrar, mDomain, "alice"), 0);
    }

    // The same folder again: the profiles sign in with the passwords kept from the first run, and the files of the
    // kept conversations are still at the address they were sent with.
    void aSecondRunKeepsProfilesAndFileAddresses() {
        const QString files = fileServer();
        const auto passwords = mPasswords;
        QVERIFY(!files.isEmpty());
        start();
        QCOMPARE(fileServer(), files);
        QCOMPARE(mPasswords, passwords);
        waitSignedIn();
        QCOMPARE(::kill(mSandbox->pid(), SIGINT), 0);
        QCOMPARE(mSandbox->wait(Wait), std::optional<int>(0));
    }
};

QTEST_GUILESS_MAIN(SandboxTest)
#include "tst_sandbox.moc"
