#include "AccountFinder.hpp"

#include "models/address/AddressInterpreter.hpp"
#include "models/core/CoreModel.hpp"

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>

namespace AccountFinder {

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

bool isMe(const std::shared_ptr<const parlovox::Address> &address) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return false;
    if (auto account = core->getDefaultAccount()) {
        const auto contact = account->getContactAddress();
        return address && contact && contact->weakEqual(address);
    }
    return findAccount(address) != nullptr;
}

// A text names a user: authors, participants and organisers are written with the account's identity, which the
// registered contact (one device's) never equals.
bool isMe(const QString &address) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return false;
    const auto interpreted = AddressInterpreter::interpret(address);
    if (!interpreted)
        return false;
    const auto belongsTo = [&interpreted](const std::shared_ptr<parlovox::Account> &account) {
        const auto contact = account ? account->getContactAddress() : nullptr;
        const auto params = account ? account->getParams() : nullptr;
        const auto identity = params ? params->getIdentityAddress() : nullptr;
        return (contact && contact->weakEqual(interpreted)) || (identity && identity->weakEqual(interpreted));
    };
    if (auto account = core->getDefaultAccount())
        return belongsTo(account);
    for (const auto &account : core->getAccountList())
        if (belongsTo(account))
            return true;
    return false;
}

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
