#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CallGui;
class FocusProgram;
class VideoPeer;

// The other side of the component suites' calls: a second phone with its own engine, which the program calls on
// loopback, or the engine's conference server. Each call reaches QML as the program's own handle of it, so the
// components read the states, media and encryption that a real call gives them.
class CallPeer : public QObject {
    Q_OBJECT

public:
    explicit CallPeer(QObject *parent = nullptr);
    ~CallPeer() override;

    // The program's call to a new phone, which rings and waits (encryption: a ParlovoxEnums::MediaEncryption; video:
    // the program offers it); null when it never rang there.
    Q_INVOKABLE QObject *ringPhone(int encryption, bool video);
    // The ringing phone answers, sending its test pattern when video is true; false without a ringing call.
    Q_INVOKABLE bool answer(bool video);
    // The phone puts its call on hold; false without a call.
    Q_INVOKABLE bool hold();
    // The call's core reads Idle, the engine's state of a call not started yet, which a placed call has left by the
    // time its handle reaches the interface.
    Q_INVOKABLE void readAsIdle(QObject *handle);
    // The keys the phone has heard as DTMF so far, in order.
    Q_INVOKABLE QString keysHeard() const;
    // The program's call, with its own encryption, that creates a conference at a new conference server, which offers
    // serverEncryption ("none", "srtp", "dtls" or "zrtp"); null when the server did not start or the call never
    // reached it.
    Q_INVOKABLE QObject *startConference(int encryption, const QString &serverEncryption);
    // Ends every call of the program and lets the phone and the server go; false when a call outlived the wait.
    Q_INVOKABLE bool endCalls();

private:
    QObject *call(const std::string &target, int encryption, bool video);

    std::shared_ptr<VideoPeer> mPhone;
    std::unique_ptr<FocusProgram> mFocus;
};
