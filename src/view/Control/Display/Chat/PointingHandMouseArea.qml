import QtQuick
import UtilsCpp 1.0

// A mouse area that holds the application's pointing-hand cursor while it contains the pointer (its own cursor shape
// does not show over the items drawn above it). The pointer can go from one such area straight into another, and
// then the newcomer hears of the entry before its neighbour hears of the exit: the entry waits for that exit, and
// each area removes only the cursor it set, so that none is left behind or taken from another.
MouseArea {
    id: mainItem

    property bool _cursorSet: false

    // Called later, once the exit from a neighbour had its turn; a timer in every area cost more.
    function _setCursor(): void {
        if (containsMouse && !_cursorSet) {
            _cursorSet = true;
            UtilsCpp.setGlobalCursor(Qt.PointingHandCursor);
        }
    }

    hoverEnabled: true
    cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor

    onContainsMouseChanged: {
        if (containsMouse) {
            Qt.callLater(mainItem._setCursor);
        } else if (_cursorSet) {
            _cursorSet = false;
            UtilsCpp.restoreGlobalCursor();
        }
    }
    // At the program's end the utilities may be gone before the areas, and the cursor with them.
    Component.onDestruction: {
        if (_cursorSet && UtilsCpp)
            UtilsCpp.restoreGlobalCursor();
    }
}
