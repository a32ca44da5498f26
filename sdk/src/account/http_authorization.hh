#pragma once

#include <string>

#include "http/client.hh"

namespace parlovox::account {

class AuthStore;

// The Authorization value answering an HTTP server's digest challenge (a 401's WWW-Authenticate) for method and
// url, with the HA1 the store keeps for the account username@domain; "" when nothing fits. The servers of the
// account's own services ask this way: file transfer, the end-to-end key server.
std::string httpDigestAuthorization(AuthStore &store, const std::string &username, const std::string &domain,
                                    const http::Response &challenge, const std::string &method, const std::string &url);

} // namespace parlovox::account
