import QtQuick
import QtQuick.Layouts
import Parlovox

// The head of the participant picker's grid: how many are chosen, over the chosen ones. Made by the grid from this
// file, which reaches the grid through the view's attached property; the grid shows exactly the chosen addresses.
ColumnLayout {
    id: header

    readonly property GridView grid: GridView.view as GridView
    readonly property int count: grid ? grid.count : 0

    width: grid ? grid.width : 0
    spacing: 0

    Text {
        objectName: "selectedCountText"
        Layout.fillWidth: true
        visible: header.count > 0
        horizontalAlignment: Text.AlignLeft
        maximumLineCount: 1
        //: "%1 selected participant(s)"
        text: qsTranslate("AddParticipantsForm", "add_participant_selected_count", "0", header.count).arg(header.count)
        color: DefaultStyle.grey_1000
        font.pixelSize: Utils.getSizeWithScreenRatio(12)
        font.weight: Utils.getSizeWithScreenRatio(300)
    }
    Item {
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
    }
}
