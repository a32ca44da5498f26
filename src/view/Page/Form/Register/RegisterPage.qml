import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import ConstantsCpp

// Account creation on the account service, by phone number or by e-mail address. The page checks that the fields
// are filled and the passwords match; the service's answers about single fields come back under those fields.
LoginLayout {
    id: mainItem

    readonly property string countryCode: phoneNumberInput.countryCode
    readonly property string phoneNumber: phoneNumberInput.phoneNumber
    readonly property string email: emailInput.text
    // The account service's SIP domain, shown beside the user name.
    readonly property string serviceDomain: ConstantsCpp.ServiceDomain

    signal returnToLogin
    signal browserValidationRequested

    // Only the first failing check is told, under its field.
    function createAccount() {
        if (usernameInput.text.length === 0) {
            console.warn("ERROR username");
            usernameItem.errorMessage = qsTr("assistant_account_create_missing_username_error");
        } else if (pwdInput.text.length === 0) {
            console.warn("ERROR password");
            passwordItem.errorMessage = qsTr("assistant_account_create_missing_password_error");
        } else if (pwdInput.text !== confirmPwdInput.text) {
            console.warn("ERROR confirm pwd");
            passwordItem.errorMessage = qsTr("assistant_account_create_confirm_password_error");
        } else if (bar.currentIndex === 0 && phoneNumberInput.phoneNumber.length === 0) {
            console.warn("ERROR phone number");
            phoneNumberInput.errorMessage = qsTr("assistant_account_create_missing_number_error");
        } else if (bar.currentIndex === 1 && emailInput.text.length === 0) {
            console.warn("ERROR email");
            emailItem.errorMessage = qsTr("assistant_account_create_missing_email_error");
        } else {
            console.debug("[RegisterPage] User: Call register");
            mainItem.browserValidationRequested();
            if (bar.currentIndex === 0)
                RegisterPageCpp.registerNewAccount(usernameInput.text, pwdInput.text, "", phoneNumberInput.countryCode, phoneNumberInput.phoneNumber);
            else
                RegisterPageCpp.registerNewAccount(usernameInput.text, pwdInput.text, emailInput.text);
        }
    }

    titleContent: [
        RowLayout {
            Layout.leftMargin: Utils.getSizeWithScreenRatio(79)
            spacing: Utils.getSizeWithScreenRatio(21)

            BigButton {
                objectName: "backButton"
                icon.source: AppIcons.leftArrow
                style: ButtonStyle.noBackground
                Accessible.name: qsTr("return_accessible_name")
                onClicked: {
                    console.debug("[RegisterPage] User: return");
                    mainItem.returnToLogin();
                }
            }

            EffectImage {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
                fillMode: Image.PreserveAspectFit
                imageSource: AppIcons.profile
                colorizationColor: DefaultStyle.main2_600
            }

            Text {
                objectName: "title"
                text: qsTr("assistant_account_register")
                wrapMode: Text.NoWrap
                scaleLettersFactor: 1.1
                font.pixelSize: Typography.h1.pixelSize
                font.weight: Typography.h1.weight
            }
        },
        Item {
            Layout.fillWidth: true
        },
        RowLayout {
            Layout.rightMargin: mainItem.horizontalMargin(51, 10)
            spacing: Utils.getSizeWithScreenRatio(20)

            Text {
                Layout.rightMargin: Utils.getSizeWithScreenRatio(15)
                text: qsTr("assistant_already_have_an_account")
                color: DefaultStyle.main2_700
                font.pixelSize: Typography.p1.pixelSize
                font.weight: Typography.p1.weight
            }

            BigButton {
                objectName: "loginButton"
                style: ButtonStyle.main
                text: qsTr("assistant_account_login")
                onClicked: {
                    console.debug("[RegisterPage] User: return");
                    mainItem.returnToLogin();
                }
            }
        }
    ]

    centerContent: [
        ColumnLayout {
            id: registerForm

            objectName: "registerForm"
            anchors.fill: parent
            anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
            spacing: Utils.getSizeWithScreenRatio(50)

            TabBar {
                id: bar

                objectName: "bar"
                Layout.fillWidth: true
                Layout.rightMargin: mainItem.horizontalMargin(127, 5)
                spacing: Utils.getSizeWithScreenRatio(40)
                capitalization: Font.MixedCase
                model: [qsTr("assistant_account_register_with_phone_number"), qsTr("assistant_account_register_with_email")]
            }

            Flickable {
                objectName: "formFlickable"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: content.implicitHeight
                Control.ScrollBar.vertical: ScrollBar {
                    anchors.right: parent.right
                    anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
                    z: 1
                    interactive: true
                    policy: Control.ScrollBar.AsNeeded
                }

                ColumnLayout {
                    id: content

                    spacing: Utils.getSizeWithScreenRatio(8)

                    ColumnLayout {
                        spacing: Utils.getSizeWithScreenRatio(24)

                        RowLayout {
                            FormItemLayout {
                                id: usernameItem

                                objectName: "usernameItem"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
                                label: qsTr("username")
                                mandatory: true
                                contentItem: TextField {
                                    id: usernameInput

                                    objectName: "usernameInput"
                                    width: Utils.getSizeWithScreenRatio(346)
                                    backgroundBorderColor: usernameItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main : DefaultStyle.grey_200
                                    Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("username"))
                                }
                            }

                            RowLayout {
                                Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
                                Layout.alignment: Qt.AlignBottom
                                spacing: Utils.getSizeWithScreenRatio(10)

                                ComboBox {
                                    objectName: "domainBox"
                                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(210)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                                    enabled: false
                                    model: ["@" + mainItem.serviceDomain]
                                    Accessible.name: qsTr("domain")
                                }

                                EffectImage {
                                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(16)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
                                    imageSource: AppIcons.lock
                                    colorizationColor: DefaultStyle.main2_600
                                }
                            }
                        }

                        StackLayout {
                            currentIndex: bar.currentIndex
                            Layout.preferredHeight: children[currentIndex] ? children[currentIndex].implicitHeight : 0

                            PhoneNumberInput {
                                id: phoneNumberInput

                                objectName: "phoneNumberInput"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(390)
                                Layout.fillWidth: false
                                label: qsTr("phone_number")
                                placeholderText: qsTr("phone_number")
                                mandatory: true
                                defaultCallingCode: "33"
                                Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("phone_number"))
                            }

                            FormItemLayout {
                                id: emailItem

                                objectName: "emailItem"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
                                Layout.fillWidth: false
                                label: qsTr("email")
                                mandatory: true
                                contentItem: TextField {
                                    id: emailInput

                                    objectName: "emailInput"
                                    width: Utils.getSizeWithScreenRatio(346)
                                    backgroundBorderColor: emailItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main : DefaultStyle.grey_200
                                    Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("email"))
                                }
                            }
                        }

                        RowLayout {
                            spacing: Utils.getSizeWithScreenRatio(16)

                            FormItemLayout {
                                id: passwordItem

                                objectName: "passwordItem"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
                                label: qsTr("password")
                                mandatory: true
                                contentItem: TextField {
                                    id: pwdInput

                                    objectName: "pwdInput"
                                    width: Utils.getSizeWithScreenRatio(346)
                                    hidden: true
                                    backgroundBorderColor: passwordItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main : DefaultStyle.grey_200
                                    Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("password"))
                                }
                            }

                            FormItemLayout {
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
                                Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
                                label: qsTr("assistant_account_register_password_confirmation")
                                mandatory: true
                                contentItem: TextField {
                                    id: confirmPwdInput

                                    objectName: "confirmPwdInput"
                                    width: Utils.getSizeWithScreenRatio(346)
                                    hidden: true
                                    backgroundBorderColor: passwordItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main : DefaultStyle.grey_200
                                    Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("assistant_account_register_password_confirmation"))
                                }
                            }
                        }
                    }

                    TemporaryText {
                        id: otherErrorText

                        objectName: "otherErrorText"
                        Layout.fillWidth: true
                    }

                    RowLayout {
                        id: acceptCguAndPrivacyPolicyItem

                        readonly property string associatedText: qsTr("assistant_dialog_cgu_and_privacy_policy_message").arg("<a href='%1'><font color='%2'>%3</font></a>".arg(ConstantsCpp.CguUrl).arg(DefaultStyle.main2_600).arg(qsTr("assistant_dialog_general_terms_label"))).arg("<a href='%1'><font color='%2'>%3</font></a>".arg(ConstantsCpp.PrivatePolicyUrl).arg(DefaultStyle.main2_600).arg(qsTr("assistant_dialog_privacy_policy_label")))

                        objectName: "acceptCguAndPrivacyPolicyItem"
                        spacing: Utils.getSizeWithScreenRatio(10)

                        CheckBox {
                            id: termsCheckBox

                            objectName: "termsCheckBox"
                            // Read out without the links' markup.
                            Accessible.name: privacyLinkText.text.replace(/<[^>]*>/g, "")
                        }

                        Text {
                            id: privacyLinkText

                            objectName: "privacyLinkText"
                            text: acceptCguAndPrivacyPolicyItem.associatedText
                            textFormat: Text.RichText
                            font.pixelSize: Typography.p1.pixelSize
                            font.weight: Typography.p1.weight

                            MouseArea {
                                anchors.fill: parent
                                acceptedButtons: Qt.LeftButton
                                hoverEnabled: true
                                cursorShape: privacyLinkText.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                                onClicked: mouse => {
                                    const link = privacyLinkText.linkAt(mouse.x, mouse.y);
                                    if (link.length > 0)
                                        Qt.openUrlExternally(link);
                                    else
                                        termsCheckBox.toggle();
                                }
                            }
                        }
                    }

                    Button {
                        objectName: "createButton"
                        enabled: termsCheckBox.checked
                        style: ButtonStyle.main
                        text: qsTr("assistant_account_create")
                        onClicked: mainItem.createAccount()
                    }
                }
            }
        },
        Image {
            objectName: "image"
            z: -1
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: Utils.getSizeWithScreenRatio(129)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(127)
            width: Utils.getSizeWithScreenRatio(395)
            height: Utils.getSizeWithScreenRatio(350)
            fillMode: Image.PreserveAspectFit
            source: AppIcons.loginImage
        }
    ]

    Connections {
        target: RegisterPageCpp

        function onErrorInField(field, errorMessage) {
            console.debug("set error message", errorMessage);
            if (field === "username")
                usernameItem.errorMessage = errorMessage;
            else if (field === "password")
                passwordItem.errorMessage = errorMessage;
            else if (field === "phone")
                phoneNumberInput.errorMessage = errorMessage;
            else if (field === "email")
                emailItem.errorMessage = errorMessage;
            else
                otherErrorText.setText(errorMessage);
        }

        function onRegisterNewAccountFailed(errorMessage) {
            console.debug("register failed", errorMessage);
            otherErrorText.setText(errorMessage);
        }
    }
}
