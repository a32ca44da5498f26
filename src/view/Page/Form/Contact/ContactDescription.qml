import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp
import SettingsCpp

// An account in two lines: its display name over its identity address; a single line takes the whole height.
ColumnLayout {
    id: mainItem

    property AccountGui account: null
    property string topText: account ? account.core.displayName : ""
    property string bottomText: account ? (SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(account.core.identityAddress)
                                                                           : account.core.identityAddress) : ""

    spacing: 0
    width: topTextItem.implicitWidth

    Text {
        id: topTextItem

        objectName: "topTextItem"
        Layout.fillWidth: true
        Layout.fillHeight: true
        text: mainItem.topText
        visible: text.length > 0
        verticalAlignment: bottomTextItem.visible ? Text.AlignBottom : Text.AlignVCenter
        font.weight: Typography.p1.weight
        font.pixelSize: Typography.p1.pixelSize
        color: DefaultStyle.main2_700
        wrapMode: Text.WrapAnywhere
        maximumLineCount: 1
    }
    Text {
        id: bottomTextItem

        objectName: "bottomTextItem"
        Layout.fillWidth: true
        Layout.fillHeight: true
        text: mainItem.bottomText
        visible: text.length > 0
        verticalAlignment: topTextItem.visible ? Text.AlignTop : Text.AlignVCenter
        font.weight: Utils.getSizeWithScreenRatio(300)
        font.pixelSize: Utils.getSizeWithScreenRatio(12)
        color: DefaultStyle.main2_400
        wrapMode: Text.WrapAnywhere
        maximumLineCount: 1
    }
}
