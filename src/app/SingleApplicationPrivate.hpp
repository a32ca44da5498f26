#pragma once

#include "SingleApplication.hpp"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>

class QLocalServer;
class QLocalSocket;
class QSharedMemory;

// The shared record of who the primary is; read and written only while the block is locked.
struct InstanceBlock {
    quint8 primaryRunning;
    quint8 unused[3];
    quint32 secondaryCount;
    qint64 primaryProcessId;
    char primaryUser[128];
    quint16 checksum;
    quint8 tail[6];
};
static_assert(sizeof(InstanceBlock) == 152);
static_assert(offsetof(InstanceBlock, checksum) == 144);

enum class PeerStage : quint8 { AwaitInitHeader = 0, AwaitInitBody = 1, AwaitHeader = 2, AwaitBody = 3 };

struct PeerState {
    qint64 frameLength = 0;
    quint32 instanceId = 0;
    PeerStage stage = PeerStage::AwaitInitHeader;
};

enum class ConnectionKind : quint8 { ForwardAndExit = 1, SecondaryStart = 2, MessageSender = 3 };

class SingleApplicationPrivate : public QObject {
    Q_OBJECT

public:
    // No command or link comes near this; a peer announcing more is not one of ours.
    static constexpr qint64 MaxMessageLength = 64 * 1024;

    SingleApplicationPrivate(SingleApplication *application, SingleApplication::Options options,
                             const QString &extraKeyData, const QString &userName);
    ~SingleApplicationPrivate() override;

    // The key: Base64 of a SHA-256 over the application's names and, as the options say, its version,
    // its path and the user name; "/" becomes "_" so that it can name a file.
    static QString buildServerName(SingleApplication::Options options, const QStringList &extraKeyData,
                                   const QString &userName);
    static quint16 computeBlockChecksum(const InstanceBlock &block);
    static void randomPause();
    // The init message a sender writes after its header: name, kind, instance number and CRC.
    static QByteArray initBody(const QString &serverName, ConnectionKind kind, quint32 instanceNumber);
    // Where the local server listens: the per-user runtime folder when there is one, else the temporary folder.
    static QString socketName(const QString &serverName);
    // The program's name and path enter the key; before the QApplication exists they come from argv[0].
    static void setProgram(const char *argv0);

    // The start-up decision, made before the QApplication exists; returns false when the process must end with
    // exitCode.
    bool decide(bool allowSecondary, int timeout, int &exitCode);
    // Completes the decision once the QApplication exists; returns false when the process must end.
    bool start();

    bool openChannel(int timeout, ConnectionKind kind);
    bool writeMessage(int timeout, const QByteArray &message, SingleApplication::SendMode mode);

    InstanceBlock *block() const;

    SingleApplication *q = nullptr;
    QSharedMemory *memory = nullptr;
    QLocalSocket *clientSocket = nullptr;
    QLocalServer *server = nullptr;
    quint32 instanceNumber = 0;
    QString serverName;
    SingleApplication::Options options;
    QMap<QLocalSocket *, PeerState> connections;
    QStringList extraKeyData;
    QString userName;
    int timeout = 0;
    // The primary's listening socket, made at the decision and served by `server` once the application exists.
    int listenDescriptor = -1;
    bool primary = false;
    // Neither primary nor allowed beside it: announces itself and ends.
    bool forwardOnly = false;

private slots:
    void slotConnectionEstablished();
    void slotDataAvailable(QLocalSocket *socket, quint32 instanceId);
    void slotClientConnectionClosed(QLocalSocket *socket, quint32 instanceId);

private:
    void resetBlock();
    void becomePrimary();
    void becomeSecondary();
    // Whether the process the block names still runs and its server still accepts connections.
    bool primaryAnswers() const;
    void abortOnMemoryError(int &exitCode);
    bool writeFrame(int timeout, const QByteArray &bytes);

    void dispatch(QLocalSocket *socket);
    void readFrameHeader(QLocalSocket *socket, PeerStage nextStage);
    bool frameComplete(QLocalSocket *socket) const;
    void readInitBody(QLocalSocket *socket);
    static void sendAck(QLocalSocket *socket);
};
