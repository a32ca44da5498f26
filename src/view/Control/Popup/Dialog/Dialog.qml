import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The modal, centred question: a title with its rule, a message, italic details, the user's content and a row of
// buttons. Unless the user brings buttons of its own, a confirm and a cancel button answer and close it.
Popup {
    id: mainItem

    property string title
    property var titleColor: DefaultStyle.main1_500_main
    property string text
    property string details
    property string firstButtonText: firstButtonAccept ? qsTr("dialog_confirm") : qsTr("dialog_cancel")
    property string secondButtonText: secondButtonAccept ? qsTr("dialog_confirm") : qsTr("dialog_cancel")
    property alias content: contentLayout.data
    property alias buttons: buttonsLayout.data
    property alias firstButton: firstButtonId
    property alias secondButton: secondButtonId
    property bool firstButtonAccept: true
    property bool secondButtonAccept: false
    readonly property bool _titled: title.length !== 0
    // Entries of the button row, counted once the user's are in: the row's list notifies nothing.
    property int _buttonEntries: 2

    signal accepted
    signal rejected

    Component.onCompleted: _buttonEntries = buttonsLayout.data.length

    modal: true
    anchors.centerIn: parent
    closePolicy: Control.Popup.NoAutoClose
    leftPadding: Utils.getSizeWithScreenRatio(_titled ? 33 : 10)
    rightPadding: Utils.getSizeWithScreenRatio(_titled ? 33 : 10)
    topPadding: Utils.getSizeWithScreenRatio(_titled ? 37 : 10)
    bottomPadding: Utils.getSizeWithScreenRatio(_titled ? 37 : 10)
    underlineColor: DefaultStyle.main1_500_main
    radius: _titled ? 0 : Utils.getSizeWithScreenRatio(16)

    // Not deferred: what is inside is found by name.
    contentItem: mainItem.contentFace
    readonly property Item contentFace: FocusScope {
        implicitWidth: child.implicitWidth
        implicitHeight: child.implicitHeight
        onVisibleChanged: {
            if (visible)
                forceActiveFocus();
        }
        Keys.onPressed: event => {
            if (visible && event.key === Qt.Key_Escape) {
                mainItem.close();
                event.accepted = true;
            }
        }

        ColumnLayout {
            id: child

            anchors.fill: parent
            spacing: Utils.getSizeWithScreenRatio(15)

            Text {
                id: titleText

                objectName: "titleText"
                Layout.fillWidth: true
                visible: text.length != 0
                text: mainItem.title
                color: mainItem.titleColor
                font.pixelSize: Typography.h3.pixelSize
                font.weight: Typography.h3.weight
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }

            Rectangle {
                objectName: "separator"
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: DefaultStyle.main2_400
                visible: titleText.visible
            }

            Text {
                id: defaultText

                objectName: "defaultText"
                visible: text.length != 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignCenter
                text: mainItem.text
                font.pixelSize: Typography.p1.pixelSize
                font.weight: Typography.p1.weight
                wrapMode: Text.Wrap
                horizontalAlignment: titleText.visible ? Text.AlignLeft : Text.AlignHCenter
            }

            Text {
                id: detailsText

                objectName: "detailsText"
                visible: text.length != 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignCenter
                text: mainItem.details
                font.pixelSize: Typography.p1.pixelSize
                font.weight: Typography.p1.weight
                font.italic: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            ColumnLayout {
                id: contentLayout

                Layout.alignment: Qt.AlignHCenter
                Layout.fillHeight: false
            }

            RowLayout {
                id: buttonsLayout

                objectName: "buttonsLayout"
                Layout.alignment: Qt.AlignBottom | (titleText.visible ? Qt.AlignRight : Qt.AlignHCenter)
                spacing: Utils.getSizeWithScreenRatio(titleText.visible ? 20 : 10)

                // Counted by entries, not visible ones: anything a user adds hides the default pair.
                MediumButton {
                    id: firstButtonId

                    objectName: "firstButton"
                    visible: mainItem._buttonEntries === 2
                    text: mainItem.firstButtonText
                    style: mainItem.firstButtonAccept ? ButtonStyle.main : ButtonStyle.secondary
                    focus: !mainItem.firstButtonAccept
                    KeyNavigation.left: secondButtonId
                    KeyNavigation.right: secondButtonId
                    onClicked: {
                        if (mainItem.firstButtonAccept)
                            mainItem.accepted();
                        else
                            mainItem.rejected();
                        mainItem.close();
                    }
                }

                MediumButton {
                    id: secondButtonId

                    objectName: "secondButton"
                    visible: mainItem._buttonEntries === 2
                    text: mainItem.secondButtonText
                    style: mainItem.firstButtonAccept ? ButtonStyle.secondary : ButtonStyle.main
                    focus: !mainItem.secondButtonAccept
                    KeyNavigation.left: firstButtonId
                    KeyNavigation.right: firstButtonId
                    onClicked: {
                        if (mainItem.secondButtonAccept)
                            mainItem.accepted();
                        else
                            mainItem.rejected();
                        mainItem.close();
                    }
                }
            }
        }
    }
}
