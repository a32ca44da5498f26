import QtQuick
import Parlovox

// A button's rounded background in its state colour, with the keyboard's border and, while asked for, a shadow.
Item {
    id: background

    required property Button button
    // Made the first time it is shown: a shadow keeps two textures of its own, which most buttons never need.
    property Item _shadow: null
    readonly property bool _shadowEnabled: button.shadowEnabled

    width: button.width
    height: button.height

    on_ShadowEnabledChanged: {
        if (_shadowEnabled && !_shadow)
            _shadow = Qt.createComponent("ButtonShadow.qml").createObject(background, {
                "target": buttonBackground
            });
        if (_shadow) {
            _shadow.visible = _shadowEnabled;
            _shadow.enabled = _shadowEnabled;
        }
    }

    Rectangle {
        id: buttonBackground

        objectName: "buttonBackground"

        anchors.fill: parent
        color: background.button.backgroundColor
        radius: background.button.radius
        border.color: background.button.keyboardFocus ? background.button.keyboardFocusedBorderColor : background.button.borderColor
        border.width: background.button.keyboardFocus ? background.button.keyboardFocusedBorderWidth : background.button.borderWidth
    }
}
