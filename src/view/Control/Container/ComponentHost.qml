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
    readonly property Item item: active && sourceComponent ? sourceComponent.createObject(host, fillsHeight ? {
        "width": Qt.binding(() => host.width),
        "height": Qt.binding(() => host.height)
    } : {
        "width": Qt.binding(() => host.width)
    }) as Item : null

    property Item _shown: null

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
