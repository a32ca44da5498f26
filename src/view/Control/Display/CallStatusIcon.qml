import QtQuick
import Parlovox

// The arrow that tells a logged call's direction and outcome: elbow for a refused or abandoned call (turned for
// an outgoing one), down-left in, up-right out, red when it did not go through.
EffectImage {
    id: mainItem

    property var entry: null
    readonly property bool refused: entry !== null && (entry.status === ParlovoxEnums.CallStatus.Declined
                                                        || entry.status === ParlovoxEnums.CallStatus.DeclinedElsewhere
                                                        || entry.status === ParlovoxEnums.CallStatus.Aborted
                                                        || entry.status === ParlovoxEnums.CallStatus.EarlyAborted)
    readonly property bool missed: entry !== null && entry.status === ParlovoxEnums.CallStatus.Missed

    visible: entry !== null
    imageSource: entry === null ? "" : refused ? AppIcons.arrowElbow
                                              : entry.isOutgoing ? AppIcons.arrowUpRight : AppIcons.arrowDownLeft
    colorizationColor: entry === null ? DefaultStyle.main2_500_main
                                      : refused || missed ? DefaultStyle.danger_500_main
                                                          : entry.isOutgoing ? DefaultStyle.info_500_main
                                                                             : DefaultStyle.success_500_main
    transform: Rotation {
        angle: mainItem.refused && mainItem.entry.isOutgoing ? 180 : 0
        origin.x: mainItem.width / 2
        origin.y: mainItem.height / 2
    }
}
