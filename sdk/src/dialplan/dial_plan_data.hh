#pragma once

namespace parlovox::dialplan {

// Text of dial_plans.tsv, embedded at build time.
extern const char *const kDialPlanTable;

} // namespace parlovox::dialplan
