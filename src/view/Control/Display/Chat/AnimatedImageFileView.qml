import QtQuick
import Parlovox
import UtilsCpp 1.0

// A message's only animated picture, large, played from the file on disk; a press opens the file.
AnimatedImage {
    id: mainItem

    property ChatMessageContentGui contentGui: null

    source: contentGui && UtilsCpp.isAnimatedImage(contentGui.core.filePath) ? UtilsCpp.getLocalFileUrl(contentGui.core.filePath) : ""
    mipmap: false
    autoTransform: true
    fillMode: Image.PreserveAspectFit

    states: State {
        name: "hovered"
    }

    PointingHandMouseArea {
        objectName: "openArea"
        anchors.fill: parent
        propagateComposedEvents: true

        onContainsMouseChanged: mainItem.state = containsMouse ? "hovered" : ""
        onPressed: mouse => {
            mouse.accepted = true;
            mainItem.contentGui.core.lOpenFile();
        }
    }
}
