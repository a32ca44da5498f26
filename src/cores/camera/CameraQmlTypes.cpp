#include "CameraQmlTypes.hpp"

#include "CameraGui.hpp"
#include "QmlRegistration.hpp"

void CameraQmlTypes::registerTypes() {
    QmlRegistration::registerType<CameraGui>("CameraGui");
}
