#include "MeetingQmlTypes.hpp"

#include "ConferenceInfoCore.hpp"
#include "ConferenceInfoGui.hpp"
#include "QmlRegistration.hpp"

void MeetingQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<ConferenceInfoCore>("ConferenceInfoCore");
    QmlRegistration::registerType<ConferenceInfoGui>("ConferenceInfoGui");
}
