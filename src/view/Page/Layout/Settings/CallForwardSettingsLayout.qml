pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// Call forwarding: off, to the voicemail, or to a number or SIP address.
AbstractSettingsLayout {
    id: mainItem

    property bool enableCallForward: SettingsCpp.callForwardToAddress.length > 0

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": "",
            "subTitle": "",
            "contentComponent": parametersComponent
        }
    ]

    onSave: {
        if (enableCallForward && SettingsCpp.callForwardToAddress.length === 0) {
            (UtilsCpp.getMainWindow() as AbstractWindow).showInformationPopup("", qsTr("settings_call_forward_address_cannot_be_empty"), false);
            return;
        }
        SettingsCpp.save();
    }
    onUndo: SettingsCpp.undo()
    // Only the switch decides from here on, not later changes of the stored address.
    Component.onCompleted: enableCallForward = SettingsCpp.callForwardToAddress.length > 0

    Component {
        id: parametersComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            SwitchSetting {
                objectName: "forwardSwitch"
                Layout.fillWidth: true
                titleText: qsTr("settings_call_forward_activate_title")
                subTitleText: qsTr("settings_call_forward_activate_subtitle")
                checked: mainItem.enableCallForward
                onToggled: {
                    mainItem.enableCallForward = checked;
                    SettingsCpp.isSaved = false;
                    if (!mainItem.enableCallForward)
                        SettingsCpp.callForwardToAddress = "";
                }
            }
            Text {
                visible: mainItem.enableCallForward
                text: qsTr("settings_call_forward_destination_choose")
                font.pixelSize: Typography.p2l.pixelSize
                font.weight: Typography.p2l.weight
                color: DefaultStyle.main2_600
            }
            ComboBox {
                id: forwardDestination

                property bool isInitialized: false

                objectName: "forwardDestination"
                Layout.fillWidth: true
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                visible: mainItem.enableCallForward
                textRole: "text"
                model: [
                    {
                        "text": qsTr("settings_call_forward_to_voicemail")
                    },
                    {
                        "text": qsTr("settings_call_forward_to_sipaddress")
                    }
                ]
                Component.onCompleted: {
                    var stored = SettingsCpp.callForwardToAddress;
                    currentIndex = mainItem.enableCallForward && stored.length > 0 && stored !== "voicemail" ? 1 : 0;
                    isInitialized = true;
                }
                onActivated: index => {
                    if (!isInitialized)
                        return;
                    if (index === 0) {
                        SettingsCpp.callForwardToAddress = "voicemail";
                    } else {
                        SettingsCpp.callForwardToAddress = "";
                        sipInputField.text = "";
                    }
                }
                onVisibleChanged: {
                    if (visible && isInitialized) {
                        currentIndex = 0;
                        SettingsCpp.callForwardToAddress = "voicemail";
                    }
                }
            }
            DecoratedTextField {
                id: sipInputField

                objectName: "sipInputField"
                Layout.fillWidth: true
                visible: mainItem.enableCallForward && forwardDestination.currentIndex === 1
                title: qsTr("settings_call_forward_sipaddress_title")
                placeHolder: qsTr("settings_call_forward_sipaddress_placeholder")
                useTitleAsPlaceHolder: false
                toValidate: true
                propertyOwner: SettingsCpp
                propertyName: "callForwardToAddress"
            }
        }
    }
}
