/*
 * Matches addresses against the accounts of the running core. Texts first go through
 * AddressInterpreter, and a text it cannot interpret matches nothing. findAccount compares
 * identities only, while isMe also accepts a contact address when it goes through isAddressOf.
 * Without a core, the lookups answer null or false.
 */
#include "AccountFinder.hpp"

#include "models/address/AddressInterpreter.hpp"
#include "models/core/CoreModel.hpp"

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>

namespace AccountFinder {

// Returns the first match in the core's order, so when two accounts share an identity the earlier
// one wins. Accounts without parameters or identity are passed over.
std::shared_ptr<parlovox::Account> findAccount(const std::shared_ptr<const parlovox::Address> &address) {
    auto core = CoreModel::getInstanceCore();
    if (!core || !address)
        return nullptr;
    for (const auto &account : core->getAccountList()) {
        const auto params = account ? account->getParams() : nullptr;
        const auto identity = params ? params->getIdentityAddress() : nullptr;
        if (identity && identity->weakEqual(address))
            return account;
    }
    return nullptr;
}

std::shared_ptr<parlovox::Account> findAccount(const QString &address) {
    auto interpreted = AddressInterpreter::interpret(address);
    return interpreted ? findAccount(interpreted) : nullptr;
}

namespace {
// The account's own address: its registered contact, or its identity, under which it organises meetings.
bool isAddressOf(const std::shared_ptr<parlovox::Account> &account,
                 const std::shared_ptr<const parlovox::Address> &address) {
    if (!account || !address)
        return false;
    const auto contact = account->getContactAddress();
    const auto params = account->getParams();
    const auto identity = params ? params->getIdentityAddress() : nullptr;
    return (contact && contact->weakEqual(address)) || (identity && identity->weakEqual(address));
}
} // namespace

// A default account decides alone: with accounts A and B and A as default, B's address gives
// false. With no default, B's identity is found through findAccount and gives true.
bool isMe(const std::shared_ptr<const parlovox::Address> &address) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return false;
    if (auto account = core->getDefaultAccount())
        return isAddressOf(account, address);
    return findAccount(address) != nullptr;
}

bool isMe(const QString &address) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return false;
    const auto interpreted = AddressInterpreter::interpret(address);
    // The interpreted address may still be null here; isAddressOf then answers false.
    if (auto account = core->getDefaultAccount())
        return isAddressOf(account, interpreted);
    if (!interpreted)
        return false;
    // Unlike the overload for an address, this search tests the contact of each account as well as
    // its identity.
    for (const auto &account : core->getAccountList())
        if (isAddressOf(account, interpreted))
            return true;
    return false;
}

// Compares the contact only, so the default account's identity is not enough to make an address
// local.
bool isLocal(const QString &address) {
    auto core = CoreModel::getInstanceCore();
    auto account = core ? core->getDefaultAccount() : nullptr;
    if (!account)
        return false;
    const auto interpreted = AddressInterpreter::interpret(address);
    const auto contact = account->getContactAddress();
    return interpreted && contact && contact->weakEqual(interpreted);
}

} // namespace AccountFinder
