import QtQuick
import Parlovox

// A translucent rectangle in two colours drawn at random when it is made, so neighbouring rows tell apart.
Rectangle {
    function genRandomColor(): string {
        return Utils.genRandomColor();
    }

    color: genRandomColor()
    opacity: 0.2
    border.color: genRandomColor()
    border.width: 2
}
