import QtQuick
import Parlovox
import UtilsCpp 1.0

// A message's only picture, large: the thumbnail provider's upright copy, never the file itself; a press opens the
// file. A picture that cannot be made leaves the source empty, so that the message shows the file's tile instead.
Image {
    id: mainItem

    property ChatMessageContentGui contentGui: null
    // Every message with one file holds this view: a file that is no picture is not read for a thumbnail.
    readonly property string _thumbnail: contentGui && UtilsCpp.isImage(contentGui.core.filePath) ? String(contentGui.core.thumbnail) : ""
    property string _failedThumbnail: ""

    source: _thumbnail !== "" && _thumbnail !== _failedThumbnail ? _thumbnail : ""
    mipmap: false
    autoTransform: true
    fillMode: Image.PreserveAspectFit

    onStatusChanged: {
        if (status === Image.Error)
            _failedThumbnail = String(source);
    }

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
