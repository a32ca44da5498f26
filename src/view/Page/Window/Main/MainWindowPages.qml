import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// The sign-in, start and main pages of the main window. The window makes this object after its first frame: the
// types of these pages, the main layout's whole tree among them, are loaded only then and so do not hold up the
// window's first picture.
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
