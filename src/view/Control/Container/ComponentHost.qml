import QtQuick

// Shows one object of a component and takes its size, as a loader would. The loader of Qt 6.4 refuses a component
// bound to the file that declares it, while the component's own createObject accepts one: files whose components
// reach their own ids show them through this. A focus scope, as a loader is.
FocusScope {
    id: host

    property Component sourceComponent
    // While false nothing is made, and what was made is let go, as with a loader.
    property bool active: true
    // Off where the host takes its height from the object, as a row of a layout does: the object keeps its own.
    property bool fillsHeight: true
    // Made as the host's bindings are first evaluated, as a loader makes its item before the layouts around it
    // complete, and again whenever the component or the activity changes.
    readonly property Item item: active && sourceComponent ? _make(sourceComponent) : null

    property Item _shown: null

    // Until a layout gives the host its size the object keeps its own, as a loader's does: made as wide as a host
    // not laid out yet, its wrapping texts would break at every word, and a layout of this Qt keeps the height of
    // those lines after they have joined again.
    function _make(component: Component): Item {
        const made = component.createObject(host) as Item;
        if (!made)
            return null;
        made.width = Qt.binding(() => host.width > 0 ? host.width : made.implicitWidth);
        if (fillsHeight)
            made.height = Qt.binding(() => host.height > 0 ? host.height : made.implicitHeight);
        return made;
    }

    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0

    // The object let go is hidden at once, as a loader hides its item: its deletion waits for the event loop, and
    // until then it must neither show nor hold what only a shown object needs (a video renderer).
    onItemChanged: {
        if (_shown && _shown !== item) {
            _shown.visible = false;
            _shown.destroy();
        }
        _shown = item;
    }
    Component.onCompleted: _shown = item
}
