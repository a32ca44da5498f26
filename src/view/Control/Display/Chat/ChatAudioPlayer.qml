import QtQuick
import Parlovox

// The player of a voice view and what answers it, made at the view's first play: a view at rest keeps no loader,
// component or connection for a player it may never make.
Item {
    id: holder

    // The voice view and its bar.
    property ChatAudioContent view
    property MediaProgressBar bar
    readonly property alias item: soundPlayerGui
    readonly property int duration: bar.progressDuration
    readonly property int position: soundPlayerGui.core.position

    objectName: "soudPlayerLoader"

    SoundPlayerGui {
        id: soundPlayerGui

        property string openedSource

        // Without a restart request a playing file pauses and any other resumes or starts.
        function play(restart: bool): void {
            if (holder.view.isPlaying && !restart)
                soundPlayerGui.core.lPause();
            else if (restart)
                soundPlayerGui.core.lRestart();
            else
                soundPlayerGui.core.lPlay();
        }

        // Again after each build of the engine player, which loses what was asked before it.
        function openSource(again: bool): void {
            if (source === "" || (source === openedSource && !again))
                return;
            openedSource = source;
            // A play or a seek opens the file itself: an open file holds its decoder, and the first one loads
            // the media-file module. Only a length the message does not tell needs the file read now.
            if (!(holder.view.chatMessageContentGui.core.fileDuration > 0))
                core.lOpen();
            holder.bar.value = 0;
            holder.view.refreshProgress();
        }

        source: holder.view.chatMessageContentGui ? holder.view.chatMessageContentGui.core.filePath : ""
        Component.onCompleted: openSource(false)
        onSourceChanged: openSource(false)
        onStopped: holder.bar.value = 101
        onPositionChanged: {
            holder.bar.progressPosition = holder.position;
            // No length known at all: the elapsed time alone, rather than a bar that ends at once.
            holder.bar.value = holder.duration > 0 ? 100 * holder.bar.progressPosition / holder.duration : 0;
        }
        onEofReached: holder.view.endOfFileReached()
        onErrorChanged: error => holder.view.showPlayerError(error)
    }

    Connections {
        target: soundPlayerGui.core

        function onReady() {
            soundPlayerGui.openSource(true);
        }
    }
}
