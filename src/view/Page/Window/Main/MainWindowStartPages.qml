pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import SettingsCpp

// The start and sign-in pages of the main window, made at the first of them shown: with an account the window goes
// straight to the main layout and never loads these pages' types.
QtObject {
    id: pages

    required property MainWindow mainWindow
    required property Control.StackView stackView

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
            onGoBack: pages.mainWindow.openMainPage(false)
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
                    // The account service's own text, shown as it reads in the rich-text toast.
                    pages.mainWindow.showInformationPopup(qsTranslate("MainWindow", "assistant_register_error_title"), Utils.unscapeHtml(errorMessage), false);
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
}
