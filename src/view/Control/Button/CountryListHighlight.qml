import QtQuick
import Parlovox

// The country under the keyboard in the open list of calling codes.
Rectangle {
    objectName: "highlight"
    width: ListView.view ? ListView.view.width : 0
    color: DefaultStyle.main2_300
}
