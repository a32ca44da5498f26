import QtQuick
import QtTest
import Parlovox

// The text area's placeholder, its rich overlay and the conversions that feed it.
TestCase {
    id: testCase

    name: "TextArea"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: areaComponent

        TextArea {
            x: 10
            y: 10
            width: 300
            height: 80
            placeholderText: "Say something"
        }
    }

    // Answers that come back later and in any order, as the engine thread's conversions do.
    Component {
        id: answerComponent

        QtObject {
            property var value
        }
    }

    function create(properties) {
        const item = createTemporaryObject(areaComponent, testCase, properties || {});
        verify(item);
        return item;
    }

    function test_placeholderOnlyWhileEmptyAndUnfocused() {
        const area = create();
        const placeholder = findChild(area, "placeholder");
        verify(placeholder.visible);
        area.forceActiveFocus();
        verify(!placeholder.visible);
        area.focus = false;
        testCase.forceActiveFocus();
        verify(placeholder.visible);
        area.text = "x";
        verify(!placeholder.visible);
        area.text = "";
        verify(placeholder.visible);
    }

    function test_olderAnswerNeverReplacesANewerOne() {
        const area = create({
            "displayAsRichText": true
        });
        const overlay = findChild(area, "formattedText");
        const older = createTemporaryObject(answerComponent, testCase);
        const newer = createTemporaryObject(answerComponent, testCase);
        area.encodeTextObj = older;
        area.encodeTextObj = newer;
        verify(!overlay.visible, "no text until the answer for the current text arrives");
        newer.value = "newer";
        compare(area.richFormatText, "newer");
        older.value = "older";
        compare(area.richFormatText, "newer");
        verify(overlay.visible);
        compare(area.color, "#00000000", "the editable text is drawn transparent under the overlay");
    }

    function test_markupFromTheUserShowsLiterally() {
        const area = create({
            "displayAsRichText": true
        });
        const overlay = findChild(area, "formattedText");
        area.text = "<b>x</b> &lt;";
        // The engine thread's conversion escapes what the user typed before it adds its own links.
        tryVerify(() => area.richFormatText.length > 0, 5000);
        compare(overlay.textFormat, Text.RichText);
        // Read without the invisible separators the conversion puts before characters it escapes.
        const shown = overlay.text.replace(/\u2063/g, "");
        verify(shown.indexOf("<b>") < 0, shown);
        verify(shown.indexOf("&lt;b&gt;x&lt;/b&gt;") >= 0, shown);
        verify(shown.indexOf("&amp;lt;") >= 0, shown);
    }

    function test_hoverDisabledTracksNothing() {
        const area = create({
            "hoverEnabled": false
        });
        mouseMove(area, 20, 20);
        verify(!area.hovered);
    }

    function test_tabWithANavigationTargetMovesTheFocus() {
        const target = createTemporaryQmlObject("import QtQuick; Item { activeFocusOnTab: true }", testCase);
        const area = create();
        area.KeyNavigation.tab = target;
        area.forceActiveFocus();
        keyClick(Qt.Key_Tab);
        verify(target.activeFocus);
        compare(area.text, "");
    }
}
