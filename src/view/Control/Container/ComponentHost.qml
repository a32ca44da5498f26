import QtQuick

// Shows one object of a component and takes its size, as a loader would. The loader of Qt 6.4 refuses a component
// bound to the file that declares it, while the component's own createObject accepts one: files whose components
// reach their own ids show them through this.
Item {
    id: host

    property Component sourceComponent
    // While false nothing is made, and what was made is let go, as with a loader.
    property bool active: true
    readonly property Item item: _made

    property Item _made: null
    // Made once the host is complete, as a loader does, and again when the component changes afterwards.
    property bool _complete: false

    function _make(): void {
        if (_made)
            _made.destroy();
        _made = active && sourceComponent ? sourceComponent.createObject(host, {
            "width": Qt.binding(() => host.width),
            "height": Qt.binding(() => host.height)
        }) as Item : null;
    }

    implicitWidth: _made ? _made.implicitWidth : 0
    implicitHeight: _made ? _made.implicitHeight : 0

    onSourceComponentChanged: {
        if (_complete)
            _make();
    }
    onActiveChanged: {
        if (_complete)
            _make();
    }
    Component.onCompleted: {
        _complete = true;
        _make();
    }
}
