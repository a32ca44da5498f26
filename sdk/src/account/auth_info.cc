/*
 * Holds one credential record and picks which of its HA1s fits a digest algorithm: the one kept
 * for that algorithm, else the general one when its own algorithm matches.
 */
#include <parlovox/auth_info.hh>

namespace parlovox {

BearerToken::BearerToken(std::string token, time_t expirationTime)
    : mToken(std::move(token)), mExpirationTime(expirationTime) {}

AuthInfo::AuthInfo(std::string username, std::string userid, std::string password, std::string ha1, std::string realm,
                   std::string domain)
    : mUsername(std::move(username)), mUserid(std::move(userid)), mPassword(std::move(password)), mHa1(std::move(ha1)),
      mRealm(std::move(realm)), mDomain(std::move(domain)) {}

std::shared_ptr<AuthInfo> AuthInfo::clone() const {
    return std::make_shared<AuthInfo>(*this);
}

std::string AuthInfo::getHa1ForAlgorithm(const std::string &algorithm) const {
    const std::string &kept = algorithm == "SHA-256" ? mHa1Sha256 : algorithm == "MD5" ? mHa1Md5 : mHa1;
    if (!kept.empty())
        return kept;
    // Without a stated algorithm the length tells: 64 hex digits are SHA-256, other lengths count
    // as MD5. A 64-digit HA1 asked for as MD5 therefore gives an empty string.
    const std::string own = mAlgorithm.empty() ? (mHa1.size() == 64 ? "SHA-256" : "MD5") : mAlgorithm;
    return own == algorithm ? mHa1 : std::string();
}

void AuthInfo::setHa1ForAlgorithm(const std::string &algorithm, const std::string &ha1) {
    if (algorithm == "SHA-256")
        mHa1Sha256 = ha1;
    else if (algorithm == "MD5")
        mHa1Md5 = ha1;
}

// AuthStore replaces and removes records by this key; userid, password, HA1s and tokens do not
// count.
bool AuthInfo::isEqualButAlgorithms(const std::shared_ptr<const AuthInfo> &other) const {
    return other && other->mUsername == mUsername && other->mRealm == mRealm && other->mDomain == mDomain;
}

} // namespace parlovox
