#include "PayloadTypeQmlTypes.hpp"

#include "DownloadablePayloadTypeCore.hpp"
#include "PayloadTypeCore.hpp"
#include "PayloadTypeGui.hpp"
#include "PayloadTypeProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void PayloadTypeQmlTypes::registerTypes() {
    QmlRegistration::registerType<PayloadTypeCore>("PayloadTypeCore");
    QmlRegistration::registerType<PayloadTypeProxy>("PayloadTypeProxy");
    // Without a default constructor: QML receives them from native code but never creates one.
    QmlRegistration::registerType<PayloadTypeGui>("PayloadTypeGui");
    QmlRegistration::registerType<DownloadablePayloadTypeCore>("DownloadablePayloadTypeCore");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(PayloadTypeQmlTypes::registerTypes);
} // namespace
