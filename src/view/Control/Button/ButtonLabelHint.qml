import Parlovox

// The whole label of a button whose label does not fit, while the button is hovered.
ToolTip {
    required property ButtonText label
    // The label's button, given apart: read through the label, it would be a property a derived label could shadow.
    required property Button button

    objectName: "labelHint"
    parent: button
    text: button.text
    delay: 500
    visible: button.hovered && label.implicitWidth > label.width
}
