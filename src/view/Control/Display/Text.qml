import QtQuick as Quick
import Parlovox

// The program's text: the interface font, colour and eliding by default, as wide as its text on one line, markup
// included. The width is measured on demand: a metrics object per text kept a font, its metrics and the text again.
Quick.Text {
    id: mainItem

    property real scaleLettersFactor: 1.0

    width: TextWidthCpp.advance(text, font)
    color: DefaultStyle.main2_600
    textFormat: Quick.Text.PlainText
    wrapMode: Quick.Text.Wrap
    elide: Quick.Text.ElideRight
    font.family: DefaultStyle.defaultFont
    font.pixelSize: Utils.getSizeWithScreenRatio(10)
    font.weight: Typography.p1.weight
    transformOrigin: Quick.Item.TopLeft
    // A scale, even of 1, takes the text out of the renderer's merged batches: each text is then drawn on its own,
    // with a second text shader program on the render thread.
    transform: scaleLettersFactor === 1.0 ? [] : [letterScale]

    Quick.Scale {
        id: letterScale

        yScale: mainItem.scaleLettersFactor
    }
}
