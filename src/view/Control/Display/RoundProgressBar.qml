import QtQuick
import QtQuick.Shapes
import Parlovox

// A small dial: a full light circle, the progress arc clockwise from the top, the bare value and "%" inside.
ProgressBar {
    id: mainItem

    property string text: String(value) + "%"

    implicitWidth: 35
    implicitHeight: 35
    to: 100
    value: 0

    background: Item {}

    // Not deferred: what is inside is found by name.
    contentItem: contentFace
    readonly property Item _contentFace: Item {
        id: contentFace

        Shape {
            id: shape

            property real progressionRadius: Math.round(Math.min(width / 2, height / 2) - Utils.getSizeWithScreenRatio(3) / 2)

            anchors.fill: parent
            anchors.margins: Utils.getSizeWithScreenRatio(2)
            layer.enabled: true
            layer.samples: 8
            layer.smooth: true
            vendorExtensionsEnabled: false

            ShapePath {
                id: pathDial

                strokeColor: DefaultStyle.main1_100
                fillColor: "transparent"
                strokeWidth: Utils.getSizeWithScreenRatio(3)
                capStyle: ShapePath.RoundCap

                PathAngleArc {
                    radiusX: shape.progressionRadius
                    radiusY: shape.progressionRadius
                    centerX: Math.round(shape.width / 2)
                    centerY: Math.round(shape.height / 2)
                    startAngle: -90
                    sweepAngle: 360
                }
            }

            ShapePath {
                id: pathProgress

                strokeColor: DefaultStyle.main1_500_main
                fillColor: "transparent"
                strokeWidth: Utils.getSizeWithScreenRatio(3)
                capStyle: ShapePath.RoundCap

                PathAngleArc {
                    objectName: "progressArc"
                    radiusX: shape.progressionRadius
                    radiusY: shape.progressionRadius
                    centerX: Math.round(shape.width / 2)
                    centerY: Math.round(shape.height / 2)
                    startAngle: -90
                    sweepAngle: 360 / mainItem.to * mainItem.value
                }
            }
        }

        Text {
            anchors.centerIn: parent
            text: mainItem.text
            color: DefaultStyle.main1_500_main
            font.pixelSize: Typography.p4.pixelSize
            font.weight: Typography.p2.weight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
