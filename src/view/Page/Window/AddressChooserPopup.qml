pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The choice of one of a contact's addresses before a call, a conversation or a transfer.
Popup {
    id: mainItem

    property var contact
    signal addressChosen(string address)

    modal: true
    anchors.centerIn: parent
    width: Utils.getSizeWithScreenRatio(370)
    leftPadding: Utils.getSizeWithScreenRatio(15)
    rightPadding: Utils.getSizeWithScreenRatio(15)
    topPadding: Utils.getSizeWithScreenRatio(20)
    bottomPadding: Utils.getSizeWithScreenRatio(25)
    underlineColor: DefaultStyle.main1_500_main

    contentItem: ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(16)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(5)
            Layout.preferredWidth: mainItem.width

            Text {
                text: qsTr("contact_dialog_pick_phone_number_or_sip_address_title")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                font.pixelSize: Typography.h4.pixelSize
                font.weight: Typography.h4.weight
            }
            RoundButton {
                Layout.alignment: Qt.AlignVCenter
                style: ButtonStyle.noBackground
                icon.source: AppIcons.closeX
                onClicked: mainItem.close()
            }
        }
        ListView {
            objectName: "popuplist"
            model: VariantList {
                model: mainItem.contact ? mainItem.contact.core.allAddresses : []
            }
            spacing: Utils.getSizeWithScreenRatio(10)
            keyNavigationEnabled: true
            activeFocusOnTab: true
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            onVisibleChanged: {
                if (visible)
                    forceActiveFocus();
            }
            onActiveFocusChanged: currentIndex = activeFocus ? 0 : -1
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    if (currentItem)
                        mainItem.addressChosen(currentItem.address);
                    event.accepted = true;
                }
            }

            delegate: FocusScope {
                id: row

                required property var modelData
                required property int index
                property string address: modelData.address

                width: row.ListView.view.width
                height: Utils.getSizeWithScreenRatio(56)

                ColumnLayout {
                    width: row.ListView.view.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Utils.getSizeWithScreenRatio(10)

                    ColumnLayout {
                        spacing: Utils.getSizeWithScreenRatio(7)

                        Text {
                            Layout.leftMargin: Utils.getSizeWithScreenRatio(5)
                            text: row.modelData.label + " :"
                            font.pixelSize: Typography.p2.pixelSize
                            font.weight: Typography.p2.weight
                        }
                        Text {
                            Layout.leftMargin: Utils.getSizeWithScreenRatio(5)
                            text: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(row.address) : row.address
                            font.pixelSize: Typography.p1.pixelSize
                            font.weight: Typography.p1.weight
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                        color: DefaultStyle.main2_200
                        visible: row.index !== row.ListView.view.count - 1
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    opacity: 0.7
                    color: DefaultStyle.main2_100
                    radius: Utils.getSizeWithScreenRatio(8)
                    visible: row.ListView.view.currentIndex === row.index
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    focus: true
                    cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: mainItem.addressChosen(row.address)
                }
            }
        }
    }
}
