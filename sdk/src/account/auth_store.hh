#pragma once

#include <list>
#include <memory>
#include <string>

#include <parlovox/auth_info.hh>
#include <parlovox/config.hh>

namespace parlovox::account {

// The credential records of a core, kept in sections auth_info_<n> of its configuration. Digest passwords
// become HA1s as soon as the realm is known and are then forgotten.
class AuthStore {
public:
    explicit AuthStore(Config &config);

    void load();
    // Stores the record, replacing one with the same username, realm and domain; returns the stored record.
    std::shared_ptr<AuthInfo> add(const std::shared_ptr<AuthInfo> &info);
    bool remove(const std::shared_ptr<const AuthInfo> &info);
    void clear() { mRecords.clear(); }

    // The record for realm and username; an empty realm matches any, an empty domain only records without one.
    std::shared_ptr<AuthInfo> find(const std::string &realm, const std::string &username,
                                   const std::string &domain) const;
    std::list<std::shared_ptr<const AuthInfo>> list() const;

    // The record that may answer a challenge of realm for an account (records without realm or domain fit any).
    std::shared_ptr<AuthInfo> forChallenge(const std::string &username, const std::string &realm,
                                           const std::string &domain) const;
    // The HA1 answering a digest challenge of realm with algorithm, derived from the password the first time
    // (which is then dropped and the record saved); empty when the record cannot answer it.
    std::string ha1For(AuthInfo &record, const std::string &realm, const std::string &algorithm);

    void save();

private:
    Config &mConfig;
    std::list<std::shared_ptr<AuthInfo>> mRecords;
};

// Host names compare without regard to case.
bool sameHost(const std::string &a, const std::string &b);

} // namespace parlovox::account
