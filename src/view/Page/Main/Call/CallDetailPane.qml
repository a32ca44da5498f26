import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// Every call with the selected entry's correspondent, with the options to add or show the contact, copy the
// address and delete this correspondent's history.
FocusScope {
    id: mainItem

    property var page
    property var callHistoryGui
    property var deletePopup
    readonly property string specificAddress: callHistoryGui && callHistoryGui.core ? callHistoryGui.core.remoteAddress : ""

    Connections {
        target: mainItem.deletePopup
        function onAccepted() {
            detailListView.model.removeEntriesWithFilter(detailListView.searchText);
            mainItem.page.listViewUpdated();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Utils.getSizeWithScreenRatio(45)
        anchors.bottomMargin: Utils.getSizeWithScreenRatio(45)
        visible: mainItem.callHistoryGui !== null && mainItem.callHistoryGui !== undefined
        spacing: Utils.getSizeWithScreenRatio(20)

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "detailName"
                    Layout.fillWidth: true
                    text: mainItem.callHistoryGui && mainItem.callHistoryGui.core ? mainItem.callHistoryGui.core.displayName : ""
                    font.pixelSize: Typography.h4.pixelSize
                    font.weight: Typography.h4.weight
                }
                Text {
                    objectName: "detailAddress"
                    Layout.fillWidth: true
                    text: mainItem.specificAddress
                    color: DefaultStyle.main2_500_main
                    font.pixelSize: Utils.getSizeWithScreenRatio(12)
                }
            }
            PopupButton {
                id: detailOptions
                objectName: "detailOptions"
                popUpTitle: qsTr("call_history_options_accessible_name")
                popup.contentItem: FocusScope {
                    id: detailsScope

                    // Targets are looked up at the key press, once every entry of the open menu is shown.
                    function walk(target) {
                        if (target)
                            target.forceActiveFocus(Qt.TabFocusReason);
                    }

                    implicitWidth: detailsButtons.implicitWidth
                    implicitHeight: detailsButtons.implicitHeight
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Left || event.key === Qt.Key_Escape) {
                            detailOptions.close();
                            event.accepted = true;
                        }
                    }
                    ColumnLayout {
                        id: detailsButtons
                        anchors.fill: parent
                        IconLabelButton {
                            objectName: "addContactButton"
                            Layout.fillWidth: true
                            focus: true
                            Keys.onUpPressed: detailsScope.walk(detailOptions.getPreviousItem(0))
                            Keys.onDownPressed: detailsScope.walk(detailOptions.getNextItem(0))
                            text: qsTr("menu_add_address_to_contacts")
                            icon.source: AppIcons.plusCircle
                            onClicked: {
                                detailOptions.close();
                                mainItem.page.createContactRequested(mainItem.callHistoryGui.core.displayName, mainItem.specificAddress);
                            }
                        }
                        IconLabelButton {
                            objectName: "copySIPAddressButton"
                            Layout.fillWidth: true
                            Keys.onUpPressed: detailsScope.walk(detailOptions.getPreviousItem(1))
                            Keys.onDownPressed: detailsScope.walk(detailOptions.getNextItem(1))
                            text: qsTr("menu_copy_sip_address")
                            icon.source: AppIcons.copy
                            onClicked: {
                                detailOptions.close();
                                if (UtilsCpp.copyToClipboard(mainItem.specificAddress))
                                    UtilsCpp.showInformationPopup(qsTr("sip_address_copied_to_clipboard_toast"),
                                                                  qsTr("sip_address_copied_to_clipboard_message"), true);
                                else
                                    UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                                                  qsTr("sip_address_copy_to_clipboard_error"), false);
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(2)
                            color: DefaultStyle.main2_400
                        }
                        IconLabelButton {
                            objectName: "deleteHistoryButton"
                            Layout.fillWidth: true
                            Keys.onUpPressed: detailsScope.walk(detailOptions.getPreviousItem(3))
                            Keys.onDownPressed: detailsScope.walk(detailOptions.getNextItem(3))
                            text: qsTr("menu_delete_history")
                            icon.source: AppIcons.trashCan
                            style: ButtonStyle.hoveredBackgroundRed
                            onClicked: {
                                detailOptions.close();
                                mainItem.deletePopup.open();
                            }
                        }
                    }
                }
            }
        }

        RoundedPane {
            id: detailControl
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
            Layout.fillHeight: true
            visible: detailListView.count > 0
            background: Rectangle {
                color: DefaultStyle.grey_0
                radius: Utils.getSizeWithScreenRatio(15)
            }
            contentItem: CallHistoryListView {
                id: detailListView
                objectName: "detailListView"
                spacing: Utils.getSizeWithScreenRatio(14)
                clip: true
                searchText: mainItem.specificAddress
                busyIndicatorSize: Utils.getSizeWithScreenRatio(40)
                Component.onCompleted: model.filterType = CallHistoryProxy.AddressFilter
                delegate: Item {
                    id: detailRow
                    required property var modelData
                    readonly property var entry: modelData ? modelData.core : null
                    width: detailListView.width
                    height: Utils.getSizeWithScreenRatio(56)
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Utils.getSizeWithScreenRatio(20)
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
                        ColumnLayout {
                            Layout.alignment: Qt.AlignVCenter
                            RowLayout {
                                CallStatusIcon {
                                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(16)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
                                    entry: detailRow.entry
                                }
                                Text {
                                    objectName: "detailStatus"
                                    font.pixelSize: Typography.p1.pixelSize
                                    font.weight: Typography.p1.weight
                                    text: !detailRow.entry ? ""
                                          : detailRow.entry.status === ParlovoxEnums.CallStatus.Missed ? qsTr("notification_missed_call_title")
                                          : detailRow.entry.isOutgoing ? qsTr("call_outgoing") : qsTr("call_audio_incoming")
                                }
                            }
                            Text {
                                text: detailRow.entry ? UtilsCpp.formatDate(detailRow.entry.date) : ""
                                color: detailRow.entry && detailRow.entry.status === ParlovoxEnums.CallStatus.Missed
                                       ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
                                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                                font.weight: Utils.getSizeWithScreenRatio(300)
                            }
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Text {
                            text: detailRow.entry ? UtilsCpp.formatElapsedTime(detailRow.entry.duration, false) : ""
                            font.pixelSize: Utils.getSizeWithScreenRatio(12)
                            font.weight: Utils.getSizeWithScreenRatio(300)
                        }
                    }
                }
            }
        }
    }
}
