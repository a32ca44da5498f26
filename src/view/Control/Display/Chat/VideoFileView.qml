import QtQuick
import Parlovox
import UtilsCpp 1.0

// A message's only video, as a black plate with a play mark: no media is opened here; a press opens the file.
Rectangle {
    id: mainItem

    property ChatMessageContentGui contentGui: null
    property string filePath: contentGui ? contentGui.core.filePath : ""

    color: DefaultStyle.grey_1000

    // Every message holds this view, hidden unless its one file is a video: the mark is made only for a video.
    Loader {
        anchors.centerIn: parent
        active: mainItem.filePath !== "" && UtilsCpp.isVideo(mainItem.filePath)
        sourceComponent: EffectImage {
            objectName: "playMark"
            width: Utils.getSizeWithScreenRatio(24)
            height: Utils.getSizeWithScreenRatio(24)
            imageSource: AppIcons.playFill
            colorizationColor: DefaultStyle.main2_0
        }
    }

    PointingHandMouseArea {
        objectName: "openArea"
        anchors.fill: parent
        enabled: mainItem.visible
        propagateComposedEvents: false
        acceptedButtons: Qt.LeftButton

        onPressed: mouse => {
            mouse.accepted = true;
            mainItem.contentGui.core.lOpenFile();
        }
    }
}
