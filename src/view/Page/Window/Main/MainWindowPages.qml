import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The sign-in, start, single sign-on and main pages of the main window. The window makes this object after its
// first frame: the types of these pages, the main layout's whole tree among them, are loaded only then and so do
// not hold up the window's first picture.
QtObject {
    id: pages

    required property var mainWindow
    required property var stackView

    property Component welcomePage: Component {
        WelcomePage {
            onStartButtonPressed: {
                pages.mainWindow.goToLogin();
                SettingsCpp.setFirstLaunch(false);
            }
        }
    }

    property Component loginPage: Component {
        LoginPage {
            objectName: "loginPage"
            showBackButton: false
            Control.StackView.onActivated: {
                if (pages.mainWindow.accountProxy && pages.mainWindow.accountProxy.haveAccount)
                    showBackButton = true;
            }
            onGoBack: pages.mainWindow.openMainPage()
            onUseSIPButtonClicked: pages.stackView.push(pages.sipLoginPage)
            onGoToRegister: pages.mainWindow.openRegisterPage()
        }
    }

    property Component sipLoginPage: Component {
        SIPLoginPage {
            objectName: "sipLoginPage"
            showBackButton: false
            Control.StackView.onActivated: {
                if (!SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin || (pages.mainWindow.accountProxy && pages.mainWindow.accountProxy.haveAccount))
                    showBackButton = true;
            }
            onGoBack: {
                if (SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin)
                    pages.mainWindow.openMainPage();
                else
                    pages.stackView.pop();
            }
            onGoToRegister: pages.mainWindow.openRegisterPage()
        }
    }

    // Their texts keep the main window's translation context, where they were first written.
    property Component registerPage: Component {
        RegisterPage {
            onReturnToLogin: pages.mainWindow.goToLogin()
            onBrowserValidationRequested: pages.mainWindow.showLoadingPopup(qsTranslate("MainWindow", "captcha_validation_loading_message"), true)

            Connections {
                target: RegisterPageCpp

                function onNewAccountCreationSucceed(withEmail, address, sipIdentityAddress) {
                    pages.stackView.push(pages.checkingPage, {
                        "registerWithEmail": withEmail,
                        "address": address,
                        "sipIdentityAddress": sipIdentityAddress
                    });
                }
                function onRegisterNewAccountFailed(errorMessage) {
                    pages.mainWindow.showInformationPopup(qsTranslate("MainWindow", "assistant_register_error_title"), errorMessage, false);
                    pages.mainWindow.closeLoadingPopup();
                }
                function onTokenConversionSucceed() {
                    pages.mainWindow.closeLoadingPopup();
                }
            }
        }
    }

    property Component checkingPage: Component {
        RegisterCheckingPage {
            id: registerCheckingPage

            onReturnToRegister: pages.stackView.pop()
            onSendCode: code => RegisterPageCpp.linkNewAccountUsingCode(code, registerWithEmail, sipIdentityAddress)

            Connections {
                target: RegisterPageCpp

                function onLinkingNewAccountWithCodeSucceed() {
                    pages.mainWindow.goToLogin();
                    pages.mainWindow.showInformationPopup(qsTranslate("MainWindow", "assistant_register_success_title"), qsTranslate("MainWindow", "assistant_register_success_message"), true);
                }
                function onLinkingNewAccountWithCodeFailed(errorMessage) {
                    registerCheckingPage.errorMessage = "";
                    registerCheckingPage.errorMessage = errorMessage.length > 0 ? errorMessage : qsTranslate("MainWindow", "assistant_register_error_code");
                }
            }
        }
    }

    property Component securityModePage: Component {
        SecurityModePage {
            onModeSelected: index => {
                console.debug("[SelectMode]User: User selected mode " + (index === 0 ? "chiffrement" : "interoperable"));
                pages.mainWindow.openMainPage();
            }
        }
    }

    property Component mainPage: Component {
        MainLayout {
            objectName: "mainPage"
            onAddAccountRequest: pages.mainWindow.goToLogin()
            onAccountRemoved: pages.mainWindow.initStackViewItem()
        }
    }

    property Component ssoPage: Component {
        Rectangle {
            objectName: "ssoPage"
            color: DefaultStyle.grey_0

            Image {
                id: ssoLogo

                anchors.centerIn: parent
                width: Utils.getSizeWithScreenRatio(395)
                height: Utils.getSizeWithScreenRatio(395)
                sourceSize: Qt.size(width, height)
                source: AppIcons.splashscreenLogo
            }
            ColumnLayout {
                anchors.top: ssoLogo.bottom
                anchors.topMargin: Utils.getSizeWithScreenRatio(24)
                anchors.horizontalCenter: parent.horizontalCenter

                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTranslate("MainWindow", "oidc_connection_waiting_message")
                    font: Typography.h2
                }
                Text {
                    objectName: "ssoRemainingTime"
                    Layout.alignment: Qt.AlignHCenter
                    text: UtilsCpp.formatDuration(AppCpp.remainingTimeBeforeOidcTimeout)
                    font: Typography.h3m
                }
                Button {
                    objectName: "ssoCancelButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTranslate("MainWindow", "cancel")
                    onClicked: AppCpp.lForceOidcTimeout()
                }
            }
        }
    }

    property Component authenticationPopup: Component {
        AuthenticationDialog {
            onOpened: pages.mainWindow.authenticationPopupOpened = true
            onClosed: {
                pages.mainWindow.authenticationPopupOpened = false;
                destroy();
            }
        }
    }
}
