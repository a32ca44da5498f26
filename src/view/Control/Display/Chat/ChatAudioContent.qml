import QtQuick
import UtilsCpp 1.0
import Parlovox

// One voice recording drawn as a media bar. Playback mode plays a message's voice content; recording mode records a
// new one, and setting the finished recording's content turns the same item into its player. The recorder exists only
// while recording; the player from the first play, seek or automatic start on: a conversation shows many voice
// messages and plays few, and each player holds an engine player of its own.
Item {
    id: mainItem

    property ChatMessageContentGui chatMessageContentGui: null
    property var chatMessageObj
    property ChatMessageGui chatMessage: chatMessageObj && chatMessageObj.value ? chatMessageObj.value : null
    property bool isPlaying: soudPlayerLoader.item !== null && soudPlayerLoader.item.core.playbackState === ParlovoxEnums.PlaybackState.PlayingState
    property bool recording: false
    // Made while recording mode is asked, and set only then: a bubble's voice view never records.
    property RecorderGui recorderGui: null
    property bool _playerAsked: false
    readonly property bool _recorderWanted: recording && chatMessageContentGui === null

    signal voiceRecordingMessageCreationRequested(RecorderGui recorderGui)
    signal stopRecording
    signal endOfFileReached

    // From the beginning, whatever the player is doing.
    function requestPlaying() {
        const player = _player();
        if (player)
            player.play(true);
    }

    // The player of a voice content, made now if it was not yet; null in recording mode.
    function _player() {
        if (soudPlayerLoader.playback)
            _playerAsked = true;
        return soudPlayerLoader.item;
    }

    function createVoiceMessageInChat(chat) {
        if (recorderGui)
            mainItem.chatMessageObj = UtilsCpp.createVoiceRecordingMessage(recorderGui, chat);
        else
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("information_popup_voice_message_error_message"), false);
    }

    function _showRecorder(wanted) {
        if (wanted && !recorderGui) {
            const recorder = Qt.createComponent("ChatAudioRecorder.qml").createObject(mainItem);
            recorder.stateChanged.connect(_recorderStateChanged);
            recorderGui = recorder;
        } else if (!wanted && recorderGui) {
            recorderGui.destroy();
            recorderGui = null;
        }
    }

    function _recorderStateChanged(state) {
        if (state === ParlovoxEnums.RecorderState.Running) {
            mediaProgressBar.start();
        } else if (state === ParlovoxEnums.RecorderState.Closed) {
            mediaProgressBar.stop();
            voiceRecordingMessageCreationRequested(recorderGui);
        }
    }

    Component.onCompleted: _showRecorder(_recorderWanted)
    on_RecorderWantedChanged: _showRecorder(_recorderWanted)
    onStopRecording: {
        if (recorderGui)
            recorderGui.core.lStop();
    }
    onIsPlayingChanged: isPlaying ? mediaProgressBar.resume() : mediaProgressBar.stop()

    Loader {
        id: soudPlayerLoader

        // A peer may leave a voice message's length out: the player's own reading of the file stands in.
        property int duration: {
            const told = mainItem.chatMessageContentGui ? mainItem.chatMessageContentGui.core.fileDuration : 0;
            return told > 0 || !item ? told : item.core.duration;
        }
        property int position: item ? item.core.position : 0
        readonly property bool playback: mainItem.chatMessageContentGui !== null && mainItem.chatMessageContentGui.core.isVoiceRecording

        objectName: "soudPlayerLoader"
        // A length the message does not tell is read from the file by the player, made at once for it.
        active: playback && (mainItem._playerAsked || !(mainItem.chatMessageContentGui.core.fileDuration > 0))
        sourceComponent: SoundPlayerGui {
            id: soundPlayerGui

            property string openedSource

            // Without a restart request a playing file pauses and any other resumes or starts.
            function play(restart) {
                if (mainItem.isPlaying && !restart)
                    soundPlayerGui.core.lPause();
                else if (restart)
                    soundPlayerGui.core.lRestart();
                else
                    soundPlayerGui.core.lPlay();
            }

            // Again after each build of the engine player, which loses what was asked before it.
            function openSource(again) {
                if (source === "" || (source === openedSource && !again))
                    return;
                openedSource = source;
                // A play or a seek opens the file itself: an open file holds its decoder, and the first one loads
                // the media-file module. Only a length the message does not tell needs the file read now.
                if (!(mainItem.chatMessageContentGui.core.fileDuration > 0))
                    core.lOpen();
                mediaProgressBar.value = 0;
                mediaProgressBar.refresh();
            }

            source: mainItem.chatMessageContentGui ? mainItem.chatMessageContentGui.core.filePath : ""
            Component.onCompleted: openSource(false)
            onSourceChanged: openSource(false)
            onStopped: mediaProgressBar.value = 101
            onPositionChanged: {
                mediaProgressBar.progressPosition = soudPlayerLoader.position;
                // No length known at all: the elapsed time alone, rather than a bar that ends at once.
                mediaProgressBar.value = soudPlayerLoader.duration > 0 ? 100 * mediaProgressBar.progressPosition / soudPlayerLoader.duration : 0;
            }
            onEofReached: mainItem.endOfFileReached()
            onErrorChanged: error => UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), error, false)
        }
    }

    Connections {
        target: soudPlayerLoader.item ? soudPlayerLoader.item.core : null

        function onReady() {
            soudPlayerLoader.item.openSource(true);
        }
    }

    MediaProgressBar {
        id: mediaProgressBar

        // A player asks for its position; a recorder, whose position stays 0, for the recorded length.
        function refresh() {
            if (soudPlayerLoader.item)
                soudPlayerLoader.item.core.lRefreshPosition();
            else if (mainItem.recorderGui)
                mainItem.recorderGui.core.lRefresh();
        }

        objectName: "mediaProgressBar"
        anchors.fill: parent
        progressDuration: soudPlayerLoader.playback ? soudPlayerLoader.duration : mainItem.recorderGui ? mainItem.recorderGui.core.duration : 0
        progressPosition: 0
        value: 0
        recording: mainItem.recorderGui !== null && mainItem.recorderGui.core.state === ParlovoxEnums.RecorderState.Running
        onRefreshPositionRequested: refresh()
        onEndReached: {
            if (soudPlayerLoader.item)
                soudPlayerLoader.item.core.lStop();
        }
        onPlayStopButtonToggled: {
            const player = mainItem._player();
            if (player)
                player.play(false);
            else if (mainItem.recorderGui)
                mainItem.recorderGui.core.lStop();
        }
        onSeekRequested: ms => {
            const player = mainItem._player();
            if (player)
                player.core.lSeek(ms);
        }
    }
}
