#include "SingleApplication.hpp"
#include "SingleApplicationPrivate.hpp"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <grp.h>
#include <memory>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

// The guard and its channel between real processes: this test is the primary of the user "alice",
// and starts copies of itself as the later instances (see helperMain).
namespace {
constexpr SingleApplication::Options Options =
    SingleApplication::PerUser | SingleApplication::KeyWithoutVersion | SingleApplication::KeyWithoutPath;
constexpr int TimeoutMs = 1000;
constexpr int WaitMs = 10000;
const QString PrimaryUser = QStringLiteral("alice");
// The temporary folder of the machine, which other users can reach; this run's own is private.
QString gSharedTempPath;

QString keyOf(const QString &user) {
    return SingleApplicationPrivate::buildServerName(Options, {}, user);
}

struct HelperResult {
    int exitCode = -1;
    QString role;
    quint32 number = 0;
    QString primaryUser;
    QByteArray errors;
};

// Environment of a helper: which user it speaks for, whether it may run beside a primary, what it sends.
QProcessEnvironment helperEnvironment(const QString &user, bool allowSecondary, const QStringList &messages = {},
                                      bool stay = false) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILBEX7_HELPER_USER", user);
    env.insert("QUILBEX7_HELPER_ALLOW", allowSecondary ? "1" : "0");
    env.insert("QUILBEX7_HELPER_MESSAGES", messages.join('\n'));
    env.insert("QUILBEX7_HELPER_STAY", stay ? "1" : "0");
    return env;
}

void startHelper(QProcess &process, const QProcessEnvironment &env) {
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {});
}

HelperResult parse(QProcess &process) {
    HelperResult result;
    result.exitCode = process.exitCode();
    result.errors = process.readAllStandardError();
    const auto line = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    for (const auto &field : line.split(' ', Qt::SkipEmptyParts)) {
        const auto name = field.section('=', 0, 0);
        const auto value = field.section('=', 1);
        if (name == "role")
            result.role = value;
        else if (name == "number")
            result.number = value.toUInt();
        else if (name == "user")
            result.primaryUser = value;
    }
    return result;
}

// Runs a helper to its end while this primary keeps serving its channel.
HelperResult runHelper(const QProcessEnvironment &env) {
    QProcess process;
    startHelper(process, env);
    if (!QTest::qWaitFor([&]() { return process.state() == QProcess::NotRunning; }, WaitMs)) {
        process.kill();
        process.waitForFinished();
    }
    return parse(process);
}

QByteArray frame(qint64 length) {
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << length;
    return header;
}

// A client speaking the wire format by hand, frame by frame.
class RawClient {
public:
    explicit RawClient(const QString &key) { mSocket.connectToServer(SingleApplicationPrivate::socketName(key)); }

    bool connected() { return mSocket.state() == QLocalSocket::ConnectedState || mSocket.waitForConnected(WaitMs); }

    // Writes and waits for the primary's acknowledgement; false when the primary closed instead.
    bool send(const QByteArray &bytes) {
        mSocket.write(bytes);
        mSocket.flush();
        (void)QTest::qWaitFor([&]() { return mSocket.bytesAvailable() > 0 || !isOpen(); }, WaitMs);
        char ack = 0;
        return mSocket.getChar(&ack) && ack == 0x0A;
    }

    bool isOpen() const { return mSocket.state() == QLocalSocket::ConnectedState; }

    // Writes without waiting for any acknowledgement, as a sender that does not follow the protocol would.
    void push(const QByteArray &bytes) {
        mSocket.write(bytes);
        mSocket.flush();
    }

    // A client that has passed a valid init as a message sender.
    bool introduce(const QString &key) {
        const auto body = SingleApplicationPrivate::initBody(key, ConnectionKind::MessageSender, 5);
        return connected() && send(frame(body.size())) && send(body);
    }

private:
    QLocalSocket mSocket;
};

// Where Qt keeps the key files of the block and of its lock for a key.
QString memoryKeyFile(const QString &key) {
    return QSharedMemory(key).nativeKey();
}

QString semaphoreKeyFile(const QString &key) {
    const QFileInfo memory(memoryKeyFile(key));
    return memory.dir().filePath(memory.fileName().replace("qipc_sharedmemory_", "qipc_systemsem_"));
}

union SemaphoreArgument {
    int value;
    semid_ds *buffer;
};

// Another program's block or lock, made through its own key file in folder: as a crashed program leaves them.
// Linking that key file to a name of ours gives what a key file of ours meets when ftok maps both to one key.
class ForeignObject {
public:
    enum Kind { Block, Lock };

    ForeignObject(Kind kind, const QString &folder) : mKind(kind) {
        // A leftover of this machine may hold the key already; another file has another inode.
        for (int attempt = 0; attempt < 16 && mId < 0; ++attempt) {
            mKeyFile = QDir(folder).filePath(QStringLiteral("other-program-%1-%2").arg(int(kind)).arg(attempt));
            QFile file(mKeyFile);
            if (!file.open(QIODevice::WriteOnly))
                return;
            file.close();
            const key_t key = ::ftok(QFile::encodeName(mKeyFile).constData(), 'Q');
            if (kind == Block) {
                mId = ::shmget(key, sizeof(InstanceBlock), IPC_CREAT | IPC_EXCL | 0600);
            } else {
                mId = ::semget(key, 1, IPC_CREAT | IPC_EXCL | 0600);
                // Held by its owner.
                if (mId >= 0)
                    ::semctl(mId, 0, SETVAL, SemaphoreArgument{0});
            }
        }
        mMade = std::time(nullptr);
        if (mId < 0 || kind != Block)
            return;
        auto block = static_cast<InstanceBlock *>(::shmat(mId, nullptr, 0));
        *block = InstanceBlock{};
        block->primaryRunning = 1;
        block->primaryProcessId = QCoreApplication::applicationPid();
        qstrncpy(block->primaryUser, "someone-else", sizeof(block->primaryUser));
        block->checksum = SingleApplicationPrivate::computeBlockChecksum(*block);
        mSaved = *block;
        ::shmdt(block);
    }

    ~ForeignObject() {
        if (mId >= 0 && mKind == Block)
            ::shmctl(mId, IPC_RMID, nullptr);
        else if (mId >= 0)
            ::semctl(mId, 0, IPC_RMID);
    }

    bool made() const { return mId >= 0; }

    // Our key file is made only now; the kernel keeps the object's time in whole seconds.
    bool olderThanANewFile() const { return std::time(nullptr) > mMade + 1; }

    bool linkAs(const QString &path) const {
        return ::link(QFile::encodeName(mKeyFile).constData(), QFile::encodeName(path).constData()) == 0;
    }

    // Whether it is still there, as its owner left it.
    bool untouched() const {
        if (mKind == Lock) {
            semid_ds info{};
            return ::semctl(mId, 0, IPC_STAT, SemaphoreArgument{.buffer = &info}) == 0 && ::semctl(mId, 0, GETVAL) == 0;
        }
        const auto block = static_cast<const InstanceBlock *>(::shmat(mId, nullptr, SHM_RDONLY));
        if (block == reinterpret_cast<void *>(-1))
            return false;
        const bool same = std::memcmp(block, &mSaved, offsetof(InstanceBlock, tail)) == 0;
        ::shmdt(block);
        return same;
    }

private:
    Kind mKind;
    int mId = -1;
    QString mKeyFile;
    time_t mMade = 0;
    InstanceBlock mSaved{};
};
} // namespace

class SingleApplicationTest : public QObject {
    Q_OBJECT

    SingleApplication *app() const { return static_cast<SingleApplication *>(QCoreApplication::instance()); }

private slots:
    void keyDependsOnTheUserOnlyPerUser_data() {
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("otherUser");
        QTest::addColumn<bool>("same");
        QTest::newRow("same user") << int(Options) << PrimaryUser << true;
        QTest::newRow("other user") << int(Options) << "bob" << false;
        QTest::newRow("machine-wide") << int(SingleApplication::KeyWithoutVersion | SingleApplication::KeyWithoutPath)
                                      << "bob" << true;
    }

    void keyDependsOnTheUserOnlyPerUser() {
        QFETCH(int, options);
        QFETCH(QString, otherUser);
        QFETCH(bool, same);
        const auto opts = SingleApplication::Options(options);
        const auto key = SingleApplicationPrivate::buildServerName(opts, {}, PrimaryUser);
        QCOMPARE(key.size(), 44);
        QVERIFY(key.endsWith('='));
        QVERIFY(!key.contains('/'));
        QCOMPARE(key == SingleApplicationPrivate::buildServerName(opts, {}, otherUser), same);
    }

    void firstStartBecomesPrimary() {
        QVERIFY(app()->isPrimaryInstance());
        QCOMPARE(app()->instanceNumber(), 0u);
        QCOMPARE(app()->primaryProcessId(), QCoreApplication::applicationPid());
        QCOMPARE(app()->primaryUserName(), PrimaryUser);
        QCOMPARE(app()->currentUserName(), PrimaryUser);
    }

    void systemUserNameIsTheProcessOwner() {
        QProcess id;
        id.start("id", {"-un"});
        QVERIFY(id.waitForFinished(WaitMs));
        QCOMPARE(SingleApplication::systemUserName(), QString::fromUtf8(id.readAllStandardOutput()).trimmed());
    }

    void sendToPrimaryFromThePrimaryDoesNothing() {
        QSignalSpy received(app(), &SingleApplication::receivedMessage);
        QVERIFY(!app()->sendToPrimary("show", TimeoutMs));
        QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);
    }

    void socketIsOwnerOnly() {
        struct stat info {};
        const auto path = SingleApplicationPrivate::socketName(keyOf(PrimaryUser));
        QVERIFY2(::stat(QFile::encodeName(path).constData(), &info) == 0, qPrintable(path));
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        QCOMPARE(info.st_uid, ::geteuid());
    }

    void laterStartsAreNumberedSecondaries() {
        const auto first = runHelper(helperEnvironment(PrimaryUser, true));
        const auto second = runHelper(helperEnvironment(PrimaryUser, true));
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.role, QString("secondary"));
        QCOMPARE(second.role, QString("secondary"));
        QCOMPARE(second.number, first.number + 1);
        QCOMPARE(first.primaryUser, PrimaryUser);
    }

    void secondaryMessagesArriveInOrderAsUtf8() {
        QSignalSpy received(app(), &SingleApplication::receivedMessage);
        QSignalSpy started(app(), &SingleApplication::instanceStarted);
        const QStringList messages{"call sip-address=sip:jürgen@127.0.0.1", "show"};
        const auto helper = runHelper(helperEnvironment(PrimaryUser, true, messages));
        QCOMPARE(helper.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, WaitMs);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(received.at(i).at(0).toUInt(), helper.number);
            QCOMPARE(QString::fromUtf8(received.at(i).at(1).toByteArray()), messages.at(i));
        }
        // A secondary that only sends does not announce its start.
        QCOMPARE(started.count(), 0);
    }

    void startWithoutSecondariesForwardsAndExits() {
        QSignalSpy started(app(), &SingleApplication::instanceStarted);
        QSignalSpy received(app(), &SingleApplication::receivedMessage);
        const auto helper = runHelper(helperEnvironment(PrimaryUser, false, {"never sent"}));
        QCOMPARE(helper.exitCode, 0);
        QVERIFY2(helper.role.isEmpty(), "the process must end inside the constructor");
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, WaitMs);
        QCOMPARE(received.count(), 0);
    }

    void otherUserGetsItsOwnPrimary_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("storedUser");
        QTest::newRow("bob") << "bob"
                             << "bob";
        // The block keeps 127 bytes of a longer name.
        QTest::newRow("long name") << QString(200, 'x') << QString(127, 'x');
    }

    void otherUserGetsItsOwnPrimary() {
        QFETCH(QString, user);
        QFETCH(QString, storedUser);
        const auto helper = runHelper(helperEnvironment(user, true));
        QCOMPARE(helper.exitCode, 0);
        QCOMPARE(helper.role, QString("primary"));
        QCOMPARE(helper.number, 0u);
        QCOMPARE(helper.primaryUser, storedUser);
    }

    // Starts of a user who runs none yet, all at the same moment: one becomes the primary, the others its numbered
    // secondaries.
    void startsAtTheSameMomentElectOnePrimary() {
        constexpr int Starts = 8;
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < Starts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            startHelper(*starts.back(), helperEnvironment("heidi", true, {}, true));
        }
        const auto allReported = [&]() {
            return std::all_of(starts.begin(), starts.end(), [](const auto &start) { return start->canReadLine(); });
        };
        // A start that reports nothing says why, and none is left running.
        if (!QTest::qWaitFor(allReported, WaitMs)) {
            QString report;
            for (auto &start : starts) {
                const bool running = start->state() != QProcess::NotRunning;
                if (running)
                    start->kill();
                start->waitForFinished(WaitMs);
                report += QStringLiteral("\n%1, exit %2: %3 %4")
                              .arg(running ? "running" : "ended")
                              .arg(start->exitCode())
                              .arg(QString::fromUtf8(start->readAllStandardOutput()).trimmed(),
                                   QString::fromUtf8(start->readAllStandardError()).trimmed());
            }
            QFAIL(qPrintable("not every start reported its role:" + report));
        }
        QStringList roles;
        QList<quint32> numbers;
        for (auto &start : starts) {
            const auto line = QString::fromUtf8(start->readLine()).trimmed();
            roles << line.section(' ', 0, 0);
            numbers << line.section(' ', 1, 1).section('=', 1).toUInt();
        }
        for (auto &start : starts) {
            start->closeWriteChannel();
            QVERIFY(start->waitForFinished(WaitMs));
        }
        QCOMPARE(roles.count("role=primary"), 1);
        QCOMPARE(roles.count("role=secondary"), Starts - 1);
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < Starts; ++i)
            QCOMPARE(numbers.at(i), quint32(i));
    }

    // A later start must leave the block's lock of the running instances as it is: neither set it free nor
    // remove it under them.
    void laterStartKeepsTheRunningInstancesLock() {
        QProcess primary;
        startHelper(primary, helperEnvironment("mallory", true, {}, true));
        QVERIFY(QTest::qWaitFor([&]() { return primary.canReadLine(); }, WaitMs));
        QVERIFY(primary.readLine().startsWith("role=primary"));
        const QByteArray lockFile = QFile::encodeName(semaphoreKeyFile(keyOf("mallory")));
        const int lock = ::semget(::ftok(lockFile.constData(), 'Q'), 0, 0600);
        QVERIFY(lock >= 0);

        QCOMPARE(runHelper(helperEnvironment("mallory", true)).role, QString("secondary"));
        QCOMPARE(::semget(::ftok(lockFile.constData(), 'Q'), 0, 0600), lock);
        QCOMPARE(::semctl(lock, 0, GETVAL), 1);
        // The primary still reaches its block.
        QCOMPARE(runHelper(helperEnvironment("mallory", true)).number, 2u);
        primary.closeWriteChannel();
        QVERIFY(primary.waitForFinished(WaitMs));
    }

    void primaryThatEndedNormallyIsReplaced() {
        const auto first = runHelper(helperEnvironment("dora", true));
        const auto second = runHelper(helperEnvironment("dora", true));
        QCOMPARE(first.role, QString("primary"));
        QCOMPARE(second.role, QString("primary"));
        QVERIFY2(!second.errors.contains("does not answer"), second.errors.constData());
    }

    void killedPrimaryIsTakenOver() {
        QProcess primary;
        startHelper(primary, helperEnvironment("carol", true, {}, true));
        QVERIFY(QTest::qWaitFor([&]() { return primary.canReadLine(); }, WaitMs));
        QVERIFY(primary.readLine().startsWith("role=primary"));
        // While it runs, the next start is its secondary.
        QCOMPARE(runHelper(helperEnvironment("carol", true)).role, QString("secondary"));

        primary.kill();
        QVERIFY(primary.waitForFinished(WaitMs));
        const auto next = runHelper(helperEnvironment("carol", true));
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(next.role, QString("primary"));
        QVERIFY2(next.errors.contains("does not answer"), next.errors.constData());
    }

    // A primary that is busy for a while (here: stopped) while starts pile up on its channel is still the primary.
    void busyPrimaryIsNotTakenOver() {
        QProcess primary;
        startHelper(primary, helperEnvironment("grace", true, {}, true));
        QVERIFY(QTest::qWaitFor([&]() { return primary.canReadLine(); }, WaitMs));
        QVERIFY(primary.readLine().startsWith("role=primary"));
        QCOMPARE(::kill(pid_t(primary.processId()), SIGSTOP), 0);

        // Starts that connected and wait for an answer, more than a small backlog holds.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(SingleApplicationPrivate::socketName(keyOf("grace")));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        std::vector<int> waiting;
        for (int i = 0; i < 100; ++i) {
            const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            QVERIFY(descriptor >= 0);
            waiting.push_back(descriptor);
            (void)::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
        }
        const auto next = runHelper(helperEnvironment("grace", true));

        for (const int descriptor : waiting)
            ::close(descriptor);
        ::kill(pid_t(primary.processId()), SIGCONT);
        primary.closeWriteChannel();
        QVERIFY(primary.waitForFinished(WaitMs));
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(next.role, QString("secondary"));
        QVERIFY2(!next.errors.contains("does not answer"), next.errors.constData());
    }

    // The process the block names is alive (its pid was reused, say), but no server of ours answers.
    void liveProcessWithoutServerIsTakenOver() {
        QProcess other;
        other.start("sleep", {"30"});
        QVERIFY(other.waitForStarted(WaitMs));
        QSharedMemory memory(keyOf("erin"));
        QVERIFY2(memory.create(sizeof(InstanceBlock)), qPrintable(memory.errorString()));
        QVERIFY(memory.lock());
        auto block = static_cast<InstanceBlock *>(memory.data());
        block->primaryRunning = 1;
        block->secondaryCount = 0;
        block->primaryProcessId = other.processId();
        qstrncpy(block->primaryUser, "erin", sizeof(block->primaryUser));
        block->checksum = SingleApplicationPrivate::computeBlockChecksum(*block);
        QVERIFY(memory.unlock());

        const auto next = runHelper(helperEnvironment("erin", true));
        other.kill();
        other.waitForFinished();
        QCOMPARE(next.role, QString("primary"));
        QVERIFY2(next.errors.contains("does not answer"), next.errors.constData());
    }

    void inconsistentBlockIsTakenOverAfterFiveSeconds() {
        QSharedMemory memory(keyOf("frank"));
        QVERIFY2(memory.create(sizeof(InstanceBlock)), qPrintable(memory.errorString()));
        QVERIFY(memory.lock());
        auto block = static_cast<InstanceBlock *>(memory.data());
        block->primaryRunning = 1;
        block->checksum = SingleApplicationPrivate::computeBlockChecksum(*block) ^ 0x5555;
        QVERIFY(memory.unlock());

        QElapsedTimer timer;
        timer.start();
        const auto next = runHelper(helperEnvironment("frank", true));
        QCOMPARE(next.role, QString("primary"));
        QVERIFY(timer.elapsed() > 5000);
        QVERIFY2(next.errors.contains("inconsistent state from more than 5s"), next.errors.constData());
    }

    void rawClientWithABadInitIsDisconnectedSilently_data() {
        const auto key = keyOf(PrimaryUser);
        const auto good = SingleApplicationPrivate::initBody(key, ConnectionKind::ForwardAndExit, 0);
        QByteArray badCrc = good;
        badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x01);
        QByteArray otherKey = SingleApplicationPrivate::initBody(keyOf("mallory"), ConnectionKind::ForwardAndExit, 0);
        QByteArray tooShort = good.left(6);
        const auto sender = SingleApplicationPrivate::initBody(key, ConnectionKind::MessageSender, 3);

        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("headerAccepted");
        QTest::addColumn<bool>("heard");
        QTest::newRow("length too short") << frame(4) << QByteArray("abcd") << false << false;
        QTest::newRow("negative length") << frame(-1) << good << false << false;
        QTest::newRow("huge length") << frame(qint64(1) << 40) << good << false << false;
        QTest::newRow("text instead of a header") << QByteArray("GET / HT") << good << false << false;
        QTest::newRow("other key") << frame(otherKey.size()) << otherKey << true << false;
        QTest::newRow("wrong crc") << frame(badCrc.size()) << badCrc << true << false;
        // Announced at the right size, but the name's length runs past the end.
        QTest::newRow("truncated fields")
            << frame(good.size()) << (tooShort + QByteArray(good.size() - 6, 'z')) << true << false;
        // The control: the same client with a valid init is heard, so the rows above fail for their fault alone.
        QTest::newRow("valid init") << frame(sender.size()) << sender << true << true;
    }

    void rawClientWithABadInitIsDisconnectedSilently() {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, body);
        QFETCH(bool, headerAccepted);
        QFETCH(bool, heard);
        QSignalSpy started(app(), &SingleApplication::instanceStarted);
        QSignalSpy received(app(), &SingleApplication::receivedMessage);
        RawClient client(keyOf(PrimaryUser));
        QVERIFY(client.connected());
        QCOMPARE(client.send(header), headerAccepted);
        if (headerAccepted)
            QCOMPARE(client.send(body), heard);
        if (heard) {
            QVERIFY(client.send(frame(4)));
            QVERIFY(client.send("show"));
            QVERIFY(client.isOpen());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!client.isOpen(), WaitMs);
        }
        // A sender that only sends does not announce a start.
        QCOMPARE(started.count(), 0);
        QCOMPARE(received.count(), heard ? 1 : 0);
    }

    // The same client with a valid init is heard: the rows above fail for their fault alone.
    void rawClientWithAValidInitIsHeard() {
        QSignalSpy started(app(), &SingleApplication::instanceStarted);
        QSignalSpy received(app(), &SingleApplication::receivedMessage);
        const auto body = SingleApplicationPrivate::initBody(keyOf(PrimaryUser), ConnectionKind::ForwardAndExit, 7);
        RawClient client(keyOf(PrimaryUser));
        QVERIFY(client.connected());
        QVERIFY(client.send(frame(body.size())));
        QVERIFY(client.send(body));
        QCOMPARE(started.count(), 1);
        QVERIFY(client.send(frame(4)));
        QVERIFY(client.send("show"));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toUInt(), 7u);
        QCOMPARE(received.at(0).at(1).toByteArray(), QByteArray("show"));
        // A message header out of bounds ends the connection too.
        QVERIFY(!client.send(frame(0)));
        QTRY_VERIFY_WITH_TIMEOUT(!client.isOpen(), WaitMs);
        QCOMPARE(received.count(), 1);
    }

    // A message is exactly as long as its header says: bytes after it start the next frame.
    void messageEndsAtItsAnnouncedLength() {
        QSignalSpy received(app(), &SingleApplication::receivedMessage);
        RawClient client(keyOf(PrimaryUser));
        QVERIFY(client.introduce(keyOf(PrimaryUser)));
        // Ten bytes announced, 650 KB sent at once: the rest reads as a header far beyond the bound.
        client.push(frame(10) + QByteArray(650 * 1024, 'x'));
        QTRY_VERIFY_WITH_TIMEOUT(!client.isOpen(), WaitMs);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(1).toByteArray(), QByteArray(10, 'x'));
    }

    void messageLengthIsBounded_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("heard");
        QTest::newRow("one byte") << qint64(1) << true;
        QTest::newRow("at the bound") << SingleApplicationPrivate::MaxMessageLength << true;
        QTest::newRow("one byte over") << SingleApplicationPrivate::MaxMessageLength + 1 << false;
        QTest::newRow("a megabyte") << qint64(1024 * 1024) << false;
    }

    void messageLengthIsBounded() {
        QFETCH(qint64, length);
        QFETCH(bool, heard);
        QSignalSpy received(app(), &SingleApplication::receivedMessage);
        RawClient client(keyOf(PrimaryUser));
        QVERIFY(client.introduce(keyOf(PrimaryUser)));
        QCOMPARE(client.send(frame(length)), heard);
        if (!heard) {
            QTRY_VERIFY_WITH_TIMEOUT(!client.isOpen(), WaitMs);
            QCOMPARE(received.count(), 0);
            return;
        }
        QVERIFY(client.send(QByteArray(length, 'm')));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(1).toByteArray().size(), length);
        QVERIFY(client.isOpen());
    }

    // A key file whose inode ftok maps onto another program's leftover: the start makes its own and leaves the
    // other's as it was.
    void anotherProgramsLeftoverIsLeftAlone_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::newRow("block") << int(ForeignObject::Block) << "ivan";
        QTest::newRow("lock") << int(ForeignObject::Lock) << "judy";
    }

    void anotherProgramsLeftoverIsLeftAlone() {
        QFETCH(int, kind);
        QFETCH(QString, user);
        const ForeignObject other(ForeignObject::Kind(kind), qEnvironmentVariable("TMPDIR"));
        QVERIFY(other.made());
        QTRY_VERIFY_WITH_TIMEOUT(other.olderThanANewFile(), WaitMs);
        const auto ours = kind == ForeignObject::Block ? memoryKeyFile(keyOf(user)) : semaphoreKeyFile(keyOf(user));
        QVERIFY(other.linkAs(ours));

        const auto helper = runHelper(helperEnvironment(user, true));
        QCOMPARE(helper.exitCode, 0);
        QCOMPARE(helper.role, QString("primary"));
        QCOMPARE(helper.primaryUser, user);
        QVERIFY2(!helper.errors.contains("does not answer"), helper.errors.constData());
        QVERIFY(other.untouched());
    }

    // Another user's live block behind a key file of this user is not this user's: it is refused to him, and
    // he must not be refused his start.
    void anotherUsersBlockDoesNotStopAStart() {
        if (::geteuid() != 0)
            QSKIP("needs to start a helper as another user");
        QTemporaryDir folder(QDir(gSharedTempPath).filePath("tst_singleapplication-XXXXXX"));
        QVERIFY(folder.isValid());
        const uid_t nobody = 65534;
        QCOMPARE(::chown(QFile::encodeName(folder.path()).constData(), nobody, nobody), 0);
        const ForeignObject other(ForeignObject::Block, folder.path());
        QVERIFY(other.made());

        auto env = helperEnvironment("kate", true);
        env.insert("TMPDIR", folder.path());
        env.insert("XDG_RUNTIME_DIR", folder.path());
        env.insert("HOME", folder.path());
        // The helper works out its key file's name where it runs, as that user.
        QString ours;
        {
            const QByteArray previous = qgetenv("TMPDIR");
            qputenv("TMPDIR", QFile::encodeName(folder.path()));
            ours = memoryKeyFile(keyOf("kate"));
            qputenv("TMPDIR", previous);
        }
        QVERIFY(ours.startsWith(folder.path()));
        QVERIFY(other.linkAs(ours));

        QProcess process;
        process.setChildProcessModifier([nobody]() {
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(99);
        });
        startHelper(process, env);
        QVERIFY(QTest::qWaitFor([&]() { return process.state() == QProcess::NotRunning; }, WaitMs));
        const auto helper = parse(process);
        QVERIFY2(helper.exitCode == 0, helper.errors.constData());
        QCOMPARE(helper.role, QString("primary"));
        QVERIFY(other.untouched());
    }
};

// A later instance: reports its role on one line, sends its messages, and, asked to stay, runs until
// its standard input closes.
static int helperMain(int argc, char *argv[]) {
    const auto user = qEnvironmentVariable("QUILBEX7_HELPER_USER");
    const bool allow = qEnvironmentVariable("QUILBEX7_HELPER_ALLOW") == "1";
    SingleApplication app(argc, argv, allow, Options, TimeoutMs, QString(), user);
    std::printf("role=%s number=%u user=%s\n", app.isPrimaryInstance() ? "primary" : "secondary", app.instanceNumber(),
                app.primaryUserName().toUtf8().constData());
    std::fflush(stdout);
    const auto messages = qEnvironmentVariable("QUILBEX7_HELPER_MESSAGES");
    for (const auto &message : messages.split('\n', Qt::SkipEmptyParts))
        if (!app.sendToPrimary(message.toUtf8(), TimeoutMs))
            return 2;
    if (qEnvironmentVariable("QUILBEX7_HELPER_STAY") != "1")
        return 0;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&]() {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    return app.exec();
}

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsSet("QUILBEX7_HELPER_USER"))
        return helperMain(argc, argv);

    // Every instance of this run meets in private folders, away from any other program of this user.
    gSharedTempPath = QDir::tempPath();
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    qputenv("TMPDIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    SingleApplication app(appArgc, appArgv, true, Options, TimeoutMs, QString(), PrimaryUser);
    SingleApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
