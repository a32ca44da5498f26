import QtQuick
import Parlovox

// The dial pad on its own, as the call page places it, and the dial-pad popup that floats over a page; the test
// hands them the call.
Window {
    property alias pad: pad
    property alias popup: popup

    width: 400
    height: 500
    visible: true

    NumericPad {
        id: pad

        x: 10
        y: 10
        lastRowVisible: false
    }

    NumericPadPopup {
        id: popup

        y: parent.height - height
        width: parent.width
    }
}
