import QtQuick
import Parlovox
import UtilsCpp 1.0

// A message's only animated picture, large, played from the file on disk and decoded no wider than the message
// column lets it be shown; a press opens the file. An animation that cannot be decoded (a header above the picture
// reader's allocation limit, a frame that fails) leaves the source empty, so that the message shows the file's tile
// instead.
ScaledAnimatedImage {
    id: mainItem

    property ChatMessageContentGui contentGui: null
    readonly property string _fileUrl: contentGui && UtilsCpp.isAnimatedImage(contentGui.core.filePath) ? String(UtilsCpp.getLocalFileUrl(contentGui.core.filePath)) : ""
    property string _failedFileUrl: ""

    source: _fileUrl !== _failedFileUrl ? _fileUrl : ""

    onStatusChanged: {
        if (status === ScaledAnimatedImage.Error)
            _failedFileUrl = String(source);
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
