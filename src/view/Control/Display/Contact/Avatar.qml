import QtQuick
import Parlovox
import UtilsCpp
import SettingsCpp

// One party as a round picture, or its initials on a disc, with the trust ring and the registration or presence
// badge. Given an account, a contact, a call, or only an address in _address.
Loader {
    id: mainItem

    property AccountGui account: null
    property var contact: null
    property CallGui call: null
    property bool isConference: false
    property bool shadowEnabled: true
    property string _address: account ? (account.core && account.core.identityAddress ? account.core.identityAddress : "")
                                      : call ? (call.core ? call.core.remoteAddress : "")
                                             : contact ? (contact.core ? contact.core.defaultAddress : "") : ""
    readonly property var address: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(_address) : _address
    property VariantObject displayNameObj: _address !== "" ? UtilsCpp.getDisplayName(_address) : null
    property var displayNameVal: account && account.core && account.core.displayName ? account.core.displayName
                               : contact && contact.core && contact.core.fullName ? contact.core.fullName
                               : displayNameObj ? displayNameObj.value : ""
    // A picture from elsewhere (a web address, a file outside the avatars folder) is never fetched by itself:
    // the initials stand in for it.
    property bool haveAvatar: _pictureUri.length > 0
    property VariantObject avatarObj: _address !== "" ? UtilsCpp.findAvatarByAddress(_address) : null
    property string computedAvatarUri: avatarObj && avatarObj.value ? avatarObj.value : ""
    property VariantObject friendSecurityLevelObj: _address !== "" ? UtilsCpp.getFriendSecurityLevel(_address) : null
    property int friendSecurityLevel: friendSecurityLevelObj && friendSecurityLevelObj.value !== undefined
                                     ? friendSecurityLevelObj.value : ParlovoxEnums.SecurityLevel.None
    property VariantObject securityLevelObj: _address !== "" ? UtilsCpp.getFriendAddressSecurityLevel(_address) : null
    property int securityLevel: securityLevelObj && securityLevelObj.value !== undefined ? securityLevelObj.value : ParlovoxEnums.SecurityLevel.None
    property bool secured: call && call.core && call.core.encryption === ParlovoxEnums.MediaEncryption.Zrtp
                           ? call.core.tokenVerified
                           : contact && contact.core ? contact.core.devices.length > 0
                                                       && contact.core.verifiedDeviceCount === contact.core.devices.length
                                                     : false
    property bool securityBreach: securityLevel === ParlovoxEnums.SecurityLevel.Unsafe
    property bool displayPresence: true

    readonly property string _givenPictureUri: account ? (account.core ? account.core.pictureUri : "")
                                                       : contact ? (contact.core ? contact.core.pictureUri : "")
                                                                 : computedAvatarUri
    readonly property string _pictureUri: UtilsCpp.isShownPicture(_givenPictureUri) ? _givenPictureUri : ""
    readonly property color _shadowBase: DefaultStyle.grey_1000
    readonly property color _shadowColour: Qt.rgba(_shadowBase.r, _shadowBase.g, _shadowBase.b, 0.1)
    readonly property string _shadowSource: _shadowOfDisc(width)
    readonly property bool _registrationInProgress: !!(account && account.core
                                                       && account.core.registrationState === ParlovoxEnums.RegistrationState.Progress)

    // A soft shadow of a disc that wide, made once for every disc of that size.
    function _shadowOfDisc(diameter: real): string {
        return diameter >= 1 ? "image://shadow/" + Math.round(diameter) + "/3.2/9/" + _shadowColour.toString().substring(1) : "";
    }

    asynchronous: true
    // The face reads this avatar through its own property: a loader cannot make a component bound to this file.
    Component.onCompleted: setSource("AvatarFace.qml", {
                                         "avatar": mainItem
                                     })
}
