#pragma once

// The account creation forms' back-end as QML reaches it: the singleton RegisterPageCpp.
namespace RegisterQmlTypes {
void registerTypes();
} // namespace RegisterQmlTypes
