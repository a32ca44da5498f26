import QtQuick
import QtTest
import Parlovox

// The emoji picker over the program's own catalogue and pictures, driven by mouse clicks and keys as a user would,
// in the popup size its hosts give it.
TestCase {
    id: testCase

    name: "EmojiPicker"
    width: 420
    height: 340
    visible: true
    when: windowShown

    readonly property string wavingHand: "\u{1F44B}"
    readonly property string mediumTone: "\u{1F3FD}"

    Component {
        id: pickerComponent

        Rectangle {
            property alias picker: picker
            property alias editor: editor

            width: 393
            height: 291 + 40
            color: "white"

            EmojiPicker {
                id: picker

                width: 393
                height: 291
            }

            TextArea {
                id: editor

                y: 291
                width: 393
                height: 40
            }
        }
    }

    Component {
        id: missingPictures

        EmojiModel {
            iconsPath: "image://emoji/nowhere/"
            iconsType: ".svg"
        }
    }

    Component {
        id: clickSpy

        SignalSpy {
            signalName: "emojiClicked"
        }
    }

    function create() {
        const host = createTemporaryObject(pickerComponent, testCase);
        verify(host);
        const list = findChild(host.picker, "emojiList");
        tryVerify(() => list.count > 0 && sectionAt(list, 0) !== null);
        return host;
    }

    function descendants(item, objectName, found) {
        found = found || [];
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.objectName === objectName)
                found.push(child);
            descendants(child, objectName, found);
        }
        return found;
    }

    function sectionAt(list, index) {
        const sections = descendants(list.contentItem, "section" + index);
        return sections.length ? sections[0] : null;
    }

    function titleOf(section) {
        return descendants(section, "sectionTitle")[0].text;
    }

    function cells(section) {
        return descendants(section, "emojiCell");
    }

    function pictureOf(cell) {
        return descendants(cell, "emojiSvg")[0];
    }

    // The shown section whose title reads title, scrolled into view by its category icon.
    function showCategory(host, index) {
        const list = findChild(host.picker, "emojiList");
        mouseClick(findChild(host.picker, "categoryIcon" + index));
        tryVerify(() => sectionAt(list, index) !== null);
        const section = sectionAt(list, index);
        tryVerify(() => !list.moving && !isPolishScheduled(section));
        return section;
    }

    function scrollTo(list, cell) {
        list.contentY = cell.mapToItem(list.contentItem, 0, 0).y - list.height / 2;
        waitForRendering(list);
    }

    function cellWithPicture(section, fileName) {
        const all = cells(section);
        for (let i = 0; i < all.length; ++i)
            if (String(pictureOf(all[i]).source).endsWith("/" + fileName))
                return all[i];
        return null;
    }

    function searchPaths(picker) {
        const paths = [];
        for (let i = 0; i < picker.searchModel.count; ++i)
            paths.push(picker.searchModel.get(i).path);
        return paths;
    }

    function test_browsingShowsTheNineCategoriesInOrderWithoutTheComponents() {
        const host = create();
        const picker = host.picker;
        const list = findChild(picker, "emojiList");
        compare(list.count, 9);
        const titles = [];
        for (let i = 0; i < 9; ++i)
            titles.push(titleOf(showCategory(host, i)));
        compare(titles, ["Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink", "Activities", "Travel & Places", "Objects", "Symbols", "Flags"]);
        verify(findChild(picker, "searchIcon").visible);
        verify(!findChild(picker, "closeIcon").visible);
        verify(!findChild(picker, "searchField").visible);
    }

    function test_aClickedEmojiGoesIntoTheEditorAtItsCursorAndOut() {
        const host = create();
        const spy = createTemporaryObject(clickSpy, testCase, {
            "target": host.picker
        });
        host.editor.text = "ab";
        host.editor.cursorPosition = 1;
        host.picker.editor = host.editor;
        const section = showCategory(host, 0);
        const grinning = cellWithPicture(section, "1f600.svg");
        verify(grinning);
        mouseClick(grinning);
        compare(spy.count, 1);
        compare(spy.signalArguments[0][0], "\u{1F600}");
        compare(host.editor.text, "a\u{1F600}b");
        // A joined sequence comes back whole from its picture's name.
        const cloud = cellWithPicture(section, "1f636-200d-1f32b-fe0f.svg");
        verify(cloud);
        scrollTo(findChild(host.picker, "emojiList"), cloud);
        mouseClick(cloud);
        compare(spy.signalArguments[1][0], "\u{1F636}\u{200D}\u{1F32B}\u{FE0F}");
    }

    // A picture the provider cannot find shows its warning picture; the cell still gives the emoji of its name.
    function test_aMissingPictureStillGivesItsEmoji() {
        const host = create();
        const spy = createTemporaryObject(clickSpy, testCase, {
            "target": host.picker
        });
        host.picker.model = createTemporaryObject(missingPictures, testCase);
        const cell = cellWithPicture(showCategory(host, 0), "1f600.svg");
        verify(cell);
        compare(String(pictureOf(cell).source), "image://emoji/nowhere/1f600.svg");
        tryCompare(pictureOf(cell), "status", Image.Ready);
        mouseClick(cell);
        compare(spy.signalArguments[0][0], "\u{1F600}");
    }

    function test_withoutEditorAClickOnlySignals() {
        const host = create();
        const spy = createTemporaryObject(clickSpy, testCase, {
            "target": host.picker
        });
        mouseClick(cells(showCategory(host, 0))[0]);
        compare(spy.count, 1);
        compare(host.editor.text, "");
    }

    function test_typingOnThePickerSearchesCaseSensitively() {
        const host = create();
        const picker = host.picker;
        const field = findChild(picker, "searchField");
        picker.forceActiveFocus();
        keyClick("s");
        verify(picker.searchMode);
        compare(field.text, "s");
        verify(field.activeFocus, "later keys go to the field");
        for (const key of "mile")
            keyClick(key);
        compare(field.text, "smile");
        const paths = searchPaths(picker);
        // Keywords that begin with "smile": the plain smile tag and "smiley" words; "grinning face" has none.
        verify(paths.includes("image://emoji/emojiSvgs/1f60a.svg"), paths);
        verify(paths.includes("image://emoji/emojiSvgs/1f603.svg"), paths);
        verify(!paths.includes("image://emoji/emojiSvgs/1f600.svg"), paths);
        compare(new Set(paths).size, paths.length, "each emoji once");
        waitForRendering(picker);
        grabImage(host).save("emojiPickerSearch.png");
        const list = findChild(picker, "emojiList");
        compare(list.count, 1);
        const section = sectionAt(list, 0);
        compare(titleOf(section), "Search Result");
        tryCompare(cells(section), "length", paths.length);
        verify(findChild(picker, "closeIcon").visible);

        field.selectAll();
        keyClick("S");
        for (const key of "mile")
            keyClick(key);
        compare(field.text, "Smile");
        compare(picker.searchModel.count, 0);
        compare(cells(sectionAt(list, 0)).length, 0);
    }

    // Keys that carry no printable text stay with the host: its popup closes on Escape and Space.
    function test_controlKeysLeaveTheSearchClosed_data() {
        return [
            {
                "tag": "Escape",
                "key": Qt.Key_Escape,
                "modifiers": Qt.NoModifier
            },
            {
                "tag": "Space",
                "key": Qt.Key_Space,
                "modifiers": Qt.NoModifier
            },
            {
                "tag": "Tab",
                "key": Qt.Key_Tab,
                "modifiers": Qt.NoModifier
            },
            {
                "tag": "Return",
                "key": Qt.Key_Return,
                "modifiers": Qt.NoModifier
            },
            {
                "tag": "Ctrl+F",
                "key": Qt.Key_F,
                "modifiers": Qt.ControlModifier
            }
        ];
    }

    function test_controlKeysLeaveTheSearchClosed(data) {
        const host = create();
        host.picker.forceActiveFocus();
        keyClick(data.key, data.modifiers);
        verify(!host.picker.searchMode);
        compare(findChild(host.picker, "searchField").text, "");
    }

    function test_searchIconOpensAnEmptySearchAndCloseIconEndsIt() {
        const host = create();
        const picker = host.picker;
        const field = findChild(picker, "searchField");
        const list = findChild(picker, "emojiList");
        mouseClick(findChild(picker, "searchIcon"));
        verify(picker.searchMode);
        verify(field.activeFocus);
        compare(field.text, "");
        tryVerify(() => field.width > 200, 2000, "the field grows over the row");
        compare(titleOf(sectionAt(list, 0)), "Search Result");
        compare(cells(sectionAt(list, 0)).length, 0);

        keyClick("w");
        keyClick("a");
        verify(picker.searchModel.count > 0);
        field.clear();
        compare(picker.searchModel.count, 0);
        verify(picker.searchMode, "an empty field keeps the search open");

        mouseClick(findChild(picker, "closeIcon"));
        verify(!picker.searchMode);
        compare(field.text, "");
        tryVerify(() => !field.visible, 2000, "the field shrinks away");
        compare(list.count, 9);
        tryVerify(() => sectionAt(list, 0) !== null);
        compare(titleOf(sectionAt(list, 0)), "Smileys & Emotion");
    }

    function test_skinToneChangesOnlyThePeopleSection() {
        const host = create();
        const picker = host.picker;
        host.picker.editor = host.editor;
        const swatches = [];
        for (let i = 0; i < 6; ++i)
            swatches.push(findChild(picker, "skinSwatch" + i));
        tryCompare(swatches[0], "scale", 1);
        for (let i = 1; i < 6; ++i)
            compare(swatches[i].scale, 0.65);

        mouseClick(swatches[3]);
        compare(picker.skinColor, 2);
        tryCompare(swatches[3], "scale", 1);
        tryCompare(swatches[0], "scale", 0.6);
        compare(swatches[1].scale, 0.65);

        // Choosing it again changes nothing.
        mouseClick(swatches[3]);
        compare(picker.skinColor, 2);
        compare(swatches[3].scale, 1);
        compare(swatches[0].scale, 0.6);

        const people = showCategory(host, 1);
        const hand = cellWithPicture(people, "1f44b-1f3fd.svg");
        verify(hand, "the waving hand in the medium tone");
        verify(!cellWithPicture(people, "1f44b.svg"));
        tryCompare(pictureOf(hand), "status", Image.Ready);
        waitForRendering(host.picker);
        grabImage(host).save("emojiPickerPeople.png");
        mouseClick(hand);
        compare(host.editor.text, wavingHand + mediumTone);

        const smileys = showCategory(host, 0);
        verify(cellWithPicture(smileys, "1f600.svg"), "other sections keep their default pictures");
    }

    function test_anotherToneWhileSearchingRunsTheSearchAgain() {
        const host = create();
        const picker = host.picker;
        mouseClick(findChild(picker, "searchIcon"));
        for (const key of "wav")
            keyClick(key);
        verify(searchPaths(picker).includes("image://emoji/emojiSvgs/1f44b.svg"));
        mouseClick(findChild(picker, "skinSwatch2"));
        const paths = searchPaths(picker);
        verify(paths.includes("image://emoji/emojiSvgs/1f44b-1f3fc.svg"), paths);
        verify(paths.includes("image://emoji/emojiSvgs/1f30a.svg"), "the water wave has no tones");
        verify(!paths.includes("image://emoji/emojiSvgs/1f44b.svg"));
    }

    function test_categoryIconsJumpAndFollowTheScroll() {
        const host = create();
        const picker = host.picker;
        const list = findChild(picker, "emojiList");
        const icon = index => findChild(picker, "categoryIcon" + index);
        verify(String(icon(0).source).endsWith("emoji-smiley-blue.svg"));
        verify(String(icon(5).source).endsWith("emoji-travel.svg"));

        const travel = showCategory(host, 5);
        compare(travel.y, list.contentY, "section 5 begins at the top of the view");
        verify(String(icon(5).source).endsWith("emoji-travel-blue.svg"));
        verify(String(icon(0).source).endsWith("emoji-smiley.svg"));

        // The highlighted icon still scrolls its section back to the top.
        list.contentY = travel.y + 200;
        compare(list.indexAt(0, list.contentY + 15), 5);
        mouseClick(icon(5));
        tryCompare(list, "contentY", travel.y);

        // Scrolling by hand moves the highlight as sections pass the top.
        list.contentY = travel.y - 100;
        compare(list.indexAt(0, list.contentY + 15), 4);
        verify(String(icon(4).source).endsWith("emoji-activity-blue.svg"));
        verify(String(icon(5).source).endsWith("emoji-travel.svg"));
        list.flick(0, -4000);
        tryVerify(() => !list.moving && list.indexAt(0, list.contentY + 15) > 5, 5000);
        verify(String(icon(list.indexAt(0, list.contentY + 15)).source).includes("-blue"));
    }

    function test_theDrawnPictures() {
        const host = create();
        const picker = host.picker;
        const section = showCategory(host, 0);
        const grinning = cellWithPicture(section, "1f600.svg");
        const picture = pictureOf(grinning);
        tryCompare(picture, "status", Image.Ready);
        waitForRendering(picker);
        const shot = grabImage(host);
        const centre = grinning.mapToItem(host, grinning.width / 2, grinning.height * 0.3);
        const face = shot.pixel(centre.x, centre.y);
        // The face is yellow: strong red and green, little blue.
        verify(face.r > 0.9 && face.g > 0.7 && face.b < 0.4, face);
        // The cell around it is white while the mouse is elsewhere.
        const edge = grinning.mapToItem(host, grinning.width / 2, 1);
        compare(shot.pixel(edge.x, edge.y), Qt.rgba(1, 1, 1, 1));
        // The highlighted category icon is drawn in the turquoise highlight.
        const icon = findChild(picker, "categoryIcon0");
        tryCompare(icon, "status", Image.Ready);
        let turquoise = 0;
        const corner = icon.mapToItem(host, 0, 0);
        for (let x = 0; x < icon.width; ++x)
            for (let y = 0; y < icon.height; ++y) {
                const p = shot.pixel(corner.x + x, corner.y + y);
                if (p.g > 0.8 && p.b > 0.8 && p.r < 0.3)
                    ++turquoise;
            }
        verify(turquoise > 20, turquoise);
        // Beside the test binary, to look at.
        shot.save("emojiPicker.png");
    }
}
