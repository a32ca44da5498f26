pragma Singleton
import QtQuick

// The views a message's content column makes for the contents its message holds, compiled once per engine: a
// component declared in the column would be one more object in every bubble, and most bubbles hold a text alone.
// Made from their files, so that this module's singleton needs no import of its own module.
QtObject {
    id: parts

    readonly property Component text: Qt.createComponent("ChatTextContent.qml", parts)
    readonly property Component voice: Qt.createComponent("ChatAudioContent.qml", parts)
    readonly property Component invitation: Qt.createComponent("ChatMessageInvitationBubble.qml", parts)
    readonly property Component files: Qt.createComponent("ChatMessageFiles.qml", parts)

    // Through an incubator, which lets go of what it made the object with once done, unlike a plain createObject.
    function make(component, parent, properties) {
        const incubator = component.incubateObject(parent, properties, Qt.Synchronous);
        incubator.forceCompletion();
        return incubator.object;
    }
}
