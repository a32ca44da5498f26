import QtQuick
import Parlovox

// The transfer's dial of a square file tile, made while the file moves, in the middle of the padded area under
// the header band.
RoundProgressBar {
    // The tile this dial tells the transfer of, and its square view.
    required property FileView tile
    required property FileViewSquare square

    objectName: "progressBar"
    x: square.padding + square.centred(Math.max(0, square.width - 2 * square.padding), width)
    y: square.topPadding + square.centred(square.contentHeight, height)
    to: 100
    value: tile._progress
}
