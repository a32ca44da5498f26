#include "HistoryQmlTypes.hpp"

#include "EventLogList.hpp"
#include "EventLogProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void HistoryQmlTypes::registerTypes() {
    // A list is wired to the engine only when made by EventLogList::create, as each EventLogProxy makes its own.
    QmlRegistration::registerUncreatableType<EventLogList>("EventLogList");
    QmlRegistration::registerType<EventLogProxy>("EventLogProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(HistoryQmlTypes::registerTypes);
} // namespace
