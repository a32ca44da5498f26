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

    PointingHandMouseArea {
        objectName: "openArea"
        anchors.fill: parent
        propagateComposedEvents: true

        onPressed: mouse => {
            mouse.accepted = true;
            mainItem.contentGui.core.lOpenFile();
        }
    }
}
