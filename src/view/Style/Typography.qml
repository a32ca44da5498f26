pragma Singleton
import QtQuick

// The font roles; each pixel size follows the screen ratio.
QtObject {
    property font h4: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(16),
            "weight": Font.ExtraBold
        })
    property font h3m: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(16),
            "weight": Font.Bold
        })
    property font h3: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(22),
            "weight": Font.ExtraBold
        })
    property font h2m: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(20),
            "weight": Font.ExtraBold
        })
    property font h2: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(29),
            "weight": Font.ExtraBold
        })
    property font h1: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(36),
            "weight": Font.ExtraBold
        })
    property font p4: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(10),
            "weight": Font.Light
        })
    property font p3: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(12),
            "weight": Font.Light
        })
    property font p2: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(13),
            "weight": Font.Bold
        })
    property font p2l: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(14),
            "weight": Font.Bold
        })
    property font p1: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(14),
            "weight": Font.Normal
        })
    property font p1s: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(13),
            "weight": Font.Normal
        })
    property font p1b: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(15),
            "weight": Font.Normal
        })
    property font b1: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(18),
            "weight": Font.DemiBold
        })
    property font b2: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(15),
            "weight": Font.DemiBold
        })
    property font b3: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(13),
            "weight": Font.DemiBold
        })
    property font f1: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(11),
            "weight": Font.Bold
        })
    property font f1l: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(10),
            "weight": Font.Medium
        })
    property font d1: Qt.font({
            "family": DefaultStyle.defaultFont,
            "pixelSize": Utils.getSizeWithScreenRatio(8),
            "weight": Font.DemiBold
        })
}
