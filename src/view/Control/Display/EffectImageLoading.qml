import QtQuick

// The next picture of an effect image, read at the shown picture's size while the shown one stays.
Image {
    required property Image image

    visible: false
    width: image.width
    height: image.height
    sourceSize: image.sourceSize
    fillMode: image.fillMode
}
