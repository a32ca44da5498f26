#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <parlovox/dial_plan.hh>

namespace parlovox::dialplan {

// Every plan in the table's order; the same objects for the life of the process.
const std::vector<std::shared_ptr<DialPlan>> &allPlans();

// The plan answering for a calling code (digits only), null when no country has it.
std::shared_ptr<DialPlan> planForCallingCode(std::string_view callingCode);

} // namespace parlovox::dialplan
