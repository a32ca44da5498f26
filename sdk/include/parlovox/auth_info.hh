#pragma once

#include <ctime>
#include <memory>
#include <string>

namespace parlovox {

// An OAuth token and the time it stops being valid.
class BearerToken {
public:
    BearerToken(std::string token, time_t expirationTime);

    std::string getToken() const { return mToken; }
    time_t getExpirationTime() const { return mExpirationTime; }

private:
    std::string mToken;
    time_t mExpirationTime;
};

// One credential record. The core keeps the HA1 of a digest record and forgets the password once the realm of the
// first challenge is known; tokens and client secrets are kept as given.
class AuthInfo {
public:
    AuthInfo(std::string username, std::string userid, std::string password, std::string ha1, std::string realm,
             std::string domain);

    std::shared_ptr<AuthInfo> clone() const;

    std::string getUsername() const { return mUsername; }
    void setUsername(const std::string &username) { mUsername = username; }
    std::string getUserid() const { return mUserid; }
    void setUserid(const std::string &userid) { mUserid = userid; }
    std::string getPassword() const { return mPassword; }
    void setPassword(const std::string &password) { mPassword = password; }
    // Hex digest of "username:realm:password" with the record's algorithm.
    std::string getHa1() const { return mHa1; }
    void setHa1(const std::string &ha1) { mHa1 = ha1; }
    std::string getRealm() const { return mRealm; }
    void setRealm(const std::string &realm) { mRealm = realm; }
    std::string getDomain() const { return mDomain; }
    void setDomain(const std::string &domain) { mDomain = domain; }
    // "MD5" or "SHA-256"; empty until a challenge or the caller says.
    std::string getAlgorithm() const { return mAlgorithm; }
    void setAlgorithm(const std::string &algorithm) { mAlgorithm = algorithm; }

    // The HA1 kept for one digest algorithm ("MD5", "SHA-256"): the core keeps both once it knows the realm, so
    // a server changing algorithm needs no password again. Falls back to getHa1() when the algorithms match.
    std::string getHa1ForAlgorithm(const std::string &algorithm) const;
    void setHa1ForAlgorithm(const std::string &algorithm, const std::string &ha1);

    // Same username, realm and domain.
    bool isEqualButAlgorithms(const std::shared_ptr<const AuthInfo> &other) const;

    std::string getAuthorizationServer() const { return mAuthorizationServer; }
    void setAuthorizationServer(const std::string &url) { mAuthorizationServer = url; }
    std::string getClientId() const { return mClientId; }
    void setClientId(const std::string &clientId) { mClientId = clientId; }
    std::string getClientSecret() const { return mClientSecret; }
    void setClientSecret(const std::string &secret) { mClientSecret = secret; }
    std::string getTokenEndpointUri() const { return mTokenEndpointUri; }
    void setTokenEndpointUri(const std::string &uri) { mTokenEndpointUri = uri; }
    std::shared_ptr<BearerToken> getAccessToken() const { return mAccessToken; }
    void setAccessToken(std::shared_ptr<BearerToken> token) { mAccessToken = std::move(token); }
    std::shared_ptr<BearerToken> getRefreshToken() const { return mRefreshToken; }
    void setRefreshToken(std::shared_ptr<BearerToken> token) { mRefreshToken = std::move(token); }

private:
    std::string mUsername;
    std::string mUserid;
    std::string mPassword;
    std::string mHa1;
    std::string mRealm;
    std::string mDomain;
    std::string mAlgorithm;
    std::string mHa1Md5;
    std::string mHa1Sha256;
    std::string mAuthorizationServer;
    std::string mClientId;
    std::string mClientSecret;
    std::string mTokenEndpointUri;
    std::shared_ptr<BearerToken> mAccessToken;
    std::shared_ptr<BearerToken> mRefreshToken;
};

} // namespace parlovox
