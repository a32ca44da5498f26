import QtQuick
import QtQuick.Controls.Basic as Control
import QtQml
import Parlovox

// The base push button: colours from one ButtonStyle preset, DefaultStyle for what the preset leaves out.
Control.Button {
    id: mainItem

    property var style
    property bool asynchronous: false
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
    // Made the first time the button is disabled, which most buttons never are.
    property Item _disabledVeil: null

    // The member `key` of the group `group` of the style, or undefined; a missing style or group is no error.
    function styleValue(group: string, key: string): var {
        if (!style || typeof style !== "object")
            return undefined;
        const values = style[group];
        return values && typeof values === "object" ? values[key] : undefined;
    }

    function _veilIfDisabled() {
        if (!enabled && !_disabledVeil)
            _disabledVeil = Qt.createComponent("ButtonDisabledVeil.qml").createObject(mainItem, {
                "button": mainItem
            });
    }

    hoverEnabled: enabled
    activeFocusOnTab: true
    Component.onCompleted: {
        backgroundLoader.setSource("ButtonBackground.qml", {
            "button": mainItem
        });
        stacklayout._buttonComplete = true;
        _veilIfDisabled();
    }
    onEnabledChanged: _veilIfDisabled()
    icon.source: style && style.iconSource ? style.iconSource : ""
    spacing: Utils.getSizeWithScreenRatio(5)
    Control.ToolTip.visible: hovered && Control.ToolTip.text !== ""
    Control.ToolTip.delay: 500

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    // Not deferred: the button fills its background by name once it is complete.
    background: backgroundLoader
    readonly property Item _backgroundLoader: Loader {
        id: backgroundLoader

        asynchronous: mainItem.asynchronous
        anchors.fill: parent
        // Off once a derived button's own background replaced it, as the content is.
        active: backgroundLoader.parent === mainItem
    }

    // One content at a time, made for the kind the text and icon call for: a loader, since a stack view would bring
    // its six transitions to every button. Each kind is a file of its own, so a button keeps no component of the
    // kinds it does not show. Not deferred: the button completes it by name.
    contentItem: contentRoot
    readonly property Item _contentRoot: Item {
        id: contentRoot

        // The button's implicit size (content plus paddings) follows the content shown; a label gives its size on one
        // line.
        implicitWidth: {
            const label = stacklayout.item as ButtonText;
            const shown = stacklayout.item as Item;
            return label ? label.naturalWidth : shown ? shown.implicitWidth : 0;
        }
        implicitHeight: {
            const label = stacklayout.item as ButtonText;
            const shown = stacklayout.item as Item;
            return label ? label.naturalHeight : shown ? shown.implicitHeight : 0;
        }

        Loader {
            id: stacklayout

            readonly property bool _hasText: mainItem.text.length > 0
            readonly property bool _hasIcon: String(mainItem.icon.source).length > 0
            // Set once the button is complete: a derived button's own content replaces this one only after this one
            // was made, and the control then takes this one off the button.
            property bool _buttonComplete: false
            readonly property string _kind: !_buttonComplete || contentRoot.parent !== mainItem ? "" : _hasText && _hasIcon ? "ButtonImageTextContent.qml" : _hasText ? "ButtonText.qml" : _hasIcon ? "ButtonImageContent.qml" : "ButtonEmptyContent.qml"

            objectName: "buttonContent"
            anchors.fill: parent
            on_KindChanged: {
                if (_kind === "")
                    source = "";
                else
                    setSource(_kind, _kind === "ButtonText.qml" ? {
                            "button": mainItem,
                            "objectName": "textContent"
                        } : {
                            "button": mainItem
                        });
            }
        }
    }
}
