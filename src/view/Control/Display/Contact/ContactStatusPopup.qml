import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox

// The account card's status pill: the presence while the account is registered, else its registration state.
// Only a registered account opens the popup, where the presence and the custom status message are chosen.
PopupButton {
    id: statusButton

    property bool editCustomStatus: false
    property AccountGui account: null
    readonly property AccountGui _account: account
    readonly property bool _registered: !!(_account && _account.core
                                          && _account.core.registrationState === ParlovoxEnums.RegistrationState.Ok)

    enabled: _registered
    onEnabledChanged: if (!enabled)
        close()
    width: statusText.implicitWidth + Utils.getSizeWithScreenRatio(50)
    height: Utils.getSizeWithScreenRatio(24)

    contentItem: presenceBar
    popup.contentItem: presencePanel

    Rectangle {
        id: presenceBar

        property bool isRegistered: statusButton._registered

        objectName: "presenceBar"
        color: DefaultStyle.main2_200
        radius: Utils.getSizeWithScreenRatio(15)

        RowLayout {
            anchors.fill: parent

            Image {
                id: statusIcon

                objectName: "statusIcon"
                source: !statusButton._account ? "" : presenceBar.isRegistered ? statusButton._account.core.presenceIcon
                                                                                 : statusButton._account.core.registrationIcon
                sourceSize.width: Utils.getSizeWithScreenRatio(11)
                sourceSize.height: Utils.getSizeWithScreenRatio(11)
                smooth: false
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(11)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(11)
                Layout.leftMargin: Utils.getSizeWithScreenRatio(8)

                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 10000
                    loops: Animation.Infinite
                    running: !!(statusButton._account && statusButton._account.core
                                && statusButton._account.core.registrationState === ParlovoxEnums.RegistrationState.Progress)
                    // A stopped turn leaves the icon upright.
                    onRunningChanged: if (!running)
                        statusIcon.rotation = 0
                }
            }
            Text {
                id: statusText

                objectName: "statusText"
                Layout.alignment: Qt.AlignCenter
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                visible: !!statusButton._account
                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                font.weight: Utils.getSizeWithScreenRatio(300)
                text: !statusButton._account ? "" : presenceBar.isRegistered ? statusButton._account.core.presenceStatus
                                                                               : statusButton._account.core.humaneReadableRegistrationState
                color: !statusButton._account ? DefaultStyle.main2_600
                                              : presenceBar.isRegistered ? statusButton._account.core.presenceColor
                                                                         : statusButton._account.core.registrationColor
            }
            EffectImage {
                imageSource: AppIcons.downArrow
                colorizationColor: DefaultStyle.main2_600
                fillMode: Image.PreserveAspectFit
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
                Layout.rightMargin: Utils.getSizeWithScreenRatio(8)
            }
        }
    }

    // Held by a property, not as a child of the button, until the popup takes it.
    readonly property Rectangle _presencePanel: Rectangle {
        id: presencePanel

        implicitWidth: Utils.getSizeWithScreenRatio(280)
        implicitHeight: Utils.getSizeWithScreenRatio(20) + (customStatus.visible ? Utils.getSizeWithScreenRatio(240)
                                                                                  : presenceList.implicitHeight)

        Presence {
            id: presenceList

            objectName: "presenceList"
            anchors.fill: parent
            anchors.margins: Utils.getSizeWithScreenRatio(20)
            visible: !statusButton.editCustomStatus
            accountGui: statusButton._account
            onSetCustomStatusClicked: statusButton.editCustomStatus = true
            onIsSet: statusButton.close()
        }
        PresenceSetCustomStatus {
            id: customStatus

            objectName: "customStatus"
            width: parent.width - 2 * Utils.getSizeWithScreenRatio(20)
            visible: statusButton.editCustomStatus
            accountGui: statusButton._account
            onVisibleChanged: if (!visible)
                statusButton.editCustomStatus = false
            onIsSet: statusButton.close()
        }
    }
}
