#include "MeetingQmlTypes.hpp"

#include "ConferenceInfoCore.hpp"
#include "ConferenceInfoGui.hpp"
#include "ConferenceInfoProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "TimeZoneModel.hpp"
#include "TimeZoneProxy.hpp"

void MeetingQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<ConferenceInfoCore>("ConferenceInfoCore");
    QmlRegistration::registerType<ConferenceInfoGui>("ConferenceInfoGui");
    QmlRegistration::registerType<ConferenceInfoProxy>("ConferenceInfoProxy");
    QmlRegistration::registerUncreatableType<TimeZoneModel>("TimeZoneModel");
    QmlRegistration::registerType<TimeZoneProxy>("TimeZoneProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(MeetingQmlTypes::registerTypes);
} // namespace
