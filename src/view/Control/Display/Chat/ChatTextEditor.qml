import QtQuick
import QtQuick as Quick
import UtilsCpp 1.0
import Parlovox

// The selectable view of one message text, laid over the text's light view while the user points at it or works
// with it, with the same look. Made by the text view for as long as it needs it, from one compiled file for all.
TextEdit {
    id: mainItem

    // The text view this one stands over.
    required property ChatTextContent view
    readonly property Quick.Text _resting: view.lightText
    // Whether this view pushed the pointing hand over a link and has yet to take it back: the hand goes once, as the
    // pointer leaves the link, the view hides or it goes, whichever comes first.
    property bool _pushedHand: false

    function _takeBackHand(): void {
        if (!_pushedHand)
            return;
        _pushedHand = false;
        UtilsCpp.restoreGlobalCursor();
    }

    // The format is told first: a TextEdit carries what it shows over into a new format, and the text told after it
    // then replaces that.
    function showText(): void {
        textFormat = view.isPlain() ? TextEdit.PlainText : TextEdit.RichText;
        text = _resting.text;
    }

    objectName: "selectableText"
    anchors.fill: parent
    wrapMode: TextEdit.Wrap
    horizontalAlignment: view.horizontalAlignment
    readOnly: true
    selectByMouse: true
    textMargin: 0
    color: _resting.color
    font: _resting.font

    onSelectedTextChanged: {
        view.selectedText = selectedText;
        if (selectedText.length > 0)
            view.lastTextSelected = selectedText;
    }
    // A click on a mention may take the user to another page, which hides the text view: leave no pointing hand behind.
    onVisibleChanged: {
        if (!view.visible)
            _takeBackHand();
    }
    onActiveFocusChanged: {
        view.focused = activeFocus;
        if (activeFocus) {
            view.lastTextSelected = "";
            view.held = false;
        }
    }
    onLinkHovered: {
        if (hoveredLink.length === 0) {
            _takeBackHand();
        } else if (!_pushedHand) {
            _pushedHand = true;
            UtilsCpp.setGlobalCursor(Qt.PointingHandCursor);
        }
    }
    // The one link rule: calls and web links act at once, a mention opens its contact, and any other scheme asks the
    // user first.
    onLinkActivated: link => UtilsCpp.activateLink(link, mainItem.Window.window)
    Component.onCompleted: showText()
    Component.onDestruction: _takeBackHand()

    Connections {
        target: mainItem._resting

        function onTextChanged() {
            mainItem.showText();
        }
    }
}
