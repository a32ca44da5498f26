/*
 * Keeps the credential records in a list, mirrors them to numbered configuration sections and
 * chooses the one that answers a server's challenge. A digest challenge goes from
 * digestCredentials() through forChallenge() to ha1For(), which turns a clear password into HA1s
 * on first use, saves, and tells the registered callback. Reading a credential can thus change and
 * rewrite the store. The records are shared pointers, so such a change is seen by whoever else
 * holds the same record.
 */
#include "account/auth_store.hh"

#include <algorithm>
#include <cctype>

#include "sip/digest.hh"

namespace parlovox::account {

namespace {

constexpr const char *SectionPrefix = "auth_info_";

std::string sectionName(int index) {
    return SectionPrefix + std::to_string(index);
}

void writeToken(Config &config, const std::string &section, const std::string &key,
                const std::shared_ptr<BearerToken> &token) {
    if (!token)
        return;
    config.setString(section, key, token->getToken());
    config.setString(section, key + "_expires", std::to_string(static_cast<long long>(token->getExpirationTime())));
}

// An empty token reads as no token. A missing expiry reads as 0, the value the token refresh uses
// for an unknown expiry.
std::shared_ptr<BearerToken> readToken(const Config &config, const std::string &section, const std::string &key) {
    const std::string token = config.getString(section, key, "");
    if (token.empty())
        return nullptr;
    const long long expires = std::atoll(config.getString(section, key + "_expires", "0").c_str());
    return std::make_shared<BearerToken>(token, static_cast<time_t>(expires));
}

} // namespace

bool sameHost(const std::string &a, const std::string &b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // unsigned char parameters matter as well: std::tolower is undefined for negative values,
    // which a plain char beyond ASCII can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

AuthStore::AuthStore(Config &config) : mConfig(config) {}

void AuthStore::load() {
    mRecords.clear();
    // Reading stops at the first index without a username, so the sections must be numbered from 0
    // without a gap. save() keeps that up by renumbering.
    for (int index = 0; mConfig.hasEntry(sectionName(index), "username"); ++index) {
        const std::string section = sectionName(index);
        auto record = std::make_shared<AuthInfo>(
            mConfig.getString(section, "username", ""), mConfig.getString(section, "userid", ""),
            mConfig.getString(section, "passwd", ""), mConfig.getString(section, "ha1", ""),
            mConfig.getString(section, "realm", ""), mConfig.getString(section, "domain", ""));
        record->setAlgorithm(mConfig.getString(section, "algorithm", ""));
        record->setHa1ForAlgorithm("MD5", mConfig.getString(section, "ha1_md5", ""));
        record->setHa1ForAlgorithm("SHA-256", mConfig.getString(section, "ha1_sha256", ""));
        record->setAuthorizationServer(mConfig.getString(section, "authorization_server", ""));
        record->setClientId(mConfig.getString(section, "client_id", ""));
        record->setClientSecret(mConfig.getString(section, "client_secret", ""));
        record->setTokenEndpointUri(mConfig.getString(section, "token_endpoint_uri", ""));
        record->setAccessToken(readToken(mConfig, section, "access_token"));
        record->setRefreshToken(readToken(mConfig, section, "refresh_token"));
        mRecords.push_back(record);
    }
}

void AuthStore::save() {
    // Old sections are emptied first, since put skips empty values: otherwise a password dropped
    // by ha1For() or the section of a removed record would stay in the configuration.
    for (const auto &section : mConfig.getSectionsNamesList())
        if (section.rfind(SectionPrefix, 0) == 0)
            mConfig.cleanSection(section);
    int index = 0;
    for (const auto &record : mRecords) {
        const std::string section = sectionName(index++);
        auto put = [&](const char *key, const std::string &value) {
            if (!value.empty())
                mConfig.setString(section, key, value);
        };
        // Written even when empty, unlike the fields below, because load() takes a section without
        // this entry for the end of the list.
        mConfig.setString(section, "username", record->getUsername());
        put("userid", record->getUserid());
        put("passwd", record->getPassword());
        put("ha1", record->getHa1());
        put("realm", record->getRealm());
        put("domain", record->getDomain());
        put("algorithm", record->getAlgorithm());
        // The getter falls back on the general HA1, so a record holding just a 32-digit HA1
        // without algorithm is saved with both ha1 and ha1_md5.
        put("ha1_md5", record->getHa1ForAlgorithm("MD5"));
        put("ha1_sha256", record->getHa1ForAlgorithm("SHA-256"));
        put("authorization_server", record->getAuthorizationServer());
        put("client_id", record->getClientId());
        put("client_secret", record->getClientSecret());
        put("token_endpoint_uri", record->getTokenEndpointUri());
        writeToken(mConfig, section, "access_token", record->getAccessToken());
        writeToken(mConfig, section, "refresh_token", record->getRefreshToken());
    }
}

// Keeps the caller's object itself, not a copy. A replaced record gives up its place in the list
// to the new one, which matters to find(), where the first match wins.
std::shared_ptr<AuthInfo> AuthStore::add(const std::shared_ptr<AuthInfo> &info) {
    if (!info)
        return nullptr;
    auto same = std::find_if(mRecords.begin(), mRecords.end(),
                             [&](const auto &record) { return record->isEqualButAlgorithms(info); });
    if (same != mRecords.end())
        *same = info;
    else
        mRecords.push_back(info);
    // With the realm known a SIP record's password need not be kept at all. A record without domain may be an
    // address book's, whose server may ask for Basic authentication: it keeps its password until a SIP challenge
    // uses it.
    if (!info->getPassword().empty() && !info->getRealm().empty() && !info->getDomain().empty()) {
        const std::string algorithm = info->getAlgorithm().empty() ? "MD5" : info->getAlgorithm();
        // Called for its effect, the result is not needed. The record must already be in mRecords
        // here: ha1For() saves that list and tellDigested() looks the record up in it.
        ha1For(*info, info->getRealm(), algorithm);
    }
    save();
    return info;
}

// Matches the very object or another one with the same key. When nothing matches, the
// configuration is left unwritten.
bool AuthStore::remove(const std::shared_ptr<const AuthInfo> &info) {
    if (!info)
        return false;
    const auto before = mRecords.size();
    mRecords.remove_if([&](const auto &record) { return record == info || record->isEqualButAlgorithms(info); });
    if (before == mRecords.size())
        return false;
    save();
    return true;
}

std::shared_ptr<AuthInfo> AuthStore::find(const std::string &realm, const std::string &username,
                                          const std::string &domain) const {
    for (const auto &record : mRecords) {
        if (record->getUsername() != username)
            continue;
        if (!realm.empty() && !record->getRealm().empty() && record->getRealm() != realm)
            continue;
        // An empty domain is a request for records without one, not a wildcard: a record bound to
        // a domain is passed over.
        if (domain.empty() ? !record->getDomain().empty() : !sameHost(record->getDomain(), domain))
            continue;
        return record;
    }
    return nullptr;
}

std::list<std::shared_ptr<const AuthInfo>> AuthStore::list() const {
    return {mRecords.begin(), mRecords.end()};
}

// Filters by username, token, realm and domain, then takes the highest score; on a tie the earlier
// record stays, as a later one has to score strictly more.
std::shared_ptr<AuthInfo> AuthStore::forChallenge(const std::string &username, const std::string &realm,
                                                  const std::string &domain, bool fromRegistrar, bool bearer) const {
    std::shared_ptr<AuthInfo> best;
    int bestScore = -1;
    for (const auto &record : mRecords) {
        if (record->getUsername() != username)
            continue;
        // A password cannot answer a bearer challenge: the sign-in that asked for the token stored it beside it.
        if (bearer && !record->getAccessToken() && !record->getRefreshToken())
            continue;
        const bool realmFits = record->getRealm().empty()
                                   ? fromRegistrar || sameHost(realm, domain) ||
                                         (!record->getDomain().empty() && sameHost(realm, record->getDomain()))
                                   : record->getRealm() == realm;
        const bool domainFits = record->getDomain().empty() || sameHost(record->getDomain(), domain);
        if (!realmFits || !domainFits)
            continue;
        // A password given since the last challenge is the user's latest word.
        const int score = (bearer || record->getPassword().empty() ? 0 : 4) + (record->getRealm() == realm ? 2 : 0) +
                          (sameHost(record->getDomain(), domain) ? 1 : 0);
        if (score > bestScore) {
            best = record;
            bestScore = score;
        }
    }
    return best;
}

std::optional<sip::DigestCredentials> AuthStore::digestCredentials(const std::string &username,
                                                                   const std::string &domain, const std::string &realm,
                                                                   const std::string &algorithm, bool fromRegistrar) {
    auto record = forChallenge(username, realm, domain, fromRegistrar);
    if (!record)
        return std::nullopt;
    const std::string ha1 = ha1For(*record, realm, algorithm);
    if (ha1.empty())
        return std::nullopt;
    // This has to be the same choice of name as in ha1For(): the name is hashed into the HA1, so
    // sending the other one would make the digest fail.
    const std::string user = record->getUserid().empty() ? record->getUsername() : record->getUserid();
    return sip::DigestCredentials{user, realm, algorithm, ha1};
}

void AuthStore::tellDigested(const AuthInfo &record) const {
    if (!mDigested)
        return;
    // Finds the shared pointer that belongs to the reference, as the callback takes a shared one.
    // A record outside the store is not announced. Returning right after the call keeps the loop
    // off mRecords should the callback change the list.
    for (const auto &held : mRecords)
        if (held.get() == &record) {
            mDigested(held);
            return;
        }
}

std::string AuthStore::ha1For(AuthInfo &record, const std::string &realm, const std::string &algorithm) {
    if (!record.getPassword().empty()) {
        const std::string user = record.getUserid().empty() ? record.getUsername() : record.getUserid();
        const std::string password = record.getPassword();
        // Both HA1s are derived while the password is still there; once it is gone, a later
        // challenge with the other algorithm could not be answered.
        record.setHa1ForAlgorithm("MD5", sip::digestHa1("MD5", user, realm, password));
        record.setHa1ForAlgorithm("SHA-256", sip::digestHa1("SHA-256", user, realm, password));
        // The general HA1 and the algorithm are set as a pair, since getHa1ForAlgorithm() reads
        // the first in the light of the second.
        record.setHa1(record.getHa1ForAlgorithm(algorithm));
        record.setAlgorithm(algorithm);
        // The realm is part of the hash, so the record is bound to it from now on.
        if (record.getRealm().empty())
            record.setRealm(realm);
        // Cleared before save() so that the clear password does not reach the configuration, and
        // before the callback, which is told of a finished change.
        record.setPassword({});
        save();
        tellDigested(record);
    }
    // An HA1 made for another realm cannot answer this one, so the result is empty and
    // digestCredentials() gives no credentials.
    if (!record.getRealm().empty() && record.getRealm() != realm)
        return {};
    return record.getHa1ForAlgorithm(algorithm);
}

} // namespace parlovox::account
