import QtQuick
import Parlovox

// The call history's header: a busy indicator while the history loads, no room otherwise. Of its own file, for the
// list made from a bound file cannot make a header component declared in it.
Item {
    id: header

    readonly property CallHistoryListView history: ListView.view as CallHistoryListView

    width: history ? history.width : 0
    height: history && history.loading ? history.busyIndicatorSize : 0

    BusyIndicator {
        objectName: "historyBusyIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !!header.history && header.history.loading
        width: header.history ? header.history.busyIndicatorSize : 0
        height: width
        indicatorWidth: width
        indicatorHeight: width
        indicatorColor: DefaultStyle.main1_500_main
    }
}
