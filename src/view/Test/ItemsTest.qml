import QtQuick
import QtQuick.Layouts
import Parlovox

// The basic controls side by side, to judge their look and behaviour on one screen.
Window {
    width: 960
    height: 600
    title: "Test"
    visible: true

    ColumnLayout {
        RowLayout {
            ColumnLayout {
                Text {
                    text: "Combobox with image"
                }

                ComboBox {
                    objectName: "comboWithImage"
                    Layout.preferredWidth: 200
                    Layout.preferredHeight: 40
                    model: [{"text": "item 1", "img": AppIcons.info}, {"text": "item 2", "img": AppIcons.info}, {"text": "item 3", "img": AppIcons.info}]
                }
            }

            ColumnLayout {
                Text {
                    text: "Combobox without image"
                }

                ComboBox {
                    Layout.preferredWidth: 200
                    Layout.preferredHeight: 40
                    model: [{"text": "item 1"}, {"text": "item 2"}, {"text": "item 3"}]
                }
            }
        }

        RowLayout {
            Button {
                objectName: "plainButton"
                text: "button"
            }

            Button {
                text: "capital button"
                capitalization: Font.AllUppercase
            }

            Button {
                id: tooltipButton

                text: "button with long tooltip"
                hoverEnabled: true

                ToolTip {
                    visible: tooltipButton.hovered
                    delay: 1000
                    text: " Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est laborum. Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque laudantium, totam rem aperiam, eaque ipsa quae ab illo inventore veritatis et quasi architecto beatae vitae dicta sunt explicabo. Nemo enim ipsam voluptatem quia voluptas sit aspernatur aut odit aut fugit, sed quia consequuntur magni dolores eos qui ratione voluptatem sequi nesciunt. Neque porro quisquam est, qui dolorem ipsum quia dolor sit amet, consectetur, adipisci velit, sed quia non numquam eius modi tempora incidunt ut labore et dolore magnam aliquam quaerat voluptatem. Ut enim ad minima veniam, quis nostrum exercitationem ullam corporis suscipit laboriosam, nisi ut aliquid ex ea commodi consequatur. Quis autem vel eum iure reprehenderit qui in ea voluptate velit esse quam nihil molestiae consequatur, vel illum qui dolorem eum fugiat quo voluptas nulla pariatur. At vero eos et accusamus et iusto odio dignissimos ducimus qui blanditiis praesentium voluptatum deleniti atque corrupti quos dolores. "
                }
            }
        }

        Carousel {
            objectName: "carousel"
            itemsCount: 4
            itemsList: [
                ColumnLayout {
                    Text {
                        text: "item 1"
                    }

                    Text {
                        text: "item 1"
                    }
                },
                RowLayout {
                    Text {
                        text: "item 2"
                    }

                    Text {
                        text: "item 2"
                    }
                },
                Text {
                    text: "item 3"
                },
                Text {
                    text: "item 4"
                }
            ]
        }

        Text {
            text: "default text"
        }

        Text {
            id: testText

            text: "scaled text"
            scaleLettersFactor: 2
        }

        // Each of the interface's text fields under its caption.
        RowLayout {
            Repeater {
                model: [{"caption": "mandatory text input", "placeholder": "default text", "hidden": false, "digits": false},
                    {"caption": "password text input", "placeholder": "default text", "hidden": true, "digits": false},
                    {"caption": "text input with long long looooooooooooooooooooooooooooooooooooooooooooooooooooooooong label", "placeholder": "long long long default text", "hidden": false, "digits": false},
                    {"caption": "number text input", "placeholder": "", "hidden": false, "digits": true}]

                ColumnLayout {
                    id: entry

                    required property var modelData
                    required property int index

                    Text {
                        text: entry.modelData.caption
                        Layout.maximumWidth: 220
                    }

                    TextField {
                        objectName: "field" + entry.index
                        Layout.preferredWidth: 200
                        placeholderText: entry.modelData.placeholder
                        hidden: entry.modelData.hidden
                        validator: entry.modelData.digits ? numbersOnly : null
                    }
                }
            }

            IntValidator {
                id: numbersOnly
            }
        }

        ColumnLayout {
            Text {
                text: "4 digit inputs"
            }

            RowLayout {
                Repeater {
                    model: 4

                    DigitInput {
                        required property int index

                        objectName: "digit" + index
                        Layout.preferredWidth: width
                        Layout.preferredHeight: height
                    }
                }
            }
        }

        TabBar {
            objectName: "tabBar"
            spacing: 10
            contentWidth: 400
            Layout.preferredWidth: 400
            model: ["A", "Lot", "Of", "Tab", "Buttons (which one has a very long label)", "For", "The", "Tab", "Bar", "To", "Not", "Have", "Enough", "Space", "To", "Display", "Them", "All"]
        }
    }
}
