import QtQuick as Quick
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The program's text: the interface font, colour and eliding by default, as wide as its text on one line.
Quick.Text {
    id: mainItem

    property real scaleLettersFactor: 1.0

    width: txtMeter.advanceWidth
    color: DefaultStyle.main2_600
    textFormat: Quick.Text.PlainText
    wrapMode: Quick.Text.Wrap
    elide: Quick.Text.ElideRight
    font.family: DefaultStyle.defaultFont
    font.pixelSize: Utils.getSizeWithScreenRatio(10)
    font.weight: Typography.p1.weight
    transformOrigin: Quick.Item.TopLeft
    transform: Quick.Scale {
        yScale: mainItem.scaleLettersFactor
    }

    Quick.TextMetrics {
        id: txtMeter

        text: mainItem.text
        font: mainItem.font
    }
}
