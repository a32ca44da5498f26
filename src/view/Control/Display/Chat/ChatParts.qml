pragma Singleton
import QtQuick

// The parts of the message bubbles, one component each for the whole program: a component declared in a bubble was
// one more object in every bubble, whether the part showed or not. Loaded by file name: a singleton of the module
// that named the parts' types would depend on every file that imports the module.
QtObject {
    id: parts

    property var _components: ({})

    function component(file: string): Component {
        if (!_components[file])
            _components[file] = Qt.createComponent(file, parts);
        return _components[file];
    }

    // Through an incubator, which lets go of what it made the object with once done: an object made by createObject
    // while its bubble is being made leaves that behind in its component, over a hundred KiB each.
    function make(file: string, parent: QtObject, properties: var): QtObject {
        const incubator = component(file).incubateObject(parent, properties, Qt.Synchronous);
        incubator.forceCompletion();
        return incubator.object;
    }

    // The content views are compiled with the first bubble: compiling one at its first need made a frame of the
    // scrolling list too long. The bubble's own parts are small and compiled when first shown.
    Component.onCompleted: {
        for (const file of ["ChatTextContent.qml", "ChatAudioContent.qml", "ChatMessageInvitationBubble.qml", "ChatMessageFiles.qml"])
            component(file);
    }
}
