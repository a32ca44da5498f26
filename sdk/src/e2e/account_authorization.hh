#pragma once

#include <string>

#include "e2e/key_server_client.hh"

namespace parlovox::account {
class AuthStore;
}

namespace parlovox::e2e {

// Answers a key server's HTTP digest challenge with the credentials the core holds for the account
// username@domain (its HA1, never a clear password). The store must outlive the function.
KeyServerClient::Authorize accountAuthorization(account::AuthStore &store, std::string username, std::string domain);

} // namespace parlovox::e2e
