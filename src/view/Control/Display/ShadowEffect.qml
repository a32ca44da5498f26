import QtQuick

// The source drawn over a soft copy of its outline in one colour: its shadow.
// Both blur passes are shaders baked with the program, so making a shadow compiles nothing while the window runs.
Item {
    id: mainItem

    property Item source
    // The blur's reach in pixels, and how many texels each pass reads: a Gaussian of deviation (radius + 1) / 3.33
    // over samples / 2 texels on each side.
    property real radius: 0
    property int samples: 9
    property color color: "black"
    // Lets the shadow spread past the source's edges by the blur's reach instead of being cut at them.
    property bool transparentBorder: false
    property real horizontalOffset: 0
    property real verticalOffset: 0
    // The shadow's size against the source's, about their common centre.
    property real shadowScale: 1

    // At most the shader's MaxTaps.
    readonly property int taps: Math.max(0, Math.min(16, Math.floor(samples / 2)))
    readonly property real deviation: Math.max(0.1, (radius + 1) / 3.3333)
    readonly property int padding: transparentBorder ? taps : 0
    readonly property real paddedWidth: (source ? source.width : width) + 2 * padding
    readonly property real paddedHeight: (source ? source.height : height) + 2 * padding

    ShaderEffect {
        id: across

        property var src: outline
        property point pixelStep: Qt.point(1 / Math.max(1, mainItem.paddedWidth), 0)
        property real taps: mainItem.taps
        property real deviation: mainItem.deviation
        property vector4d tint: Qt.vector4d(1, 1, 1, 1)

        width: mainItem.paddedWidth
        height: mainItem.paddedHeight
        fragmentShader: "qrc:/data/shaders/shadowBlur.frag.qsb"
    }

    ShaderEffectSource {
        id: acrossTexture

        sourceItem: across
        hideSource: true
        visible: false
    }

    ShaderEffect {
        objectName: "shadowPass"

        property var src: acrossTexture
        property point pixelStep: Qt.point(0, 1 / Math.max(1, mainItem.paddedHeight))
        property real taps: mainItem.taps
        property real deviation: mainItem.deviation
        property vector4d tint: Qt.vector4d(mainItem.color.r * mainItem.color.a, mainItem.color.g * mainItem.color.a,
                                            mainItem.color.b * mainItem.color.a, mainItem.color.a)

        x: mainItem.horizontalOffset - mainItem.padding
        y: mainItem.verticalOffset - mainItem.padding
        width: mainItem.paddedWidth
        height: mainItem.paddedHeight
        transform: Scale {
            origin.x: mainItem.paddedWidth / 2
            origin.y: mainItem.paddedHeight / 2
            xScale: mainItem.shadowScale
            yScale: mainItem.shadowScale
        }
        fragmentShader: "qrc:/data/shaders/shadowBlur.frag.qsb"
    }

    // The source itself, over its shadow.
    ShaderEffectSource {
        id: outline

        x: -mainItem.padding
        y: -mainItem.padding
        width: mainItem.paddedWidth
        height: mainItem.paddedHeight
        sourceItem: mainItem.source
        sourceRect: Qt.rect(-mainItem.padding, -mainItem.padding, mainItem.paddedWidth, mainItem.paddedHeight)
    }
}
