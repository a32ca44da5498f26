#include "SingleApplicationPrivate.hpp"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageLogger>
#include <QRandomGenerator>
#include <QSharedMemory>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr auto StreamVersion = QDataStream::Qt_5_6;
constexpr char Ack = 0x0A;
constexpr qint64 BlockConsistencyTimeoutMs = 5000;

QString memoryErrorName(QSharedMemory::SharedMemoryError error) {
    switch (error) {
    case QSharedMemory::NoError:
        return QStringLiteral("NoError");
    case QSharedMemory::PermissionDenied:
        return QStringLiteral("PermissionDenied");
    case QSharedMemory::InvalidSize:
        return QStringLiteral("InvalidSize");
    case QSharedMemory::KeyError:
        return QStringLiteral("KeyError");
    case QSharedMemory::AlreadyExists:
        return QStringLiteral("AlreadyExists");
    case QSharedMemory::NotFound:
        return QStringLiteral("NotFound");
    case QSharedMemory::LockError:
        return QStringLiteral("LockError");
    case QSharedMemory::OutOfResources:
        return QStringLiteral("OutOfResources");
    case QSharedMemory::UnknownError:
        break;
    }
    return QStringLiteral("UnknownError");
}

// Time left of a budget that began when timer started: none once spent, so that a wait after it cannot become one
// without end; a negative budget stays one without end.
int timeLeft(int timeout, const QElapsedTimer &timer) {
    return timeout < 0 ? -1 : std::max(0, timeout - int(timer.elapsed()));
}

QString gProgramName;
QString gProgramPath;

QString programName() {
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : gProgramName;
}

QString programPath() {
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : gProgramPath;
}

bool socketAddress(const QString &path, sockaddr_un &address) {
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// Bound and listening before any event loop exists: starts that come meanwhile wait in the backlog. The socket
// is created with its final mode, so that there is no moment in which another user could connect.
int listenOn(const QString &path, bool userOnly) {
    sockaddr_un address;
    if (!socketAddress(path, address))
        return -1;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    ::unlink(address.sun_path);
    const mode_t previous = ::umask(userOnly ? 0177 : 0);
    const bool bound = ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::umask(previous);
    if (!bound || ::listen(descriptor, SOMAXCONN) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// A connection that is accepted, or a backlog that is full, shows a live server.
bool acceptsConnections(const QString &path) {
    sockaddr_un address;
    if (!socketAddress(path, address))
        return false;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return false;
    const bool accepted =
        ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 || errno == EAGAIN;
    ::close(descriptor);
    return accepted;
}

// Held while a start chooses and opens the block, so that no other start of this key sees a key file being
// replaced. A start that cannot have it goes on without replacing anything.
class KeyFileLock {
public:
    explicit KeyFileLock(const QString &path)
        : mDescriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (mDescriptor >= 0 && ::flock(mDescriptor, LOCK_EX) != 0)
            ::close(std::exchange(mDescriptor, -1));
    }
    ~KeyFileLock() {
        if (mDescriptor >= 0)
            ::close(mDescriptor);
    }
    KeyFileLock(const KeyFileLock &) = delete;
    KeyFileLock &operator=(const KeyFileLock &) = delete;

    bool held() const { return mDescriptor >= 0; }

private:
    int mDescriptor;
};

enum class IpcObject { Memory, Semaphore };

// ftok keeps one byte of the key file's device and 16 bits of its inode, so the file can lead to another
// program's block or lock, left by a crash or held by another user. Ours are made after our key file (a lock's
// time moves on when it is set, never back); one made before it (the kernel keeps whole seconds, hence the slack)
// or one we may not use is another's.
bool leadsToAnothers(const QByteArray &keyFile, IpcObject kind) {
    struct stat file {};
    const key_t key = ::ftok(keyFile.constData(), 'Q');
    if (key == -1 || ::stat(keyFile.constData(), &file) != 0)
        return false;
    time_t made = 0;
    if (kind == IpcObject::Memory) {
        shmid_ds info{};
        const int id = ::shmget(key, 0, 0600);
        if (id < 0 || ::shmctl(id, IPC_STAT, &info) != 0)
            return errno == EACCES;
        made = info.shm_ctime;
    } else {
        semid_ds info{};
        // The caller defines the argument's union; only its buffer is used here.
        union {
            int value;
            semid_ds *buffer;
        } argument{};
        argument.buffer = &info;
        const int id = ::semget(key, 0, 0600);
        if (id < 0 || ::semctl(id, 0, IPC_STAT, argument) != 0)
            return errno == EACCES;
        made = info.sem_ctime;
    }
    return made + 1 < file.st_ctim.tv_sec;
}

bool blockExists(const QString &keyFile) {
    const key_t key = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
    return key != -1 && ::shmget(key, 0, 0600) >= 0;
}

// Makes the key file before Qt does, and makes it anew, with another inode, while it leads to another's object.
void claimKeyFile(const QString &path, IpcObject kind) {
    constexpr int Attempts = 8;
    const QByteArray file = QFile::encodeName(path);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int descriptor = ::open(file.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
        if (descriptor >= 0)
            ::close(descriptor);
        else if (errno != EEXIST)
            return;
        if (!leadsToAnothers(file, kind) || ::unlink(file.constData()) != 0)
            return;
    }
}

// Qt names the block's lock as it names the block, with its own prefix, in the same folder.
QString semaphoreKeyFile(const QString &memoryKeyFile) {
    static const QString memoryPrefix = QStringLiteral("qipc_sharedmemory_");
    const QFileInfo info(memoryKeyFile);
    if (!info.fileName().startsWith(memoryPrefix))
        return {};
    return info.dir().filePath(QStringLiteral("qipc_systemsem_") + info.fileName().mid(memoryPrefix.size()));
}
} // namespace

SingleApplicationPrivate::SingleApplicationPrivate(SingleApplication *application, SingleApplication::Options options,
                                                   const QString &extraKeyData, const QString &userName)
    : q(application), options(options), userName(userName) {
    if (!extraKeyData.isEmpty())
        this->extraKeyData.append(extraKeyData);
}

SingleApplicationPrivate::~SingleApplicationPrivate() {
    if (clientSocket) {
        clientSocket->close();
        delete clientSocket;
        clientSocket = nullptr;
    }
    if (!memory)
        return;
    memory->lock();
    if (primary) {
        if (server) {
            // Peers still connected must not reach an application that is half destroyed.
            for (auto socket : connections.keys())
                QObject::disconnect(socket, nullptr, this, nullptr);
            server->close();
            delete server;
            server = nullptr;
        }
        // Decided but never served: the application was not built.
        if (listenDescriptor >= 0)
            ::close(std::exchange(listenDescriptor, -1));
        auto b = block();
        b->primaryRunning = 0;
        b->primaryProcessId = -1;
        b->primaryUser[0] = '\0';
        b->checksum = computeBlockChecksum(*b);
    }
    memory->unlock();
    // Deleted at once: the last detach of the block is what removes it from the system.
    delete memory;
    memory = nullptr;
}

QString SingleApplicationPrivate::buildServerName(SingleApplication::Options options, const QStringList &extraKeyData,
                                                  const QString &userName) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("SingleApplication"));
    hash.addData(programName().toUtf8());
    hash.addData(QCoreApplication::organizationName().toUtf8());
    hash.addData(QCoreApplication::organizationDomain().toUtf8());
    if (!extraKeyData.isEmpty())
        hash.addData(extraKeyData.join(QString()).toUtf8());
    if (!options.testFlag(SingleApplication::KeyWithoutVersion))
        hash.addData(QCoreApplication::applicationVersion().toUtf8());
    if (!options.testFlag(SingleApplication::KeyWithoutPath))
        hash.addData(programPath().toLower().toUtf8());
    if (options.testFlag(SingleApplication::PerUser))
        hash.addData(userName.toUtf8());
    return QString::fromUtf8(hash.result().toBase64().replace('/', '_'));
}

quint16 SingleApplicationPrivate::computeBlockChecksum(const InstanceBlock &block) {
    return qChecksum(QByteArrayView(reinterpret_cast<const char *>(&block), offsetof(InstanceBlock, checksum)),
                     Qt::ChecksumIso3309);
}

void SingleApplicationPrivate::randomPause() {
    const quint64 r = (quint64(QRandomGenerator::global()->generate()) * 10) >> 32;
    QThread::msleep(8 + r);
}

QByteArray SingleApplicationPrivate::initBody(const QString &serverName, ConnectionKind kind, quint32 instanceNumber) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << serverName.toLatin1();
    out << qint8(kind);
    out << qint32(instanceNumber);
    out << qint16(qChecksum(body, Qt::ChecksumIso3309));
    return body;
}

QString SingleApplicationPrivate::socketName(const QString &serverName) {
    // The runtime folder belongs to the user alone; the shared temporary folder is the fallback.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(serverName);
    return QDir(QDir::tempPath()).filePath(serverName);
}

// As QCoreApplication names the program: the last part of argv[0], and the executable /proc names.
void SingleApplicationPrivate::setProgram(const char *argv0) {
    const QString invoked = argv0 ? QString::fromLocal8Bit(argv0) : QString();
    gProgramName = invoked.mid(invoked.lastIndexOf('/') + 1);
    gProgramPath = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

InstanceBlock *SingleApplicationPrivate::block() const {
    return static_cast<InstanceBlock *>(memory->data());
}

bool SingleApplicationPrivate::decide(bool allowSecondary, int timeout, int &exitCode) {
    this->timeout = timeout;
    serverName = buildServerName(options, extraKeyData, userName);
    // Starts at the same moment take turns on the key file's lock below: none has to wait before its first look.
    memory = new QSharedMemory(serverName);
    const KeyFileLock keyFileLock(socketName(serverName) + QStringLiteral(".lock"));
    if (keyFileLock.held()) {
        claimKeyFile(memory->nativeKey(), IpcObject::Memory);
        const QString semaphoreFile = semaphoreKeyFile(memory->nativeKey());
        if (!semaphoreFile.isEmpty())
            claimKeyFile(semaphoreFile, IpcObject::Semaphore);
    }
    // Creating resets the block's lock and takes it over, and a failed create then removes it on attaching, under
    // any instance that holds it meanwhile: a start that finds the block only attaches.
    const bool blockMade = blockExists(memory->nativeKey());
    if (!blockMade && memory->create(sizeof(InstanceBlock))) {
        if (!memory->lock()) {
            QMessageLogger().critical("SingleApplication: Unable to lock memory block after create.");
            abortOnMemoryError(exitCode);
            return false;
        }
        resetBlock();
    } else if (!blockMade && memory->error() != QSharedMemory::AlreadyExists) {
        QMessageLogger().critical("SingleApplication: Unable to create block.");
        abortOnMemoryError(exitCode);
        return false;
    } else {
        if (!memory->attach()) {
            QMessageLogger().critical("SingleApplication: Unable to attach to shared memory block.");
            abortOnMemoryError(exitCode);
            return false;
        }
        if (!memory->lock()) {
            QMessageLogger().critical("SingleApplication: Unable to lock memory block after attach.");
            abortOnMemoryError(exitCode);
            return false;
        }
    }

    QElapsedTimer timer;
    timer.start();
    while (computeBlockChecksum(*block()) != block()->checksum) {
        if (timer.elapsed() > BlockConsistencyTimeoutMs) {
            QMessageLogger().warning("SingleApplication: Shared memory block has been in an inconsistent state from "
                                     "more than 5s. Assuming primary instance failure.");
            resetBlock();
        }
        if (!memory->unlock()) {
            QMessageLogger().debug("SingleApplication: Unable to unlock memory for random wait.");
            QMessageLogger().debug().noquote() << memory->errorString();
        }
        randomPause();
        if (!memory->lock()) {
            QMessageLogger().critical("SingleApplication: Unable to lock memory after random wait.");
            abortOnMemoryError(exitCode);
            return false;
        }
    }

    // A primary killed without clearing the block leaves it claiming to run: the block outlives it.
    if (block()->primaryRunning != 0 && !primaryAnswers()) {
        QMessageLogger().warning().noquote()
            << QStringLiteral("SingleApplication: The primary instance %1 does not answer. Taking its place.")
                   .arg(block()->primaryProcessId);
        resetBlock();
    }

    if (block()->primaryRunning == 0) {
        becomePrimary();
        if (!memory->unlock()) {
            QMessageLogger().debug("SingleApplication: Unable to unlock memory after primary start.");
            QMessageLogger().debug().noquote() << memory->errorString();
        }
        return true;
    }
    if (allowSecondary) {
        becomeSecondary();
        if (!memory->unlock()) {
            QMessageLogger().debug("SingleApplication: Unable to unlock memory after secondary start.");
            QMessageLogger().debug().noquote() << memory->errorString();
        }
        return true;
    }
    if (!memory->unlock()) {
        QMessageLogger().debug("SingleApplication: Unable to unlock memory at end of execution.");
        QMessageLogger().debug().noquote() << memory->errorString();
    }
    forwardOnly = true;
    return true;
}

bool SingleApplicationPrivate::start() {
    if (primary) {
        server = new QLocalServer();
        if (listenDescriptor < 0 || !server->listen(qintptr(listenDescriptor)))
            QMessageLogger().warning("SingleApplication: Unable to serve the instance channel.");
        listenDescriptor = -1;
        connect(server, &QLocalServer::newConnection, this, &SingleApplicationPrivate::slotConnectionEstablished);
        return true;
    }
    if (forwardOnly) {
        openChannel(timeout, ConnectionKind::ForwardAndExit);
        return false;
    }
    if (options.testFlag(SingleApplication::NotifyOnSecondary))
        openChannel(timeout, ConnectionKind::SecondaryStart);
    return true;
}

void SingleApplicationPrivate::abortOnMemoryError(int &exitCode) {
    QMessageLogger().critical().noquote()
        << "SingleApplication: " + memoryErrorName(memory->error()) << memory->errorString();
    exitCode = 1;
}

void SingleApplicationPrivate::resetBlock() {
    auto b = block();
    b->primaryRunning = 0;
    b->secondaryCount = 0;
    b->primaryProcessId = -1;
    b->primaryUser[0] = '\0';
    b->checksum = computeBlockChecksum(*b);
}

void SingleApplicationPrivate::becomePrimary() {
    auto b = block();
    b->primaryRunning = 1;
    b->primaryProcessId = QCoreApplication::applicationPid();
    qstrncpy(b->primaryUser, userName.toUtf8().constData(), sizeof(InstanceBlock::primaryUser));
    b->checksum = computeBlockChecksum(*b);
    instanceNumber = 0;
    primary = true;
    listenDescriptor = listenOn(socketName(serverName), options.testFlag(SingleApplication::PerUser));
}

void SingleApplicationPrivate::becomeSecondary() {
    auto b = block();
    b->secondaryCount += 1;
    b->checksum = computeBlockChecksum(*b);
    instanceNumber = b->secondaryCount;
    if (options.testFlag(SingleApplication::HeadlessSecondary)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    }
}

bool SingleApplicationPrivate::primaryAnswers() const {
    const qint64 pid = block()->primaryProcessId;
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    // The pid may have been given to another process since: the server must accept too.
    return acceptsConnections(socketName(serverName));
}

bool SingleApplicationPrivate::openChannel(int timeout, ConnectionKind kind) {
    QElapsedTimer timer;
    timer.start();
    if (!clientSocket)
        clientSocket = new QLocalSocket();
    if (clientSocket->state() == QLocalSocket::ConnectedState)
        return true;
    // The primary listens from the moment it claims the block: only a connection that failed waits to try again.
    for (bool retry = false;; retry = true) {
        if (retry)
            randomPause();
        if (clientSocket->state() != QLocalSocket::ConnectingState)
            clientSocket->connectToServer(socketName(serverName), QIODevice::ReadWrite);
        if (clientSocket->state() == QLocalSocket::ConnectingState)
            clientSocket->waitForConnected(timeLeft(timeout, timer));
        if (clientSocket->state() == QLocalSocket::ConnectedState)
            break;
        if (timer.elapsed() >= timeout)
            return false;
    }
    return writeMessage(timeLeft(timeout, timer), initBody(serverName, kind, instanceNumber),
                        SingleApplication::ReturnAtOnce);
}

bool SingleApplicationPrivate::writeMessage(int timeout, const QByteArray &message, SingleApplication::SendMode mode) {
    QElapsedTimer timer;
    timer.start();
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << qint64(message.size());
    if (!writeFrame(timeLeft(timeout, timer), header))
        return false;
    const bool written = writeFrame(timeLeft(timeout, timer), message);
    if (clientSocket && mode == SingleApplication::WaitForPrimaryExit)
        clientSocket->waitForDisconnected(-1);
    return written;
}

bool SingleApplicationPrivate::writeFrame(int timeout, const QByteArray &bytes) {
    clientSocket->write(bytes);
    clientSocket->flush();
    if (!clientSocket->waitForReadyRead(timeout))
        return false;
    char ack = 0;
    clientSocket->getChar(&ack);
    return true;
}

void SingleApplicationPrivate::slotConnectionEstablished() {
    QLocalSocket *socket = server->nextPendingConnection();
    if (!socket)
        return;
    connections.insert(socket, PeerState{});
    connect(socket, &QLocalSocket::aboutToClose, this,
            [this, socket]() { slotClientConnectionClosed(socket, connections.value(socket).instanceId); });
    connect(socket, &QLocalSocket::disconnected, socket, &QLocalSocket::deleteLater);
    connect(socket, &QLocalSocket::destroyed, this, [this, socket]() { connections.remove(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { dispatch(socket); });
}

void SingleApplicationPrivate::dispatch(QLocalSocket *socket) {
    // A peer may have sent more than one frame before this ran; go on while a step makes progress.
    for (;;) {
        auto it = connections.constFind(socket);
        if (it == connections.constEnd())
            return;
        const PeerStage before = it->stage;
        switch (before) {
        case PeerStage::AwaitInitHeader:
            readFrameHeader(socket, PeerStage::AwaitInitBody);
            break;
        case PeerStage::AwaitInitBody:
            readInitBody(socket);
            break;
        case PeerStage::AwaitHeader:
            readFrameHeader(socket, PeerStage::AwaitBody);
            break;
        case PeerStage::AwaitBody:
            slotDataAvailable(socket, it->instanceId);
            break;
        }
        it = connections.constFind(socket);
        if (it == connections.constEnd() || it->stage == before || socket->bytesAvailable() == 0)
            return;
    }
}

void SingleApplicationPrivate::readFrameHeader(QLocalSocket *socket, PeerStage nextStage) {
    auto it = connections.find(socket);
    if (it == connections.end() || socket->bytesAvailable() < qint64(sizeof(qint64)))
        return;
    QDataStream in(socket);
    in.setVersion(StreamVersion);
    qint64 length = 0;
    in >> length;
    // Our senders announce exactly one init body of the key's size, and messages of a sane size.
    const qint64 initLength = initBody(serverName, ConnectionKind::MessageSender, 0).size();
    const bool sane =
        nextStage == PeerStage::AwaitInitBody ? length == initLength : length > 0 && length <= MaxMessageLength;
    if (!sane) {
        connections.erase(it);
        socket->close();
        return;
    }
    it->frameLength = length;
    it->stage = nextStage;
    sendAck(socket);
}

bool SingleApplicationPrivate::frameComplete(QLocalSocket *socket) const {
    auto it = connections.constFind(socket);
    return it != connections.constEnd() && socket->bytesAvailable() >= it->frameLength;
}

void SingleApplicationPrivate::readInitBody(QLocalSocket *socket) {
    if (!frameComplete(socket))
        return;
    const QByteArray body = socket->read(connections.value(socket).frameLength);
    QDataStream in(body);
    in.setVersion(StreamVersion);
    QByteArray name;
    quint8 kind = 0;
    quint32 senderNumber = 0;
    quint16 crc = 0;
    in >> name >> kind >> senderNumber >> crc;
    const bool valid = in.status() == QDataStream::Ok && QString::fromLatin1(name) == serverName && body.size() >= 2 &&
                       crc == qChecksum(body.first(body.size() - 2), Qt::ChecksumIso3309);
    if (!valid) {
        connections.remove(socket);
        socket->close();
        return;
    }
    auto &state = connections[socket];
    state.instanceId = senderNumber;
    state.stage = PeerStage::AwaitHeader;
    if (kind == quint8(ConnectionKind::ForwardAndExit) ||
        (kind == quint8(ConnectionKind::SecondaryStart) && options.testFlag(SingleApplication::NotifyOnSecondary)))
        emit q->instanceStarted();
    sendAck(socket);
}

void SingleApplicationPrivate::slotDataAvailable(QLocalSocket *socket, quint32 instanceId) {
    if (!frameComplete(socket))
        return;
    // What follows the announced length is the next frame's header, never more of this message.
    const QByteArray message = socket->read(connections.value(socket).frameLength);
    sendAck(socket);
    connections[socket].stage = PeerStage::AwaitHeader;
    emit q->receivedMessage(instanceId, message);
}

void SingleApplicationPrivate::slotClientConnectionClosed(QLocalSocket *socket, quint32 instanceId) {
    // Only the rest of a message body counts; anything else a closing peer left behind is dropped.
    auto it = connections.constFind(socket);
    if (it != connections.constEnd() && it->stage == PeerStage::AwaitBody && socket->bytesAvailable() > 0)
        slotDataAvailable(socket, instanceId);
}

void SingleApplicationPrivate::sendAck(QLocalSocket *socket) {
    socket->putChar(Ack);
}
