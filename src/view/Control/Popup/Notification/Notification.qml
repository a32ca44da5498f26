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

    Loader {
        id: backgroundLoader

        objectName: "backgroundLoader"
        asynchronous: true
        sourceComponent: Item {
            width: mainItem.overriddenWidth
            height: mainItem.overriddenHeight

            Rectangle {
                id: background

                anchors.fill: parent
                color: mainItem.backgroundColor
                radius: mainItem.radius
                opacity: mainItem.backgroundOpacity
            }

            // Faded as a whole, the effect would fade the background it draws too: it lies beneath it instead.
            ShadowEffect {
                z: -1
                anchors.fill: background
                source: background
                transparentBorder: true
                radius: 3.2
                samples: 9
                color: DefaultStyle.grey_1000
                opacity: 0.1
            }
        }
    }
}
