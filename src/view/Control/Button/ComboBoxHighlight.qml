import QtQuick
import Parlovox

// The row under the keyboard in a combo box's open list.
Rectangle {
    width: ListView.view ? ListView.view.width : 0
    y: ListView.view && ListView.view.currentItem ? ListView.view.currentItem.y : 0
    color: DefaultStyle.main2_200
    radius: Utils.getSizeWithScreenRatio(15)
}
