#pragma once

#include <QString>

#include <memory>
#include <string>

namespace parlovox {
class Account;
class Address;
} // namespace parlovox

// The local account an address belongs to. SDK thread.
namespace AccountFinder {
std::shared_ptr<parlovox::Account> findAccount(const std::shared_ptr<const parlovox::Address> &address);
std::shared_ptr<parlovox::Account> findAccount(const QString &address);
// The default account's contact address, or with no default account any account's identity (or contact).
bool isMe(const std::shared_ptr<const parlovox::Address> &address);
bool isMe(const QString &address);
// The default account's contact address.
bool isLocal(const QString &address);
// The account's own section of the engine's configuration: "proxy_" and its position, else "account".
std::string configSection(const std::shared_ptr<parlovox::Account> &account);
} // namespace AccountFinder
