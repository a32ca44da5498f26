import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The frame of the forms that start something with one contact: the page's own block, a search bar with a dial
// pad, a group button and the contact list filtered by the typed text. It reports; the page acts.
FocusScope {
    id: mainItem

    property color searchBarColor: DefaultStyle.grey_100
    property color searchBarBorderColor: "transparent"
    property alias searchBar: searchBar
    property string startGroupButtonText
    property bool startGroupButtonVisible: true
    property Control.Popup numPadPopup: null
    property alias topContent: topLayout.data
    property bool topLayoutVisible: topLayout.children.length > 0
    property int searchBarRightMaring: Utils.getSizeWithScreenRatio(39)
    property alias contactList: contactList

    signal groupCreationRequested
    signal contactClicked(var contact)

    clip: true

    ColumnLayout {
        anchors.fill: parent
        spacing: Utils.getSizeWithScreenRatio(22)

        ColumnLayout {
            id: topLayout

            objectName: "topLayout"
            visible: mainItem.topLayoutVisible
            spacing: Utils.getSizeWithScreenRatio(18)
        }

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(38)

            onVisibleChanged: {
                if (!visible && mainItem.numPadPopup)
                    mainItem.numPadPopup.close();
            }

            SearchBar {
                id: searchBar

                objectName: "searchBar"
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.rightMargin: mainItem.searchBarRightMaring
                focus: true
                color: mainItem.searchBarColor
                borderColor: mainItem.searchBarBorderColor
                placeholderText: qsTr("search_bar_look_for_contact_text")
                numericPadPopup: mainItem.numPadPopup
                numericPadButton.objectName: "numericPadButton"
                KeyNavigation.down: groupCreationButton
            }

            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(32)

                Button {
                    id: groupCreationButton

                    objectName: "groupCreationButton"
                    visible: mainItem.startGroupButtonVisible
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(320)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(44)
                    padding: 0
                    Accessible.name: mainItem.startGroupButtonText
                    KeyNavigation.up: searchBar
                    KeyNavigation.down: contactList
                    onClicked: mainItem.groupCreationRequested()

                    background: Rectangle {
                        objectName: "groupButtonBackground"
                        anchors.fill: parent
                        radius: height / 2
                        border.color: DefaultStyle.main2_900
                        border.width: groupCreationButton.keyboardFocus ? Utils.getSizeWithScreenRatio(3) : 0
                        gradient: Gradient {
                            orientation: Gradient.Horizontal

                            GradientStop {
                                position: 0.0
                                color: DefaultStyle.main2_100
                            }

                            GradientStop {
                                position: 1.0
                                color: DefaultStyle.grey_0
                            }
                        }
                    }

                    contentItem: RowLayout {
                        spacing: Utils.getSizeWithScreenRatio(16)
                        anchors.verticalCenter: parent.verticalCenter

                        Rectangle {
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(44)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(44)
                            radius: width / 2
                            color: DefaultStyle.main1_500_main

                            EffectImage {
                                anchors.centerIn: parent
                                width: Utils.getSizeWithScreenRatio(24)
                                height: Utils.getSizeWithScreenRatio(24)
                                imageSource: AppIcons.usersThreeFilled
                                fillMode: Image.PreserveAspectFit
                                colorizationColor: DefaultStyle.grey_0
                            }
                        }

                        Text {
                            text: mainItem.startGroupButtonText
                            color: DefaultStyle.grey_1000
                            font.pixelSize: Typography.h4.pixelSize
                            font.weight: Typography.h4.weight
                        }

                        Item {
                            Layout.fillWidth: true
                        }

                        EffectImage {
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                            imageSource: AppIcons.rightArrow
                            colorizationColor: DefaultStyle.main2_500_main
                        }
                    }
                }

                AllContactListView {
                    id: contactList

                    objectName: "contactList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    showContactMenu: false
                    searchBarText: searchBar.text
                    onContactSelected: contact => mainItem.contactClicked(contact)
                }
            }
        }
    }
}
