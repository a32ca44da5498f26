import QtQuick
import Parlovox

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
            mainItem.state = containsMouse ? "hovered" : "";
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
