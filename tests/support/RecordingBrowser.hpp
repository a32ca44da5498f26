#pragma once

#include "KeptMessages.hpp"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

// Stands in for the system browser (install it with QDesktopServices::setUrlHandler and "open"): records each
// address it is asked to open and, when told to, visits it the way a browser would, redirects and cookies
// included, and keeps the page it ends on.
class RecordingBrowser : public QObject {
    Q_OBJECT

public:
    bool follow = true;
    Texts opened;
    // The body of the last page of each visit.
    Texts pages;

    // Its own network, for a test that signs in at the provider first (the session cookie stays in it).
    QNetworkAccessManager &network() { return mNetwork; }

public slots:
    void open(const QUrl &url) {
        opened.add(url.toString());
        if (!follow)
            return;
        // Called in the thread that asked to open the address: visit from this object's own.
        QMetaObject::invokeMethod(this, [this, url]() {
            QNetworkRequest request(url);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            auto reply = mNetwork.get(request);
            connect(reply, &QNetworkReply::finished, reply, [this, reply]() {
                pages.add(QString::fromUtf8(reply->readAll()));
                reply->deleteLater();
            });
        });
    }

private:
    QNetworkAccessManager mNetwork;
};
