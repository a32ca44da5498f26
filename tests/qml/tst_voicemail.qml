import QtQuick
import QtTest
import Parlovox

// The voicemail badge: which corner mark shows for a flag and a count, the scaled sizes, and the click.
TestCase {
    id: testCase

    name: "Voicemail"
    width: 300
    height: 200
    visible: true
    when: windowShown

    Component {
        id: voicemailComponent

        Voicemail {}
    }

    SignalSpy {
        id: clickSpy

        signalName: "clicked"
    }

    function child(item, name) {
        return findChild(item, name);
    }

    function test_cornerMark_data() {
        return [
            {"tag": "nothing waiting", "showMwi": false, "count": 5, "text": "", "dot": false},
            {"tag": "waiting without a number", "showMwi": true, "count": 0, "text": "", "dot": true},
            {"tag": "one", "showMwi": true, "count": 1, "text": "1", "dot": false},
            {"tag": "ninety-nine", "showMwi": true, "count": 99, "text": "99", "dot": false},
            {"tag": "a hundred", "showMwi": true, "count": 100, "text": "99+", "dot": false},
            {"tag": "two hundred and fifty", "showMwi": true, "count": 250, "text": "99+", "dot": false},
            {"tag": "negative", "showMwi": true, "count": -3, "text": "", "dot": false}
        ];
    }

    function test_cornerMark(data) {
        const badge = createTemporaryObject(voicemailComponent, testCase, {
            "showMwi": data.showMwi,
            "voicemailCount": data.count
        });
        const text = child(badge, "voicemailCountText");
        compare(text.visible, data.text.length > 0);
        if (data.text.length > 0)
            compare(text.text, data.text);
        compare(child(badge, "voicemailBellDot").visible, data.dot);
        verify(child(badge, "voicemailButton").visible, "the icon always shows");
    }

    function test_scaleFactorResizesEverything_data() {
        return [{"tag": "full", "factor": 1.0}, {"tag": "account card", "factor": 0.7}];
    }

    function test_scaleFactorResizesEverything(data) {
        const badge = createTemporaryObject(voicemailComponent, testCase, {
            "scaleFactor": data.factor,
            "showMwi": true,
            "voicemailCount": 0
        });
        compare(badge.width, Utils.getSizeWithScreenRatio(42 * data.factor));
        compare(badge.height, Utils.getSizeWithScreenRatio(36 * data.factor));
        compare(child(badge, "voicemailButton").width, Utils.getSizeWithScreenRatio(33 * data.factor));
        const dot = child(badge, "voicemailBellDot");
        compare(dot.width, Utils.getSizeWithScreenRatio(14 * data.factor));
        compare(dot.radius, dot.width / 2);
        compare(child(badge, "voicemailCountText").font.pixelSize, Math.floor(Typography.p2.pixelSize * data.factor));
    }

    function test_aClickOnTheIconIsTheBadgesClick() {
        const badge = createTemporaryObject(voicemailComponent, testCase);
        clickSpy.clear();
        clickSpy.target = badge;
        mouseClick(child(badge, "voicemailButton"));
        compare(clickSpy.count, 1);
    }
}
