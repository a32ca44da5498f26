#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "VariantList.hpp"
#include "VariantObject.hpp"

// The infrastructure's own types, which every domain hands to QML.
namespace {

void registerTypes() {
    QmlRegistration::registerType<VariantList>("VariantList");
    // Without a default constructor: QML receives it from native code but never creates one.
    QmlRegistration::registerType<VariantObject>("VariantObject");
}

[[maybe_unused]] const bool registered = QmlTypeRegistry::add(registerTypes);

} // namespace
