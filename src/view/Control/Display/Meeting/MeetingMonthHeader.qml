import QtQuick
import Parlovox

// The month above a meeting list's section.
Text {
    required property string section

    objectName: "meetingMonthHeader"
    text: section
    topPadding: Utils.getSizeWithScreenRatio(24)
    bottomPadding: Utils.getSizeWithScreenRatio(16)
    height: Utils.getSizeWithScreenRatio(29) + topPadding + bottomPadding
    wrapMode: Text.NoWrap
    font.pixelSize: Utils.getSizeWithScreenRatio(20)
    font.weight: Utils.getSizeWithScreenRatio(800)
    font.capitalization: Font.Capitalize
}
