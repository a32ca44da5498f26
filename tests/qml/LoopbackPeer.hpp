#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class VideoPeer;
namespace parlovox {
class Account;
}

// Peer engines on loopback for the component suites that need the program's own objects: a peer calls the program,
// answers the program's calls (with ZRTP when the program offers it) and sends it messages. What the suites get are
// the handles the program's engine and notifier make for those events. Made with the engine of a suite's file, and
// gone with it.
class LoopbackPeer : public QObject {
    Q_OBJECT

public:
    // The program listens for SIP on sipPort.
    LoopbackPeer(int sipPort, QObject *parent);
    ~LoopbackPeer() override;

    // The program's desktop card of a call from the peer, whose user is named displayName, once the program's
    // notifier shows it; null when none came.
    Q_INVOKABLE QObject *ringingCallCard(const QString &displayName);
    // A handle on a ZRTP call from the program that a peer device it never met answered, once the program knows its
    // codes; null when it did not come that far.
    Q_INVOKABLE QObject *encryptedCall();
    // The same, to the latest device again once it has lost the secrets it kept of its calls with the program (its
    // ZRTP identity stays): the program's cache no longer matches.
    Q_INVOKABLE QObject *encryptedCallAfterLostSecrets();
    // The code the peer reads out in its latest call: the one of the program's candidates that matches.
    Q_INVOKABLE QString peerCode() const;
    // Answers the program's ringing call in the program's engine, as its calls window does.
    Q_INVOKABLE bool answerInProgram();
    // The peer ends its latest call.
    Q_INVOKABLE bool hangUp();
    Q_INVOKABLE bool peerCallRunning() const;
    Q_INVOKABLE bool peerCallEnded() const;
    // Whether the program sends its own picture in the peer's latest call.
    Q_INVOKABLE bool peerReceivesVideo() const;
    // The program's desktop card of a message from a peer device it never heard from, once the program's notifier
    // shows it; null when none came.
    Q_INVOKABLE QObject *messageCard(const QString &text);
    // Ends every call of the program and waits until the peers have let each go; false when one stayed.
    Q_INVOKABLE bool endCalls();

private:
    // The latest device, made when there is none.
    VideoPeer &peer(const QString &displayName = {});
    VideoPeer &newDevice();
    QObject *encryptedCallTo(VideoPeer &answerer);
    // The program takes messages for its own accounts only.
    std::string programAccount();

    int mProgramPort;
    QTemporaryDir mSecrets;
    std::shared_ptr<parlovox::Account> mProgramAccount;
    std::vector<std::unique_ptr<VideoPeer>> mDevices;
};
