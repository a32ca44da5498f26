#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace parlovox {
class Address;
class AuthInfo;
} // namespace parlovox

namespace parlovox::accountmanager {

// The credential record of the account whose identity is given: same user name, and a domain that is the
// identity's (preferred) or none. Null when the core holds none.
std::shared_ptr<const AuthInfo> credentialsFor(const std::list<std::shared_ptr<const AuthInfo>> &records,
                                               const Address &identity);

// "Bearer <token>" when the record holds an access token that has not expired at now; empty otherwise.
std::string bearerAuthorization(const AuthInfo &record, time_t now);

// The answer to the first of the WWW-Authenticate values that is a digest challenge the record can answer
// (its password, or its HA1 for that realm and algorithm), SHA-256 before MD5; empty when none.
std::string digestAuthorization(const AuthInfo &record, const std::vector<std::string> &challenges,
                                const std::string &method, const std::string &target);

} // namespace parlovox::accountmanager
