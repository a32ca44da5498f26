#pragma once

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QTest>
#include <QUrl>

// A GET answered within the time-out, as JSON; an empty document when it is not.
inline QJsonDocument getJson(const QString &url, int timeoutMs = 20000) {
    QNetworkAccessManager network;
    auto reply = network.get(QNetworkRequest(QUrl(url)));
    if (!QTest::qWaitFor([reply]() { return reply->isFinished(); }, timeoutMs))
        qWarning() << "no answer from" << url;
    const auto document = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return document;
}

// Requests that reached a test service at path with credentials, read from its control list: each one follows
// its digest challenge.
inline int authenticatedRequests(const QString &controlUrl, const QString &path) {
    int count = 0;
    for (const auto &entry : getJson(controlUrl).array()) {
        const auto request = entry.toObject();
        count += request["path"].toString() == path && !request["auth"].toString().isEmpty() ? 1 : 0;
    }
    return count;
}
