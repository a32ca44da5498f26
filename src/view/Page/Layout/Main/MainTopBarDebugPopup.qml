import QtQuick
import Parlovox
import UtilsCpp

// The developers' menu of the application-options button, opened by a long right press.
PopupButton {
    objectName: "debugPopup"
    visible: false
    popup.contentItem: Button {
        text: "debug: force crash"
        onClicked: UtilsCpp.forceCrash()
    }
}
