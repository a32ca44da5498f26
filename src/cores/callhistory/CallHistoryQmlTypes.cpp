#include "CallHistoryQmlTypes.hpp"

#include "CallHistoryCore.hpp"
#include "CallHistoryGui.hpp"
#include "CallHistoryProxy.hpp"
#include "QmlRegistration.hpp"

void CallHistoryQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<CallHistoryCore>("CallHistoryCore");
    QmlRegistration::registerType<CallHistoryGui>("CallHistoryGui");
    QmlRegistration::registerType<CallHistoryProxy>("CallHistoryProxy");
}
