import QtQuick
import Parlovox

// The dial pad on its own, as the call page and the dial-pad popup place it; the test hands it the call.
Window {
    property alias pad: pad

    width: 400
    height: 500
    visible: true

    NumericPad {
        id: pad

        x: 10
        y: 10
        lastRowVisible: false
    }
}
