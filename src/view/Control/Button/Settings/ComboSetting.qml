import QtQuick
import QtQuick.Layouts
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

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

    function _selectFromOwner() {
        if (!model)
            return;
        const index = Utils.findIndex(model, entry => Utils.equalObject(entry, mainItem._ownerValue));
        if (index !== currentIndex)
            currentIndex = index;
    }

    Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
    oneLine: true

    on_OwnerValueChanged: _selectFromOwner()
    onModelChanged: _selectFromOwner()
    Component.onCompleted: _selectFromOwner()
    // Before the binding takes the new value: an entry equal to the owner's writes nothing.
    onCurrentValueChanged: binding.when = currentIndex >= 0 && !Utils.equalObject(currentValue, _ownerValue)

    Binding {
        id: binding

        target: mainItem._owner
        property: mainItem.propertyName
        value: mainItem.currentValue
        when: false
        restoreMode: Binding.RestoreNone
    }
}
