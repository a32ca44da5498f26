import QtQuick
import QtQuick.Layouts
import Parlovox

// A one-pixel rule across its layout, at every screen ratio.
Rectangle {
    height: 1
    Layout.fillWidth: true
    color: DefaultStyle.main2_500_main
}
