pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox

// The files of one message as equal square tiles, in the column count that leaves the fewest rows and then the
// fewest empty cells.
GridLayout {
    id: mainItem

    property ChatMessageContentProxy proxyModel
    property int itemCount: delModel.count
    property int itemWidth: Utils.getSizeWithScreenRatio(95)
    property real maxWidth: Utils.getSizeWithScreenRatio(3 * 105)
    property int optimalColumns: bestColumns(itemCount, itemWidth, maxWidth)

    // From the widest candidate down, so that a full tie keeps the larger column count.
    function bestColumns(count: int, width: real, widest: real): int {
        var maxCols = Math.floor(widest / width);
        var bestCols = 1;
        var minRows = Infinity;
        var minEmptySlots = Infinity;
        for (var cols = maxCols; cols >= 1; --cols) {
            var rows = Math.ceil(count / cols);
            var emptySlots = cols * rows - count;
            if (rows < minRows || (rows === minRows && emptySlots < minEmptySlots)) {
                bestCols = cols;
                minRows = rows;
                minEmptySlots = emptySlots;
            }
        }
        return bestCols;
    }

    columns: optimalColumns

    Repeater {
        id: delModel

        model: mainItem.proxyModel
        delegate: FileView {
            required property var modelData

            contentGui: modelData
            width: mainItem.itemWidth
            height: mainItem.itemWidth
            Layout.preferredWidth: mainItem.itemWidth
            Layout.preferredHeight: mainItem.itemWidth
            visible: modelData !== null && modelData !== undefined
        }
    }
}
