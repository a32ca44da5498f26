import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// Every button kind in every state, for a look by eye and a check by pixel. Columns: at rest, pressed, checked,
// disabled, and a last column where the test hovers one sample and gives another the keyboard focus.
Window {
    id: mainWindow

    objectName: "gallery"
    title: "Quilbex7 gallery"
    width: 1180
    height: 1020
    color: DefaultStyle.grey_100
    visible: true

    readonly property var states: ["rest", "pressed", "checked", "disabled", "live"]
    readonly property var presets: ["main", "secondary", "tertiary", "grey", "player", "noBackground", "noBackgroundRed", "noBackgroundOrange", "phoneRed", "phoneGreen", "popupButton", "hoveredBackground", "numericPad", "toast", "securityToast"]

    // Puts a sample into its column's state.
    function dress(control, state) {
        if (state === "pressed")
            control.down = true;
        else if (state === "checked") {
            control.checkable = true;
            control.checked = true;
        } else if (state === "disabled")
            control.enabled = false;
    }

    function giveKeyboardFocus(name) {
        const sample = findSample(contentColumn, name);
        sample.forceActiveFocus(Qt.TabFocusReason);
        return sample.activeFocus;
    }

    function findSample(item, name) {
        if (item.objectName === name)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = findSample(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }

    ColumnLayout {
        id: contentColumn

        x: 12
        y: 8
        spacing: 6

        RowLayout {
            spacing: 8

            Text {
                Layout.preferredWidth: 150
                text: "kind / state"
                font: Typography.p2
            }

            Repeater {
                model: mainWindow.states

                Text {
                    required property string modelData

                    Layout.preferredWidth: 190
                    text: modelData
                    font: Typography.p2
                }
            }
        }

        Repeater {
            model: mainWindow.presets

            RowLayout {
                id: presetRow

                required property string modelData

                spacing: 8

                Text {
                    Layout.preferredWidth: 150
                    text: presetRow.modelData
                    font: Typography.p1
                }

                Repeater {
                    model: mainWindow.states

                    Button {
                        required property string modelData

                        objectName: presetRow.modelData + "_" + modelData
                        Layout.preferredWidth: 190
                        Layout.preferredHeight: 36
                        style: ButtonStyle[presetRow.modelData]
                        text: "Label"
                        icon.source: AppIcons.phone
                        icon.width: 18
                        icon.height: 18
                        textSize: Typography.p1.pixelSize
                        Component.onCompleted: mainWindow.dress(this, modelData)
                    }
                }
            }
        }

        RowLayout {
            spacing: 8

            Text {
                Layout.preferredWidth: 150
                text: "Big / Medium / Small"
                font: Typography.p1
            }

            Repeater {
                model: mainWindow.states

                Item {
                    id: sizedCell

                    required property string modelData

                    Layout.preferredWidth: 190
                    Layout.preferredHeight: sizedRow.implicitHeight

                    Row {
                        id: sizedRow

                        spacing: 4

                    BigButton {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Big"
                        Component.onCompleted: mainWindow.dress(this, sizedCell.modelData)
                    }

                    MediumButton {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Med"
                        Component.onCompleted: mainWindow.dress(this, sizedCell.modelData)
                    }

                    SmallButton {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Sm"
                        style: ButtonStyle.secondary
                        Component.onCompleted: mainWindow.dress(this, sizedCell.modelData)
                    }
                    }
                }
            }
        }

        RowLayout {
            spacing: 8

            Text {
                Layout.preferredWidth: 150
                text: "Round / Icon / Checkable"
                font: Typography.p1
            }

            Repeater {
                model: mainWindow.states

                RowLayout {
                    id: iconCell

                    required property string modelData

                    Layout.preferredWidth: 190
                    spacing: 6

                    RoundButton {
                        objectName: "round_" + iconCell.modelData
                        width: 44
                        style: ButtonStyle.main
                        icon.source: AppIcons.closeX
                        Component.onCompleted: mainWindow.dress(this, iconCell.modelData)
                    }

                    IconButton {
                        objectName: "icon_" + iconCell.modelData
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        icon.source: AppIcons.settings
                        Component.onCompleted: mainWindow.dress(this, iconCell.modelData)
                    }

                    CheckableButton {
                        objectName: "checkable_" + iconCell.modelData
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        iconUrl: AppIcons.microphone
                        checkedIconUrl: iconCell.modelData === "checked" ? AppIcons.microphoneSlash : ""
                        Component.onCompleted: mainWindow.dress(this, iconCell.modelData)
                    }

                    CheckBox {
                        objectName: "checkBox_" + iconCell.modelData
                        Component.onCompleted: mainWindow.dress(this, iconCell.modelData)
                    }
                }
            }
        }

        RowLayout {
            spacing: 8

            Text {
                Layout.preferredWidth: 150
                text: "Icon and label"
                font: Typography.p1
            }

            Repeater {
                model: mainWindow.states

                IconLabelButton {
                    required property string modelData

                    objectName: "iconLabel_" + modelData
                    Layout.preferredWidth: 190
                    Layout.preferredHeight: 36
                    icon.source: AppIcons.envelope
                    text: "Messages"
                    Component.onCompleted: mainWindow.dress(this, modelData)
                }
            }
        }

        RowLayout {
            spacing: 8

            Text {
                Layout.preferredWidth: 150
                text: "Combo boxes"
                font: Typography.p1
            }

            ComboBox {
                objectName: "comboStrings"
                Layout.preferredWidth: 190
                Layout.preferredHeight: 40
                model: ["UDP", "TCP", "TLS"]
                currentIndex: 2
            }

            ComboBox {
                objectName: "comboIcons"
                Layout.preferredWidth: 190
                Layout.preferredHeight: 40
                model: [{
                        "text": "Phone",
                        "img": AppIcons.phone
                    }, {
                        "text": "Video",
                        "img": AppIcons.videoCamera
                    }]
                currentIndex: 1
            }

            ComboBox {
                objectName: "comboDisabled"
                Layout.preferredWidth: 190
                Layout.preferredHeight: 40
                model: ["Disabled"]
                currentIndex: 0
                enabled: false
            }

            CalendarComboBox {
                objectName: "calendarCombo"
                Layout.preferredWidth: 190
                Layout.preferredHeight: 40
                Component.onCompleted: calendar.selectedDate = new Date()
            }
        }

        RowLayout {
            spacing: 24

            Text {
                Layout.preferredWidth: 150
                text: "Help tiles"
                font: Typography.p1
            }

            HelpIconLabelButton {
                objectName: "helpTile"
                iconSource: AppIcons.question
                title: "Help"
                subTitle: "Guides and licences"
                arrowImageVisible: true
            }

            HelpIconLabelButton {
                objectName: "helpTileDisabled"
                iconSource: AppIcons.info
                title: "Version"
                subTitle: "0.1.0"
                enabled: false
            }
        }
    }
}
