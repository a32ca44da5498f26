import QtQuick
import Parlovox
import UtilsCpp

// The engine's video item away from the call pages: it draws over a contact's picture and, when it asks for a new
// renderer, is made again.
Window {
    id: mainItem

    // The SIP address whose picture lies under the video.
    property string avatarAddress: "sip:camera-test@sip.quilbex7.org"

    width: 800
    height: 400
    visible: true

    Rectangle {
        anchors.centerIn: parent
        width: 200
        height: 300
        color: "gray"

        // The contact's initials on a disc, where the contact's picture goes.
        Rectangle {
            objectName: "avatar"
            anchors.centerIn: parent
            width: 100
            height: 100
            radius: width / 2
            color: "white"

            Text {
                anchors.centerIn: parent
                text: UtilsCpp.getInitials(UtilsCpp.getUsername(mainItem.avatarAddress))
            }
        }

        Loader {
            id: cameraLoader

            objectName: "cameraLoader"
            anchors.fill: parent
            active: true
            // Sized by the loader; it only reports the request, which is served here.
            sourceComponent: CameraPrototypeFrame {}

            Connections {
                target: cameraLoader.item as CameraPrototypeFrame

                function onRequestNewRenderer(): void {
                    console.log("Request new renderer");
                    resetTimer.restart();
                }
            }

            Timer {
                id: resetTimer

                interval: 1
                repeat: false
                running: false
                onTriggered: {
                    cameraLoader.active = false;
                    cameraLoader.active = true;
                }
            }
        }
    }
}
