pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// One party of a call in a rounded tile: its live video while there is one, else its picture, name and state.
// The video item exists only while video can be shown, and is replaced whenever it asks for a new renderer.
Item {
    id: mainItem

    property bool previewEnabled: false
    property bool securityBreach: false
    property CallGui call: null
    property ConferenceGui conference: call && call.core ? call.core.conference : null
    property int callState: call && call.core ? call.core.state : ParlovoxEnums.CallState.Idle
    property AccountGui account: null
    property ParticipantDeviceGui participantDevice: null
    property bool displayBorder: participantDevice && participantDevice.core ? participantDevice.core.isSpeaking : false
    property bool displayPresence: true
    property color color: DefaultStyle.grey_600
    property real radius: Utils.getSizeWithScreenRatio(15)
    property bool remoteIsPaused: participantDevice && participantDevice.core
                                  ? participantDevice.core.isPaused
                                  : previewEnabled ? callState === ParlovoxEnums.CallState.Paused
                                                   : callState === ParlovoxEnums.CallState.PausedByRemote
    property VariantObject localNameObj: previewEnabled && call ? UtilsCpp.getDisplayName(call.core.localAddress) : null
    property string localName: localNameObj ? localNameObj.value : ""
    property string displayName: account && account.core ? account.core.displayName
                               : participantDevice && participantDevice.core ? participantDevice.core.displayName
                               : call && call.core ? (previewEnabled ? localName : call.core.remoteName)
                               : ""
    property VariantObject identityAddress: account && account.core ? UtilsCpp.getDisplayName(account.core.identityAddress) : null
    property bool videoEnabled: (previewEnabled && call && call.core && call.core.cameraEnabled)
                                || (!previewEnabled && call && call.core && call.core.remoteVideoEnabled)
                                || (participantDevice && participantDevice.core && participantDevice.core.videoEnabled)
    property string qmlName
    property bool displayAll: !!call
    property bool mutedStatus: participantDevice && participantDevice.core ? participantDevice.core.isMuted
                             : account && call && call.core ? (!!call.core.conference && call.core.microphoneMuted)
                             : false
    readonly property bool cameraActive: cameraHost.active
    readonly property bool videoShown: !noCameraLayout.visible

    width: 200
    height: 300
    clip: false

    Rectangle {
        id: background

        property real minSize: Math.min(height, width)

        anchors.fill: parent
        color: noCameraLayout.visible ? mainItem.color : "transparent"
        radius: mainItem.radius
        border.color: DefaultStyle.main2_200
        border.width: mainItem.displayBorder ? Utils.getSizeWithScreenRatio(3) : 0

        Item {
            id: noCameraLayout

            objectName: "noCameraLayout"
            anchors.fill: parent
            visible: !cameraHost.ready

            ColumnLayout {
                objectName: "busyColumn"
                anchors.top: parent.top
                anchors.topMargin: Utils.getSizeWithScreenRatio(81)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0
                visible: !mainItem.account && (mainItem.callState === ParlovoxEnums.CallState.OutgoingInit
                                               || mainItem.callState === ParlovoxEnums.CallState.OutgoingProgress
                                               || mainItem.callState === ParlovoxEnums.CallState.OutgoingRinging
                                               || mainItem.callState === ParlovoxEnums.CallState.OutgoingEarlyMedia
                                               || mainItem.callState === ParlovoxEnums.CallState.IncomingReceived)
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    indicatorColor: DefaultStyle.main2_100
                    indicatorHeight: Utils.getSizeWithScreenRatio(42)
                    indicatorWidth: Utils.getSizeWithScreenRatio(42)
                }
            }

            Item {
                id: centerItem

                anchors.centerIn: parent
                width: mainItem.conference ? background.minSize * 142 / 372 : Utils.getSizeWithScreenRatio(120)
                height: width
                visible: !mainItem.remoteIsPaused

                Avatar {
                    id: avatar

                    objectName: "avatar"
                    anchors.fill: parent
                    visible: !joiningView.visible
                    account: mainItem.account
                    // A device's tile names its member: the call's own name, a group call's subject, is not his.
                    call: !mainItem.previewEnabled && !mainItem.participantDevice ? mainItem.call : null
                    displayNameVal: mainItem.displayName
                    securityBreach: mainItem.securityBreach || securityLevel === ParlovoxEnums.SecurityLevel.Unsafe
                    secured: securityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                    displayPresence: mainItem.displayPresence
                }

                ColumnLayout {
                    id: joiningView

                    anchors.centerIn: parent
                    spacing: 0
                    visible: mainItem.participantDevice && mainItem.participantDevice.core
                             ? mainItem.participantDevice.core.state === ParlovoxEnums.ParticipantDeviceState.Joining
                               || mainItem.participantDevice.core.state === ParlovoxEnums.ParticipantDeviceState.Alerting
                             : false
                    BusyIndicator {
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(42)
                        Layout.alignment: Qt.AlignHCenter
                        indicatorColor: DefaultStyle.main2_100
                        indicatorHeight: Utils.getSizeWithScreenRatio(42)
                        indicatorWidth: Utils.getSizeWithScreenRatio(42)
                    }
                    Text {
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(27)
                        Layout.topMargin: Utils.getSizeWithScreenRatio(15)
                        Layout.alignment: Qt.AlignHCenter
                        horizontalAlignment: Text.AlignHCenter
                        color: DefaultStyle.grey_0
                        font.pixelSize: Utils.getSizeWithScreenRatio(20)
                        font.weight: Utils.getSizeWithScreenRatio(500)
                        //: "joining…"
                        text: qsTr("conference_participant_joining_text")
                    }
                }
            }

            ColumnLayout {
                objectName: "pauseColumn"
                anchors.centerIn: parent
                spacing: Utils.getSizeWithScreenRatio(12)
                visible: mainItem.remoteIsPaused
                EffectImage {
                    Layout.preferredHeight: background.width / 8
                    Layout.preferredWidth: Layout.preferredHeight
                    Layout.alignment: Qt.AlignHCenter
                    imageSource: AppIcons.pause
                    colorizationColor: DefaultStyle.grey_0
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    color: DefaultStyle.grey_0
                    font.pixelSize: Utils.getSizeWithScreenRatio(20)
                    font.weight: Utils.getSizeWithScreenRatio(500)
                    //: "Paused"
                    text: qsTr("conference_participant_paused_text")
                }
            }

            ColumnLayout {
                objectName: "nameColumn"
                anchors.top: centerItem.bottom
                anchors.topMargin: Utils.getSizeWithScreenRatio(21)
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0
                visible: mainItem.displayAll && !mainItem.remoteIsPaused && !mainItem.conference
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: DefaultStyle.grey_0
                    text: mainItem.displayName
                    font.pixelSize: Utils.getSizeWithScreenRatio(22)
                    font.weight: Utils.getSizeWithScreenRatio(300)
                    font.capitalization: Font.Capitalize
                }
                Text {
                    property string _text: mainItem.call && mainItem.call.core ? mainItem.call.core.remoteAddress : ""
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    color: DefaultStyle.grey_0
                    text: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(_text) : _text
                    font.pixelSize: Utils.getSizeWithScreenRatio(14)
                    font.weight: Utils.getSizeWithScreenRatio(300)
                }
            }
        }

        // A host, not a loader: the video's component is bound to this file.
        ComponentHost {
            id: cameraHost

            property bool reset: false
            readonly property bool ready: !!item && (item as StickerVideo).isReady

            anchors.fill: parent
            active: mainItem.visible && !mainItem.remoteIsPaused && mainItem.videoEnabled
                    && mainItem.callState !== ParlovoxEnums.CallState.End
                    && mainItem.callState !== ParlovoxEnums.CallState.Released && !reset
            sourceComponent: Component {
                StickerVideo {
                    qmlName: mainItem.qmlName
                    isPreview: mainItem.previewEnabled
                    // A device draws its own stream: the call's main stream is whoever the server picks, which may
                    // not be the device whose name the tile shows.
                    call: mainItem.participantDevice ? null : mainItem.call
                    participantDevice: mainItem.participantDevice
                    radius: mainItem.radius
                    onRequestNewRenderer: {
                        console.debug("Request new renderer for " + mainItem.qmlName)
                        resetTimer.restart()
                    }
                }
            }
            onActiveChanged: console.debug("(" + mainItem.qmlName + ") Camera active " + active + ", visible="
                                           + mainItem.visible + ", videoEnabled=" + mainItem.videoEnabled
                                           + ", reset=" + reset)

            Timer {
                id: resetTimer

                interval: 1
                triggeredOnStart: true
                repeat: false
                onTriggered: cameraHost.reset = !cameraHost.reset
            }
        }

        Text {
            property string _text: mainItem.displayName !== "" ? mainItem.displayName
                                 : mainItem.account && mainItem.identityAddress ? mainItem.identityAddress.value
                                 : ""
            objectName: "nameLabel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
            anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
            width: undefined
            maximumLineCount: 1
            color: DefaultStyle.grey_0
            text: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(_text) : _text
            font.pixelSize: Utils.getSizeWithScreenRatio(14)
            font.weight: Utils.getSizeWithScreenRatio(500)
        }
    }

    // The shadow is cast by the tile's outline, not by what it shows: it is drawn once, not again with every video
    // frame. Only the rim of the outline and its shadow shows: inside, the opaque video or the placeholder's
    // background covers them, so each frame draws them through four strips that clip them to the rim.
    ShadowEffect {
        id: shadow

        anchors.fill: background
        visible: false
        source: shadowShape
        layer.enabled: true
        transparentBorder: true
        color: DefaultStyle.grey_1000
        radius: 16
        samples: 33
        shadowScale: 1.05

        Rectangle {
            id: shadowShape

            anchors.fill: parent
            visible: false
            radius: mainItem.radius
            color: mainItem.color
        }
    }

    Repeater {
        id: rimStrips

        // Past the rounded corners and the video's soft edge.
        readonly property int rim: Math.min(Math.ceil(mainItem.radius) + 3, Math.floor(Math.min(background.width,
                                                                                                  background.height) / 2))
        readonly property int across: Math.ceil(background.width)
        readonly property int down: Math.ceil(background.height)

        model: 4
        // Top, bottom, left and right; a pixel more on the outer sides, as a clip's edges fall on whole pixels and
        // the tile may not.
        delegate: Item {
            required property int index

            objectName: "shadowRim"
            z: -1
            x: index === 3 ? rimStrips.across - rimStrips.rim : -1
            y: index === 0 ? -1 : index === 1 ? rimStrips.down - rimStrips.rim : rimStrips.rim
            width: index < 2 ? rimStrips.across + 2 : rimStrips.rim + 1
            height: index < 2 ? rimStrips.rim + 1 : rimStrips.down - 2 * rimStrips.rim
            clip: true

            Rectangle {
                x: -parent.x
                y: -parent.y
                width: background.width
                height: background.height
                radius: mainItem.radius
                color: mainItem.color
            }
            ShaderEffect {
                property var source: shadow

                x: -parent.x
                y: -parent.y
                width: background.width
                height: background.height
                opacity: 0.5
            }
        }
    }

    RowLayout {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
        anchors.topMargin: Utils.getSizeWithScreenRatio(8)
        height: Utils.getSizeWithScreenRatio(18)
        spacing: 0
        Rectangle {
            id: muteIcon

            property real side: Math.min(Math.round(mainItem.width / 16), Utils.getSizeWithScreenRatio(20))
            objectName: "muteIcon"
            Layout.preferredWidth: side
            Layout.preferredHeight: side
            color: DefaultStyle.grey_0
            radius: width / 2
            visible: mainItem.mutedStatus
            EffectImage {
                anchors.centerIn: parent
                imageWidth: muteIcon.side
                imageHeight: muteIcon.side
                width: muteIcon.side
                height: muteIcon.side
                imageSource: AppIcons.microphoneSlash
                colorizationColor: DefaultStyle.main2_500_main
            }
        }
    }
}
