#include "MeetingQmlTypes.hpp"

#include "ConferenceInfoCore.hpp"
#include "ConferenceInfoGui.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void MeetingQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<ConferenceInfoCore>("ConferenceInfoCore");
    QmlRegistration::registerType<ConferenceInfoGui>("ConferenceInfoGui");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(MeetingQmlTypes::registerTypes);
} // namespace
