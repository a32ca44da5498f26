#pragma once

#include <QDebug>
#include <QJsonDocument>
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
