pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The main layout, the single sign-on page and the password dialog of the main window. The window makes this object
// after its first frame: the types of these pages, the main layout's whole tree among them, are loaded only then and
// so do not hold up the window's first picture.
QtObject {
    id: pages

    required property MainWindow mainWindow
    required property Control.StackView stackView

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
                sourceSize.width: width
                sourceSize.height: height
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

    property Component _authenticationPopup: null

    // Compiled at its first use: most runs never ask for a password again.
    function makeAuthenticationPopup(properties) {
        if (!_authenticationPopup)
            _authenticationPopup = Qt.createComponent("../../../Control/Popup/Dialog/AuthenticationDialog.qml", pages);
        const dialog = _authenticationPopup.createObject(pages.mainWindow, properties);
        // Its signal "opened" is hidden behind the property of that name, which changes with it.
        dialog.openedChanged.connect(() => {
            if (dialog.opened)
                pages.mainWindow.authenticationPopupOpened = true;
        });
        dialog.closed.connect(() => {
            pages.mainWindow.authenticationPopupOpened = false;
            dialog.destroy();
        });
        return dialog;
    }
}
