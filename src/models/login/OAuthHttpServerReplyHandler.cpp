#include "OAuthHttpServerReplyHandler.hpp"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

namespace {
// Enough for any redirect; a client that sends more, or nothing in time, is dropped.
constexpr qsizetype MaxRequestBytes = 16 * 1024;
constexpr int ConnectionTimeoutMs = 10000;

QByteArray response(const QByteArray &status, const QString &title, const QString &text) {
    const QByteArray html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                                           "</head><body><p>%2</p></body></html>")
                                .arg(title.toHtmlEscaped(), text.toHtmlEscaped())
                                .toUtf8();
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(html.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + html;
}
} // namespace

OAuthHttpServerReplyHandler::OAuthHttpServerReplyHandler(quint16 port, QObject *parent)
    : QOAuthOobReplyHandler(parent) {
    connect(&mServer, &QTcpServer::newConnection, this, &OAuthHttpServerReplyHandler::onNewConnection);
    mServer.listen(QHostAddress(QHostAddress::LocalHost), port);
}

QString OAuthHttpServerReplyHandler::callback() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(mServer.serverPort());
}

bool OAuthHttpServerReplyHandler::isListening() const {
    return mServer.isListening();
}

quint16 OAuthHttpServerReplyHandler::port() const {
    return mServer.serverPort();
}

void OAuthHttpServerReplyHandler::close() {
    mServer.close();
}

void OAuthHttpServerReplyHandler::setPage(const QString &title, const QString &text) {
    mTitle = title;
    mText = text;
}

void OAuthHttpServerReplyHandler::onNewConnection() {
    while (QTcpSocket *socket = mServer.nextPendingConnection()) {
        // Owned by nobody but itself: it outlives this listener until its answer is out.
        socket->setParent(nullptr);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(ConnectionTimeoutMs, socket, [socket]() {
            socket->abort();
            socket->deleteLater();
        });
        QPointer<OAuthHttpServerReplyHandler> self(this);
        connect(socket, &QTcpSocket::readyRead, socket, [self, socket]() {
            if (!socket->canReadLine() && socket->bytesAvailable() < MaxRequestBytes)
                return;
            // One answer a connection: what else the client sends is not read.
            QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
            if (self)
                self->answer(socket);
            else
                socket->abort();
        });
    }
}

void OAuthHttpServerReplyHandler::answer(QTcpSocket *socket) {
    // "GET /?code=…&state=… HTTP/1.1": the rest of the request does not matter. A line longer than the limit
    // (a provider's long error text) is read as far as it goes: its end would only be the protocol version.
    const QByteArray line = socket->readLine(MaxRequestBytes);
    const bool cut = !line.endsWith('\n');
    const QList<QByteArray> requestLine = line.trimmed().split(' ');
    const QUrl target = requestLine.size() == (cut ? 2 : 3) ? QUrl(QString::fromLatin1(requestLine[1])) : QUrl();
    if (cut) {
        // Closed with the rest unread, the connection would be reset before the browser reads its page: the
        // rest is read and dropped, and the browser closes once it has the page.
        connect(socket, &QTcpSocket::readyRead, socket, [socket]() { socket->readAll(); });
        socket->readAll();
    }
    const auto reply = [socket, cut](const QByteArray &bytes) {
        socket->write(bytes);
        if (!cut)
            socket->disconnectFromHost();
    };
    if (requestLine.value(0) != "GET" || target.path() != QLatin1String("/")) {
        reply(response("404 Not Found", QString(), QString()));
        return;
    }
    QString query = target.query(QUrl::FullyEncoded);
    query.replace('+', QLatin1String("%20"));
    QVariantMap values;
    for (const auto &[name, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        values.insert(name, value);
    mTitle.clear();
    mText.clear();
    emit callbackReceived(values);
    reply(response("200 OK", mTitle, mText));
}
