#pragma once

#include "AbstractObject.hpp"

#include <QByteArray>
#include <QOAuth2AuthorizationCodeFlow>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace parlovox {
class AuthInfo;
} // namespace parlovox

class QNetworkReply;

// One OpenID Connect sign-in for one bearer request of the engine, in the SDK thread: discovery, the
// authorization-code grant with PKCE in the user's browser, and the tokens handed back to the engine's record.
// It deletes itself after finished, whatever the outcome.
class OIDCModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(OIDCModel)

public:
    static constexpr int DefaultTimeoutMs = 120000;
    static constexpr auto DefaultScope = "offline_access";
    static constexpr auto DiscoverySuffix = "/.well-known/openid-configuration";
    // Of a provider's error text, in characters: what a toast and the browser page show.
    static constexpr int MaxShownProviderText = 300;

    OIDCModel(const std::shared_ptr<parlovox::AuthInfo> &authInfo, QObject *owner);
    ~OIDCModel() override;

    void forceTimeout();
    int getRemainingTime() const;
    bool isTimerRunning() const;
    void stopTimeoutTimer();

    // https, or http to this machine only.
    static bool isSecureEndpoint(const QUrl &url);
    static QUrl discoveryUrl(const QUrl &server);
    // The scope items of the server address's query, split at single spaces; the default scope when none.
    static QStringList scopeTokens(const QUrl &server);
    // The issuer a provider found at this address must name (OpenID Connect Discovery, section 4.3).
    static bool isIssuerOf(const QString &issuer, const QUrl &server);

signals:
    void authenticated();
    void requestFailed(const QString &error);
    void statusChanged(const QString &status);
    void finished();
    void timeoutTimerStarted();
    void timeoutTimerStopped();

private:
    void onOpenIdConfigReceived();
    void onTokenGranted();
    void onCallbackReceived(const QVariantMap &values);
    void onKeySetReceived(QNetworkReply *reply, const QString &idToken);
    void storeTokens();
    // The provider's own words when it gave any, else its error code.
    QString providerError(const QString &error, const QString &description) const;
    void onFlowStatusChanged(QAbstractOAuth::Status status);
    void onFlowRequestFailed(QAbstractOAuth::Error error);
    void onAuthorizeWithBrowser(const QUrl &url);
    void onNetworkReplyFinished(QNetworkReply *reply);
    void onTimeout();
    void closeListener();
    // Reports a failure and ends the sign-in; the engine host answers the report by aborting the authentication.
    void fail(const QString &error);
    void end();

    QOAuth2AuthorizationCodeFlow mFlow;
    std::shared_ptr<parlovox::AuthInfo> mAuthInfo;
    QTimer mTimeoutTimer;
    QUrl mServer;
    QByteArray mCodeVerifier;
    QByteArray mNonce;
    // The openid scope was asked for: the answer must bring an ID token.
    bool mOpenIdAsked = false;
    QString mIssuer;
    QUrl mKeySetUrl;
    bool mEnded = false;
    bool mFailureReported = false;
};
