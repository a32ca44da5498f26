#pragma once

#include <memory>
#include <string>

namespace parlovox {

class RemoteContactDirectory;

namespace Ldap {
enum class AuthMethod : int { Anonymous = 0, Simple = 1 };
// Default follows the core's TLS policy, which verifies.
enum class CertVerificationMode : int { Default = -1, Disabled = 0, Enabled = 1 };
enum class DebugLevel : int { Off = 0, Verbose = 1 };
} // namespace Ldap

// How to query one LDAP server. The directory made from these parameters keeps them: changes apply to the next
// query.
class LdapParams {
public:
    bool getEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    std::string getBindDn() const { return mBindDn; }
    void setBindDn(const std::string &dn) { mBindDn = dn; }
    // Never written to a log.
    std::string getPassword() const { return mPassword; }
    void setPassword(const std::string &password) { mPassword = password; }
    Ldap::AuthMethod getAuthMethod() const { return mAuthMethod; }
    void setAuthMethod(Ldap::AuthMethod method) { mAuthMethod = method; }
    // StartTLS on an ldap:// server; ldaps:// always uses TLS.
    bool tlsEnabled() const { return mTls; }
    void enableTls(bool enable) { mTls = enable; }
    Ldap::CertVerificationMode getServerCertificatesVerificationMode() const { return mVerification; }
    void setServerCertificatesVerificationMode(Ldap::CertVerificationMode mode) { mVerification = mode; }
    std::string getBaseObject() const { return mBaseObject; }
    void setBaseObject(const std::string &base) { mBaseObject = base; }
    // Every "*" of the filter stands for the searched text (escaped as RFC 4515 says, matched as a substring).
    std::string getFilter() const { return mFilter; }
    void setFilter(const std::string &filter) { mFilter = filter; }
    // Milliseconds between two queries to this server.
    int getDelay() const { return mDelay; }
    void setDelay(int ms) { mDelay = ms; }
    // Comma-separated attribute names.
    std::string getNameAttribute() const { return mNameAttribute; }
    void setNameAttribute(const std::string &attributes) { mNameAttribute = attributes; }
    std::string getSipAttribute() const { return mSipAttribute; }
    void setSipAttribute(const std::string &attributes) { mSipAttribute = attributes; }
    // Domain given to SIP values that have none.
    std::string getSipDomain() const { return mSipDomain; }
    void setSipDomain(const std::string &domain) { mSipDomain = domain; }
    Ldap::DebugLevel getDebugLevel() const { return mDebugLevel; }
    void setDebugLevel(Ldap::DebugLevel level) { mDebugLevel = level; }

private:
    friend class RemoteContactDirectory;

    // Held here so that a directory made again from these parameters keeps the address of the one it replaces.
    std::string mServerUrl;
    bool mEnabled = true;
    std::string mBindDn;
    std::string mPassword;
    Ldap::AuthMethod mAuthMethod = Ldap::AuthMethod::Simple;
    bool mTls = true;
    Ldap::CertVerificationMode mVerification = Ldap::CertVerificationMode::Default;
    std::string mBaseObject;
    std::string mFilter = "(sn=*)";
    int mDelay = 2000;
    std::string mNameAttribute = "sn";
    std::string mSipAttribute = "mobile,telephoneNumber,homePhone,sn";
    std::string mSipDomain;
    Ldap::DebugLevel mDebugLevel = Ldap::DebugLevel::Off;
};

// A directory the contact search may query.
class RemoteContactDirectory {
public:
    enum class Type : int { CardDAV = 0, LDAP = 1 };

    // An empty serverUrl keeps the address the parameters already hold.
    RemoteContactDirectory(const std::string &serverUrl, std::shared_ptr<LdapParams> params)
        : mLdapParams(params ? std::move(params) : std::make_shared<LdapParams>()) {
        if (!serverUrl.empty())
            setServerUrl(serverUrl);
    }

    Type getType() const { return Type::LDAP; }
    // "ldap://host[:port]" or "ldaps://host[:port]".
    std::string getServerUrl() const { return mLdapParams->mServerUrl; }
    void setServerUrl(const std::string &url) { mLdapParams->mServerUrl = url; }
    // Most results asked of the server.
    unsigned getLimit() const { return mLimit; }
    void setLimit(unsigned limit) { mLimit = limit; }
    // Seconds.
    unsigned getTimeout() const { return mTimeout; }
    void setTimeout(unsigned seconds) { mTimeout = seconds; }
    // Shorter search texts do not reach the server.
    unsigned getMinCharacters() const { return mMinCharacters; }
    void setMinCharacters(unsigned count) { mMinCharacters = count; }
    std::shared_ptr<LdapParams> getLdapParams() const { return mLdapParams; }

private:
    std::shared_ptr<LdapParams> mLdapParams;
    unsigned mLimit = 50;
    unsigned mTimeout = 5;
    unsigned mMinCharacters = 0;
};

} // namespace parlovox
