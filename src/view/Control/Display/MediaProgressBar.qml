import QtQuick
import QtQuick as Quick
import QtQuick.Templates as T
import UtilsCpp 1.0
import Parlovox

// The voice-message player bar. It plays nothing itself: while running it asks its user for the position every
// 5 ms, reports seeks and button clicks, and handles the moment the value passes the end (above 100 of 101).
T.ProgressBar {
    id: mainItem

    readonly property real barWidth: visualPosition * width

    property bool stopAtEnd: true
    property bool resetAtEnd: true
    property int progressDuration: 0
    property int progressPosition: 0
    property bool blockValueAtEnd: true
    property bool recording: false
    property Item _overlay: null
    property Item _recordingDot: null
    property Timer _timer: null

    signal playStopButtonToggled
    signal endReached
    signal refreshPositionRequested
    signal seekRequested(int ms)

    function start() {
        value = 0;
        _run();
    }

    function resume() {
        if (value >= 100)
            value = 0;
        _run();
    }

    function stop() {
        if (_timer)
            _timer.stop();
    }

    function _run() {
        if (!_timer) {
            _timer = Qt.createComponent("MediaProgressTimer.qml").createObject(mainItem);
            _timer.triggered.connect(refreshPositionRequested);
        }
        _timer.start();
    }

    // The overlay is made only while it covers part of the track, the dot only while recording: a bar at rest shows
    // neither, and a bubble that kept an idle loader and component for each paid for them in every voice message.
    function _showOverlay(shown: bool): void {
        if (shown && !_overlay)
            _overlay = Qt.createComponent("MediaProgressOverlay.qml").createObject(backgroundArea, {
                "bar": mainItem,
                "radius": backgroundArea.radius
            });
        else if (!shown && _overlay) {
            _overlay.destroy();
            _overlay = null;
        }
    }

    function _showRecordingDot(shown: bool): void {
        if (shown && !_recordingDot)
            _recordingDot = Qt.createComponent("MediaRecordingDot.qml").createObject(durationChip) as Item;
        else if (!shown && _recordingDot) {
            _recordingDot.destroy();
            _recordingDot = null;
        }
    }

    to: 101
    value: progressPosition * to / progressDuration
    padding: 0
    clip: true
    // Also as the bar is made: its size and value come in as changes, with no completion handler in every bar.
    onBarWidthChanged: _showOverlay(barWidth > 0)
    onRecordingChanged: _showRecordingDot(recording)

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

    // The track itself, which the bar sizes to its own: the veil, made later, lies over it and under the button.
    // Not deferred: what is inside is found by name.
    background: backgroundArea
    readonly property Item _backgroundArea: Rectangle {
        id: backgroundArea

        radius: Utils.getSizeWithScreenRatio(70)
        gradient: MediaProgressTrack.gradient

        MouseArea {
            id: progression

            anchors.fill: parent
            onClicked: mouse => mainItem.seekRequested((mouse.x * mainItem.progressDuration / width) | 0)
        }
    }

    // Not deferred: what is inside is found by name.
    contentItem: contentRect
    readonly property Item _contentRect: Item {
        id: contentRect

        // A bare button in the player style: the program's Button brings loaders, a veil, a label's metrics and
        // some forty style bindings that the one icon of a bar in every voice bubble never uses.
        T.AbstractButton {
            id: playStopButton

            readonly property bool keyboardFocus: activeFocus && (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason)

            objectName: "playStopButton"
            anchors.left: parent.left
            anchors.leftMargin: Utils.getSizeWithScreenRatio(9)
            anchors.verticalCenter: parent.verticalCenter
            z: parent.z + 1
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitWidth
            padding: Utils.getSizeWithScreenRatio(16)
            // The quick controls button pads its sides 2 more, which sets the circle's size.
            horizontalPadding: padding + 2
            hoverEnabled: true
            activeFocusOnTab: true
            icon.width: Utils.getSizeWithScreenRatio(14)
            icon.height: Utils.getSizeWithScreenRatio(14)
            icon.source: mainItem._timer && mainItem._timer.running ? (mainItem.recording ? AppIcons.stopFill : AppIcons.pauseFill) : AppIcons.playFill
            onClicked: mainItem.playStopButtonToggled()

            background: Rectangle {
                radius: width / 2
                color: playStopButton.down ? ButtonStyle.player.color.pressed : playStopButton.hovered ? ButtonStyle.player.color.hovered : ButtonStyle.player.color.normal
                border.color: playStopButton.keyboardFocus ? DefaultStyle.main2_900 : "transparent"
                border.width: playStopButton.keyboardFocus ? Utils.getSizeWithScreenRatio(3) : Utils.getSizeWithScreenRatio(1)
            }

            // The tinted icon in the middle of the button, read anew as the icon or its tint changes, the shown one
            // staying until the next is read: what the shared effect image does here, without its dozen properties
            // and its holder's bindings in every voice bubble.
            // Not deferred: what is inside is found by name.
            contentItem: handleFace
            readonly property Item _handleFace: Item {
                id: handleFace

                Image {
                    id: playIcon

                    readonly property color _tint: playStopButton.down ? ButtonStyle.player.image.pressed : playStopButton.hovered ? Qt.darker(ButtonStyle.player.image.normal, 1.05) : ButtonStyle.player.image.normal
                    readonly property url _wanted: Utils.tintedImageSource(playStopButton.icon.source, _tint, fillMode)
                    // Made at the icon's first change: most voice bubbles never have their button pointed at.
                    property Image _next: null

                    function _showNext() {
                        if (_next.status !== Image.Loading)
                            source = _next.source;
                    }

                    anchors.centerIn: parent
                    width: playStopButton.icon.width
                    height: playStopButton.icon.height
                    sourceSize.width: Math.floor(width)
                    sourceSize.height: Math.floor(height)
                    fillMode: Image.PreserveAspectFit
                    // Also as the icon is made: its first picture comes in as a change.
                    on_WantedChanged: {
                        if (!_next && status === Image.Ready) {
                            _next = Qt.createComponent("EffectImageLoading.qml").createObject(playIcon, {
                                "image": playIcon
                            });
                            _next.statusChanged.connect(_showNext);
                        }
                        if (!_next) {
                            source = _wanted;
                            return;
                        }
                        _next.source = _wanted;
                        _showNext();
                    }
                }
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }

        // A rectangle with its text rather than a control and a layout; the red dot is made only while recording.
        Rectangle {
            id: durationChip

            readonly property real dotWidth: mainItem.recording ? Utils.getSizeWithScreenRatio(14) + Utils.getSizeWithScreenRatio(5) : 0

            objectName: "durationChip"
            anchors.right: parent.right
            anchors.rightMargin: Utils.getSizeWithScreenRatio(9)
            anchors.verticalCenter: parent.verticalCenter
            width: durationText.implicitWidth + dotWidth + 2 * Utils.getSizeWithScreenRatio(18)
            height: Math.max(durationText.implicitHeight, mainItem.recording ? Utils.getSizeWithScreenRatio(14) : 0) + 2 * Utils.getSizeWithScreenRatio(5)
            color: DefaultStyle.grey_0
            radius: Utils.getSizeWithScreenRatio(50)

            // Quick's own text in the program text's font and colour: one line as wide as it is needs none of the
            // program text's measuring and letter scale.
            Quick.Text {
                id: durationText

                objectName: "durationText"
                x: Utils.getSizeWithScreenRatio(18) + durationChip.dotWidth
                y: (parent.height - height) / 2
                text: UtilsCpp.formatElapsedTime(mainItem.progressPosition > 0 ? mainItem.progressPosition / 1000 : mainItem.progressDuration / 1000)
                textFormat: Quick.Text.PlainText
                color: DefaultStyle.main2_600
                font.family: DefaultStyle.defaultFont
                font.pixelSize: Typography.p1.pixelSize
                font.weight: Typography.p1.weight
            }
        }
    }
}
