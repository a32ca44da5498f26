import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import UtilsCpp 1.0
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// The voice-message player bar. It plays nothing itself: while running it asks its user for the position every
// 5 ms, reports seeks and button clicks, and handles the moment the value passes the end (above 100 of 101).
ProgressBar {
    id: mainItem

    property bool stopAtEnd: true
    property bool resetAtEnd: true
    property int progressDuration: 0
    property int progressPosition: 0
    property bool blockValueAtEnd: true
    property bool recording: false

    signal playStopButtonToggled
    signal endReached
    signal refreshPositionRequested
    signal seekRequested(int ms)

    function start() {
        value = 0;
        animationTest.start();
    }

    function resume() {
        if (value >= 100)
            value = 0;
        animationTest.start();
    }

    function stop() {
        animationTest.stop();
    }

    to: 101
    value: progressPosition * to / progressDuration
    padding: 0
    clip: true

    // The writes below change the value again and run this once more, nested, with nothing left to do.
    onValueChanged: {
        if (!(value > 100))
            return;
        if (stopAtEnd)
            stop();
        if (resetAtEnd) {
            value = 0;
            progressPosition = 0;
        } else if (blockValueAtEnd) {
            value = 100;
            progressPosition = progressDuration;
        }
        endReached();
    }

    Timer {
        id: animationTest

        interval: 5
        repeat: true
        onTriggered: mainItem.refreshPositionRequested()
    }

    background: Item {
        anchors.fill: parent

        Rectangle {
            id: backgroundArea

            anchors.fill: parent
            radius: Utils.getSizeWithScreenRatio(70)
            gradient: Gradient {
                orientation: Gradient.Horizontal

                GradientStop {
                    position: 0.0
                    color: "#FF9E79"
                }

                GradientStop {
                    position: 1.0
                    color: "#FE5E00"
                }
            }
        }

        // The overlay and the two layers it is cut from are made only while it covers part of the track: a bar at
        // rest shows none of it, and each layer holds a texture the size of the bar.
        Loader {
            anchors.fill: parent
            active: mainItem.barWidth > 0

            sourceComponent: Item {
                Rectangle {
                    id: mask

                    anchors.fill: parent
                    visible: false
                    radius: backgroundArea.radius
                }

                Item {
                    id: progressRectangle

                    anchors.fill: parent
                    visible: false

                    Rectangle {
                        width: mainItem.barWidth
                        height: backgroundArea.height
                        color: DefaultStyle.grey_0
                        opacity: 0.5
                    }
                }

                ShaderEffect {
                    id: opacityEffect

                    objectName: "opacityEffect"
                    property var source: ShaderEffectSource {
                        sourceItem: progressRectangle
                    }
                    property var maskSource: ShaderEffectSource {
                        sourceItem: mask
                    }

                    anchors.fill: progressRectangle
                    fragmentShader: "qrc:/data/shaders/opacityMask.frag.qsb"
                }
            }
        }

        MouseArea {
            id: progression

            anchors.fill: parent
            onClicked: mouse => mainItem.seekRequested((mouse.x * mainItem.progressDuration / width) | 0)
        }
    }

    contentItem: Item {
        id: contentRect

        RoundButton {
            objectName: "playStopButton"
            anchors.left: parent.left
            anchors.leftMargin: Utils.getSizeWithScreenRatio(9)
            anchors.verticalCenter: parent.verticalCenter
            z: parent.z + 1
            icon.width: Utils.getSizeWithScreenRatio(14)
            icon.height: Utils.getSizeWithScreenRatio(14)
            icon.source: animationTest.running ? (mainItem.recording ? AppIcons.stopFill : AppIcons.pauseFill) : AppIcons.playFill
            style: ButtonStyle.player
            onClicked: mainItem.playStopButtonToggled()
        }

        Control.Control {
            objectName: "durationChip"
            anchors.right: parent.right
            anchors.rightMargin: Utils.getSizeWithScreenRatio(9)
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: Utils.getSizeWithScreenRatio(18)
            rightPadding: Utils.getSizeWithScreenRatio(18)
            topPadding: Utils.getSizeWithScreenRatio(5)
            bottomPadding: Utils.getSizeWithScreenRatio(5)

            background: Rectangle {
                anchors.fill: parent
                color: DefaultStyle.grey_0
                radius: Utils.getSizeWithScreenRatio(50)
            }

            contentItem: RowLayout {
                spacing: mainItem.recording ? Utils.getSizeWithScreenRatio(5) : 0

                EffectImage {
                    objectName: "recordingDot"
                    visible: mainItem.recording
                    imageSource: AppIcons.recordFill
                    colorizationColor: DefaultStyle.danger_500_main
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
                }

                Text {
                    id: durationText

                    objectName: "durationText"
                    text: UtilsCpp.formatElapsedTime(mainItem.progressPosition > 0 ? mainItem.progressPosition / 1000 : mainItem.progressDuration / 1000)
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                }
            }
        }
    }
}
