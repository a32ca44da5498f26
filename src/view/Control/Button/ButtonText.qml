import QtQml
import QtQuick as Quick
import Parlovox

// A button's label in the button's text colours and font, on one line. A plain text, as wide as what holds it: the
// program's text would keep its own width, measured apart from the button, over the width the button gave it.
Quick.Text {
    id: buttonText

    required property Button button
    // What the label needs on one line at the button's weight: the size the button takes for it. A wrapping text
    // reports no useful implicit width once a layout has given it a width.
    readonly property real naturalWidth: Math.ceil(TextWidthCpp.advanceAtWeight(text, font, button.textWeight))
    readonly property real naturalHeight: Math.ceil(TextWidthCpp.lineHeightAtWeight(font, button.textWeight))
    readonly property bool _hinted: button.hovered
    // Made while the button is hovered: a hint per label would be a popup of its own on every button.
    property QtObject _hint: null

    horizontalAlignment: button.textHAlignment
    verticalAlignment: Quick.Text.AlignVCenter
    wrapMode: Quick.Text.WrapAnywhere
    elide: Quick.Text.ElideRight
    text: button.text
    textFormat: button.textFormat
    maximumLineCount: 1
    color: (button.checkable && button.checked) || button.down ? button.pressedTextColor : button.hovered ? button.hoveredTextColor : button.textColor
    font.pixelSize: button.textSize
    // Bold is a weight of its own: setting the font's bold flag, even to false, would reset the weight to normal.
    font.weight: (button.style === ButtonStyle.noBackground || button.style === ButtonStyle.noBackgroundRed) && (button.hovered || button.down) ? Quick.Font.Bold : button.textWeight
    font.family: DefaultStyle.defaultFont
    font.capitalization: button.capitalization
    font.underline: button.underline

    on_HintedChanged: {
        if (_hinted && !_hint) {
            _hint = Qt.createComponent("ButtonLabelHint.qml").createObject(buttonText, {
                "label": buttonText,
                "button": button
            });
        } else if (!_hinted && _hint) {
            _hint.destroy();
            _hint = null;
        }
    }
}
