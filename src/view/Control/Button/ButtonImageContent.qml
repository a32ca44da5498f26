import QtQuick
import Parlovox

// A button's icon alone, under a white veil while the button is disabled.
Item {
    id: imageContent

    required property Button button
    readonly property bool _veiled: !button.enabled
    // Made only while the button is disabled: a tinted copy of the icon is a picture and an effect.
    property Item _veil: null

    objectName: "imageContent"

    on_VeiledChanged: {
        if (_veiled && !_veil) {
            _veil = Qt.createComponent("ButtonImage.qml").createObject(imageContent, {
                "objectName": "disabledIconVeil",
                "button": button,
                "width": Qt.binding(() => imageContent.width),
                "height": Qt.binding(() => imageContent.height),
                "z": buttonIcon.z + 1,
                "colorizationColor": DefaultStyle.grey_0,
                "opacity": 0.5
            });
        } else if (!_veiled && _veil) {
            _veil.destroy();
            _veil = null;
        }
    }

    ButtonImage {
        id: buttonIcon

        button: imageContent.button
        anchors.fill: parent
    }
}
