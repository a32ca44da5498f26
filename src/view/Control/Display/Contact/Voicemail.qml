import QtQuick
import Parlovox

// The voicemail badge: the icon, and in its corner the number of waiting messages or, when messages wait
// without a number, a bell dot. Its owner decides when it shows and what a click does.
Rectangle {
    id: mainItem

    property int voicemailCount: 0
    property bool showMwi: false
    property real scaleFactor: 1.0

    signal clicked

    // Design lengths scale with the factor first, then once with the screen.
    function scaled(designSize: real): real {
        return Utils.getSizeWithScreenRatio(designSize * scaleFactor);
    }

    color: "transparent"
    width: scaled(42)
    height: scaled(36)

    Button {
        id: iconButton

        objectName: "voicemailButton"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: mainItem.scaled(33)
        height: width
        padding: 0
        icon.source: AppIcons.voicemail
        icon.width: Math.floor(width)
        icon.height: Math.floor(width)
        contentImageColor: DefaultStyle.main2_600
        background: Item {
            anchors.fill: parent
        }
        onClicked: mainItem.clicked()
    }

    Text {
        objectName: "voicemailCountText"
        anchors.top: parent.top
        anchors.right: parent.right
        width: mainItem.scaled(14)
        height: width
        horizontalAlignment: Text.AlignHCenter
        font.weight: Typography.p2.weight
        font.pixelSize: Math.floor(Typography.p2.pixelSize * mainItem.scaleFactor)
        color: DefaultStyle.danger_500_main
        maximumLineCount: 1
        visible: mainItem.showMwi && mainItem.voicemailCount > 0
        text: mainItem.voicemailCount >= 100 ? "99+" : mainItem.voicemailCount
    }

    Rectangle {
        objectName: "voicemailBellDot"
        anchors.top: parent.top
        anchors.right: parent.right
        width: mainItem.scaled(14)
        height: width
        radius: width / 2
        color: DefaultStyle.danger_500_main
        visible: mainItem.showMwi && mainItem.voicemailCount === 0

        EffectImage {
            anchors.fill: parent
            anchors.margins: mainItem.scaled(1.5)
            imageSource: AppIcons.bell
            colorizationColor: DefaultStyle.grey_0
        }
    }
}
