#include "RecorderQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "RecorderGui.hpp"

void RecorderQmlTypes::registerTypes() {
    QmlRegistration::registerType<RecorderGui>("RecorderGui");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(RecorderQmlTypes::registerTypes);
} // namespace
