import Parlovox

// The recorder of a voice view in recording mode: it starts as soon as the engine's recorder is ready.
RecorderGui {
    onReady: core.lStart()
}
