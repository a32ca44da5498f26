import QtQuick
import Parlovox
import UtilsCpp 1.0

// A message's only animated picture, large, played from the file on disk; a press opens the file. An animation that
// cannot be decoded (frames above the picture reader's allocation limit) leaves the source empty, so that the
// message shows the file's tile instead.
AnimatedImage {
    id: mainItem

    property ChatMessageContentGui contentGui: null
    readonly property string _fileUrl: contentGui && UtilsCpp.isAnimatedImage(contentGui.core.filePath) ? UtilsCpp.getLocalFileUrl(contentGui.core.filePath).toString() : ""
    property string _failedFileUrl: ""

    source: _fileUrl !== _failedFileUrl ? _fileUrl : ""
    mipmap: false
    autoTransform: true
    fillMode: Image.PreserveAspectFit

    onStatusChanged: {
        if (status === Image.Error)
            _failedFileUrl = source.toString();
        else if (status === Image.Ready)
            checkFirstFrame.restart();
    }

    // Ready comes before the first frame's size: the size tells once the animation has settled.
    Timer {
        id: checkFirstFrame

        interval: 0
        onTriggered: {
            if (mainItem.status === Image.Ready && (mainItem.sourceSize.width <= 0 || mainItem.sourceSize.height <= 0))
                mainItem._failedFileUrl = mainItem.source.toString();
        }
    }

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
