import QtQuick
import Parlovox

// The arrow that tells a logged call's direction and outcome: elbow for a refused or abandoned call (turned for
// an outgoing one), down-left in, up-right out, red when it did not go through. One picture read tinted at the
// item's size; a row of the history rebinds it to another call at each search.
Image {
    id: mainItem

    property var entry: null
    readonly property bool refused: _isRefused(entry)
    readonly property string imageSource: _picture(entry)
    readonly property color colorizationColor: _tint(entry)
    // The style's colours are names: the picture is asked for with the colours they stand for.
    readonly property color _refusedTint: DefaultStyle.danger_500_main
    readonly property color _outgoingTint: DefaultStyle.info_500_main
    readonly property color _incomingTint: DefaultStyle.success_500_main
    readonly property color _noTint: DefaultStyle.main2_500_main

    function _isRefused(call: var): bool {
        return call !== null && (call.status === ParlovoxEnums.CallStatus.Declined
                                 || call.status === ParlovoxEnums.CallStatus.DeclinedElsewhere
                                 || call.status === ParlovoxEnums.CallStatus.Aborted
                                 || call.status === ParlovoxEnums.CallStatus.EarlyAborted);
    }
    function _picture(call: var): string {
        return call === null ? "" : _isRefused(call) ? AppIcons.arrowElbow
                                                     : call.isOutgoing ? AppIcons.arrowUpRight : AppIcons.arrowDownLeft;
    }
    function _tint(call: var): var {
        return call === null ? _noTint
                             : _isRefused(call) || call.status === ParlovoxEnums.CallStatus.Missed ? _refusedTint
                                                                                                   : call.isOutgoing ? _outgoingTint
                                                                                                                     : _incomingTint;
    }

    visible: entry !== null
    sourceSize.width: Math.max(0, Math.floor(width))
    sourceSize.height: Math.max(0, Math.floor(height))
    fillMode: Image.PreserveAspectFit
    // Worked out from the entry in this one binding: bound to the picture and the tint, which follow a new entry one
    // after the other, it would ask for the new picture in the old colour first. Nothing is read at a zero size, which
    // would read the picture at its own, many times larger.
    source: entry === null || width < 1 || height < 1 ? ""
                                                      : Utils.tintedImageSource(_picture(entry), _tint(entry), fillMode)
    transform: Rotation {
        angle: mainItem.refused && mainItem.entry.isOutgoing ? 180 : 0
        origin.x: mainItem.width / 2
        origin.y: mainItem.height / 2
    }
}
