import QtQuick
import UtilsCpp 1.0
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// One text content of a message: read-only, selectable rich text whose links and mentions can be clicked. The
// content core builds the rich text from the escaped message text, so the peer's markup shows as typed.
// A conversation holds hundreds of these, and a selectable text keeps a document, its layout and a scene graph per
// block: the text is drawn by a light Text until the pointer comes over it or a press lands on it, and the
// selectable view is made then, over it, with the same look, for as long as it is pointed at, focused or selected.
TextPressRelay {
    id: mainItem

    property ChatMessageContentGui contentGui
    // Held for the owner; the view itself does not read it.
    property ChatGui chatGui
    property string searchedTextPart
    // The last non-empty selection, emptied when the view takes the focus.
    property string lastTextSelected
    // The selectable view's selection, set before lastTextSelected, which the owner reads it on.
    property string selectedText
    property int horizontalAlignment: Text.AlignLeft
    // From a press on the light text until the selectable view made for it takes the focus or the press ends: a
    // window that is not active gives no focus.
    property bool _held: false
    // Told by the selectable view, which stays while the user works with it.
    property bool _focused: false

    // Whether the content core left the text as it came, read afresh: the selectable view asks it as the text changes.
    function _isPlain() {
        return !contentGui || contentGui.core.richFormatText === contentGui.core.utf8Text;
    }

    // A meeting invitation is text too, yet shown by its own card, never as its calendar's source.
    visible: contentGui !== null && contentGui.core.isText && !contentGui.core.isCalendar
    implicitWidth: restingText.implicitWidth
    implicitHeight: restingText.implicitHeight

    // The content core rebuilds its rich text with the part in bold; the same part twice changes nothing.
    onSearchedTextPartChanged: {
        if (contentGui)
            contentGui.core.setSearchedTextPart(searchedTextPart);
    }
    onVisibleChanged: {
        // A click on a mention may take the user to another page: leave no pointing hand behind.
        if (!visible && editor.item && editor.item.hoveredLink.length > 0)
            UtilsCpp.restoreGlobalCursor();
    }
    // The message's contents may be made again under the pointer: take back the cursor pushed over this view.
    Component.onDestruction: {
        if (hovered)
            UtilsCpp.restoreGlobalCursor();
    }
    target: editor.item
    onHoveredChanged: {
        if (hovered)
            UtilsCpp.setGlobalCursor(Qt.IBeamCursor);
        else
            UtilsCpp.restoreGlobalCursor();
    }
    // A press that came before the view made on hover was ready: it is made at once, to take the press.
    onPressing: _held = true
    onReleased: _held = false

    // Both views read the rich text the same way: a text the content core left as it came shows as plain text in
    // each, any other as the rich text that a Text draws without a document. Told, not guessed from the text: a
    // guess takes a line with an escaped "&" or quote and no tag for plain text, and shows its entities.
    Text {
        id: restingText

        objectName: "restingText"
        width: parent.width
        visible: editor.item === null
        text: mainItem.contentGui ? mainItem.contentGui.core.richFormatText : ""
        textFormat: mainItem._isPlain() ? Text.PlainText : Text.StyledText
        wrapMode: Text.Wrap
        horizontalAlignment: mainItem.horizontalAlignment
        color: DefaultStyle.main2_700
        linkColor: DefaultStyle.info_500_main
        font.pixelSize: mainItem.contentGui && UtilsCpp.isOnlyEmojis(mainItem.contentGui.core.utf8Text) ? Typography.h1.pixelSize : Typography.p1.pixelSize
        font.weight: Typography.p1.weight
    }

    Loader {
        id: editor

        anchors.fill: parent
        active: mainItem.hovered || mainItem._held || mainItem._focused || mainItem.selectedText.length > 0
        // Made between frames, as bubbles pass under a resting pointer while the list scrolls; at once for a press.
        asynchronous: !mainItem._held

        sourceComponent: TextEdit {
            id: selectable

            // The format is told first: a TextEdit carries what it shows over into a new format, and the text told
            // after it then replaces that.
            function showText() {
                textFormat = mainItem._isPlain() ? TextEdit.PlainText : TextEdit.RichText;
                text = restingText.text;
            }

            objectName: "selectableText"
            wrapMode: TextEdit.Wrap
            horizontalAlignment: mainItem.horizontalAlignment
            readOnly: true
            selectByMouse: true
            textMargin: 0
            color: restingText.color
            font: restingText.font

            onSelectedTextChanged: {
                mainItem.selectedText = selectedText;
                if (selectedText.length > 0)
                    mainItem.lastTextSelected = selectedText;
            }
            onActiveFocusChanged: {
                mainItem._focused = activeFocus;
                if (activeFocus) {
                    mainItem.lastTextSelected = "";
                    mainItem._held = false;
                }
            }
            onLinkHovered: {
                if (hoveredLink.length > 0)
                    UtilsCpp.setGlobalCursor(Qt.PointingHandCursor);
                else
                    UtilsCpp.restoreGlobalCursor();
            }
            // The one link rule: calls and web links act at once, a mention opens its contact, and any other
            // scheme asks the user first.
            onLinkActivated: link => UtilsCpp.activateLink(link, mainItem.Window.window)
            Component.onCompleted: showText()
            Component.onDestruction: {
                if (hoveredLink.length > 0)
                    UtilsCpp.restoreGlobalCursor();
            }

            Connections {
                target: restingText

                function onTextChanged() {
                    selectable.showText();
                }
            }
        }
    }
}
