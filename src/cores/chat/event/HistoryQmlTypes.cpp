#include "HistoryQmlTypes.hpp"

#include "EventLogList.hpp"
#include "EventLogProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void HistoryQmlTypes::registerTypes() {
    QmlRegistration::registerType<EventLogList>("EventLogList");
    QmlRegistration::registerType<EventLogProxy>("EventLogProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(HistoryQmlTypes::registerTypes);
} // namespace
