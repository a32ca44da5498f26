pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import CustomControls 1.0

// The calling code selector of phone-number entry: the chosen country's flag and "+code" closed, every country
// of the engine's dial plans open. `text` is the chosen code's digits.
Control.ComboBox {
    id: mainItem

    property string defaultCallingCode: ""
    property bool enableBackgroundColors: false
    property bool keyboardFocus: FocusHelper.keyboardFocus
    property color keyboardFocusedBorderColor: DefaultStyle.main2_900
    property real borderWidth: Utils.getSizeWithScreenRatio(1)
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
    readonly property PhoneNumber _current: currentIndex >= 0 && currentIndex < phoneNumberModel.count ? phoneNumberModel.getAt(currentIndex) : null
    property string text: _current ? _current.countryCallingCode : ""

    // The first row once the dial plans are there; a click of the user replaces this rule for good.
    currentIndex: phoneNumberModel.count > 0 ? Math.max(0, phoneNumberModel.findIndexByCountryCallingCode(defaultCallingCode)) : -1
    model: PhoneNumberProxy {
        id: phoneNumberModel
    }

    onKeyboardFocusChanged: console.debug("keyboard focus combobox", keyboardFocus)

    background: Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: Utils.getSizeWithScreenRatio(63)
        color: mainItem.enableBackgroundColors ? DefaultStyle.grey_100 : "transparent"
        border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.enableBackgroundColors ? (mainItem.activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.grey_200) : "transparent"
        border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
    }

    contentItem: RowLayout {
        spacing: 0

        Text {
            objectName: "flag"
            text: mainItem._current ? mainItem._current.flag : ""
            visible: text.length > 0
            font.pixelSize: Utils.getSizeWithScreenRatio(21)
            font.family: DefaultStyle.flagFont
        }

        Text {
            objectName: "code"
            text: mainItem._current ? "+" + mainItem._current.countryCallingCode : ""
            color: DefaultStyle.main2_600
            elide: Text.ElideRight
            font: Typography.p1
            Layout.fillWidth: true
        }
    }

    indicator: EffectImage {
        z: 1
        anchors.right: mainItem.right
        anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
        anchors.verticalCenter: mainItem.verticalCenter
        imageSource: AppIcons.downArrow
        width: Utils.getSizeWithScreenRatio(15)
        height: Utils.getSizeWithScreenRatio(15)
        fillMode: Image.PreserveAspectFit
        colorizationColor: DefaultStyle.main2_600
    }

    // Not deferred: what is inside is found by name.
    popup: listPopup
    readonly property Control.Popup _listPopup: Control.Popup {
        id: listPopup

        x: 0
        y: mainItem.height - 1
        width: Utils.getSizeWithScreenRatio(311)
        height: Utils.getSizeWithScreenRatio(250)

        onOpened: listView.positionViewAtIndex(listView.currentIndex, ListView.Center)

        // Not deferred: what is inside is found by name.
        contentItem: listPopup.popupContent
        readonly property Item popupContent: ListView {
            id: listView

            objectName: "countryList"
            clip: true
            anchors.fill: parent
            model: PhoneNumberProxy {}
            currentIndex: mainItem.highlightedIndex >= 0 ? mainItem.highlightedIndex : 0
            keyNavigationEnabled: true
            keyNavigationWraps: true
            maximumFlickVelocity: 1500
            spacing: Utils.getSizeWithScreenRatio(10)
            Control.ScrollIndicator.vertical: Control.ScrollIndicator {}
            // From its own file, as a list view of Qt 6.4 makes no highlight from a component bound to this file;
            // owned by the list, which holds no reference the script engine would see.
            highlight: Qt.createComponent("CountryListHighlight.qml", Component.PreferSynchronous, listView)

            delegate: Item {
                id: row

                required property PhoneNumber modelData
                required property int index

                objectName: "country_" + modelData.isoCountryCode
                width: listView.width
                height: rowLayout.implicitHeight

                RowLayout {
                    id: rowLayout

                    anchors.fill: parent
                    anchors.leftMargin: Utils.getSizeWithScreenRatio(20)
                    spacing: Utils.getSizeWithScreenRatio(5)

                    Text {
                        text: row.modelData.flag
                        visible: text.length > 0
                        font.pixelSize: Utils.getSizeWithScreenRatio(28)
                        font.family: DefaultStyle.flagFont
                    }

                    Text {
                        text: row.modelData.country
                        elide: Text.ElideRight
                        color: DefaultStyle.main2_500_main
                        font.pixelSize: Typography.p1.pixelSize
                        font.weight: Typography.p1.weight
                    }

                    Rectangle {
                        implicitWidth: Utils.getSizeWithScreenRatio(1)
                        implicitHeight: mainItem.height / 2
                        color: DefaultStyle.main2_500_main
                    }

                    Text {
                        text: "+" + row.modelData.countryCallingCode
                        elide: Text.ElideRight
                        color: DefaultStyle.main2_500_main
                        font.pixelSize: Typography.p1.pixelSize
                        font.weight: Typography.p1.weight
                    }

                    Item {
                        Layout.fillWidth: true
                    }
                }

                MouseArea {
                    id: rowMouseArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        mainItem.currentIndex = row.index;
                        listPopup.close();
                    }

                    Rectangle {
                        anchors.fill: parent
                        opacity: 0.1
                        radius: Utils.getSizeWithScreenRatio(15)
                        color: DefaultStyle.main2_500_main
                        visible: rowMouseArea.containsMouse
                    }
                }
            }
        }

        // Not deferred: what is inside is found by name.
        background: listPopup.popupBackground
        readonly property Item popupBackground: Item {
            anchors.fill: parent

            Rectangle {
                id: popupBg

                anchors.fill: parent
                radius: Utils.getSizeWithScreenRatio(15)
                color: DefaultStyle.grey_100
            }

            ShadowEffect {

                z: -1
                anchors.fill: popupBg
                source: popupBg
                transparentBorder: true
                radius: 3.2
                samples: 9
                color: DefaultStyle.grey_1000
                opacity: 0.1
            }
        }
    }
}
