import QtQuick
import Parlovox

// The spinner in the state icon's box while a sent message is on its way.
BusyIndicator {
    id: mainItem

    required property ChatMessage message

    objectName: "stateBusyIndicator"
    anchors.fill: parent
    visible: mainItem.message._inProgress
    indicatorWidth: parent.width
    indicatorHeight: parent.height
}
