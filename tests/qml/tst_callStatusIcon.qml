import QtQuick
import QtTest
import Parlovox

// The arrow of a logged call: its picture, colour and turn for each outcome and direction.
TestCase {
    id: testCase

    name: "CallStatusIcon"
    width: 100
    height: 100
    visible: true
    when: windowShown

    Component {
        id: iconComponent
        CallStatusIcon {
            width: 16
            height: 16
        }
    }

    function test_lookFollowsStatusAndDirection_data() {
        var S = ParlovoxEnums.CallStatus;
        return [
            {"tag": "declined out", "status": S.Declined, "out": true, "image": AppIcons.arrowElbow, "color": DefaultStyle.danger_500_main, "angle": 180},
            {"tag": "declined elsewhere in", "status": S.DeclinedElsewhere, "out": false, "image": AppIcons.arrowElbow, "color": DefaultStyle.danger_500_main, "angle": 0},
            {"tag": "aborted in", "status": S.Aborted, "out": false, "image": AppIcons.arrowElbow, "color": DefaultStyle.danger_500_main, "angle": 0},
            {"tag": "early aborted out", "status": S.EarlyAborted, "out": true, "image": AppIcons.arrowElbow, "color": DefaultStyle.danger_500_main, "angle": 180},
            {"tag": "missed in", "status": S.Missed, "out": false, "image": AppIcons.arrowDownLeft, "color": DefaultStyle.danger_500_main, "angle": 0},
            {"tag": "missed out", "status": S.Missed, "out": true, "image": AppIcons.arrowUpRight, "color": DefaultStyle.danger_500_main, "angle": 0},
            {"tag": "success out", "status": S.Success, "out": true, "image": AppIcons.arrowUpRight, "color": DefaultStyle.info_500_main, "angle": 0},
            {"tag": "accepted elsewhere in", "status": S.AcceptedElsewhere, "out": false, "image": AppIcons.arrowDownLeft, "color": DefaultStyle.success_500_main, "angle": 0}
        ];
    }

    function test_lookFollowsStatusAndDirection(data) {
        var icon = createTemporaryObject(iconComponent, testCase, {"entry": {"status": data.status, "isOutgoing": data.out}});
        compare(String(icon.imageSource), data.image);
        verify(Qt.colorEqual(icon.colorizationColor, data.color), String(icon.colorizationColor));
        compare(icon.transform[0].angle, data.angle);
        verify(icon.visible);
    }

    // A row rebound to another call asks for the new call's picture only, never its picture in the former colour.
    function test_aNewEntryAsksForItsOwnPictureOnly_data() {
        var S = ParlovoxEnums.CallStatus;
        return [
            {"tag": "outgoing to refused", "from": {"status": S.Success, "isOutgoing": true}, "to": {"status": S.Declined, "isOutgoing": false}},
            {"tag": "refused to incoming", "from": {"status": S.Aborted, "isOutgoing": false}, "to": {"status": S.Success, "isOutgoing": false}},
            {"tag": "missed to outgoing", "from": {"status": S.Missed, "isOutgoing": false}, "to": {"status": S.Success, "isOutgoing": true}}
        ];
    }

    function test_aNewEntryAsksForItsOwnPictureOnly(data) {
        var icon = createTemporaryObject(iconComponent, testCase, {"entry": data.from});
        var asked = [];
        icon.sourceChanged.connect(function () { asked.push(String(icon.source)); });
        icon.entry = data.to;
        compare(asked, [Utils.tintedImageSource(icon.imageSource, icon.colorizationColor, Image.PreserveAspectFit)]);
        tryCompare(icon, "status", Image.Ready);
    }

    function test_noEntryShowsNothing() {
        var icon = createTemporaryObject(iconComponent, testCase);
        verify(!icon.visible);
        compare(String(icon.imageSource), "");
    }
}
