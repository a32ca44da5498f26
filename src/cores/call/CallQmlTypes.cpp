#include "CallQmlTypes.hpp"

#include "CallCore.hpp"
#include "CallGui.hpp"
#include "CallProxy.hpp"
#include "QmlRegistration.hpp"

void CallQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<CallCore>("CallCore");
    QmlRegistration::registerType<CallGui>("CallGui");
    QmlRegistration::registerType<CallProxy>("CallProxy");
}
