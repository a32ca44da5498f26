import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The countdown of an ephemeral message in its bubble's footer.
RowLayout {
    id: mainItem

    required property ChatMessage message

    visible: mainItem.message._isEphemeral
    // Outside the time: the footer's far end for a received message, its start for a sent one.
    x: mainItem.message.isRemoteMessage ? parent.width - width : 0
    anchors.verticalCenter: parent.verticalCenter
    spacing: Utils.getSizeWithScreenRatio(3)

    Text {
        objectName: "ephemeralTime"
        color: DefaultStyle.main2_500_main
        text: mainItem.message.chatMessage ? UtilsCpp.formatDuration(mainItem.message.chatMessage.core.ephemeralDuration * 1000) : ""
        font.pixelSize: Typography.p3.pixelSize
        font.weight: Typography.p3.weight
    }

    EffectImage {
        objectName: "clockIcon"
        imageSource: AppIcons.clockCountDown
        colorizationColor: DefaultStyle.main2_500_main
        Layout.preferredWidth: 14
        Layout.preferredHeight: 14
    }
}
