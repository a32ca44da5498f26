import Parlovox

// The transfer's dial of a square file tile, made while the file moves.
RoundProgressBar {
    // The tile this dial tells the transfer of.
    required property FileView tile

    objectName: "progressBar"
    anchors.centerIn: parent
    to: 100
    value: tile._progress
}
