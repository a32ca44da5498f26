pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The short authentication codes of a ZRTP call: the user reads out the local code and picks the peer's among the
// candidates, reports that none matches, or skips. It decides nothing: the call's core checks the choice, and the
// owner turns a failed check into the security alert by setting securityError.
Dialog {
    id: mainItem

    property CallGui call: null
    property bool isTokenVerified: !!call && call.core.tokenVerified
    property bool isCaseMismatch: !!call && call.core.isMismatch
    property bool securityError: false

    width: Utils.getSizeWithScreenRatio(436)
    leftPadding: 0
    rightPadding: 0
    topPadding: Utils.getSizeWithScreenRatio(109)
    bottomPadding: Utils.getSizeWithScreenRatio(24)
    modal: true
    closePolicy: Control.Popup.NoAutoClose

    // A new call, or a new opening, is a fresh check rather than the alert of an earlier one.
    onCallChanged: {
        securityError = false;
        if (!call)
            close();
    }
    onAboutToShow: securityError = false

    // Not deferred: what is inside is found by name.
    background: mainItem.backgroundFace
    readonly property Item backgroundFace: Item {
        anchors.fill: parent

        Rectangle {
            id: backgroundItem

            objectName: "headerBand"
            anchors.fill: parent
            radius: mainItem.radius
            color: mainItem.securityError ? DefaultStyle.danger_500_main : mainItem.isCaseMismatch ? DefaultStyle.warning_600 : DefaultStyle.info_500_main

            ColumnLayout {
                anchors.top: parent.top
                anchors.topMargin: Utils.getSizeWithScreenRatio(18)
                anchors.horizontalCenter: parent.horizontalCenter

                Item {
                    Layout.preferredWidth: childrenRect.width
                    Layout.preferredHeight: childrenRect.height
                    Layout.fillWidth: true

                    Image {
                        id: trustShield

                        anchors.centerIn: parent
                        source: AppIcons.trustedWhite
                        width: Utils.getSizeWithScreenRatio(24)
                        height: Utils.getSizeWithScreenRatio(24)
                        sourceSize.width: Utils.getSizeWithScreenRatio(24)
                        sourceSize.height: Utils.getSizeWithScreenRatio(24)
                    }

                    EffectImage {
                        objectName: "warningShield"
                        anchors.left: trustShield.right
                        anchors.leftMargin: Utils.getSizeWithScreenRatio(14)
                        visible: mainItem.securityError
                        imageSource: AppIcons.shieldWarning
                        colorizationColor: DefaultStyle.main2_700
                        width: Utils.getSizeWithScreenRatio(24)
                        height: Utils.getSizeWithScreenRatio(24)
                    }
                }

                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("call_dialog_zrtp_validate_trust_title")
                    color: DefaultStyle.grey_0
                    font.pixelSize: Typography.p2l.pixelSize
                    font.weight: Typography.p2l.weight
                }
            }
        }

        Rectangle {
            z: 1
            y: Math.round(Utils.getSizeWithScreenRatio(85))
            width: mainItem.width
            height: Math.round(parent.height - Utils.getSizeWithScreenRatio(85))
            color: DefaultStyle.grey_0
            radius: mainItem.radius
        }

        ShadowEffect {
            z: -1
            anchors.fill: backgroundItem
            source: backgroundItem
            transparentBorder: true
            radius: 3.2
            samples: 9
            color: DefaultStyle.grey_900
            opacity: 0.1
        }

        // Drawn over the band, but held by the content: a modal popup gives the pointer to its content only.
        SmallButton {
            objectName: "skipButton"
            parent: mainItem.contentItem
            z: 2
            x: mainItem.width - width - Utils.getSizeWithScreenRatio(17)
            y: Utils.getSizeWithScreenRatio(10) - mainItem.topPadding
            visible: !mainItem.securityError
            style: ButtonStyle.noBackground
            text: qsTr("call_zrtp_sas_validation_skip")
            textColor: DefaultStyle.grey_0
            hoveredTextColor: DefaultStyle.grey_100
            pressedTextColor: DefaultStyle.grey_200
            underline: true
            onClicked: {
                if (mainItem.call)
                    mainItem.call.core.lSkipZrtpAuthentication();
                mainItem.close();
            }
        }
    }

    content: [
        ColumnLayout {
            objectName: "codeColumn"
            visible: !mainItem.securityError
            spacing: Utils.getSizeWithScreenRatio(20)
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true

            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(10)
                Layout.alignment: Qt.AlignHCenter

                Text {
                    objectName: "message"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(343)
                    Layout.alignment: Qt.AlignHCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Utils.getSizeWithScreenRatio(14)
                    text: !mainItem.isTokenVerified && mainItem.isCaseMismatch ? qsTr("call_dialog_zrtp_validate_trust_warning_message") : qsTr("call_dialog_zrtp_validate_trust_message")
                }

                ColumnLayout {
                    spacing: 0
                    Layout.alignment: Qt.AlignHCenter

                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Utils.getSizeWithScreenRatio(14)
                        text: qsTr("call_dialog_zrtp_validate_trust_local_code_label")
                    }

                    Text {
                        objectName: "localCode"
                        Layout.alignment: Qt.AlignHCenter
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Typography.b1.pixelSize
                        font.weight: Typography.b1.weight
                        text: mainItem.call && mainItem.call.core.localToken ? mainItem.call.core.localToken : ""
                    }
                }
            }

            Rectangle {
                color: "transparent"
                border.width: Utils.getSizeWithScreenRatio(1)
                border.color: DefaultStyle.main2_200
                radius: Utils.getSizeWithScreenRatio(15)
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(233)
                Layout.alignment: Qt.AlignHCenter

                ColumnLayout {
                    anchors.fill: parent
                    anchors.topMargin: Utils.getSizeWithScreenRatio(10)

                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        font.pixelSize: Utils.getSizeWithScreenRatio(14)
                        text: qsTr("call_dialog_zrtp_validate_trust_remote_code_label")
                    }

                    GridLayout {
                        id: securityGridView

                        objectName: "securityGridView"
                        Layout.alignment: Qt.AlignHCenter
                        rows: 2
                        columns: 2
                        rowSpacing: Utils.getSizeWithScreenRatio(32)
                        columnSpacing: Utils.getSizeWithScreenRatio(32)

                        Repeater {
                            model: mainItem.call ? mainItem.call.core.remoteTokens : []

                            Button {
                                required property string modelData

                                objectName: "codeButton"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(70)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(70)
                                width: Utils.getSizeWithScreenRatio(70)
                                height: Utils.getSizeWithScreenRatio(70)
                                color: DefaultStyle.grey_0
                                radius: Utils.getSizeWithScreenRatio(71)
                                shadowEnabled: true
                                text: modelData
                                textSize: Utils.getSizeWithScreenRatio(32)
                                textWeight: Utils.getSizeWithScreenRatio(400)
                                textColor: DefaultStyle.main2_600
                                onClicked: {
                                    console.log("CHECK TOKEN " + modelData);
                                    if (mainItem.call)
                                        mainItem.call.core.lCheckAuthenticationTokenSelected(modelData);
                                }
                            }
                        }
                    }
                }
            }
        },
        ColumnLayout {
            objectName: "alertColumn"
            visible: mainItem.securityError
            spacing: 0

            Text {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                text: qsTr("call_dialog_zrtp_validate_trust_letters_do_not_match_text")
            }

            Text {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                text: qsTr("call_dialog_zrtp_security_alert_message")
            }
        }
    ]

    buttons: ColumnLayout {
        Layout.alignment: Qt.AlignHCenter

        MediumButton {
            objectName: "noMatchButton"
            visible: !mainItem.securityError
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(247)
            text: qsTr("call_dialog_zrtp_validate_trust_letters_do_not_match")
            color: DefaultStyle.grey_0
            borderColor: DefaultStyle.danger_500_main
            textColor: DefaultStyle.danger_500_main
            onClicked: {
                // A single blank: a code that can never match, so the engine reports the mismatch.
                if (mainItem.call)
                    mainItem.call.core.lCheckAuthenticationTokenSelected(" ");
            }
        }

        MediumButton {
            objectName: "hangUpButton"
            visible: mainItem.securityError
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(247)
            style: ButtonStyle.phoneRed
            spacing: Utils.getSizeWithScreenRatio(15)
            text: qsTr("call_action_hang_up")
            onClicked: {
                if (mainItem.call)
                    mainItem.call.core.lTerminate();
            }
        }
    }
}
