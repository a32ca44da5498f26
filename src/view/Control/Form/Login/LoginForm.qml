import QtQuick
import QtQuick.Layouts
import Parlovox
import ConstantsCpp

// Signs in to an account of the service with a user name and a password. Everything goes through LoginPageCpp,
// whose answers come back as changes of its properties.
ColumnLayout {
    id: mainItem

    spacing: Utils.getSizeWithScreenRatio(8)

    FormItemLayout {
        id: username

        objectName: "username"
        Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
        label: qsTr("username")
        mandatory: true
        enableErrorText: true
        contentItem: TextField {
            id: usernameEdit

            objectName: "usernameEdit"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
            isError: username.errorTextVisible || (errorText.isVisible && text.length > 0)
            Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("username"))
            onAccepted: passwordEdit.forceActiveFocus()
        }
    }

    Item {
        Layout.preferredHeight: password.implicitHeight

        FormItemLayout {
            id: password

            objectName: "password"
            width: Utils.getSizeWithScreenRatio(346)
            label: qsTr("password")
            mandatory: true
            enableErrorText: true
            contentItem: TextField {
                id: passwordEdit

                objectName: "passwordEdit"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                isError: password.errorTextVisible || (errorText.isVisible && text.length > 0)
                hidden: true
                Accessible.name: qsTr("password")
                onAccepted: connectionButton.trigger()
            }

            TemporaryText {
                id: errorText

                objectName: "errorText"
                anchors.bottom: password.bottom

                Connections {
                    target: LoginPageCpp

                    function onErrorMessageChanged() {
                        if (passwordEdit.text.length > 0 || usernameEdit.text.length > 0)
                            errorText.setText(LoginPageCpp.errorMessage);
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.topMargin: Utils.getSizeWithScreenRatio(7)
        spacing: Utils.getSizeWithScreenRatio(29)

        BigButton {
            id: connectionButton

            // A sign-in under way is not started twice, whether from the button or from Enter in the password.
            function trigger() {
                if (!enabled)
                    return;
                username.errorMessage = "";
                password.errorMessage = "";
                errorText.text = "";
                if (usernameEdit.text.length == 0 || passwordEdit.text.length == 0) {
                    if (usernameEdit.text.length == 0)
                        username.errorMessage = qsTr("assistant_account_login_missing_username");
                    if (passwordEdit.text.length == 0)
                        password.errorMessage = qsTr("assistant_account_login_missing_password");
                    return;
                }
                LoginPageCpp.login(usernameEdit.text, passwordEdit.text);
                connectionButton.enabled = false;
                connectionButtonContent.currentIndex = 1;
            }

            objectName: "connectionButton"
            style: ButtonStyle.main
            Accessible.name: qsTr("assistant_account_login")
            onPressed: trigger()
            // Not deferred: what is inside is found by name.
            contentItem: connectionButtonContent
            readonly property Item _connectionButtonContent: StackLayout {
                id: connectionButtonContent

                objectName: "connectionButtonContent"
                currentIndex: 0

                Text {
                    text: qsTr("assistant_account_login")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Typography.b1.pixelSize
                    font.weight: Typography.b1.weight
                    color: DefaultStyle.grey_0
                }

                BusyIndicator {
                    implicitWidth: parent.height
                    implicitHeight: parent.height
                    Layout.alignment: Qt.AlignCenter
                    indicatorColor: DefaultStyle.grey_0
                    indicatorWidth: Utils.getSizeWithScreenRatio(25)
                    visible: connectionButtonContent.currentIndex === 1
                }

                Connections {
                    target: LoginPageCpp

                    function onRegistrationStateChanged() {
                        if (LoginPageCpp.registrationState != ParlovoxEnums.RegistrationState.Progress) {
                            connectionButton.enabled = true;
                            connectionButtonContent.currentIndex = 0;
                        }
                    }

                    function onErrorMessageChanged() {
                        connectionButton.enabled = true;
                        connectionButtonContent.currentIndex = 0;
                    }
                }
            }
        }

        SmallButton {
            id: forgottenButton

            objectName: "forgottenButton"
            style: ButtonStyle.noBackground
            text: qsTr("assistant_forgotten_password")
            underline: true
            visible: ConstantsCpp.PasswordRecoveryUrl.length > 0
            onClicked: Qt.openUrlExternally(ConstantsCpp.PasswordRecoveryUrl)
        }
    }
}
