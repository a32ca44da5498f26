import QtQuick as Quick

// A clipped area that scrolls vertically and takes its content size from its children.
Quick.Flickable {
    width: parent ? parent.width : 0
    contentWidth: contentItem.childrenRect.width
    contentHeight: contentItem.childrenRect.height
    clip: true
    flickableDirection: Quick.Flickable.VerticalFlick
}
