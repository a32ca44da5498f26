#pragma once

#include "KeptMessages.hpp"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

// Stands in for the system browser (install it with QDesktopServices::setUrlHandler and "open"): records each
// address it is asked to open and, when told to, visits it the way a browser would, redirects included.
class RecordingBrowser : public QObject {
    Q_OBJECT

public:
    bool follow = true;
    Texts opened;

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
            connect(reply, &QNetworkReply::finished, reply, &QNetworkReply::deleteLater);
        });
    }

private:
    QNetworkAccessManager mNetwork;
};
