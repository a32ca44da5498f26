#include "FriendQmlTypes.hpp"

#include "FriendCore.hpp"
#include "FriendGui.hpp"
#include "MagicSearchList.hpp"
#include "MagicSearchProxy.hpp"
#include "QmlRegistration.hpp"

void FriendQmlTypes::registerTypes() {
    QmlRegistration::registerType<FriendGui>("FriendGui");
    QmlRegistration::registerUncreatableType<FriendCore>("FriendCore");
    QmlRegistration::registerType<MagicSearchList>("MagicSearchList");
    QmlRegistration::registerType<MagicSearchProxy>("MagicSearchProxy");
}
