#pragma once

#include <QOAuthHttpServerReplyHandler>

// The local listener that receives the browser's redirect: bound to the loopback address only, so that no other
// host can hand the sign-in a code.
class OAuthHttpServerReplyHandler : public QOAuthHttpServerReplyHandler {
    Q_OBJECT

public:
    explicit OAuthHttpServerReplyHandler(quint16 port, QObject *parent = nullptr);

    QString callback() const override;
};
