import QtQuick
import Parlovox

// An avatar's picture, cropped to fill its square and cut to a circle by a shader.
Item {
    id: picture

    required property Avatar avatar

    objectName: "pictureView"

    Image {
        id: image

        objectName: "picture"
        anchors.fill: parent
        visible: false
        source: picture.avatar._pictureUri
        sourceSize.width: Math.floor(width)
        sourceSize.height: Math.floor(height)
        fillMode: Image.PreserveAspectCrop
        mipmap: true
        layer.enabled: true
    }
    ShaderEffect {
        property variant src: image
        property real edgeSoftness: 0.9
        property real radius: width / 2.0
        property real shadowSoftness: 0.5
        property real shadowOffset: 0.01

        objectName: "roundEffect"
        anchors.fill: parent
        fragmentShader: "qrc:/data/shaders/roundEffect.frag.qsb"
    }
}
