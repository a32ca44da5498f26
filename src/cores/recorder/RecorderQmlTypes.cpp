#include "RecorderQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "RecorderGui.hpp"

void RecorderQmlTypes::registerTypes() {
    QmlRegistration::registerType<RecorderGui>("RecorderGui");
}
