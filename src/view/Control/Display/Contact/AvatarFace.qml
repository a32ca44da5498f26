pragma ComponentBehavior: Bound
import QtQuick
import Parlovox
import UtilsCpp

// What an avatar shows once loaded: the shadow, the picture or the initials, the trust ring and the badge, all read
// from the avatar that loads it.
Item {
    id: face

    required property Avatar avatar

    // The shadow around the whole avatar, shared by every avatar of its size and made without a shader.
    Image {
        objectName: "avatarShadow"
        anchors.centerIn: frame
        visible: face.avatar.shadowEnabled
        source: face.avatar.shadowEnabled ? face.avatar._shadowSource : ""
    }

    Item {
        id: frame

        objectName: "avatarFrame"
        anchors.fill: parent

        // The picture or the initials, a square at the top left as high as the frame; the other is dropped.
        ComponentHost {
            width: frame.height
            height: frame.height
            sourceComponent: face.avatar.haveAvatar ? pictureComponent : initialsComponent
        }

        Rectangle {
            id: trustRing

            objectName: "trustRing"
            z: 1
            anchors.fill: parent
            visible: face.avatar.secured || face.avatar.securityBreach
            radius: frame.width / 2
            color: "transparent"
            border.width: Utils.getSizeWithScreenRatio(2)
            border.color: face.avatar.secured ? DefaultStyle.info_500_main : DefaultStyle.danger_500_main

            EffectImage {
                objectName: "trustIcon"
                x: trustRing.width / 7
                anchors.bottom: parent.bottom
                width: trustRing.width / 4.5
                height: width
                // Read only for a ring that shows: most avatars have none, and a list makes a screenful at once.
                imageSource: !trustRing.visible ? "" : face.avatar.secured ? AppIcons.trusted : AppIcons.notTrusted
                fillMode: Image.PreserveAspectFit
            }
        }

        // The badges are discs seven eighths of their width across.
        Image {
            objectName: "badgeShadow"
            z: 1
            anchors.centerIn: statusBadge
            visible: statusBadge.visible && statusBadge.status === Image.Ready && face.avatar.shadowEnabled
            source: visible ? face.avatar._shadowOfDisc(statusBadge.width * 7 / 8) : ""
        }

        Image {
            id: statusBadge

            objectName: "statusBadge"
            z: 1
            visible: face.avatar.displayPresence
            width: frame.width / 4.5
            height: width
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.rightMargin: frame.width / 15
            sourceSize.width: Math.floor(width)
            sourceSize.height: Math.floor(height)
            smooth: false
            source: face.avatar.account && face.avatar.account.core
                    ? (face.avatar.account.core.registrationState !== ParlovoxEnums.RegistrationState.Ok
                       ? face.avatar.account.core.registrationIcon : face.avatar.account.core.presenceIcon)
                    : face.avatar.contact && face.avatar.contact.core ? face.avatar.contact.core.presenceIcon : ""

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 10000
                loops: Animation.Infinite
                running: face.avatar._registrationInProgress
                // A stopped turn leaves the badge upright.
                onRunningChanged: if (!running)
                    statusBadge.rotation = 0
            }
        }
    }

    Component {
        id: initialsComponent

        Item {
            objectName: "initialsView"

            Rectangle {
                id: initialItem

                property string initials: face.avatar.isConference
                                          || (face.avatar.displayNameVal && face.avatar.displayNameVal.charAt(0) === "+")
                                          ? "" : UtilsCpp.getInitials(face.avatar.displayNameVal ? face.avatar.displayNameVal : "")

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
                    // Read only while it stands in for the initials.
                    imageSource: !visible ? "" : face.avatar.isConference ? AppIcons.usersThree : AppIcons.profile
                    colorizationColor: DefaultStyle.main2_600
                }
            }
            Image {
                objectName: "initialsShadow"
                anchors.centerIn: initialItem
                z: -1
                source: face.avatar._shadowSource
            }
            Connections {
                target: face.avatar.call && face.avatar.call.core ? face.avatar.call.core : null
                ignoreUnknownSignals: true

                function onRemoteNameChanged(): void {
                    initialItem.initials = UtilsCpp.getInitials(face.avatar.call.core.remoteName);
                }
            }
        }
    }

    Component {
        id: pictureComponent

        Item {
            objectName: "pictureView"

            Image {
                id: image

                objectName: "picture"
                anchors.fill: parent
                visible: false
                source: face.avatar._pictureUri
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
