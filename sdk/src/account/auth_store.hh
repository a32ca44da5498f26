#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>

#include "sip/digest.hh"

namespace parlovox::account {

// The credential records of a core, kept in sections auth_info_<n> of its configuration. Digest passwords
// become HA1s as soon as the realm is known and are then forgotten.
class AuthStore {
public:
    // Told, once saved, of each record whose clear password has just been replaced by its HA1s.
    using Digested = std::function<void(const std::shared_ptr<const AuthInfo> &)>;

    explicit AuthStore(Config &config);
    void onDigested(Digested digested) { mDigested = std::move(digested); }

    void load();
    // Stores the record, replacing one with the same username, realm and domain; returns the stored record.
    std::shared_ptr<AuthInfo> add(const std::shared_ptr<AuthInfo> &info);
    bool remove(const std::shared_ptr<const AuthInfo> &info);
    void clear() { mRecords.clear(); }

    // The record for realm and username; an empty realm matches any, an empty domain only records without one.
    std::shared_ptr<AuthInfo> find(const std::string &realm, const std::string &username,
                                   const std::string &domain) const;
    std::list<std::shared_ptr<const AuthInfo>> list() const;

    // The record that may answer a challenge of realm for the account of domain. Only the account's own servers
    // get an answer: a record bound to a realm answers that realm, one not bound yet a realm naming the account's
    // domain (or its own), or any realm of the account's registrar, whose challenge then binds it; a record
    // without domain fits any account. A bearer challenge gets only a record that holds a token.
    std::shared_ptr<AuthInfo> forChallenge(const std::string &username, const std::string &realm,
                                           const std::string &domain, bool fromRegistrar = false,
                                           bool bearer = false) const;
    // What answers a digest challenge of realm with algorithm for the account of username and domain: the
    // record forChallenge finds, when it holds an HA1 for that algorithm.
    std::optional<sip::DigestCredentials> digestCredentials(const std::string &username, const std::string &domain,
                                                            const std::string &realm, const std::string &algorithm,
                                                            bool fromRegistrar = false);
    // The HA1 answering a digest challenge of realm with algorithm, derived from the password the first time
    // (which is then dropped and the record saved); empty when the record cannot answer it.
    std::string ha1For(AuthInfo &record, const std::string &realm, const std::string &algorithm);

    void save();

private:
    void tellDigested(const AuthInfo &record) const;

    Config &mConfig;
    std::list<std::shared_ptr<AuthInfo>> mRecords;
    Digested mDigested;
};

// Host names compare without regard to case.
bool sameHost(const std::string &a, const std::string &b);

} // namespace parlovox::account
