import QtQuick
import QtTest
import Parlovox

// The script library, one table per function.
TestCase {
    id: testCase

    name: "Utils"
    width: 200
    height: 200
    visible: true
    when: windowShown

    function rows(table) {
        return table.map(row => ({
                    "tag": String(row[0]),
                    "input": row[0],
                    "expected": row[1]
                }));
    }

    function test_formatSize_data() {
        return rows([[0, "0B"], [null, "0B"], [undefined, "0B"], [1023, "1023B"], [1024, "1KB"], [1536, "1.5KB"], [10000, "9.77KB"], [1048575, "1024KB"], [1048576, "1MB"], [1234567, "1.18MB"], [Math.pow(2, 40) - 1, "1024GB"], [Math.pow(2, 50), "1024TB"], [Math.pow(2, 60), "1048576TB"]]);
    }

    function test_formatSize(data) {
        compare(Utils.formatSize(data.input), data.expected);
    }

    function test_formatDuration_data() {
        return rows([[0, ""], [1, "one second"], [59, "59 seconds"], [60, "one minute"], [61, "one minute, one second"], [3599, "59 minutes, 59 seconds"], [3600, "one hour"], [3601, "one hour, one second"], [3660, "one hour, one minute"], [7322, "2 hours, 2 minutes, 2 seconds"], [86399, "23 hours, 59 minutes, 59 seconds"], [86400, "one day"], [90000, "one day"], [604799, "6 days"], [604800, "one week"], [29 * 86400, "4 weeks"], [2591999, "4 weeks"], [2592000, "one month"], [35 * 86400, "one month"], [31103999, "11 months"], [31104000, "one year"], [3 * 31104000, "3 years"], ["90", "one minute, 30 seconds"], ["90.7", "one minute, 30 seconds"], [90.7, "one minute, 30 seconds"]]);
    }

    function test_formatDuration(data) {
        compare(Utils.formatDuration(data.input), data.expected);
    }

    function test_formatElapsedTime_data() {
        return rows([[0, "00:00"], [65, "01:05"], [3599, "59:59"], [3600, "01:00:00"], [36000, "10:00:00"], [86399, "23:59:59"], [86400, "1 days"], [604799, "6 days"], [604800, "1 week"], [1209600, "2 week"], [2592000, "1 months"], [31104000, "1 years"], ["90.7", "01:30"]]);
    }

    function test_formatElapsedTime(data) {
        compare(Utils.formatElapsedTime(data.input), data.expected);
    }

    function test_getSystemPathFromUri_data() {
        return rows([["file:///home/a%20b/c.wav", "/home/a b/c.wav"], ["file:///C:/a b/c.wav", "/C:/a b/c.wav"], ["file://host/share", "host/share"], ["file:///tmp/My%20File.pdf", "/tmp/My File.pdf"], ["file:///tmp/%C3%A9t%C3%A9.txt", "/tmp/été.txt"], ["C:/x", "C:/x"], ["/plain/path", "/plain/path"]]);
    }

    function test_getSystemPathFromUri(data) {
        compare(Utils.getSystemPathFromUri(data.input), data.expected);
    }

    function test_getSystemPathFromUrlObject() {
        compare(Utils.getSystemPathFromUri(Qt.resolvedUrl("file:///tmp/a%20b")), "/tmp/a b");
    }

    function test_getUriFromSystemPath_data() {
        return rows([["/home/me/a.txt", "file:///home/me/a.txt"], ["file:///already", "file:///already"], ["relative/x", "file://relative/x"]]);
    }

    function test_getUriFromSystemPath(data) {
        compare(Utils.getUriFromSystemPath(data.input), data.expected);
    }

    function test_removeScheme_data() {
        return rows([["sip:alice", "alice"], ["image://internal/x", "//internal/x"], [":nothing", ":nothing"], ["noscheme", "noscheme"], ["sips:bob@host:5061", "bob@host:5061"]]);
    }

    function test_removeScheme(data) {
        compare(Utils.removeScheme(data.input), data.expected);
    }

    function test_resolveImageUri_data() {
        return rows([["", ""], [undefined, ""], ["phone.svg", "image://internal/phone.svg"]]);
    }

    function test_resolveImageUri(data) {
        compare(Utils.resolveImageUri(data.input), data.expected);
    }

    function test_dialogUris() {
        compare(Utils.buildCommonDialogUri("Confirm"), "qrc:/ui/modules/Common/Dialog/Confirm.qml");
        compare(Utils.buildCommonUri("Box", "Form"), "qrc:/ui/modules/Common/Form/Box.qml");
        compare(Utils.buildParlovoxDialogUri("About"), "qrc:/ui/modules/Parlovox/Dialog/About.qml");
        compare(Utils.buildAppDialogUri("Info"), "qrc:/ui/views/App/Dialog/Info.qml");
    }

    function test_paths_data() {
        return [{
                "tag": "file",
                "path": "/a/b/c.txt",
                "base": "c.txt",
                "dir": "/a/b/",
                "ext": "txt"
            }, {
                "tag": "folder",
                "path": "/a/b/",
                "base": "b",
                "dir": "/a/",
                "ext": ""
            }, {
                "tag": "bare name",
                "path": "c.tar.gz",
                "base": "c.tar.gz",
                "dir": "",
                "ext": "gz"
            }, {
                "tag": "dot in folder",
                "path": "/a.d/file",
                "base": "file",
                "dir": "/a.d/",
                "ext": "d/file"
            }, {
                "tag": "empty",
                "path": "",
                "base": "",
                "dir": "",
                "ext": ""
            }];
    }

    function test_paths(data) {
        compare(Utils.basename(data.path), data.base);
        compare(Utils.dirname(data.path), data.dir);
        compare(Utils.getExtension(data.path), data.ext);
    }

    function test_texts() {
        compare(Utils.capitalizeFirstLetter("opus"), "Opus");
        compare(Utils.capitalizeFirstLetter(""), "");
        compare(Utils.snakeToCamel("foo_bar_baz"), "fooBarBaz");
        compare(Utils.snakeToCamel("trailing_"), "trailing_");
        verify(Utils.startsWith("sip:alice", "sip:"));
        verify(Utils.startsWith("sip:alice", null));
        verify(!Utils.startsWith("sip", "sips"));
    }

    function test_escapeQuotes_data() {
        return rows([[null, ""], [undefined, ""], ["it's", "it\\'s"], ["it\\'s", "it\\'s"], ["'a' 'b'", "\\'a\\' \\'b\\'"], ["back\\\\'", "back\\\\\\'"]]);
    }

    function test_escapeQuotes(data) {
        compare(Utils.escapeQuotes(data.input), data.expected);
    }

    function test_unscapeHtml() {
        compare(Utils.unscapeHtml("<b>\"Tom\" & 'Jerry'</b>"), "\u2063&lt;b\u2063&gt;&quot;Tom&quot; &amp; &#039;Jerry&#039;\u2063&lt;/b\u2063&gt;");
    }

    function test_decode_data() {
        return rows([["My%20File.pdf", "My File.pdf"], ["%C3%A9t%C3%A9", "été"], ["100%", "100%"], ["%zz", "%zz"], ["a+b", "a+b"], ["%F0%9F%98%80", "\u{1F600}"]]);
    }

    function test_decode(data) {
        compare(Utils.decode(data.input), data.expected);
    }

    function test_decodeRefusesMalformedUtf8() {
        let failed = false;
        try {
            Utils.decode("%C3%28");
        } catch (e) {
            failed = true;
        }
        verify(failed);
    }

    function test_codepointFromFilename_data() {
        return rows([["1f600.svg", "\u{1F600}"], ["1f1eb-1f1f7.svg", "\u{1F1EB}\u{1F1F7}"], ["1f1eb_1f1f7.png", "\u{1F1EB}\u{1F1F7}"], ["263a", "\u263A"]]);
    }

    function test_codepointFromFilename(data) {
        compare(Utils.codepointFromFilename(data.input), data.expected);
    }

    function test_collections() {
        const maps = [{
                "id": 1
            }, {
                "id": 2
            }, {
                "id": 3
            }];
        compare(Utils.findIndex(maps, m => m.id === 2), 1);
        compare(Utils.findIndex([], () => true), -1);
        compare(Utils.findIndex(testListModel, e => e.text === "Gamma"), -1, "a model without length");
        compare(Utils.find(maps, m => m.id === 3), maps[2]);
        compare(Utils.find({
                    "a": 1,
                    "b": 2
                }, v => v === 2), 2);
        compare(Utils.find(maps, () => false), null);
        const context = {
            "wanted": 3
        };
        compare(Utils.findIndex(maps, function (m) {
            return m.id === this.wanted;
        }, context), 2);
        verify(Utils.includes([1, NaN, 3], NaN));
        verify(Utils.includes([1, 2, 3], "1"));
        verify(!Utils.includes([1, 2, 3], 2, 2));
        verify(Utils.includes({
                "a": 5
            }, 5));
        compare(Utils.ensureArray({
                    "a": 1,
                    "b": 2
                }), [1, 2]);
        compare(Utils.extractProperties({
                    "a": 1,
                    "b": 2
                }, ["a", "c"]), {
                    "a": 1,
                    "c": undefined
                });
        compare(Utils.extractProperties({
                    "a": 1
                }, []), {});
        compare(Utils.times(3, i => i * 2), [0, 2, 4]);
        compare(Utils.times(-1, i => i), []);
    }

    function test_equalObject_data() {
        return [{
                "tag": "same members",
                "a": {
                    "x": 1,
                    "y": "b"
                },
                "b": {
                    "x": 1,
                    "y": "b"
                },
                "equal": true
            }, {
                "tag": "two empty maps",
                "a": {},
                "b": {},
                "equal": false
            }, {
                "tag": "extra member",
                "a": {
                    "x": 1
                },
                "b": {
                    "x": 1,
                    "z": 2
                },
                "equal": false
            }, {
                "tag": "loose values",
                "a": {
                    "x": 1
                },
                "b": {
                    "x": "1"
                },
                "equal": true
            }, {
                "tag": "null and map",
                "a": null,
                "b": {
                    "x": 1
                },
                "equal": false
            }, {
                "tag": "both null",
                "a": null,
                "b": undefined,
                "equal": true
            }];
    }

    function test_equalObject(data) {
        compare(Utils.equalObject(data.a, data.b), data.equal);
    }

    function test_typeTests() {
        verify(Utils.isArray([]));
        verify(!Utils.isArray({}));
        verify(Utils.isFunction(() => 0));
        verify(Utils.isInteger(3) && Utils.isInteger(-7) && Utils.isInteger(0));
        verify(!Utils.isInteger(3.5) && !Utils.isInteger("3") && !Utils.isInteger(NaN) && !Utils.isInteger(1e21));
        verify(Utils.isObject(new Date()) && Utils.isObject([]) && !Utils.isObject(null) && !Utils.isObject(() => 0));
        verify(Utils.isString("a") && !Utils.isString(1));
        compare(Utils.printObject(null), "Empty");
        compare(Utils.printObject({
                    "a": 1,
                    "b": "x"
                }), "a: 1\nb: x\n");
        let message = "";
        try {
            Utils.assert(false, "broken");
        } catch (e) {
            message = e.message;
        }
        compare(message, "Assert: broken");
        Utils.assert(true, "fine");
    }

    function test_dates() {
        const date = new Date(2024, 1, 29, 8, 0, 0);
        const time = new Date(2000, 0, 1, 13, 45, 30);
        const built = Utils.buildDate(date, time);
        compare([built.getFullYear(), built.getMonth(), built.getDate(), built.getHours(), built.getMinutes(), built.getSeconds()], [2024, 1, 29, 13, 45, 30]);
        verify(Utils.equalDate(new Date(2024, 5, 1, 0, 0), new Date(2024, 5, 1, 23, 59)));
        verify(!Utils.equalDate(new Date(2024, 5, 1), new Date(2024, 5, 2)));
        const withMillis = new Date(Date.UTC(2024, 0, 1, 12, 0, 5, 750));
        compare(Utils.fromUTC(withMillis).getTime(), Date.UTC(2024, 0, 1, 12, 0, 5, 0));
    }

    function test_randomValues() {
        for (let i = 0; i < 200; ++i) {
            const n = Utils.genRandomNumber(5, 7);
            verify(n >= 5 && n < 7);
            const colour = Utils.genRandomColor();
            verify(/^#[0-9a-f]{6}$/.test(colour), colour);
            const m = Utils.genRandomNumberBetweenIntervals([[0, 1], [10, 11], [20, 21]]);
            verify((m >= 0 && m < 1) || (m >= 10 && m < 11) || (m >= 20 && m < 21), m);
        }
    }

    Component {
        id: focusFixture

        Item {
            property alias inner: inner
            property alias lonely: lonely
            property alias first: first
            property alias second: second

            Item {
                id: inner

                Rectangle {
                    id: first

                    activeFocusOnTab: true
                }

                Rectangle {
                    id: second

                    activeFocusOnTab: true
                }
            }

            Item {
                id: lonely
            }

            Rectangle {
                activeFocusOnTab: true
            }
        }
    }

    function test_treeAndFocusFunctions() {
        const fixture = createTemporaryObject(focusFixture, testCase);
        verify(Utils.isDescendant(fixture.first, fixture));
        verify(!Utils.isDescendant(fixture, fixture));
        compare(Utils.getTopParent(fixture.first, false), testCase.Window.contentItem);
        compare(Utils.getFirstFocusableItemInItem(fixture.inner), fixture.first);
        compare(Utils.getLastFocusableItemInItem(fixture.inner), fixture.second);
        compare(Utils.getLastFocusableItemInItem(fixture.lonely), undefined);
        verify(Utils.qmlTypeof(fixture.first, "QQuickRectangle"));
        verify(!Utils.qmlTypeof(fixture.first, "QQuickRect"));
    }

    function test_pointIsInItem() {
        const fixture = createTemporaryObject(focusFixture, testCase);
        const target = fixture.first;
        target.x = 10;
        target.y = 10;
        target.width = 20;
        target.height = 20;
        verify(Utils.pointIsInItem(fixture.inner, target, Qt.point(10, 10)));
        verify(!Utils.pointIsInItem(fixture.inner, target, Qt.point(30, 20)));
        verify(!Utils.pointIsInItem(fixture.inner, target, Qt.point(20, 30)));
        verify(Utils.pointIsInItem(fixture.inner, target, Qt.point(29, 29)));
    }

    function test_timers() {
        let fired = 0;
        const timer = Utils.setTimeout(testCase, 0, () => ++fired);
        compare(fired, 0, "fires after setTimeout returned");
        tryCompare(timer, "running", false);
        compare(fired, 1);
        let cancelled = 0;
        const other = Utils.setTimeout(testCase, 0, () => ++cancelled);
        Utils.clearTimeout(other);
        const witness = Utils.setTimeout(testCase, 10, () => {});
        tryCompare(witness, "running", false);
        compare(cancelled, 0);
    }

    function test_createObjectWithBrokenComponent() {
        consoleLog.record();
        const notReady = consoleLog.count("Component not ready.");
        compare(Utils.createObject(Qt.resolvedUrl("BrokenComponent.qml"), testCase), undefined);
        compare(consoleLog.count("Component not ready."), notReady + 1);
    }

    function test_createObjectFromText() {
        const object = Utils.createObject("import QtQuick; Item {}", testCase, {
                "isString": true,
                "properties": {
                    "width": 12
                }
            });
        compare(object.width, 12);
        object.destroy();
    }
}
