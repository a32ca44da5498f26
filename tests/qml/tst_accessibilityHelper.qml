import QtQuick
import QtTest
import AccessibilityHelperCpp 1.0

// Announcements go out as the name of a hidden alert item of their context.
TestCase {
    id: testCase

    name: "AccessibilityHelper"
    width: 200
    height: 200
    visible: true
    when: windowShown

    Item {
        id: context
        width: 100
        height: 100
    }

    function announcers(item) {
        let found = [];
        for (let i = 0; i < item.children.length; ++i)
            if (item.children[i].objectName === "accessibilityAnnouncer")
                found.push(item.children[i]);
        return found;
    }

    function test_announcementsGoOutFromTheContext_data() {
        return [{
                "tag": "polite",
                "assertive": false
            }, {
                "tag": "assertive",
                "assertive": true
            }];
    }

    function test_announcementsGoOutFromTheContext(data) {
        AccessibilityHelperCpp.announceMessage("Call ended", context, data.assertive);
        let found = announcers(context);
        compare(found.length, 1);
        compare(found[0].Accessible.name, "Call ended");
        compare(found[0].Accessible.role, Accessible.AlertMessage);
        verify(!found[0].visible);
        AccessibilityHelperCpp.announceMessage("Incoming call", context);
        compare(announcers(context).length, 1);
        compare(found[0].Accessible.name, "Incoming call");
    }

    function test_withoutContextOrMainWindowNothingHappens() {
        AccessibilityHelperCpp.announceMessage("Nobody hears this");
        compare(announcers(testCase).length, 0);
        compare(announcers(testCase.parent).length, 0);
    }
}
