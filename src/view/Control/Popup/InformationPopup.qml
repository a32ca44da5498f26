import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import UtilsCpp 1.0
import Parlovox

// The toast reporting an outcome at the window's lower right: green for a success, red for a failure. It closes
// itself five seconds after it shows, counting again from the start each time the pointer leaves it.
Popup {
    id: mainItem

    property bool isSuccess: true
    property string title
    property string description
    property int index: 0

    signal closePopup(int index)

    closePolicy: Control.Popup.NoAutoClose
    x: parent ? parent.x + parent.width - width : 0
    rightMargin: Utils.getSizeWithScreenRatio(20)
    bottomMargin: Utils.getSizeWithScreenRatio(20)
    padding: Utils.getSizeWithScreenRatio(20)
    underlineColor: isSuccess ? DefaultStyle.success_500_main : DefaultStyle.danger_500_main
    radius: 0
    focus: true

    onAboutToShow: autoClosePopup.restart()
    onHoveredChanged: {
        if (hovered)
            autoClosePopup.stop();
        else
            autoClosePopup.restart();
    }
    onClosed: closePopup(index)

    Timer {
        id: autoClosePopup

        objectName: "autoClosePopup"
        interval: 5000
        onTriggered: mainItem.close()
    }

    contentItem: RowLayout {
        spacing: Utils.getSizeWithScreenRatio(24)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: "%1, %2".arg(mainItem.title).arg(mainItem.description)

        EffectImage {
            objectName: "smiley"
            imageSource: mainItem.isSuccess ? AppIcons.smiley : AppIcons.smileySad
            colorizationColor: mainItem.isSuccess ? DefaultStyle.success_500_main : DefaultStyle.danger_500_main
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
            width: Utils.getSizeWithScreenRatio(32)
            height: Utils.getSizeWithScreenRatio(32)
        }

        Rectangle {
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(1)
            Layout.preferredHeight: parent.height
            color: DefaultStyle.main2_200
        }

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(2)

            RowLayout {
                spacing: 0

                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: mainItem.title
                    color: mainItem.isSuccess ? DefaultStyle.success_500_main : DefaultStyle.danger_500_main
                    font.pixelSize: Typography.h4.pixelSize
                    font.weight: Typography.h4.weight
                }

                Button {
                    objectName: "closeButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                    Layout.alignment: Qt.AlignTop | Qt.AlignRight
                    visible: mainItem.hovered || hovered
                    style: ButtonStyle.noBackground
                    icon.source: AppIcons.closeX
                    icon.width: Utils.getSizeWithScreenRatio(20)
                    icon.height: Utils.getSizeWithScreenRatio(20)
                    onClicked: mainItem.close()
                }
            }

            Text {
                objectName: "description"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: Utils.getSizeWithScreenRatio(300)
                text: mainItem.description
                textFormat: Text.RichText
                // A word longer than the line (a provider's token, an address) breaks rather than overflows.
                wrapMode: Text.Wrap
                color: DefaultStyle.main2_500_main
                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                font.weight: Utils.getSizeWithScreenRatio(300)
                // Calls and web links act at once; any other scheme asks this window's user first.
                onLinkActivated: link => UtilsCpp.activateLink(link, Window.window)
            }
        }
    }
}
