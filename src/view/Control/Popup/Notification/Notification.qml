import QtQuick
import Parlovox

// The desktop notification frame: a fixed-size window with a coloured, faintly shadowed background and the data
// the notifier writes once after creating it. The shadow is built asynchronously behind a flat stand-in so that the
// window can show at once.
DesktopPopup {
    id: mainItem

    property var notificationData: ({
            "timelineModel": null
        })
    property real overriddenHeight: 120
    property real overriddenWidth: 300
    property double radius: 0
    property color backgroundColor: DefaultStyle.grey_0
    property double backgroundOpacity: 1

    signal deleteNotification(var notification)

    function deleteNotificationSlot() {
        deleteNotification(mainItem);
    }

    function _close(cb) {
        if (cb)
            cb();
        deleteNotificationSlot();
    }

    width: overriddenWidth
    height: overriddenHeight

    Rectangle {
        objectName: "placeholder"
        anchors.fill: parent
        visible: backgroundLoader.status != Loader.Ready
        color: mainItem.backgroundColor
        radius: mainItem.radius
        opacity: mainItem.backgroundOpacity
    }

    // From its own file, given this frame: the loader cannot make a component that names it.
    Loader {
        id: backgroundLoader

        objectName: "backgroundLoader"
        asynchronous: true
        Component.onCompleted: setSource("NotificationBackground.qml", {
            "frame": mainItem
        })
    }
}
