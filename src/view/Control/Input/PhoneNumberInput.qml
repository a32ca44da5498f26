import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// A phone number in two parts, the country's calling code and the digits, in one rounded frame under a label and
// above an error line. It only collects the parts; the user of the component joins them.
ColumnLayout {
    id: mainItem

    property string label: ""
    property bool mandatory: false
    property string placeholderText: ""
    property string initialPhoneNumber: ""
    property string defaultCallingCode: ""
    readonly property string phoneNumber: textField.text
    readonly property string countryCode: combobox.text
    property alias errorMessage: errorText.text
    property bool enableErrorText: true
    readonly property bool keyboardFocus: combobox.keyboardFocus || textField.keyboardFocus
    property color keyboardFocusedBorderColor: DefaultStyle.main2_900
    property real borderWidth: Utils.getSizeWithScreenRatio(1)
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)

    spacing: Utils.getSizeWithScreenRatio(5)

    Text {
        objectName: "label"
        visible: mainItem.label.length > 0
        text: mainItem.label + (mainItem.mandatory ? "*" : "")
        color: combobox.activeFocus || textField.activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.main2_600
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Typography.p2.pixelSize
        font.weight: Typography.p2.weight
    }

    Control.Control {
        objectName: "frame"
        Layout.preferredWidth: mainItem.width
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)

        background: Rectangle {
            objectName: "frameBackground"
            anchors.fill: parent
            radius: Utils.getSizeWithScreenRatio(63)
            color: DefaultStyle.grey_100
            border.width: mainItem.borderWidth
            border.color: mainItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main : textField.activeFocus || combobox.activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.grey_200
        }

        // Not deferred: what is inside is found by name.
        contentItem: contentFace
        readonly property Item _contentFace: RowLayout {
            id: contentFace

            CountryIndicatorCombobox {
                id: combobox

                objectName: "combobox"
                implicitWidth: Utils.getSizeWithScreenRatio(110)
                leftPadding: Utils.getSizeWithScreenRatio(16)
                Layout.fillHeight: true
                defaultCallingCode: mainItem.defaultCallingCode
                Accessible.name: qsTr("prefix_phone_number_accessible_name").arg(mainItem.Accessible.name)
            }

            Rectangle {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(1)
                Layout.fillHeight: true
                Layout.topMargin: Utils.getSizeWithScreenRatio(10)
                Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
                color: DefaultStyle.main2_600
            }

            TextField {
                id: textField

                objectName: "textField"
                Layout.fillWidth: true
                Layout.fillHeight: true
                placeholderText: mainItem.placeholderText
                initialText: mainItem.initialPhoneNumber
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]+/
                }
                Accessible.name: qsTr("number_phone_number_accessible_name").arg(mainItem.Accessible.name)
                background: Rectangle {
                    anchors.fill: parent
                    visible: textField.keyboardFocus
                    radius: Utils.getSizeWithScreenRatio(63)
                    color: "transparent"
                    border.width: mainItem.keyboardFocusedBorderWidth
                    border.color: mainItem.keyboardFocusedBorderColor
                }
            }
        }
    }

    TemporaryText {
        id: errorText

        objectName: "errorText"
        Layout.fillWidth: true
        Layout.topMargin: Utils.getSizeWithScreenRatio(-3)
        color: DefaultStyle.danger_500_main
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        font.pixelSize: Utils.getSizeWithScreenRatio(13)
        font.family: DefaultStyle.defaultFont
        font.bold: true
    }
}
