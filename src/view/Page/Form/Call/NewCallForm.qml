import QtQuick
import QtQuick.Layouts
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// Whom to call: a contact search with the numeric pad and, when the host offers it, a group call entry. The
// form only reports the choice; its host starts the call.
CreationFormLayout {
    id: mainItem

    property bool groupCallVisible: false
    property bool displayCurrentCalls: false

    startGroupButtonText: qsTr("call_start_group_call_title")
    startGroupButtonVisible: groupCallVisible && !SettingsCpp.disableMeetingsFeature
    // The other current calls, offered as transfer targets, come with the calls window's call list.
    topLayoutVisible: false
}
