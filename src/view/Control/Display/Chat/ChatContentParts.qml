pragma Singleton
import QtQuick

// The views a message's content column makes for the contents its message holds, compiled once per engine: a
// component declared in the column would be one more object in every bubble, and most bubbles hold a text alone.
// Each is made from its file on first need, so that this module's singleton needs no import of its own module and
// a conversation opens without compiling views none of its messages asks for.
QtObject {
    id: parts

    property var _components: ({})

    // Through an incubator, which lets go of what it made the object with once done, unlike a plain createObject.
    function make(file, parent, properties) {
        if (!_components[file])
            _components[file] = Qt.createComponent(file, parts);
        const incubator = _components[file].incubateObject(parent, properties, Qt.Synchronous);
        incubator.forceCompletion();
        return incubator.object;
    }
}
