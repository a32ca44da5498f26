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
    property var call: null
    property bool isConference: false
    property bool shadowEnabled: true
    property var _address: account ? (account.core && account.core.identityAddress ? account.core.identityAddress : "")
                                   : call ? (call.core ? call.core.remoteAddress : "")
                                          : contact ? (contact.core ? contact.core.defaultAddress : "") : ""
    readonly property var address: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(_address) : _address
    property var displayNameObj: _address !== "" ? UtilsCpp.getDisplayName(_address) : null
    property var displayNameVal: account && account.core && account.core.displayName ? account.core.displayName
                               : contact && contact.core && contact.core.fullName ? contact.core.fullName
                               : displayNameObj ? displayNameObj.value : ""
    // A picture from elsewhere (a web address, a file outside the avatars folder) is never fetched by itself:
    // the initials stand in for it.
    property bool haveAvatar: _pictureUri.length > 0
    property var avatarObj: _address !== "" ? UtilsCpp.findAvatarByAddress(_address) : null
    property string computedAvatarUri: avatarObj && avatarObj.value ? avatarObj.value : ""
    property var friendSecurityLevelObj: _address !== "" ? UtilsCpp.getFriendSecurityLevel(_address) : null
    property var friendSecurityLevel: friendSecurityLevelObj ? friendSecurityLevelObj.value : ParlovoxEnums.SecurityLevel.None
    property var securityLevelObj: _address !== "" ? UtilsCpp.getFriendAddressSecurityLevel(_address) : null
    property var securityLevel: securityLevelObj ? securityLevelObj.value : ParlovoxEnums.SecurityLevel.None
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
    function _shadowOfDisc(diameter) {
        return diameter >= 1 ? "image://shadow/" + Math.round(diameter) + "/3.2/9/" + _shadowColour.toString().substring(1) : "";
    }

    asynchronous: true
    sourceComponent: Item {
        // The shadow around the whole avatar, shared by every avatar of its size and made without a shader.
        Image {
            objectName: "avatarShadow"
            anchors.centerIn: frame
            visible: mainItem.shadowEnabled
            source: mainItem.shadowEnabled ? mainItem._shadowSource : ""
        }

        Item {
            id: frame

            objectName: "avatarFrame"
            anchors.fill: parent

            // The picture or the initials at the top left, each at its own size; the other is dropped.
            Loader {
                sourceComponent: mainItem.haveAvatar ? avatar : initials
            }

            Rectangle {
                id: trustRing

                objectName: "trustRing"
                z: 1
                anchors.fill: parent
                visible: mainItem.secured || mainItem.securityBreach
                radius: frame.width / 2
                color: "transparent"
                border.width: Utils.getSizeWithScreenRatio(2)
                border.color: mainItem.secured ? DefaultStyle.info_500_main : DefaultStyle.danger_500_main

                EffectImage {
                    objectName: "trustIcon"
                    x: trustRing.width / 7
                    anchors.bottom: parent.bottom
                    width: trustRing.width / 4.5
                    height: width
                    imageSource: mainItem.secured ? AppIcons.trusted : AppIcons.notTrusted
                    fillMode: Image.PreserveAspectFit
                }
            }

            // The badges are discs seven eighths of their width across.
            Image {
                objectName: "badgeShadow"
                z: 1
                anchors.centerIn: statusBadge
                visible: statusBadge.visible && statusBadge.status === Image.Ready && mainItem.shadowEnabled
                source: visible ? mainItem._shadowOfDisc(statusBadge.width * 7 / 8) : ""
            }

            Image {
                id: statusBadge

                objectName: "statusBadge"
                z: 1
                visible: mainItem.displayPresence
                width: frame.width / 4.5
                height: width
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                anchors.rightMargin: frame.width / 15
                sourceSize.width: Math.floor(width)
                sourceSize.height: Math.floor(height)
                smooth: false
                source: mainItem.account && mainItem.account.core
                        ? (mainItem.account.core.registrationState !== ParlovoxEnums.RegistrationState.Ok
                           ? mainItem.account.core.registrationIcon : mainItem.account.core.presenceIcon)
                        : mainItem.contact && mainItem.contact.core ? mainItem.contact.core.presenceIcon : ""

                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 10000
                    loops: Animation.Infinite
                    running: mainItem._registrationInProgress
                    // A stopped turn leaves the badge upright.
                    onRunningChanged: if (!running)
                        statusBadge.rotation = 0
                }
            }
        }

        Component {
            id: initials

            Item {
                id: avatarItem

                objectName: "initialsView"
                width: height
                height: frame.height

                Rectangle {
                    id: initialItem

                    property string initials: mainItem.isConference
                                              || (mainItem.displayNameVal && mainItem.displayNameVal.charAt(0) === "+")
                                              ? "" : UtilsCpp.getInitials(mainItem.displayNameVal ? mainItem.displayNameVal : "")

                    objectName: "initialItem"
                    width: height
                    height: frame.height
                    radius: width / 2
                    color: DefaultStyle.main2_200

                    Text {
                        objectName: "initialsText"
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        // Names come from peers: their letters show as written, never as markup.
                        textFormat: Text.PlainText
                        text: initialItem.initials
                        font.pixelSize: Math.trunc(initialItem.height * 36 / 120)
                        font.weight: Typography.h4.weight
                        font.capitalization: Font.AllUppercase
                    }
                    EffectImage {
                        id: initialImg

                        objectName: "placeholderIcon"
                        anchors.centerIn: parent
                        width: frame.width / 2
                        height: width
                        visible: initialItem.initials.length === 0 || initialItem.initials.charAt(0) === "+"
                        imageSource: mainItem.isConference ? AppIcons.usersThree : AppIcons.profile
                        colorizationColor: DefaultStyle.main2_600
                    }
                }
                Image {
                    objectName: "initialsShadow"
                    anchors.centerIn: initialItem
                    z: -1
                    source: mainItem._shadowSource
                }
                Connections {
                    target: mainItem.call && mainItem.call.core ? mainItem.call.core : null
                    ignoreUnknownSignals: true

                    function onRemoteNameChanged() {
                        initialItem.initials = UtilsCpp.getInitials(mainItem.call.core.remoteName);
                    }
                }
            }
        }

        Component {
            id: avatar

            Item {
                id: avatarItem

                objectName: "pictureView"
                width: height
                height: frame.height

                Image {
                    id: image

                    objectName: "picture"
                    anchors.fill: parent
                    visible: false
                    source: mainItem._pictureUri
                    sourceSize.width: Math.floor(width)
                    sourceSize.height: Math.floor(height)
                    fillMode: Image.PreserveAspectCrop
                    mipmap: true
                    layer.enabled: true
                }
                ShaderEffect {
                    id: roundEffect

                    property variant src: image
                    property real edgeSoftness: 0.9
                    property real radius: width / 2.0
                    property real shadowSoftness: 0.5
                    property real shadowOffset: 0.01

                    objectName: "roundEffect"
                    anchors.fill: parent
                    fragmentShader: "qrc:/data/shaders/roundEffect.frag.qsb"
                }
            }
        }
    }
}
