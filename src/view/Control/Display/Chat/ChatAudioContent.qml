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
    property VariantObject chatMessageObj: null
    property ChatMessageGui chatMessage: chatMessageObj && chatMessageObj.value ? chatMessageObj.value : null
    property bool isPlaying: !!_sound && _sound.core.playbackState === ParlovoxEnums.PlaybackState.PlayingState
    property bool recording: false
    // Made while recording mode is asked, and set only then: a bubble's voice view never records.
    property RecorderGui recorderGui: null
    property bool _playerAsked: false
    readonly property bool _playback: !!chatMessageContentGui && chatMessageContentGui.core.isVoiceRecording
    // A length the message does not tell is read from the file by the player, made at once for it.
    readonly property bool _playerWanted: _playback && (_playerAsked || !(chatMessageContentGui.core.fileDuration > 0))
    // The player with what answers it (ChatAudioPlayer.qml), else null.
    property Item _player: null
    // Its engine player.
    property SoundPlayerGui _sound: null
    readonly property bool _recorderWanted: recording && !chatMessageContentGui

    signal voiceRecordingMessageCreationRequested(RecorderGui recorderGui)
    signal stopRecording
    signal endOfFileReached

    // From the beginning, whatever the player is doing.
    function requestPlaying(): void {
        if (!_fetched())
            return;
        const player = _askPlayer();
        if (player)
            player.play(true);
    }

    // A received voice message whose file is still on the server is fetched when the user asks for it, and then
    // plays; what comes by itself is only what the account's own server holds. The bar shows the share fetched. Joined
    // to the content only then: a resting view holds no connection.
    // The content being fetched for playing, else null. Untyped: its 64-bit sizes are plain numbers to the engine,
    // which Qt 6.4's linter cannot type.
    property var _fetchedCore: null
    function _fetched(): bool {
        const core = _playback ? chatMessageContentGui.core : null;
        if (!core || core.wasDownloaded || !core.isFileTransfer)
            return true;
        if (!_fetchedCore) {
            _waitForFetch(core);
            core.lDownloadFile();
        }
        return false;
    }
    // Waits for core's file, or with null waits no more.
    function _waitForFetch(core: ChatMessageContentCore): void {
        if (_fetchedCore) {
            _fetchedCore.wasDownloadedChanged.disconnect(_playOnceFetched);
            _fetchedCore.fileOffsetChanged.disconnect(_showFetched);
            _fetchedCore.msgStateChanged.disconnect(_fetchStateChanged);
            mediaProgressBar.value = 0;
        }
        _fetchedCore = core;
        if (core) {
            core.wasDownloadedChanged.connect(_playOnceFetched);
            core.fileOffsetChanged.connect(_showFetched);
            core.msgStateChanged.connect(_fetchStateChanged);
        }
    }
    function _showFetched(): void {
        if (_fetchedCore.fileSize > 0)
            mediaProgressBar.value = Math.min(100, 100 * _fetchedCore.fileOffset / _fetchedCore.fileSize);
    }
    // Failed or called off: the button asks again.
    function _fetchStateChanged(state: int): void {
        if (state === ParlovoxEnums.ChatMessageState.StateFileTransferError || state === ParlovoxEnums.ChatMessageState.StateFileTransferCancelling)
            _waitForFetch(null);
    }
    function _playOnceFetched(downloaded: bool): void {
        if (!downloaded)
            return;
        _waitForFetch(null);
        // Once the player has the file's path, which the same download sets.
        Qt.callLater(requestPlaying);
    }

    // The player of a voice content, made now if it was not yet; null in recording mode.
    function _askPlayer(): var {
        if (_playback)
            _playerAsked = true;
        return _sound;
    }

    function createVoiceMessageInChat(chat: var): void {
        if (recorderGui)
            mainItem.chatMessageObj = UtilsCpp.createVoiceRecordingMessage(recorderGui, chat);
        else
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("information_popup_voice_message_error_message"), false);
    }

    function _showRecorder(wanted: bool): void {
        if (wanted && !recorderGui) {
            const recorder = Qt.createComponent("ChatAudioRecorder.qml").createObject(mainItem);
            recorder.stateChanged.connect(_recorderStateChanged);
            recorderGui = recorder;
        } else if (!wanted && recorderGui) {
            recorderGui.destroy();
            recorderGui = null;
        }
    }

    // Told here, where the view's texts are translated.
    function showPlayerError(error: string): void {
        UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), error, false);
    }

    function _showPlayer(wanted: bool): void {
        if (wanted && !_player) {
            const player = ChatParts.make("ChatAudioPlayer.qml", mainItem, {
                    "view": mainItem,
                    "bar": mediaProgressBar
                });
            _sound = player.item;
            _player = player;
        } else if (!wanted && _player) {
            _sound = null;
            _player.destroy();
            _player = null;
        }
    }

    // A player asks for its position; a recorder, whose position stays 0, for the recorded length.
    function refreshProgress(): void {
        if (mainItem._sound)
            mainItem._sound.core.lRefreshPosition();
        else if (mainItem.recorderGui)
            mainItem.recorderGui.core.lRefresh();
    }

    function _recorderStateChanged(state: int): void {
        if (state === ParlovoxEnums.RecorderState.Running) {
            mediaProgressBar.start();
        } else if (state === ParlovoxEnums.RecorderState.Closed) {
            mediaProgressBar.stop();
            voiceRecordingMessageCreationRequested(recorderGui);
        }
    }

    // Also as the view is made, from its first content or recording mode, with no completion handler in every view.
    on_PlayerWantedChanged: _showPlayer(_playerWanted)
    on_RecorderWantedChanged: _showRecorder(_recorderWanted)
    onStopRecording: {
        if (recorderGui)
            recorderGui.core.lStop();
    }
    onIsPlayingChanged: isPlaying ? mediaProgressBar.resume() : mediaProgressBar.stop()
    // Nor is the content followed after the view has gone.
    Component.onDestruction: _waitForFetch(null)

    MediaProgressBar {
        id: mediaProgressBar

        objectName: "mediaProgressBar"
        anchors.fill: parent
        // A peer may leave a voice message's length out: the player's own reading of the file stands in.
        progressDuration: {
            if (!mainItem._playback)
                return mainItem.recorderGui ? mainItem.recorderGui.core.duration : 0;
            var told = mainItem.chatMessageContentGui.core.fileDuration;
            return told > 0 || !mainItem._sound ? told : mainItem._sound.core.duration;
        }
        progressPosition: 0
        value: 0
        recording: !!mainItem.recorderGui && mainItem.recorderGui.core.state === ParlovoxEnums.RecorderState.Running
        onRefreshPositionRequested: mainItem.refreshProgress()
        onEndReached: {
            if (mainItem._sound)
                mainItem._sound.core.lStop();
        }
        onPlayStopButtonToggled: {
            if (!mainItem._fetched())
                return;
            const player = mainItem._askPlayer();
            if (player)
                player.play(false);
            else if (mainItem.recorderGui)
                mainItem.recorderGui.core.lStop();
        }
        onSeekRequested: ms => {
            if (!mainItem._fetched())
                return;
            const player = mainItem._askPlayer();
            if (player)
                player.core.lSeek(ms);
        }
    }
}
