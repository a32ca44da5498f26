import QtQuick as Quick

// A clipped area that scrolls vertically and takes its content size from its children.
Quick.Flickable {
    // The content item is complete from the start, so the first read of its children's extent tells a change to the
    // binding doing the read, a binding loop: that read is made once the flickable is complete, outside any binding.
    property bool _extentRead: false

    width: parent ? parent.width : 0
    contentWidth: _extentRead ? contentItem.childrenRect.width : -1
    contentHeight: _extentRead ? contentItem.childrenRect.height : -1
    clip: true
    flickableDirection: Quick.Flickable.VerticalFlick
    Quick.Component.onCompleted: _extentRead = contentItem.childrenRect.width >= 0
}
