#include "LocalAccountLookup.hpp"

#include "AccountGui.hpp"
#include "models/account/AccountFinder.hpp"
#include "tools/address/EngineLookup.hpp"

VariantObject *LocalAccountLookup::find(const QString &address) {
    // Answered whatever the engine's state: the accounts exist before the core is on.
    return requestEngineLookup(QStringLiteral("findLocalAccountByAddress"), QVariant(), [address]() -> QVariant {
        auto account = AccountFinder::findAccount(address);
        if (!account)
            return {};
        return QVariant::fromValue(new AccountGui(AccountCore::create(account)));
    });
}
