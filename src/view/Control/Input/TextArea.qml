import QtQuick
import UtilsCpp 1.0
import Parlovox

// The multi-line editor: a placeholder while empty and unfocused, a background slot, and an optional rich overlay
// that shows the text with live links over the editable text drawn transparent.
TextEdit {
    id: mainItem

    property string placeholderText
    property real placeholderPixelSize: Typography.p1.pixelSize
    property real placeholderWeight: Typography.p1.weight
    property color placeholderTextColor: color
    property alias background: background.data
    property bool hoverEnabled: true
    property bool hovered: mouseArea.hoverEnabled && mouseArea.containsMouse
    property bool displayAsRichText: false
    // Each text gets its own conversion; only the one asked for the current text may fill the overlay.
    property var encodeTextObj: UtilsCpp.encodeTextToQmlRichFormat(text)
    property string richFormatText: encodeTextObj && encodeTextObj.value ? encodeTextObj.value : ""
    property color textAreaColor

    topPadding: Utils.getSizeWithScreenRatio(5)
    bottomPadding: Utils.getSizeWithScreenRatio(5)
    activeFocusOnTab: true
    KeyNavigation.priority: KeyNavigation.BeforeItem

    Component.onCompleted: {
        textAreaColor = color;
        if (displayAsRichText)
            color = "transparent";
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        enabled: mainItem.hoverEnabled
        hoverEnabled: mainItem.hoverEnabled
        acceptedButtons: Qt.NoButton
        cursorShape: mainItem.hovered ? Qt.IBeamCursor : Qt.ArrowCursor
    }

    Item {
        id: background

        anchors.fill: parent
        z: -1
    }

    Text {
        objectName: "placeholder"
        x: mainItem.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        text: mainItem.placeholderText
        color: mainItem.placeholderTextColor
        font.pixelSize: Math.trunc(mainItem.placeholderPixelSize)
        font.weight: Math.trunc(mainItem.placeholderWeight)
        visible: mainItem.text.length === 0 && !mainItem.activeFocus
    }

    Text {
        id: formattedText

        objectName: "formattedText"
        anchors.fill: parent
        text: mainItem.richFormatText
        textFormat: Text.RichText
        font: mainItem.font
        wrapMode: mainItem.wrapMode
        color: mainItem.textAreaColor
        activeFocusOnTab: false
        focus: false
        visible: mainItem.displayAsRichText && mainItem.richFormatText.length > 0
        onHoveredLinkChanged: mainItem.hovered = hoveredLink.length > 0
        // Calls and web links act at once; any other scheme asks the user first.
        onLinkActivated: link => UtilsCpp.activateLink(link, mainItem.Window.window)
    }
}
