pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// How long the messages of one conversation live. A row applies its lifetime when it is chosen, and the check mark
// follows the conversation's own lifetime; a lifetime outside the list shows as a row of its own that cannot be
// chosen again.
ColumnLayout {
    id: mainItem

    property ChatGui chatGui
    readonly property int selectedLifetime: chatGui ? chatGui.core.ephemeralLifetime : 0
    //: "1 minute"
    property var model: [{
            "title": qsTr("one_minute"),
            "lifetime": 60
        }, {
            //: "1 hour"
            "title": qsTr("one_hour"),
            "lifetime": 3600
        }, {
            //: "1 day"
            "title": qsTr("one_day"),
            "lifetime": 86400
        }, {
            //: "1 week"
            "title": qsTr("one_week"),
            "lifetime": 7 * 86400
        }, {
            //: "Disabled"
            "title": qsTr("disabled"),
            "lifetime": 0
        }]

    signal done

    spacing: Utils.getSizeWithScreenRatio(5)

    Component.onCompleted: {
        for (let i = 0; i < model.length; ++i)
            if (model[i].lifetime === selectedLifetime)
                return;
        const options = model.slice();
        options.push({
                         //: "Custom: "
                         "title": qsTr("custom") + UtilsCpp.getEphemeralFormatedTime(selectedLifetime),
                         "lifetime": selectedLifetime,
                         "disabled": true
                     });
        model = options;
    }

    RowLayout {
        spacing: Utils.getSizeWithScreenRatio(5)

        BigButton {
            objectName: "ephemeralBackButton"
            style: ButtonStyle.noBackground
            icon.source: AppIcons.leftArrow
            onClicked: mainItem.done()
        }
        Text {
            Layout.fillWidth: true
            //: "Ephemeral messages"
            text: qsTr("title")
            color: DefaultStyle.main2_600
            maximumLineCount: 1
            font: Typography.h4
        }
    }
    Image {
        Layout.fillWidth: true
        Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(112)
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Utils.getSizeWithScreenRatio(31)
        source: AppIcons.ephemeralSettings
        fillMode: Image.PreserveAspectFit
    }
    Text {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Utils.getSizeWithScreenRatio(31)
        Layout.leftMargin: Utils.getSizeWithScreenRatio(15)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(15)
        //: "By enabling ephemeral messages in this chat, messages sent will be automatically deleted after the defined period."
        text: qsTr("explanations")
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font: Typography.p1
        color: DefaultStyle.main2_600
    }
    RoundedPane {
        objectName: "ephemeralOptions"
        Layout.fillWidth: true
        Layout.leftMargin: Utils.getSizeWithScreenRatio(15)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(15)
        Layout.topMargin: Utils.getSizeWithScreenRatio(31)
        backgroundColor: DefaultStyle.grey_100

        contentItem: optionsColumn

        ColumnLayout {
            id: optionsColumn

            spacing: 0

            Repeater {
                model: mainItem.model

                delegate: ColumnLayout {
                    id: optionItem

                    required property var modelData
                    required property int index

                    Layout.fillWidth: true
                    Layout.leftMargin: Utils.getSizeWithScreenRatio(8)

                    RadioButton {
                        objectName: "ephemeralOption" + optionItem.index
                        Layout.fillWidth: true
                        color: DefaultStyle.main1_500_main
                        spacing: Utils.getSizeWithScreenRatio(8)
                        checkable: false
                        enabled: !optionItem.modelData.disabled
                        opacity: optionItem.modelData.disabled ? 0.5 : 1.0
                        checked: optionItem.modelData.lifetime === mainItem.selectedLifetime
                        onClicked: {
                            if (mainItem.chatGui && mainItem.selectedLifetime !== optionItem.modelData.lifetime)
                                mainItem.chatGui.core.ephemeralLifetime = optionItem.modelData.lifetime;
                        }
                        contentItem: Text {
                            objectName: "ephemeralOptionLabel"
                            text: optionItem.modelData.title
                            color: DefaultStyle.main2_600
                            font: Typography.p1
                            leftPadding: Utils.getSizeWithScreenRatio(20)
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                        color: DefaultStyle.main2_200
                    }
                }
            }
        }
    }
    Item {
        Layout.fillHeight: true
    }
}
