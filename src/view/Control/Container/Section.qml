import QtQuick
import QtQuick.Layouts
import Parlovox

// A block of content followed by a thin separator line, to stack the parts of a page.
ColumnLayout {
    id: mainItem

    property alias content: contentLayout.data
    property alias contentLayout: contentLayout

    spacing: Utils.getSizeWithScreenRatio(15)

    ColumnLayout {
        id: contentLayout

        spacing: Utils.getSizeWithScreenRatio(8)
    }

    Rectangle {
        objectName: "separator"
        color: DefaultStyle.main2_200
        Layout.fillWidth: true
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
        width: parent.width
    }
}
