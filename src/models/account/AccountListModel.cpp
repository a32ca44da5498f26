/*
 * Takes the account list and the default account from the engine together, and gives an account's
 * identity as text. Both functions are checked to run in the SDK thread.
 */
#include "AccountListModel.hpp"

#include "AccountSupport.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>

// On false the caller's structure is left as it was. CoreModel itself must already exist, since
// only its engine core is tested for null.
bool AccountListModel::read(Accounts *accounts) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountListModel]: read"));
    auto engine = CoreModel::getInstance()->getCore();
    if (!engine)
        return false;
    accounts->all = engine->getAccountList();
    accounts->defaultAccount = engine->getDefaultAccount();
    return true;
}

QString AccountListModel::identityOf(const std::shared_ptr<parlovox::Account> &account) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountListModel]: identityOf"));
    auto params = account ? account->getParams() : nullptr;
    auto identity = params ? params->getIdentityAddress() : nullptr;
    return identity ? AccountSupport::toQString(identity->asStringUriOnly()) : QString();
}
