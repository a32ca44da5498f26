pragma Singleton

import QtQuick

// The parts that only some message bubbles show, one component each for the whole program: a component declared in
// the bubble was one more object in every bubble, whether the part showed or not. Loaded by name on first need: a
// singleton of the module that named the parts' types would depend on every file that imports the module.
QtObject {
    property var _components: ({})

    function component(file) {
        if (!_components[file])
            _components[file] = Qt.createComponent(file);
        return _components[file];
    }
}
