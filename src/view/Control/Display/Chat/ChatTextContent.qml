import QtQuick
import QtQuick as Quick
import UtilsCpp 1.0
import Parlovox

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
    // The widest the text may be, known before the view's own width settles on it: the text is laid out at it first,
    // then at its own width if it is shorter, whatever widths the view passes through. 0 follows the view's width.
    property real layoutWidth: 0
    // The last non-empty selection, emptied when the view takes the focus.
    property string lastTextSelected
    // The selectable view's selection, set before lastTextSelected, which the owner reads it on.
    property string selectedText
    property alias horizontalAlignment: restingText.horizontalAlignment
    // From a press on the light text until the selectable view made for it takes the focus or the press ends: a
    // window that is not active gives no focus.
    property bool held: false
    // Told by the selectable view, which stays while the user works with it.
    property bool focused: false
    // The selectable view while it is made; null at rest.
    property Item editor: null
    readonly property alias lightText: restingText
    readonly property bool _editing: hovered || held || focused || selectedText.length > 0
    // The selectable view being made between frames, and its component, kept until it is done.
    property var _incubator: null
    property Component _editorComponent: null
    // Whether the view finishes its selectable view as it goes: only one that began to make it has anything to
    // finish, and a handler made for every text weighed on hundreds of them.
    property bool _finishesEditor: false

    // Whether the content core left the text as it came, read afresh: the selectable view asks it as the text changes.
    function isPlain(): bool {
        return !contentGui || contentGui.core.richFormatText === contentGui.core.utf8Text;
    }

    // Made between frames, as bubbles pass under a resting pointer while the list scrolls; at once for a press. One
    // compiled file serves every text: a loader in each of them cost more than the few views ever made.
    function _makeEditor() {
        if (editor)
            return;
        if (!_incubator) {
            _editorComponent = Qt.createComponent("ChatTextEditor.qml");
            // Hidden until adopted: an incubation may stop between frames after the view has its text, and a view
            // drawn over the light text then showed it twice, and took the pointer.
            _incubator = _editorComponent.incubateObject(mainItem, {
                    "view": mainItem,
                    "visible": false
                }, held ? Qt.Synchronous : Qt.Asynchronous);
            if (_incubator.status !== Component.Loading) {
                _adoptEditor();
                return;
            }
            _incubator.onStatusChanged = () => mainItem._adoptEditor();
            _finishEditorOnDestruction();
        }
        if (held)
            _incubator.forceCompletion();
    }

    // A view made after the user moved away is let go at once.
    function _adoptEditor() {
        const made = _incubator.object;
        _incubator = null;
        _editorComponent = null;
        if (_editing && made) {
            made.visible = true;
            editor = made;
        } else if (made)
            _letGo(made);
    }

    function _dropEditor() {
        if (!editor)
            return;
        const shown = editor;
        editor = null;
        _letGo(shown);
    }

    // Out of the scene at once: it is deleted only after the frame, over the light text.
    function _letGo(view: Item): void {
        view.visible = false;
        view.parent = null;
        view.destroy();
    }

    function _finishEditorOnDestruction() {
        if (_finishesEditor)
            return;
        _finishesEditor = true;
        mainItem.Component.destruction.connect(mainItem._finishEditor);
    }

    // The message's contents may be made again under the pointer: a selectable view still being made is finished
    // first, so that it is not left without its text view.
    function _finishEditor() {
        if (_incubator)
            _incubator.forceCompletion();
    }

    // A meeting invitation is text too, yet shown by its own card, never as its calendar's source.
    visible: !!contentGui && contentGui.core.isText && !contentGui.core.isCalendar
    implicitWidth: restingText.implicitWidth
    implicitHeight: restingText.implicitHeight

    // The content core rebuilds its rich text with the part in bold; the same part twice changes nothing.
    onSearchedTextPartChanged: {
        if (contentGui)
            contentGui.core.setSearchedTextPart(searchedTextPart);
    }
    target: editor
    on_EditingChanged: _editing ? _makeEditor() : _dropEditor()
    // A press that came before the view made on hover was ready: it is made at once, to take the press.
    onPressing: {
        held = true;
        _makeEditor();
    }
    onReleased: held = false

    // Both views read the rich text the same way: a text the content core left as it came shows as plain text in
    // each, any other as the rich text that a Text draws without a document. Told, not guessed from the text: a
    // guess takes a line with an escaped "&" or quote and no tag for plain text, and shows its entities. Qt's own
    // text with the program text's font and eliding: the program's text adds a scale and its bindings to each.
    Quick.Text {
        id: restingText

        objectName: "restingText"
        width: mainItem.layoutWidth <= 0 ? parent.width : implicitWidth > 0 ? Math.min(Math.ceil(implicitWidth), mainItem.layoutWidth) : mainItem.layoutWidth
        visible: !mainItem.editor
        text: mainItem.contentGui ? mainItem.contentGui.core.richFormatText : ""
        textFormat: mainItem.isPlain() ? Text.PlainText : Text.StyledText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        color: DefaultStyle.main2_700
        linkColor: DefaultStyle.info_500_main
        // A text of emoji alone shows them large. One font whole: a binding for each of its parts weighed on every
        // text.
        font: mainItem.contentGui && UtilsCpp.isOnlyEmojis(mainItem.contentGui.core.utf8Text) ? Qt.font({
                "family": DefaultStyle.defaultFont,
                "pixelSize": Typography.h1.pixelSize,
                "weight": Typography.p1.weight
            }) : Typography.p1
    }
}
