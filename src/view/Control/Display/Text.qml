import QtQuick as Quick
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The program's text: the interface font, colour and eliding by default, as wide as its text on one line: its own
// implicit width, where a metrics object per text measured the same line again. Set, not left to follow: a rich text
// without a width lays its document out otherwise, taller.
Quick.Text {
    id: mainItem

    property real scaleLettersFactor: 1.0
    // Made for the few texts whose letters are stretched.
    property Quick.Scale _letterScale: null

    function _scaled(factor) {
        if (!_letterScale)
            _letterScale = Qt.createQmlObject("import QtQuick; Scale {}", mainItem, "letterScale");
        _letterScale.yScale = factor;
        return _letterScale;
    }

    width: implicitWidth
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
    transform: scaleLettersFactor === 1.0 ? [] : [_scaled(scaleLettersFactor)]
}
