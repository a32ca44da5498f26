import QtQuick
import Parlovox

// The veil over a disabled button: white on a dark button, grey on a light one, none on a transparent one.
Rectangle {
    required property Button button
    // HSL lightness is the mean of the largest and smallest component.
    readonly property real _lightness: (Math.max(button.color.r, button.color.g, button.color.b) + Math.min(button.color.r, button.color.g, button.color.b)) / 2

    objectName: "disabledVeil"
    z: 1
    width: button.width
    height: button.height
    radius: button.radius
    color: _lightness > 0.5 ? DefaultStyle.grey_0 : DefaultStyle.grey_400
    opacity: 0.5
    visible: !button.enabled && button.color.a !== 0
}
