import QtQuick
import QtQuick.Layouts
import QtQml.Models
import Parlovox

// Equal square cells for n items, in the rows and columns that give the largest cell for the area.
ColumnLayout {
    id: mainLayout

    property alias delegateModel: grid.model
    property alias cellWidth: grid.cellWidth
    property alias cellHeight: grid.cellHeight
    property alias margins: grid.margin
    property ListModel bufferModels: ListModel {}

    function appendItem(item: var): void {
        mainLayout.delegateModel.model.append(item)
    }

    // Items that would change the grid wait in the buffer.
    function add(item: var): void {
        if (!grid.isLayoutWillChanged())
            appendItem(item)
        else
            bufferModels.append(item)
    }

    function tryToAdd(item: var): var {
        if (grid.isLayoutWillChanged())
            return false
        appendItem(item)
        return true
    }

    function remove(index: var): void {
        if (mainLayout.delegateModel.model.count > index)
            mainLayout.delegateModel.model.remove(index, 1)
    }

    function get(index: var): var {
        return mainLayout.delegateModel.model.get(index)
    }

    function clear(): void {
        var model = mainLayout.delegateModel.model
        if (model && model.clear) {
            model.clear()
            bufferModels.clear()
        }
    }

    spacing: 0

    onWidthChanged: grid.updateLayout()
    onHeightChanged: grid.updateLayout()

    GridView {
        id: grid

        property real margin: Utils.getSizeWithScreenRatio(10)
        property int itemCount: model && model.count ? model.count : model && model.length ? model.length : 0
        property int rows: 1
        property int columns: 1
        property real computedWidth: (mainLayout.width - margin) / columns
        property real computedHeight: (mainLayout.height - margin) / rows

        // One margin comes off each side length; an equal cell goes to the squarer grid.
        function getBestLayout(itemCount: int): var {
            var availableW = mainLayout.width - margin
            var availableH = mainLayout.height - margin
            var bestSize = 0
            var bestR = 1
            var bestC = 1
            for (var R = 1; R <= itemCount; ++R) {
                for (var C = itemCount; C >= 1; --C) {
                    if (R * C < itemCount)
                        continue
                    var size = Math.min(availableW / C, availableH / R)
                    if (size > bestSize || (size === bestSize && Math.abs(bestR - bestC) > Math.abs(R - C))) {
                        bestSize = size
                        bestR = R
                        bestC = C
                    }
                }
            }
            return [bestR, bestC]
        }

        function updateLayout(): void {
            var best = getBestLayout(itemCount)
            if (rows !== best[0])
                rows = best[0]
            if (columns !== best[1])
                columns = best[1]
        }

        function updateCells(): void {
            cellWidth = Math.min(computedWidth, computedHeight)
            cellHeight = Math.min(computedWidth, computedHeight)
        }

        function isLayoutWillChanged(): bool {
            var best = getBestLayout(itemCount + 1)
            return best[0] !== rows || best[1] !== columns
        }

        objectName: "mosaicGrid"
        Layout.alignment: Qt.AlignCenter
        Layout.preferredWidth: cellWidth * columns
        Layout.preferredHeight: cellHeight * rows
        interactive: false
        model: DelegateModel {}
        cellWidth: Math.min(computedWidth, computedHeight)
        cellHeight: Math.min(computedWidth, computedHeight)

        onItemCountChanged: updateLayout()
        onCountChanged: updateLayout()
        onComputedWidthChanged: Qt.callLater(updateCells)
        onComputedHeightChanged: Qt.callLater(updateCells)
    }
}
