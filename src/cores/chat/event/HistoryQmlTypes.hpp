#pragma once

// The history of a conversation as QML names it.
namespace HistoryQmlTypes {
void registerTypes();
} // namespace HistoryQmlTypes
