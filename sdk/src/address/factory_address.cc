/*
 * Implements the Factory methods that make addresses and error info and list the dial plans; text
 * that AddressImpl cannot parse gives a null address, not an exception.
 */
#include <parlovox/dial_plan.hh>
#include <parlovox/error_info.hh>
#include <parlovox/factory.hh>

#include "address/address_impl.hh"
#include "dialplan/dial_plan_table.hh"

namespace parlovox {

std::shared_ptr<Address> Factory::createAddress(const std::string &text) {
    return address::AddressImpl::parse(text);
}

std::shared_ptr<ErrorInfo> Factory::createErrorInfo() {
    return std::make_shared<ErrorInfo>();
}

std::list<std::shared_ptr<DialPlan>> Factory::getDialPlans() const {
    const auto &plans = dialplan::allPlans();
    return {plans.begin(), plans.end()};
}

} // namespace parlovox
