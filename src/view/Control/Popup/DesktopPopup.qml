import QtQuick

// A transparent top-level window whose content is what is declared inside it; the notifier places and shows it.
Window {
    id: mainItem

    property bool requestActivate: false
    default property alias _content: content.data
    property bool _isOpen: false

    signal isOpened
    signal isClosed
    signal dataChanged

    function open() {
        _isOpen = true;
        isOpened();
    }

    objectName: "__internalWindow"
    color: "transparent"
    opacity: 1.0
    transientParent: null
    height: _content.length > 0 ? _content[0].height : 0
    width: _content.length > 0 ? _content[0].width : 0
    on_ContentChanged: dataChanged()

    Item {
        id: content

        // Lets content reach the window through Utils.getTopParent.
        property var $parent: mainItem

        anchors.fill: parent
        focus: false
    }
}
