import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Parlovox

// The card every floating panel is drawn on: white, rounded, a faint shadow and a coloured strip along its
// bottom edge; it reports whether the pointer rests on it. Users fill contentItem.
Control.Popup {
    id: mainItem

    property color underlineColor: DefaultStyle.main1_500_main
    property real radius: Utils.getSizeWithScreenRatio(16)
    property bool hovered: mouseArea.containsMouse
    property bool keyboardFocus: FocusHelper.keyboardFocus

    padding: 0

    // Not deferred: what is inside is found by name.
    background: mainItem.backgroundFace
    readonly property Item backgroundFace: Item {
        // Two pixels taller than the card above it, so that only its bottom edge shows.
        Rectangle {
            objectName: "underline"
            width: mainItem.width
            height: mainItem.height + Utils.getSizeWithScreenRatio(2)
            color: mainItem.underlineColor
            radius: mainItem.radius
        }

        // Beneath the card: faded as a whole, the effect would also draw its black over the card. Made while the
        // card shows: a shadow keeps two textures, and most panels stay closed.
        Loader {
            objectName: "shadow"
            anchors.fill: backgroundItem
            active: mainItem.visible
            opacity: 0.1
            sourceComponent: ShadowEffect {
                transparentBorder: true
                radius: 3.2
                samples: 9
                color: DefaultStyle.grey_1000
            }
            // Given the card here: the loader cannot make a component that names it.
            onLoaded: (item as ShadowEffect).source = backgroundItem
        }

        Rectangle {
            id: backgroundItem

            objectName: "card"
            width: mainItem.width
            height: mainItem.height
            radius: mainItem.radius
            color: DefaultStyle.grey_0
            border.color: DefaultStyle.grey_0
        }

        MouseArea {
            id: mouseArea

            anchors.fill: parent
            hoverEnabled: true
        }
    }
}
