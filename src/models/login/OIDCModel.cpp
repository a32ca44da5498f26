#include "OIDCModel.hpp"

#include "OAuthHttpServerReplyHandler.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <utility>

#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/id_token.hh>

namespace {
constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

std::string toStd(const QString &text) {
    return text.toUtf8().toStdString();
}

QString toQt(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::shared_ptr<parlovox::Core> engine() {
    auto model = CoreModel::getInstance();
    return model ? model->getCore() : nullptr;
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("http") ? 80 : 443) ==
               b.port(b.scheme() == QLatin1String("http") ? 80 : 443);
}

// 32 random bytes, base64url: a PKCE verifier or a nonce.
QByteArray randomText() {
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    return random.toBase64(Base64Url);
}

QString withoutTrailingSlash(QString text) {
    if (text.endsWith('/'))
        text.chop(1);
    return text;
}
} // namespace

bool OIDCModel::isSecureEndpoint(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return QHostAddress(url.host()).isLoopback();
}

QUrl OIDCModel::discoveryUrl(const QUrl &server) {
    QUrl url = server;
    url.setPath(server.path(QUrl::FullyDecoded) + QLatin1String(DiscoverySuffix), QUrl::DecodedMode);
    return url;
}

bool OIDCModel::isIssuerOf(const QString &issuer, const QUrl &server) {
    const QString expected =
        server.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
    return !issuer.isEmpty() && withoutTrailingSlash(issuer) == withoutTrailingSlash(expected);
}

QStringList OIDCModel::scopeTokens(const QUrl &server) {
    QStringList tokens;
    const QUrlQuery query(server);
    if (server.hasQuery() && query.hasQueryItem(QStringLiteral("scope"))) {
        for (const QString &token : query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded).split(' '))
            if (!tokens.contains(token))
                tokens << token;
    }
    if (tokens.isEmpty()) {
        tokens << QString::fromLatin1(DefaultScope);
        qDebug().noquote() << QStringLiteral("No scope found in authorization URL, using default scope [%1]")
                                  .arg(QLatin1String(DefaultScope));
    }
    return tokens;
}

OIDCModel::OIDCModel(const std::shared_ptr<parlovox::AuthInfo> &authInfo, QObject *owner)
    : QObject(nullptr), mAuthInfo(authInfo) {
    Q_UNUSED(owner)
    Thread::mustBeInParlovoxThread(getClassName());
    connect(this, &OIDCModel::finished, this, &OIDCModel::deleteLater);
    auto core = engine();
    auto config = core ? core->getConfig() : nullptr;

    const int port = config ? config->getInt("app", "oidc_redirect_uri_port", 0) : 0;
    qInfo().noquote() << QStringLiteral("OIDC Redirect URI Port set to [%1]").arg(port);
    auto listener = new OAuthHttpServerReplyHandler(static_cast<quint16>(port), this);
    mServer = QUrl(toQt(mAuthInfo ? mAuthInfo->getAuthorizationServer() : std::string()), QUrl::TolerantMode);
    // The engine host connects to this model only once it is built: tell it on the next turn of the loop.
    if (!listener->isListening()) {
        qWarning().noquote() << log().arg(
            QStringLiteral("OAuthHttpServerReplyHandler is not listening on port %1").arg(port));
        QTimer::singleShot(0, this, [this]() { fail(tr("OAuthHttpServerReplyHandler is not listening")); });
        return;
    }
    if (!isSecureEndpoint(mServer)) {
        qWarning().noquote() << log().arg(QStringLiteral("Insecure identity provider address [%1]")
                                              .arg(mServer.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
        QTimer::singleShot(0, this, [this]() { fail(tr("oidc_authentication_insecure_endpoint_error")); });
        return;
    }

    mFlow.setReplyHandler(listener);
    mFlow.setAuthorizationUrl(mServer);
    auto network = new QNetworkAccessManager(&mFlow);
    mFlow.setNetworkAccessManager(network);

    const QUrlQuery query(mServer);
    QString clientId =
        config ? toQt(config->getString("app", "oidc_client_id", toStd(QCoreApplication::applicationName())))
               : QCoreApplication::applicationName();
    if (mServer.hasQuery() && query.hasQueryItem(QStringLiteral("client_id")))
        clientId = query.queryItemValue(QStringLiteral("client_id"), QUrl::FullyDecoded);
    mFlow.setClientIdentifier(clientId);
    mAuthInfo->setClientId(clientId.toStdString());
    qInfo().noquote() << QStringLiteral("OIDC Client ID set to [%1]").arg(clientId);

    // Only a record of the same provider may give its secret away.
    if (core) {
        for (const auto &record : core->getAuthInfoList()) {
            if (!record || toQt(record->getClientId()) != clientId ||
                !sameOrigin(QUrl(toQt(record->getAuthorizationServer())), mServer))
                continue;
            qInfo().noquote() << QStringLiteral("AuthInfo found for client id [%1]").arg(clientId);
            qInfo().noquote() << QStringLiteral("client secret found for client id [%1]").arg(clientId);
            mFlow.setClientIdentifierSharedKey(toQt(record->getClientSecret()));
            break;
        }
    }

    const QStringList scopes = scopeTokens(mServer);
    mFlow.setScope(scopes.join(' '));
    mOpenIdAsked = scopes.contains(QStringLiteral("openid"));
    qInfo().noquote() << QStringLiteral("OIDC Scope set to [%1]").arg(mFlow.scope());

    const int timeout = config ? config->getInt("app", "oidc_timeout_ms", DefaultTimeoutMs) : DefaultTimeoutMs;
    mTimeoutTimer.setInterval(timeout > 0 ? timeout : DefaultTimeoutMs);

    connect(&mTimeoutTimer, &QTimer::timeout, this, &OIDCModel::onTimeout);
    connect(network, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply *reply, QAuthenticator *authenticator) {
                qInfo().noquote()
                    << QStringLiteral("authenticationRequired  url [%1]").arg(reply->url().toString(QUrl::RemoveQuery));
                if (mFlow.clientIdentifierSharedKey().isEmpty()) {
                    qWarning().noquote() << log().arg(
                        QStringLiteral("client secret not found for client id [%1]").arg(mFlow.clientIdentifier()));
                    return;
                }
                authenticator->setUser(mFlow.clientIdentifier());
                authenticator->setPassword(mFlow.clientIdentifierSharedKey());
            });
    connect(network, &QNetworkAccessManager::finished, this, &OIDCModel::onNetworkReplyFinished);
    connect(&mFlow, &QAbstractOAuth::statusChanged, this, &OIDCModel::onFlowStatusChanged);
    connect(&mFlow, &QAbstractOAuth::requestFailed, this, &OIDCModel::onFlowRequestFailed);
    connect(&mFlow, &QAbstractOAuth::authorizeWithBrowser, this, &OIDCModel::onAuthorizeWithBrowser);
    // The provider refused in the browser (access_denied and the like).
    connect(&mFlow, &QAbstractOAuth2::error, this,
            [this](const QString &error, const QString &description, const QUrl &) {
                qWarning().noquote() << log().arg(QStringLiteral("Authorization refused: %1").arg(error));
                fail(providerError(error, description));
            });
    connect(listener, &OAuthHttpServerReplyHandler::callbackReceived, this, &OIDCModel::onCallbackReceived);

    mTimeoutTimer.start();
    emit timeoutTimerStarted();

    connect(&mFlow, &QAbstractOAuth::finished, this, [this](QNetworkReply *reply) {
        connect(reply, &QNetworkReply::errorOccurred, reply, [reply]() { qDebug().noquote() << reply->errorString(); });
    });
    connect(this, &OIDCModel::authenticated, this, &OIDCModel::onTokenGranted);

    // PKCE (S256): the challenge goes with the browser's request, the verifier only to the token endpoint.
    mCodeVerifier = randomText();
    // The nonce ties the ID token to this sign-in: a token replayed from another one does not carry it.
    mNonce = randomText();
    // Qt's own state is 8 characters: too few to keep another page from completing this sign-in.
    mFlow.setState(QString::fromLatin1(randomText()));
    mFlow.setModifyParametersFunction([this](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
        parameters->insert(QStringLiteral("application_type"), QStringLiteral("native"));
        switch (stage) {
        case QAbstractOAuth::Stage::RequestingTemporaryCredentials:
            emit statusChanged(tr("oidc_authentication_request_temporary_credentials_message"));
            break;
        case QAbstractOAuth::Stage::RequestingAuthorization:
            parameters->insert(
                QStringLiteral("code_challenge"),
                QString::fromLatin1(
                    QCryptographicHash::hash(mCodeVerifier, QCryptographicHash::Sha256).toBase64(Base64Url)));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            parameters->insert(QStringLiteral("nonce"), QString::fromLatin1(mNonce));
            emit statusChanged(tr("oidc_authentication_request_authorization_message"));
            break;
        case QAbstractOAuth::Stage::RequestingAccessToken:
            parameters->insert(QStringLiteral("code_verifier"), QString::fromLatin1(mCodeVerifier));
            emit statusChanged(tr("oidc_authentication_request_token_message"));
            break;
        case QAbstractOAuth::Stage::RefreshingAccessToken:
            emit statusChanged(tr("oidc_authentication_refresh_token_message"));
            break;
        }
    });

    const QUrl discovery = discoveryUrl(mServer);
    qInfo().noquote() << log().arg(QStringLiteral("Get request %1").arg(discovery.toString()));
    auto reply = network->get(QNetworkRequest(discovery));
    connect(reply, &QNetworkReply::finished, this, &OIDCModel::onOpenIdConfigReceived);
}

OIDCModel::~OIDCModel() {
    // The flow goes before its listener (a child of this model): let it forget the listener first.
    mFlow.setReplyHandler(nullptr);
}

int OIDCModel::getRemainingTime() const {
    return mTimeoutTimer.remainingTime();
}

bool OIDCModel::isTimerRunning() const {
    return mTimeoutTimer.isActive();
}

void OIDCModel::stopTimeoutTimer() {
    mTimeoutTimer.stop();
    emit timeoutTimerStopped();
}

void OIDCModel::closeListener() {
    if (auto listener = qobject_cast<OAuthHttpServerReplyHandler *>(mFlow.replyHandler()))
        listener->close();
}

void OIDCModel::end() {
    mEnded = true;
    closeListener();
    emit finished();
}

void OIDCModel::fail(const QString &error) {
    if (mEnded)
        return;
    if (mTimeoutTimer.isActive())
        stopTimeoutTimer();
    mFailureReported = true;
    emit requestFailed(error);
    end();
}

void OIDCModel::onOpenIdConfigReceived() {
    auto reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || mEnded)
        return;
    reply->deleteLater();
    qInfo().noquote() << log().arg(QStringLiteral("OpenID config received"));
    const QByteArray body = reply->readAll();
    qInfo().noquote() << log().arg(QStringLiteral("Reply : %1").arg(QString::fromUtf8(body)));
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull()) {
        qWarning().noquote() << log().arg(QStringLiteral("Reply is empty"));
        fail(tr("oidc_authentication_empty_reply_error"));
        return;
    }
    const QVariantMap map = document.object().toVariantMap();
    if (!map.contains(QStringLiteral("authorization_endpoint"))) {
        qWarning().noquote() << log().arg(QStringLiteral("No authorization endpoint found in OpenID configuration"));
        fail(tr("oidc_authentication_no_auth_found_in_config_error"));
        return;
    }
    const QUrl authorization(map.value(QStringLiteral("authorization_endpoint")).toString());
    mFlow.setAuthorizationUrl(authorization);
    if (!map.contains(QStringLiteral("token_endpoint"))) {
        qWarning().noquote() << log().arg(QStringLiteral("No token endpoint found in OpenID configuration"));
        fail(tr("oidc_authentication_no_token_found_in_config_error"));
        return;
    }
    const QString tokenText = map.value(QStringLiteral("token_endpoint")).toString();
    const QUrl token(tokenText);
    if (!isSecureEndpoint(authorization) || !isSecureEndpoint(token)) {
        qWarning().noquote() << log().arg(QStringLiteral("Insecure endpoint in OpenID configuration"));
        fail(tr("oidc_authentication_insecure_endpoint_error"));
        return;
    }
    // Endpoints of a document that names another issuer are not this provider's.
    const QString issuer = map.value(QStringLiteral("issuer")).toString();
    if (!isIssuerOf(issuer, mServer)) {
        qWarning().noquote() << log().arg(QStringLiteral("Issuer of the OpenID configuration [%1] is not [%2]")
                                              .arg(issuer, mServer.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
        fail(tr("oidc_authentication_wrong_issuer_error"));
        return;
    }
    mIssuer = issuer;
    mKeySetUrl = QUrl(map.value(QStringLiteral("jwks_uri")).toString());
    if (!mKeySetUrl.isEmpty() && !isSecureEndpoint(mKeySetUrl)) {
        qWarning().noquote() << log().arg(QStringLiteral("Insecure key set address in OpenID configuration"));
        fail(tr("oidc_authentication_insecure_endpoint_error"));
        return;
    }
    qInfo().noquote() << log().arg(QStringLiteral("Set token url %1").arg(tokenText));
    mFlow.setAccessTokenUrl(token);
    mAuthInfo->setTokenEndpointUri(toStd(token.toString()));
    qInfo().noquote() << log().arg(QStringLiteral("Grant open id config"));
    mFlow.grant();
}

void OIDCModel::onAuthorizeWithBrowser(const QUrl &url) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mEnded)
        return;
    qInfo().noquote() << QStringLiteral("Browser authentication url : %1").arg(url.toString());
    emit statusChanged(tr("oidc_authentication_request_auth_message"));
    mTimeoutTimer.start();
    emit timeoutTimerStarted();
    QDesktopServices::openUrl(url);
}

void OIDCModel::onFlowStatusChanged(QAbstractOAuth::Status status) {
    if (mEnded)
        return;
    switch (status) {
    case QAbstractOAuth::Status::NotAuthenticated:
        qInfo().noquote() << log().arg(QStringLiteral("Not authenticated"));
        emit statusChanged(tr("oidc_authentication_not_authenticated_message"));
        fail(tr("oidc_authentication_not_authenticated_message"));
        break;
    case QAbstractOAuth::Status::TemporaryCredentialsReceived:
        qInfo().noquote() << log().arg(QStringLiteral("Temporary credentials received"));
        emit statusChanged(tr("oidc_authentication_temporary_credentials_message"));
        break;
    case QAbstractOAuth::Status::Granted:
        qInfo().noquote() << log().arg(QStringLiteral("Authentication granted"));
        stopTimeoutTimer();
        emit statusChanged(tr("oidc_authentication_granted_message"));
        emit authenticated();
        break;
    case QAbstractOAuth::Status::RefreshingToken:
        qInfo().noquote() << log().arg(QStringLiteral("Refreshing token"));
        emit statusChanged(tr("oidc_authentication_refresh_message"));
        break;
    }
}

void OIDCModel::onFlowRequestFailed(QAbstractOAuth::Error error) {
    if (mEnded)
        return;
    const QMetaObject &meta = QAbstractOAuth::staticMetaObject;
    const char *name = meta.enumerator(meta.indexOfEnumerator("Error")).valueToKey(static_cast<int>(error));
    qWarning().noquote() << log().arg(QStringLiteral("RequestFailed:%1").arg(QLatin1String(name ? name : "")));
    switch (error) {
    case QAbstractOAuth::Error::NetworkError:
        qWarning().noquote() << log().arg(QStringLiteral("Network error"));
        fail(tr("oidc_authentication_network_error"));
        break;
    case QAbstractOAuth::Error::ServerError:
        qWarning().noquote() << log().arg(QStringLiteral("Server error"));
        fail(tr("oidc_authentication_server_error"));
        break;
    case QAbstractOAuth::Error::OAuthTokenNotFoundError:
        qWarning().noquote() << log().arg(QStringLiteral("OAuth token not found"));
        fail(tr("oidc_authentication_token_not_found_error"));
        break;
    case QAbstractOAuth::Error::OAuthTokenSecretNotFoundError:
        qWarning().noquote() << log().arg(QStringLiteral("OAuth token secret not found"));
        fail(tr("oidc_authentication_token_secret_not_found_error"));
        break;
    case QAbstractOAuth::Error::OAuthCallbackNotVerified:
        qWarning().noquote() << log().arg(QStringLiteral("OAuth callback not verified"));
        fail(tr("oidc_authentication_callback_not_verified_error"));
        break;
    default:
        fail(tr("oidc_authentication_server_error"));
        break;
    }
}

// This Qt only logs a refused token exchange; without this the sign-in would wait for its time-out.
void OIDCModel::onNetworkReplyFinished(QNetworkReply *reply) {
    if (mEnded || !reply || mFlow.accessTokenUrl().isEmpty() ||
        reply->url().adjusted(QUrl::RemoveQuery) != mFlow.accessTokenUrl().adjusted(QUrl::RemoveQuery))
        return;
    if (reply->error() == QNetworkReply::NoError)
        return;
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    qWarning().noquote() << log().arg(QStringLiteral("Token request failed: %1").arg(reply->errorString()));
    if (!answered) {
        fail(tr("oidc_authentication_network_error"));
        return;
    }
    // An OAuth error answer (RFC 6749, section 5.2); peeked, so that the flow still reads what it reads.
    const QJsonObject answer = QJsonDocument::fromJson(reply->peek(reply->bytesAvailable())).object();
    const QString error = answer.value(QStringLiteral("error")).toString();
    fail(error.isEmpty() ? tr("oidc_authentication_server_error")
                         : providerError(error, answer.value(QStringLiteral("error_description")).toString()));
}

QString OIDCModel::providerError(const QString &error, const QString &description) const {
    const QString text = description.isEmpty() ? error : description;
    if (text.size() <= MaxShownProviderText)
        return tr("oidc_authentication_provider_error").arg(text);
    // A text that long would run off the window: the log keeps the whole of it.
    qWarning().noquote() << log().arg(QStringLiteral("Provider's error text: %1").arg(text));
    QString shown = text.left(MaxShownProviderText - 1);
    if (shown.back().isHighSurrogate())
        shown.chop(1);
    return tr("oidc_authentication_provider_error").arg(shown + QChar(0x2026));
}

// What the browser shows once it is back: the provider's refusal, or that the sign-in goes on here.
void OIDCModel::onCallbackReceived(const QVariantMap &values) {
    auto listener = qobject_cast<OAuthHttpServerReplyHandler *>(sender());
    if (!listener)
        return;
    const QString title = QCoreApplication::applicationName();
    const QString error = values.value(QStringLiteral("error")).toString();
    if (!error.isEmpty()) {
        listener->setPage(title, providerError(error, values.value(QStringLiteral("error_description")).toString()));
        return;
    }
    if (values.value(QStringLiteral("code")).toString().isEmpty() || mFlow.state().isEmpty() ||
        values.value(QStringLiteral("state")).toString() != mFlow.state()) {
        // The flow drops such an answer and goes on waiting for the real one.
        qWarning().noquote() << log().arg(QStringLiteral("Redirect without code or with another state"));
        listener->setPage(title, tr("oidc_authentication_callback_not_verified_error"));
        return;
    }
    listener->setPage(title, tr("oidc_authentication_browser_page_received").arg(title));
}

void OIDCModel::onTimeout() {
    if (mEnded)
        return;
    qWarning().noquote() << log().arg(QStringLiteral("Timeout reached for OpenID connection."));
    closeListener();
    if (auto core = engine())
        core->abortAuthentication(mAuthInfo);
    stopTimeoutTimer();
    const QString text = tr("oidc_authentication_timeout_message");
    emit statusChanged(text);
    // Already aborted: the engine host's answer to the report finds nothing left to do.
    mEnded = true;
    mFailureReported = true;
    emit requestFailed(text);
    end();
}

void OIDCModel::forceTimeout() {
    if (mEnded)
        return;
    qWarning().noquote() << log().arg(QStringLiteral("Force timeout for OpenID connection."));
    stopTimeoutTimer();
    closeListener();
    if (auto core = engine())
        core->abortAuthentication(mAuthInfo);
    const QString text = tr("oidc_authentication_timeout_message");
    emit statusChanged(text);
    // Reported like every other end, unless this is already the engine host's answer to a report.
    mEnded = true;
    if (!std::exchange(mFailureReported, true))
        emit requestFailed(text);
    end();
}

// An ID token is used only once its signature, issuer, audience, expiry and nonce hold.
void OIDCModel::onTokenGranted() {
    if (mEnded)
        return;
    const QString idToken = mFlow.extraTokens().value(QStringLiteral("id_token")).toString();
    if (idToken.isEmpty()) {
        // The registrar wants the ID token the openid scope asked for: the access token is not it.
        auto core = engine();
        if (core && mOpenIdAsked && core->getConfig()->getBool("app", "oidc_use_id_token", false)) {
            qWarning().noquote() << log().arg(QStringLiteral("No ID token in the answer to the openid scope"));
            fail(tr("oidc_authentication_no_id_token_error"));
            return;
        }
        storeTokens();
        return;
    }
    if (mKeySetUrl.isEmpty()) {
        qWarning().noquote() << log().arg(QStringLiteral("No key set (jwks_uri) to check the ID token with"));
        fail(tr("oidc_authentication_id_token_error"));
        return;
    }
    qInfo().noquote() << log().arg(QStringLiteral("Get key set %1").arg(mKeySetUrl.toString()));
    QNetworkRequest request(mKeySetUrl);
    request.setTransferTimeout(mTimeoutTimer.interval());
    auto reply = mFlow.networkAccessManager()->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, idToken]() { onKeySetReceived(reply, idToken); });
}

void OIDCModel::onKeySetReceived(QNetworkReply *reply, const QString &idToken) {
    reply->deleteLater();
    if (mEnded)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << log().arg(QStringLiteral("Key set request failed: %1").arg(reply->errorString()));
        fail(tr("oidc_authentication_id_token_error"));
        return;
    }
    const parlovox::IdTokenExpectation expected{toStd(mIssuer), toStd(mFlow.clientIdentifier()), mNonce.toStdString()};
    const auto check = parlovox::checkIdToken(toStd(idToken), reply->readAll().toStdString(), expected);
    if (check != parlovox::IdTokenCheck::Valid) {
        qWarning().noquote() << log().arg(
            QStringLiteral("ID token refused: %1").arg(QLatin1String(parlovox::toString(check))));
        fail(tr("oidc_authentication_id_token_error"));
        return;
    }
    storeTokens();
}

void OIDCModel::storeTokens() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime expiration = mFlow.expirationAt();
    const time_t expiresAt = expiration.isValid() ? static_cast<time_t>(expiration.toSecsSinceEpoch()) : 0;
    qInfo().noquote() << QStringLiteral("Authenticated for %1s").arg(expiration.isValid() ? now.secsTo(expiration) : 0);

    auto core = engine();
    auto factory = parlovox::Factory::get();
    const QVariantMap extra = mFlow.extraTokens();
    const bool useIdToken = core && core->getConfig()->getBool("app", "oidc_use_id_token", false);
    const QString idToken = extra.value(QStringLiteral("id_token")).toString();
    const QString token = useIdToken && !idToken.isEmpty() ? idToken : mFlow.token();
    mAuthInfo->setAccessToken(factory->createBearerToken(toStd(token), expiresAt));

    const QString refreshToken = mFlow.refreshToken();
    if (refreshToken.isEmpty()) {
        qWarning().noquote() << log().arg(QStringLiteral("No refresh token found"));
    } else {
        bool known = false;
        const qint64 refreshExpiresIn = extra.value(QStringLiteral("refresh_expires_in")).toLongLong(&known);
        const time_t refreshExpiresAt =
            known && refreshExpiresIn > 0 ? static_cast<time_t>(now.toSecsSinceEpoch() + refreshExpiresIn) : 0;
        mAuthInfo->setRefreshToken(factory->createBearerToken(toStd(refreshToken), refreshExpiresAt));
    }
    mEnded = true;
    if (core)
        core->addAuthInfo(mAuthInfo);
    if (auto model = CoreModel::getInstance())
        emit model->bearerAccountAdded();
    end();
}
