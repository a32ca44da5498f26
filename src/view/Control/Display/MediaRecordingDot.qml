import QtQuick
import Parlovox

// The red dot of a voice bar's time while it records, placed as a row would place it in the time's chip.
EffectImage {
    objectName: "recordingDot"
    x: Utils.getSizeWithScreenRatio(18)
    y: (parent.height - height) / 2
    width: Utils.getSizeWithScreenRatio(14)
    height: Utils.getSizeWithScreenRatio(14)
    imageSource: AppIcons.recordFill
    colorizationColor: DefaultStyle.danger_500_main
}
