/*
 * Wraps the account's HTTP digest answer in a callback that owns its copies of username and domain
 * but holds the store by reference.
 */
#include "e2e/account_authorization.hh"

#include "account/http_authorization.hh"
#include "logging/log.hh"

namespace parlovox::e2e {

KeyServerClient::Authorize accountAuthorization(account::AuthStore &store, std::string username, std::string domain) {
    return [&store, username = std::move(username), domain = std::move(domain)](
               const http::Response &challenge, const std::string &method, const std::string &url) {
        auto authorization = account::httpDigestAuthorization(store, username, domain, challenge, method, url);
        // Empty stands for no usable credentials; it is logged and still handed back to the
        // caller.
        if (authorization.empty())
            log(LogLevel::Warning, "e2e", "the key server asks for credentials the account does not have");
        return authorization;
    };
}

} // namespace parlovox::e2e
