pragma Singleton
import QtQuick

// The font roles; each pixel size follows the screen ratio.
QtObject {
    property font h4
    h4.family: DefaultStyle.defaultFont
    h4.pixelSize: Utils.getSizeWithScreenRatio(16)
    h4.weight: Font.ExtraBold
    property font h3m
    h3m.family: DefaultStyle.defaultFont
    h3m.pixelSize: Utils.getSizeWithScreenRatio(16)
    h3m.weight: Font.Bold
    property font h3
    h3.family: DefaultStyle.defaultFont
    h3.pixelSize: Utils.getSizeWithScreenRatio(22)
    h3.weight: Font.ExtraBold
    property font h2m
    h2m.family: DefaultStyle.defaultFont
    h2m.pixelSize: Utils.getSizeWithScreenRatio(20)
    h2m.weight: Font.ExtraBold
    property font h2
    h2.family: DefaultStyle.defaultFont
    h2.pixelSize: Utils.getSizeWithScreenRatio(29)
    h2.weight: Font.ExtraBold
    property font h1
    h1.family: DefaultStyle.defaultFont
    h1.pixelSize: Utils.getSizeWithScreenRatio(36)
    h1.weight: Font.ExtraBold
    property font p4
    p4.family: DefaultStyle.defaultFont
    p4.pixelSize: Utils.getSizeWithScreenRatio(10)
    p4.weight: Font.Light
    property font p3
    p3.family: DefaultStyle.defaultFont
    p3.pixelSize: Utils.getSizeWithScreenRatio(12)
    p3.weight: Font.Light
    property font p2
    p2.family: DefaultStyle.defaultFont
    p2.pixelSize: Utils.getSizeWithScreenRatio(13)
    p2.weight: Font.Bold
    property font p2l
    p2l.family: DefaultStyle.defaultFont
    p2l.pixelSize: Utils.getSizeWithScreenRatio(14)
    p2l.weight: Font.Bold
    property font p1
    p1.family: DefaultStyle.defaultFont
    p1.pixelSize: Utils.getSizeWithScreenRatio(14)
    p1.weight: Font.Normal
    property font p1s
    p1s.family: DefaultStyle.defaultFont
    p1s.pixelSize: Utils.getSizeWithScreenRatio(13)
    p1s.weight: Font.Normal
    property font p1b
    p1b.family: DefaultStyle.defaultFont
    p1b.pixelSize: Utils.getSizeWithScreenRatio(15)
    p1b.weight: Font.Normal
    property font b1
    b1.family: DefaultStyle.defaultFont
    b1.pixelSize: Utils.getSizeWithScreenRatio(18)
    b1.weight: Font.DemiBold
    property font b2
    b2.family: DefaultStyle.defaultFont
    b2.pixelSize: Utils.getSizeWithScreenRatio(15)
    b2.weight: Font.DemiBold
    property font b3
    b3.family: DefaultStyle.defaultFont
    b3.pixelSize: Utils.getSizeWithScreenRatio(13)
    b3.weight: Font.DemiBold
    property font f1
    f1.family: DefaultStyle.defaultFont
    f1.pixelSize: Utils.getSizeWithScreenRatio(11)
    f1.weight: Font.Bold
    property font f1l
    f1l.family: DefaultStyle.defaultFont
    f1l.pixelSize: Utils.getSizeWithScreenRatio(10)
    f1l.weight: Font.Medium
    property font d1
    d1.family: DefaultStyle.defaultFont
    d1.pixelSize: Utils.getSizeWithScreenRatio(8)
    d1.weight: Font.DemiBold
}
