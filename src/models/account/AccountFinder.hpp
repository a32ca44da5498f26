#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class Account;
class Address;
} // namespace parlovox

// The local account an address belongs to. SDK thread.
namespace AccountFinder {
std::shared_ptr<parlovox::Account> findAccount(const std::shared_ptr<const parlovox::Address> &address);
std::shared_ptr<parlovox::Account> findAccount(const QString &address);
// With a default account: its contact address, and for a text also its identity. Without: any account's, by
// identity for an address and by contact or identity for a text.
bool isMe(const std::shared_ptr<const parlovox::Address> &address);
bool isMe(const QString &address);
// The default account's contact address.
bool isLocal(const QString &address);
} // namespace AccountFinder
