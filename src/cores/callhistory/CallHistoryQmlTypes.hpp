#pragma once

// The call history as QML names it.
namespace CallHistoryQmlTypes {
void registerTypes();
} // namespace CallHistoryQmlTypes
