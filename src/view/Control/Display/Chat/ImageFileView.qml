import QtQuick
import Parlovox

// A message's only picture, large: the thumbnail provider's upright copy, never the file itself; a press opens the
// file.
Image {
    id: mainItem

    property ChatMessageContentGui contentGui: null

    source: contentGui && contentGui.core.thumbnail.toString() !== "" ? contentGui.core.thumbnail : ""
    mipmap: false
    autoTransform: true
    fillMode: Image.PreserveAspectFit

    MouseArea {
        objectName: "openArea"
        anchors.fill: parent
        hoverEnabled: true
        propagateComposedEvents: true
        cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor

        onContainsMouseChanged: {
            if (containsMouse)
                UtilsCpp.setGlobalCursor(Qt.PointingHandCursor);
            else
                UtilsCpp.restoreGlobalCursor();
        }
        onPressed: mouse => {
            mouse.accepted = true;
            mainItem.contentGui.core.lOpenFile();
        }
        Component.onDestruction: {
            if (containsMouse)
                UtilsCpp.restoreGlobalCursor();
        }
    }
}
