import Parlovox

// The whole label of a button whose label does not fit, while the button is hovered.
ToolTip {
    required property ButtonText label

    objectName: "labelHint"
    parent: label.button
    text: label.button.text
    delay: 500
    visible: label.button.hovered && label.implicitWidth > label.width
}
