import QtQuick
import UtilsCpp 1.0
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// One text content of a message: read-only, selectable rich text whose links and mentions can be clicked. The
// content core builds the rich text from the escaped message text, so the peer's markup shows as typed.
TextEdit {
    id: mainItem

    property ChatMessageContentGui contentGui
    // Held for the owner; the view itself does not read it.
    property ChatGui chatGui
    property string searchedTextPart
    // The last non-empty selection, emptied when the view takes the focus.
    property string lastTextSelected

    // A meeting invitation is text too, yet shown by its own card, never as its calendar's source.
    visible: contentGui !== null && contentGui.core.isText && !contentGui.core.isCalendar
    text: contentGui ? contentGui.core.richFormatText : ""
    textFormat: Text.AutoText
    wrapMode: TextEdit.Wrap
    readOnly: true
    selectByMouse: true
    textMargin: 0
    color: DefaultStyle.main2_700
    font.pixelSize: contentGui && UtilsCpp.isOnlyEmojis(contentGui.core.utf8Text) ? Typography.h1.pixelSize
                                                                                  : Typography.p1.pixelSize
    font.weight: Typography.p1.weight

    // The content core rebuilds its rich text with the part in bold; the same part twice changes nothing.
    onSearchedTextPartChanged: {
        if (contentGui)
            contentGui.core.setSearchedTextPart(searchedTextPart);
    }
    onSelectedTextChanged: {
        if (selectedText.length > 0)
            lastTextSelected = selectedText;
    }
    onActiveFocusChanged: {
        if (activeFocus)
            lastTextSelected = "";
    }
    onVisibleChanged: {
        // A click on a mention may take the user to another page: leave no I-beam behind.
        if (!visible)
            UtilsCpp.restoreGlobalCursor();
    }
    // The message's contents may be made again under the pointer: take back the cursors pushed over this view.
    Component.onDestruction: {
        if (hoveredLink.length > 0)
            UtilsCpp.restoreGlobalCursor();
        if (mouseArea.containsMouse)
            UtilsCpp.restoreGlobalCursor();
    }
    onLinkHovered: {
        if (hoveredLink.length > 0)
            UtilsCpp.setGlobalCursor(Qt.PointingHandCursor);
        else
            UtilsCpp.restoreGlobalCursor();
    }
    // The one link rule: calls and web links act at once, a mention opens its contact, and any other scheme asks
    // the user first.
    onLinkActivated: link => UtilsCpp.activateLink(link, mainItem.Window.window)

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        propagateComposedEvents: true
        scrollGestureEnabled: false
        cursorShape: mainItem.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
        // Presses go on to the text, which places the cursor, selects and activates links.
        onPressed: mouse => mouse.accepted = false
        onContainsMouseChanged: {
            if (containsMouse)
                UtilsCpp.setGlobalCursor(Qt.IBeamCursor);
            else
                UtilsCpp.restoreGlobalCursor();
        }
    }
}
