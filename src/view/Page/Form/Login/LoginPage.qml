import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp
import ConstantsCpp

// Sign-in with an account of the service. The form signs in by itself; the page offers the ways elsewhere
// (account creation, a third-party SIP account, a remote configuration) and tells the main window which one.
LoginLayout {
    id: mainItem

    property bool showBackButton: false
    // Null until the engine has started and the settings have been read.
    readonly property var settings: SettingsCpp

    signal goBack
    signal useSIPButtonClicked
    signal goToRegister

    objectName: "loginPage"
    titleContent: [
        BigButton {
            objectName: "backButton"
            Layout.leftMargin: Utils.getSizeWithScreenRatio(79)
            enabled: mainItem.showBackButton
            opacity: mainItem.showBackButton ? 1.0 : 0
            icon.source: AppIcons.leftArrow
            style: ButtonStyle.noBackground
            Accessible.name: qsTr("return_accessible_name")
            onClicked: {
                console.debug("[LoginPage] User: return");
                mainItem.goBack();
            }
        },
        RowLayout {
            Layout.leftMargin: Utils.getSizeWithScreenRatio(21)
            spacing: Utils.getSizeWithScreenRatio(15)

            EffectImage {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
                fillMode: Image.PreserveAspectFit
                imageSource: AppIcons.profile
                colorizationColor: DefaultStyle.main2_600
            }

            Text {
                objectName: "title"
                text: qsTr("assistant_account_login")
                wrapMode: Text.NoWrap
                font.pixelSize: Typography.h1.pixelSize
                font.weight: Typography.h1.weight
            }
        },
        Item {
            Layout.fillWidth: true
        },
        RowLayout {
            objectName: "accountCreationGroup"
            visible: !(mainItem.settings && mainItem.settings.assistantHideCreateAccount)
            Layout.rightMargin: mainItem.horizontalMargin(51, 10)
            spacing: Utils.getSizeWithScreenRatio(20)

            Text {
                Layout.rightMargin: Utils.getSizeWithScreenRatio(15)
                text: qsTr("assistant_no_account_yet")
                font.pixelSize: Typography.p1.pixelSize
                font.weight: Typography.p1.weight
            }

            BigButton {
                objectName: "registerButton"
                Layout.alignment: Qt.AlignRight
                enabled: ConstantsCpp.ServiceDomain.length > 0
                style: ButtonStyle.main
                text: qsTr("assistant_account_register")
                onClicked: {
                    console.debug("[LoginPage] User: go to register");
                    mainItem.goToRegister();
                }
            }
        }
    ]

    centerContent: [
        Flickable {
            objectName: "centerFlickable"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
            contentWidth: content.implicitWidth
            contentHeight: content.implicitHeight

            ColumnLayout {
                id: content

                objectName: "content"
                spacing: 0

                LoginForm {
                    id: loginForm

                    objectName: "loginForm"
                    enabled: ConstantsCpp.ServiceDomain.length > 0
                }

                Text {
                    objectName: "noServiceHint"
                    Layout.preferredWidth: loginForm.width
                    Layout.topMargin: Utils.getSizeWithScreenRatio(15)
                    visible: !loginForm.enabled
                    wrapMode: Text.WordWrap
                    text: qsTr("assistant_no_service_configured")
                    color: DefaultStyle.main2_600
                    font: Typography.p2
                }

                BigButton {
                    objectName: "useSIPButton"
                    Layout.preferredWidth: loginForm.width
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(47)
                    Layout.topMargin: Utils.getSizeWithScreenRatio(39)
                    visible: !(mainItem.settings && mainItem.settings.assistantHideThirdPartyAccount)
                    style: ButtonStyle.secondary
                    text: qsTr("assistant_login_third_party_sip_account_title")
                    onClicked: mainItem.useSIPButtonClicked()
                }

                BigButton {
                    objectName: "remoteProvisioningButton"
                    Layout.preferredWidth: loginForm.width
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(47)
                    Layout.topMargin: Utils.getSizeWithScreenRatio(25)
                    style: ButtonStyle.secondary
                    text: qsTr("assistant_login_remote_provisioning")
                    onClicked: fetchConfigDialog.open()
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

    Dialog {
        id: fetchConfigDialog

        objectName: "fetchConfigDialog"
        anchors.centerIn: parent
        width: Utils.getSizeWithScreenRatio(637)
        height: Utils.getSizeWithScreenRatio(315)
        leftPadding: Utils.getSizeWithScreenRatio(33)
        rightPadding: Utils.getSizeWithScreenRatio(33)
        topPadding: Utils.getSizeWithScreenRatio(41)
        bottomPadding: Utils.getSizeWithScreenRatio(29)
        radius: 0
        title: qsTr("assistant_login_download_remote_config")
        text: qsTr("assistant_login_remote_provisioning_url")
        firstButtonAccept: false
        secondButtonAccept: true
        firstButtonText: qsTr("cancel")
        secondButtonText: qsTr("validate")
        firstButton.style: ButtonStyle.secondary
        secondButton.style: ButtonStyle.main
        content: TextField {
            id: configUrl

            objectName: "configUrl"
            Layout.fillWidth: true
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
            placeholderText: qsTr("settings_advanced_remote_provisioning_url")
        }
        onAccepted: UtilsCpp.useFetchConfig(configUrl.text)
    }
}
