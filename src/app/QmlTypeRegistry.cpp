/*
 * Runs the QML type registrars of the domains in one loop, so the program has a single function to
 * call. The headers below supply the registerTypes functions, and including one is not enough: it
 * takes effect only when it is also in the list. QML can use a type only once it is registered, so
 * the call has to come before the engine loads a file that needs one.
 */
#include "QmlTypeRegistry.hpp"

#include "cores/account/AccountQmlTypes.hpp"
#include "cores/call/CallQmlTypes.hpp"
#include "cores/callhistory/CallHistoryQmlTypes.hpp"
#include "cores/camera/CameraQmlTypes.hpp"
#include "cores/carddav/CarddavQmlTypes.hpp"
#include "cores/conference/ConferenceQmlTypes.hpp"
#include "cores/friend/FriendQmlTypes.hpp"
#include "cores/ldap/LdapQmlTypes.hpp"
#include "cores/login/LoginQmlTypes.hpp"
#include "cores/meeting/MeetingQmlTypes.hpp"
#include "cores/payloadtype/PayloadTypeQmlTypes.hpp"
#include "cores/phonenumber/PhoneNumberQmlTypes.hpp"
#include "cores/recorder/RecorderQmlTypes.hpp"
#include "cores/register/RegisterQmlTypes.hpp"
#include "cores/screen/ScreenQmlTypes.hpp"
#include "cores/setting/SettingsQmlTypes.hpp"
#include "cores/sound/SoundQmlTypes.hpp"
#include "cores/videosource/VideoSourceQmlTypes.hpp"
#include "tools/ToolQmlTypes.hpp"

#include <initializer_list>

// The list holds plain function pointers, so the registrars must share one signature and take no
// arguments; one that differs would not compile here.
void QmlTypeRegistry::registerDomainTypes() {
    // Order does not matter to QML; the tools end with the enumerations.
    for (const auto registerTypes :
         {SettingsQmlTypes::registerTypes, CallQmlTypes::registerTypes, CameraQmlTypes::registerTypes,
          ConferenceQmlTypes::registerTypes, ScreenQmlTypes::registerTypes, VideoSourceQmlTypes::registerTypes,
          CallHistoryQmlTypes::registerTypes, MeetingQmlTypes::registerTypes, AccountQmlTypes::registerTypes,
          PhoneNumberQmlTypes::registerTypes, PayloadTypeQmlTypes::registerTypes, SoundQmlTypes::registerTypes,
          RecorderQmlTypes::registerTypes, FriendQmlTypes::registerTypes, LdapQmlTypes::registerTypes,
          CarddavQmlTypes::registerTypes, LoginQmlTypes::registerTypes, RegisterQmlTypes::registerTypes,
          ToolQmlTypes::registerTypes})
        registerTypes();
}
