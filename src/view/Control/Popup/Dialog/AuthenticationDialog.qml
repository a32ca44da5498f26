import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// Asks again for an account's password when the registrar refused it. It knows no account: the password goes to
// the callback object its opener gave, on Connection only, and the dialog disposes of that object with itself.
Dialog {
    id: mainItem

    property string identity
    property string domain
    readonly property string password: passwordEdit.text
    property var callback

    topPadding: Utils.getSizeWithScreenRatio(20)
    bottomPadding: Utils.getSizeWithScreenRatio(20)
    leftPadding: Utils.getSizeWithScreenRatio(20)
    rightPadding: Utils.getSizeWithScreenRatio(20)
    width: Utils.getSizeWithScreenRatio(637)
    modal: true
    closePolicy: Control.Popup.NoAutoClose

    onAccepted: {
        if (callback)
            callback.cb(password);
        close();
    }
    onRejected: close()
    Component.onDestruction: {
        if (callback)
            callback.destroy();
    }

    content: ColumnLayout {
        id: contentLayout

        spacing: Utils.getSizeWithScreenRatio(20)

        Text {
            objectName: "heading"
            Layout.fillWidth: true
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(250)
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Typography.h3.pixelSize
            font.weight: Typography.h3.weight
            text: qsTr("account_settings_dialog_invalid_password_title")
        }

        Text {
            objectName: "message"
            Layout.fillWidth: true
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(250)
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Typography.h4.pixelSize
            font.weight: Typography.h4.weight
            text: qsTr("account_settings_dialog_invalid_password_message").arg(mainItem.identity)
        }

        FormItemLayout {
            id: passwordItem

            objectName: "passwordItem"
            Layout.fillWidth: true
            label: qsTr("password")
            mandatory: true
            enableErrorText: true
            contentItem: TextField {
                id: passwordEdit

                objectName: "passwordEdit"
                hidden: true
                width: passwordItem.width
                isError: passwordItem.errorTextVisible
                KeyNavigation.down: cancelButton
            }
        }
    }

    buttons: [
        MediumButton {
            id: cancelButton

            objectName: "cancelButton"
            Layout.topMargin: Utils.getSizeWithScreenRatio(10)
            text: qsTr("cancel")
            style: ButtonStyle.secondary
            KeyNavigation.up: passwordEdit
            KeyNavigation.right: connectButton
            onClicked: mainItem.rejected()
        },
        MediumButton {
            id: connectButton

            objectName: "connectButton"
            Layout.topMargin: Utils.getSizeWithScreenRatio(10)
            text: qsTr("assistant_account_login")
            style: ButtonStyle.main
            KeyNavigation.up: passwordEdit
            KeyNavigation.right: cancelButton
            onClicked: {
                passwordItem.errorMessage = "";
                if (passwordEdit.text.length == 0) {
                    passwordItem.errorMessage = qsTr("assistant_account_login_missing_password");
                    return;
                }
                mainItem.accepted();
            }
        }
    ]
}
