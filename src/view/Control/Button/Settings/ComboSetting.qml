import QtQuick
import QtQuick.Layouts
import Parlovox

// A combo box tied to one property of an owner whose value is one of the entries. Only a choice of the user that
// differs from the owner's value is written; the owner's own changes, an undo among them, re-select the entry.
ComboBox {
    id: mainItem

    property string propertyName
    property var propertyOwner
    property var propertyOwnerGui
    property alias entries: mainItem.model
    readonly property var _owner: propertyOwnerGui ? propertyOwnerGui.core : propertyOwner ? propertyOwner : null
    readonly property var _ownerValue: _owner && propertyName ? _owner[propertyName] : undefined
    // The combo box picks its first entry while it is made: no choice of the user, nothing to write.
    property bool _ready: false

    function _selectFromOwner() {
        if (!model)
            return;
        const index = Utils.findIndex(model, entry => mainItem._sameAsOwner(entry));
        if (index !== currentIndex) {
            // The owner's own change: nothing goes back to it.
            binding.when = false;
            currentIndex = index;
        }
    }

    function _sameAsOwner(value) {
        return _ownerValue !== undefined && _ownerValue !== null && Utils.equalObject(value, _ownerValue);
    }

    Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
    oneLine: true

    on_OwnerValueChanged: _selectFromOwner()
    onModelChanged: _selectFromOwner()
    Component.onCompleted: {
        _selectFromOwner();
        _ready = true;
    }
    // Before the binding takes the new value: an entry equal to the owner's writes nothing.
    onCurrentValueChanged: {
        if (_ready)
            binding.when = currentIndex >= 0 && !_sameAsOwner(currentValue);
    }

    Binding {
        id: binding

        target: mainItem._owner
        property: mainItem.propertyName
        // Read through the index, which changes before currentValue does: the value is fresh when the handler
        // above switches the binding on.
        value: mainItem.valueAt(mainItem.currentIndex)
        when: false
        restoreMode: Binding.RestoreNone
    }
}
