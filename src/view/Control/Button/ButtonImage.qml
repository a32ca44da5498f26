import QtQuick
import Parlovox

// A button's icon at the icon's size, in the button's icon colour.
EffectImage {
    required property Button button

    imageSource: button.icon.source
    imageWidth: button.icon.width
    imageHeight: button.icon.height
    colorizationColor: button.colorizationColor
}
