import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import QtQml
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// The base push button: colours from one ButtonStyle preset, DefaultStyle for what the preset leaves out.
Control.Button {
    id: mainItem

    property var style
    property bool asynchronous: false
    // HSL lightness is the mean of the largest and smallest component.
    property color disabledFilterColor: (Math.max(color.r, color.g, color.b) + Math.min(color.r, color.g, color.b)) / 2 > 0.5 ? DefaultStyle.grey_0 : DefaultStyle.grey_400
    property bool hasNavigationFocus: enabled && (activeFocus || hovered)
    // Focus that came by Tab or Backtab, as the focus helper reports it for any item.
    property bool keyboardFocus: activeFocus && (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason)
    property color color: styleValue("color", "normal") || DefaultStyle.main1_500_main
    property color hoveredColor: styleValue("color", "hovered") || Qt.darker(color, 1.05)
    property color pressedColor: styleValue("color", "pressed") || Qt.darker(color, 1.1)
    property color checkedColor: styleValue("color", "checked") || styleValue("color", "pressed") || Qt.darker(color, 1.1)
    property bool shadowEnabled: false
    property int capitalization: Font.MixedCase
    property color backgroundColor: checkable && checked ? checkedColor : down ? pressedColor : hovered ? hoveredColor : color
    property bool underline: false
    property real textSize: Utils.getSizeWithScreenRatio(18)
    property real textWeight: Typography.b1.weight
    property color textColor: styleValue("text", "normal") || DefaultStyle.grey_0
    property color hoveredTextColor: styleValue("text", "hovered") || Qt.darker(textColor, 1.05)
    property color pressedTextColor: styleValue("text", "pressed") || Qt.darker(textColor, 1.1)
    property var textFormat: Text.AutoText
    property var textHAlignment: Text.AlignHCenter
    property color borderColor: styleValue("borderColor", "normal") || "transparent"
    property color keyboardFocusedBorderColor: styleValue("borderColor", "keybaordFocused") || DefaultStyle.main2_900
    property real borderWidth: Utils.getSizeWithScreenRatio(1)
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
    property var contentImageColor: style && style.image ? style.image.normal : DefaultStyle.main2_600
    property var hoveredImageColor: styleValue("image", "hovered") || Qt.darker(contentImageColor, 1.05)
    property var checkedImageColor: styleValue("image", "checked") || Qt.darker(contentImageColor, 1.1)
    property var pressedImageColor: styleValue("image", "pressed") || Qt.darker(contentImageColor, 1.1)
    property color colorizationColor: checkable && checked ? checkedImageColor : down ? pressedImageColor : hovered ? hoveredImageColor : contentImageColor
    property real radius: Math.ceil(height / 2)

    // The member `key` of the group `group` of the style, or undefined; a missing style or group is no error.
    function styleValue(group, key) {
        if (!style || typeof style !== "object")
            return undefined;
        const values = style[group];
        return values && typeof values === "object" ? values[key] : undefined;
    }

    hoverEnabled: enabled
    activeFocusOnTab: true
    Component.onCompleted: stacklayout._buttonComplete = true
    icon.source: style && style.iconSource ? style.iconSource : ""
    spacing: Utils.getSizeWithScreenRatio(5)
    Control.ToolTip.visible: hovered && Control.ToolTip.text !== ""
    Control.ToolTip.delay: 500

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        z: mainItem.contentItem.z + 1
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: Loader {
        id: backgroundLoader

        asynchronous: mainItem.asynchronous
        anchors.fill: parent
        // Off once a derived button's own background replaced it, as the content is.
        active: backgroundLoader.parent === mainItem

        sourceComponent: Item {
            width: mainItem.width
            height: mainItem.height

            Rectangle {
                id: buttonBackground

                objectName: "buttonBackground"

                anchors.fill: parent
                color: mainItem.backgroundColor
                radius: mainItem.radius
                border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
                border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
            }

            // Made only while shown: a shadow keeps two textures of its own, which most buttons never need.
            Loader {
                objectName: "shadow"
                anchors.fill: buttonBackground
                active: mainItem.shadowEnabled
                enabled: mainItem.shadowEnabled
                visible: mainItem.shadowEnabled
                opacity: mainItem.shadowEnabled ? 0.5 : 0.0
                sourceComponent: ShadowEffect {
                    source: buttonBackground
                    transparentBorder: true
                    radius: 3.2
                    samples: 9
                    color: DefaultStyle.grey_1000
                }
            }
        }
    }

    Rectangle {
        id: disableShadow

        objectName: "disabledVeil"
        z: 1
        width: mainItem.width
        height: mainItem.height
        radius: mainItem.radius
        color: mainItem.disabledFilterColor
        opacity: 0.5
        visible: !mainItem.enabled && mainItem.color.a !== 0
    }

    component ButtonText: Text {
        id: buttonText

        required property var button
        // What the label needs on one line, bold included: the size the button takes for it. A wrapping text
        // reports no useful implicit width once a layout has given it a width.
        readonly property real naturalWidth: Math.ceil(sizeMetrics.advanceWidth)
        readonly property real naturalHeight: Math.ceil(sizeMetrics.height)

        horizontalAlignment: button.textHAlignment
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WrapAnywhere
        text: button.text
        textFormat: button.textFormat
        maximumLineCount: 1
        color: (button.checkable && button.checked) || button.down ? button.pressedTextColor : button.hovered ? button.hoveredTextColor : button.textColor
        font.pixelSize: button.textSize
        font.weight: button.textWeight
        font.family: DefaultStyle.defaultFont
        font.capitalization: button.capitalization
        font.underline: button.underline
        font.bold: (button.style === ButtonStyle.noBackground || button.style === ButtonStyle.noBackgroundRed) && (button.hovered || button.down)

        // Made while the button is hovered: a hint per label would be a popup of its own on every button.
        Loader {
            active: buttonText.button.hovered
            sourceComponent: ToolTip {
                objectName: "labelHint"
                parent: buttonText.button
                text: buttonText.button.text
                delay: 500
                visible: buttonText.button.hovered && buttonText.implicitWidth > buttonText.width
            }
        }

        TextMetrics {
            id: sizeMetrics

            text: buttonText.button.text
            font.pixelSize: buttonText.button.textSize
            font.weight: buttonText.button.textWeight
            font.family: DefaultStyle.defaultFont
            font.capitalization: buttonText.button.capitalization
            font.bold: true
        }
    }

    component ButtonImage: EffectImage {
        required property var button

        imageSource: button.icon.source
        imageWidth: button.icon.width
        imageHeight: button.icon.height
        colorizationColor: button.colorizationColor
    }

    // One content at a time, made for the kind the text and icon call for: a loader, since a stack view would bring
    // its six transitions to every button.
    contentItem: Item {
        id: contentRoot

        // The button's implicit size (content plus paddings) follows the content shown.
        implicitWidth: !stacklayout.item ? 0 : stacklayout.item.naturalWidth !== undefined ? stacklayout.item.naturalWidth : stacklayout.item.implicitWidth
        implicitHeight: !stacklayout.item ? 0 : stacklayout.item.naturalHeight !== undefined ? stacklayout.item.naturalHeight : stacklayout.item.implicitHeight

        Loader {
            id: stacklayout

            readonly property bool _hasText: mainItem.text.length > 0
            readonly property bool _hasIcon: mainItem.icon.source.toString().length > 0
            // Set once the button is complete: a derived button's own content replaces this one only after this one
            // was made, and the control then takes this one off the button.
            property bool _buttonComplete: false

            objectName: "buttonContent"
            anchors.fill: parent
            sourceComponent: !_buttonComplete || contentRoot.parent !== mainItem ? null : _hasText && _hasIcon ? imageTextComponent : _hasText ? textComponent : _hasIcon ? imageComponent : emptyComponent
        }

        Component {
            id: imageTextComponent

            Item {
                objectName: "imageTextContent"
                implicitWidth: content.implicitWidth
                implicitHeight: content.implicitHeight

                RowLayout {
                    id: content

                    anchors.centerIn: parent
                    spacing: mainItem.spacing

                    ButtonImage {
                        button: mainItem
                        Layout.preferredWidth: mainItem.icon.width
                        Layout.preferredHeight: mainItem.icon.height
                    }

                    ButtonText {
                        button: mainItem
                        Layout.preferredWidth: naturalWidth
                        Layout.fillWidth: true
                    }
                }
            }
        }

        Component {
            id: textComponent

            ButtonText {
                objectName: "textContent"
                button: mainItem
                width: stacklayout.width
                height: stacklayout.height
            }
        }

        Component {
            id: imageComponent

            Item {
                objectName: "imageContent"
                width: stacklayout.width
                height: stacklayout.height

                ButtonImage {
                    id: buttonIcon

                    button: mainItem
                    anchors.fill: parent
                }

                // Made only while the button is disabled: a tinted copy of the icon is a picture and an effect.
                Loader {
                    anchors.fill: parent
                    z: buttonIcon.z + 1
                    active: !mainItem.enabled
                    sourceComponent: ButtonImage {
                        objectName: "disabledIconVeil"
                        button: mainItem
                        colorizationColor: DefaultStyle.grey_0
                        opacity: 0.5
                    }
                }
            }
        }

        Component {
            id: emptyComponent

            Item {
                objectName: "emptyContent"
                width: stacklayout.width
                height: stacklayout.height
            }
        }
    }
}
