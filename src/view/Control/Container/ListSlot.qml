import QtQuick

// A list's header or footer that holds an item of the list's own file. Qt 6.4 makes no header or footer from a
// component bound to its file, so such a file makes its slots from this file (Qt.createComponent, held by the list),
// declares the item itself and gives it the list's slot as its parent. The slot takes the item's height, by which
// the list places its rows; the item keeps its own place across.
Item {
    readonly property Item content: children.length > 0 ? children[0] : null

    width: content ? content.width : 0
    height: content ? content.height : 0
}
