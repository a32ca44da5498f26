#pragma once

// The conferences and their participants as QML names them.
namespace ConferenceQmlTypes {
void registerTypes();
} // namespace ConferenceQmlTypes
