import QtQml

// The timer of a running voice bar, made at its first start: most voice bars of a conversation never run.
Timer {
    objectName: "animationTest"
    interval: 5
    repeat: true
}
