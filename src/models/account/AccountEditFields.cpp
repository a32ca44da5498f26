/*
 * Moves the account page's values between the SDK, the model and a plain struct by expanding the
 * field table three times, once per direction. Each expansion defines a macro that picks the table
 * column it needs, so the three functions cover the same fields in the same order. The table's
 * expressions use local names found here, such as the helpers text and addressText, and compile
 * only where those names are in scope.
 */
#include "AccountEditFields.hpp"

#include "AccountModel.hpp"
#include "AccountSupport.hpp"
#include "Thread.hpp"

#include <parlovox/address.hh>
#include <parlovox/core.hh>

namespace {
QString text(const std::string &value) {
    return AccountSupport::toQString(value);
}

QString addressText(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? text(address->asString()) : QString();
}

QString firstRouteText(const parlovox::AccountParams &params) {
    const auto routes = params.getRoutesAddresses();
    return routes.empty() ? QString() : addressText(routes.front());
}
} // namespace

QString AccountEditFields::shown(parlovox::TransportType transport) {
    return ParlovoxEnums::transportTypeToString(ParlovoxEnums::fromSdk(transport));
}

AccountEditFields AccountEditFields::fromAccount(const std::shared_ptr<parlovox::Account> &account,
                                                 const std::shared_ptr<const parlovox::AccountParams> &params) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountEditFields]: fromAccount"));
    // The table reads the STUN server and ICE through policy without a null test, so parameters
    // without a policy get a newly created one to read from; it is not stored back into them.
    auto policy = params->getNatPolicy();
    if (!policy)
        policy = account->getCore()->createNatPolicy();
    AccountEditFields fields;
#define QUILBEX7_AT_CONSTRUCTION(Type, name, Name, atConstruction, ...) fields.name = atConstruction;
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_AT_CONSTRUCTION)
#undef QUILBEX7_AT_CONSTRUCTION
    return fields;
}

AccountEditFields AccountEditFields::readFrom(const AccountModel &model) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountEditFields]: readFrom"));
    AccountEditFields fields;
#define QUILBEX7_FROM_MODEL(Type, name, Name, atConstruction, fromModel, ...) fields.name = fromModel;
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_FROM_MODEL)
#undef QUILBEX7_FROM_MODEL
    return fields;
}

int AccountEditFields::writeInto(AccountModel &model) const {
    Thread::mustBeInParlovoxThread(QStringLiteral("[AccountEditFields]: writeInto"));
    // Counts emissions of setValueFailed: if two setters emit it once each, the result is 2 and
    // the remaining fields are still written.
    int refused = 0;
    // The direct connection runs the lambda inside the emitting setter, so the count is complete
    // when the last setter returns. The lambda refers to a local variable, hence the disconnect
    // before returning.
    auto counter = QObject::connect(
        &model, &AccountModel::setValueFailed, &model, [&refused]() { ++refused; }, Qt::DirectConnection);
// The braces give each field its own scope, so value can be declared again for the next one.
#define QUILBEX7_INTO_MODEL(Type, name, Name, atConstruction, fromModel, intoModel)                                    \
    {                                                                                                                  \
        const Type &value = this->name;                                                                                \
        intoModel;                                                                                                     \
    }
    QUILBEX7_ACCOUNT_EDIT_FIELDS(QUILBEX7_INTO_MODEL)
#undef QUILBEX7_INTO_MODEL
    QObject::disconnect(counter);
    return refused;
}
