#pragma once

#include <QString>

#include <list>
#include <memory>

namespace parlovox {
class Account;
} // namespace parlovox

// What the account list reads of the engine. SDK thread only.
class AccountListModel {
public:
    struct Accounts {
        // In the engine's order.
        std::list<std::shared_ptr<parlovox::Account>> all;
        std::shared_ptr<parlovox::Account> defaultAccount;
    };

    // False while there is no engine core to read.
    static bool read(Accounts *accounts);
    // The account's identity address as the list's cores show it; empty for a null account or one without identity.
    static QString identityOf(const std::shared_ptr<parlovox::Account> &account);
};
