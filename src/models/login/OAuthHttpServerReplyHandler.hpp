#pragma once

#include <QOAuthOobReplyHandler>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// The local listener that receives the browser's redirect, bound to the loopback address only, so that no other
// host can hand the sign-in a code. It answers the browser itself, after the flow has read the redirect, and keeps
// each connection until its page is written, even when the sign-in ends (and this listener goes) meanwhile.
class OAuthHttpServerReplyHandler : public QOAuthOobReplyHandler {
    Q_OBJECT

public:
    explicit OAuthHttpServerReplyHandler(quint16 port, QObject *parent = nullptr);

    QString callback() const override;
    bool isListening() const;
    quint16 port() const;
    void close();

    // The page the browser gets for the redirect being delivered: set by a receiver of callbackReceived.
    void setPage(const QString &title, const QString &text);

private:
    void onNewConnection();
    void answer(QTcpSocket *socket);

    QTcpServer mServer;
    QString mTitle;
    QString mText;
};
