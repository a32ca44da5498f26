pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import ConstantsCpp
import SettingsCpp

// Sign-in with an account of any SIP service: a notice of what such an account lacks, then the form. The page
// only checks that the mandatory fields are filled; LoginPageCpp signs in and reports back.
LoginLayout {
    id: mainItem

    property bool showBackButton: false
    // Null until the engine has started and the settings have been read.
    readonly property var settings: SettingsCpp

    signal goBack
    signal goToRegister

    objectName: "sipLoginPage"
    titleContent: [
        RowLayout {
            objectName: "leftGroup"
            visible: !(mainItem.settings && mainItem.settings.assistantHideThirdPartyAccount)
            Layout.leftMargin: Utils.getSizeWithScreenRatio(119)
            spacing: Utils.getSizeWithScreenRatio(21)

            Button {
                id: backButton

                objectName: "backButton"
                visible: mainItem.showBackButton
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                icon.source: AppIcons.leftArrow
                icon.width: Utils.getSizeWithScreenRatio(24)
                icon.height: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.noBackground
                Accessible.name: qsTr("return_accessible_name")
                onClicked: {
                    console.debug("[SIPLoginPage] User: return");
                    mainItem.goBack();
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
                text: qsTr("assistant_login_third_party_sip_account_title")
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
            objectName: "rightGroup"
            visible: !(mainItem.settings && mainItem.settings.assistantHideCreateAccount)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(51)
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
                    console.debug("[SIPLoginPage] User: go to register page");
                    mainItem.goToRegister();
                }
            }
        }
    ]

    centerContent: [
        ScrollBar {
            id: scrollbar

            objectName: "scrollbar"
            parent: rootStackView.currentItem
            z: 1
            anchors.top: parent ? parent.top : undefined
            anchors.bottom: parent ? parent.bottom : undefined
            anchors.right: parent ? parent.right : undefined
            active: true
            interactive: true
            policy: Control.ScrollBar.AsNeeded
            visible: parent ? (parent as Flickable).contentHeight > parent.height : false
        },
        Control.StackView {
            id: rootStackView

            objectName: "rootStackView"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
            width: currentItem ? currentItem.width : 0
            initialItem: mainItem.settings && mainItem.settings.assistantGoDirectlyToThirdPartySipAccountLogin ? secondItem : firstItem
        },
        Image {
            id: image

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

    Component {
        id: firstItem

        Flickable {
            objectName: "firstItem"
            width: Utils.getSizeWithScreenRatio(361)
            contentWidth: content.implicitWidth
            contentHeight: content.implicitHeight
            Control.ScrollBar.vertical: scrollbar

            ColumnLayout {
                id: content

                objectName: "content"
                width: parent.width - 2 * scrollbar.width
                spacing: Utils.getSizeWithScreenRatio(85)

                ColumnLayout {
                    spacing: Utils.getSizeWithScreenRatio(18)

                    Text {
                        objectName: "notice"
                        Layout.fillWidth: true
                        Layout.preferredWidth: rootStackView.width
                        wrapMode: Text.WordWrap
                        color: DefaultStyle.main2_900
                        font.pixelSize: Typography.p1.pixelSize
                        font.weight: Typography.p1.weight
                        text: qsTr("Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.\n\nCes fonctionnalités seront masquées si vous utilisez un compte SIP tiers.\n\nPour les activer dans un projet commercial, merci de nous contacter.").arg(ConstantsCpp.ApplicationName)
                    }

                    SmallButton {
                        id: openLinkButton

                        objectName: "openLinkButton"
                        Layout.alignment: Qt.AlignCenter
                        style: ButtonStyle.secondary
                        visible: ConstantsCpp.ContactUrl.length > 0
                        text: ConstantsCpp.ContactUrl.replace(/^https?:\/\//, "").replace(/\/.*$/, "") + "/contact"
                        KeyNavigation.up: backButton
                        KeyNavigation.down: createAccountButton
                        onClicked: Qt.openUrlExternally(ConstantsCpp.ContactUrl)
                    }
                }

                ColumnLayout {
                    spacing: Utils.getSizeWithScreenRatio(20)

                    BigButton {
                        id: createAccountButton

                        objectName: "createAccountButton"
                        Layout.fillWidth: true
                        enabled: ConstantsCpp.ServiceDomain.length > 0
                        style: ButtonStyle.secondary
                        text: qsTr("assistant_third_party_sip_account_create_parlovox_account")
                        KeyNavigation.up: openLinkButton
                        KeyNavigation.down: continueButton
                        onClicked: {
                            console.debug("[SIPLoginPage] User: click register");
                            mainItem.goToRegister();
                        }
                    }

                    BigButton {
                        id: continueButton

                        objectName: "continueButton"
                        Layout.fillWidth: true
                        style: ButtonStyle.main
                        text: qsTr("assistant_third_party_sip_account_warning_ok")
                        KeyNavigation.up: createAccountButton
                        onClicked: rootStackView.replace(secondItem)
                    }
                }

                Item {
                    Layout.fillHeight: true
                }
            }
        }
    }

    Component {
        id: secondItem

        Flickable {
            id: formFlickable

            objectName: "formFlickable"
            width: Utils.getSizeWithScreenRatio(770)
            contentWidth: content.implicitWidth
            contentHeight: content.implicitHeight
            Control.ScrollBar.vertical: scrollbar

            // The domain follows the setting while the form exists; what the user typed there gives way.
            Connections {
                target: mainItem.settings
                ignoreUnknownSignals: true

                function onAssistantThirdPartySipAccountDomainChanged(): void {
                    domainEdit.resetText();
                }
            }

            Connections {
                target: LoginPageCpp

                function onRegistrationStateChanged(): void {
                    if (LoginPageCpp.registrationState != ParlovoxEnums.RegistrationState.Progress)
                        connectionButton.setReady();
                }

                function onErrorMessageChanged(error: string): void {
                    errorText.setText(error);
                    if (error.length > 0)
                        connectionButton.setReady();
                }
            }

            RowLayout {
                id: content

                objectName: "content"
                width: formFlickable.width - 2 * scrollbar.width
                spacing: Utils.getSizeWithScreenRatio(50)

                ColumnLayout {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
                    Layout.fillHeight: true
                    spacing: Utils.getSizeWithScreenRatio(2)

                    ColumnLayout {
                        spacing: Utils.getSizeWithScreenRatio(22)

                        Item {
                            Layout.preferredHeight: advancedParametersTitle.implicitHeight
                        }

                        ColumnLayout {
                            spacing: Utils.getSizeWithScreenRatio(10)

                            FormItemLayout {
                                id: username

                                objectName: "username"
                                Layout.fillWidth: true
                                label: qsTr("username")
                                mandatory: true
                                contentItem: TextField {
                                    id: usernameEdit

                                    objectName: "usernameEdit"
                                    isError: username.errorTextVisible || (LoginPageCpp.badIds && errorText.isVisible)
                                    Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("username"))
                                    KeyNavigation.down: passwordEdit
                                }
                            }

                            FormItemLayout {
                                id: password

                                objectName: "password"
                                Layout.fillWidth: true
                                label: qsTr("password")
                                mandatory: true
                                contentItem: TextField {
                                    id: passwordEdit

                                    objectName: "passwordEdit"
                                    hidden: true
                                    isError: password.errorTextVisible || (LoginPageCpp.badIds && errorText.isVisible)
                                    Accessible.name: qsTr("password")
                                    KeyNavigation.up: usernameEdit
                                    KeyNavigation.down: domainEdit
                                }
                            }

                            FormItemLayout {
                                id: domain

                                objectName: "domain"
                                Layout.fillWidth: true
                                label: qsTr("sip_address_domain")
                                mandatory: true
                                contentItem: TextField {
                                    id: domainEdit

                                    objectName: "domainEdit"
                                    initialText: mainItem.settings ? mainItem.settings.assistantThirdPartySipAccountDomain : ""
                                    isError: domain.errorTextVisible
                                    Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("sip_address_domain"))
                                    KeyNavigation.up: passwordEdit
                                    KeyNavigation.down: displayName
                                }
                            }

                            FormItemLayout {
                                Layout.fillWidth: true
                                label: qsTr("sip_address_display_name")
                                contentItem: TextField {
                                    id: displayName

                                    objectName: "displayName"
                                    Accessible.name: qsTr("sip_address_display_name")
                                    KeyNavigation.up: domainEdit
                                    KeyNavigation.down: transportCbox
                                }
                            }

                            FormItemLayout {
                                Layout.fillWidth: true
                                label: qsTr("transport")
                                contentItem: ComboBox {
                                    id: transportCbox

                                    objectName: "transportCbox"
                                    width: Utils.getSizeWithScreenRatio(360)
                                    height: Utils.getSizeWithScreenRatio(49)
                                    textRole: "text"
                                    valueRole: "value"
                                    model: [
                                        {
                                            "text": "TCP",
                                            "value": ParlovoxEnums.TransportType.Tcp
                                        },
                                        {
                                            "text": "UDP",
                                            "value": ParlovoxEnums.TransportType.Udp
                                        },
                                        {
                                            "text": "TLS",
                                            "value": ParlovoxEnums.TransportType.Tls
                                        },
                                        {
                                            "text": "DTLS",
                                            "value": ParlovoxEnums.TransportType.Dtls
                                        }
                                    ]
                                    currentIndex: Utils.findIndex(model, entry => entry.text === (mainItem.settings ? String(mainItem.settings.assistantThirdPartySipAccountTransport) : "TLS").toUpperCase())
                                    Accessible.name: qsTr("transport")
                                    KeyNavigation.up: displayName
                                    KeyNavigation.down: outboundProxyUriEdit
                                }
                            }
                        }
                    }

                    TemporaryText {
                        id: errorText

                        objectName: "generalErrorText"
                        Layout.fillWidth: true
                    }

                    BigButton {
                        id: connectionButton

                        // While set, the button shows the spinner in place of its text.
                        property bool busy: false

                        // Empties the messages and (re)starts the short delay after which the fields are checked.
                        function trigger(): void {
                            username.errorMessage = "";
                            password.errorMessage = "";
                            domain.errorMessage = "";
                            errorText.clear();
                            loginDelay.restart();
                        }

                        function setReady(): void {
                            connectionButton.enabled = true;
                            connectionButton.busy = false;
                        }

                        objectName: "connectionButton"
                        Layout.topMargin: Utils.getSizeWithScreenRatio(15)
                        style: ButtonStyle.main
                        Accessible.name: qsTr("assistant_account_login")
                        KeyNavigation.up: connectionIdEdit
                        onPressed: trigger()
                        contentItem: StackLayout {
                            objectName: "connectionButtonContent"
                            currentIndex: connectionButton.busy ? 1 : 0

                            Text {
                                text: qsTr("assistant_account_login")
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                Layout.alignment: Qt.AlignCenter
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
                                visible: connectionButton.busy
                            }
                        }

                        Timer {
                            id: loginDelay

                            objectName: "loginDelay"
                            interval: 200
                            onTriggered: {
                                if (usernameEdit.text.length == 0 || passwordEdit.text.length == 0 || domainEdit.text.length == 0) {
                                    if (usernameEdit.text.length == 0)
                                        username.errorMessage = qsTr("assistant_account_login_missing_username");
                                    if (passwordEdit.text.length == 0)
                                        password.errorMessage = qsTr("assistant_account_login_missing_password");
                                    if (domainEdit.text.length == 0)
                                        domain.errorMessage = qsTr("assistant_account_login_missing_domain");
                                    return;
                                }
                                console.debug("[SIPLoginPage] User: Log in");
                                // With no transport chosen the sign-in uses TLS, the setting's default.
                                const transport = transportCbox.currentIndex < 0 ? ParlovoxEnums.TransportType.Tls : transportCbox.currentValue;
                                LoginPageCpp.login(usernameEdit.text, passwordEdit.text, displayName.text, domainEdit.text, transport, registrarUriEdit.text, outboundProxyUriEdit.text, connectionIdEdit.text);
                                connectionButton.enabled = false;
                                connectionButton.busy = true;
                            }
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }

                ColumnLayout {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
                    Layout.fillHeight: true
                    spacing: Utils.getSizeWithScreenRatio(22)

                    Text {
                        id: advancedParametersTitle

                        objectName: "advancedParametersTitle"
                        text: qsTr("login_advanced_parameters_label")
                        font: Typography.h3m
                    }

                    ColumnLayout {
                        spacing: Utils.getSizeWithScreenRatio(10)

                        FormItemLayout {
                            id: connectionId

                            objectName: "connectionId"
                            Layout.fillWidth: true
                            label: qsTr("login_id")
                            contentItem: TextField {
                                id: connectionIdEdit

                                objectName: "connectionIdEdit"
                                Accessible.name: qsTr("login_id")
                                KeyNavigation.up: transportCbox
                                KeyNavigation.down: registrarUriEdit
                            }
                        }

                        FormItemLayout {
                            id: registrarUri

                            objectName: "registrarUri"
                            Layout.fillWidth: true
                            label: qsTr("login_registrar_uri")
                            contentItem: TextField {
                                id: registrarUriEdit

                                objectName: "registrarUriEdit"
                                Accessible.name: qsTr("login_registrar_uri")
                                KeyNavigation.up: outboundProxyUriEdit
                                KeyNavigation.down: connectionIdEdit
                            }
                        }

                        FormItemLayout {
                            id: outboundProxyUri

                            objectName: "outboundProxyUri"
                            Layout.fillWidth: true
                            label: qsTr("login_proxy_server_url")
                            tooltip: qsTr("login_proxy_server_url_tooltip")
                            contentItem: TextField {
                                id: outboundProxyUriEdit

                                objectName: "outboundProxyUriEdit"
                                Accessible.name: qsTr("login_proxy_server_url")
                                KeyNavigation.up: registrarUriEdit
                            }
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }
            }
        }
    }
}
