import QtQuick
import Parlovox
import UtilsCpp
import SettingsCpp

// The application's settings. Leaving with pending edits asks whether to save them.
AbstractSettingsMenu {
    id: mainItem

    // Codec edits belong to the page, not to the form that shows them: they last until the page closes.
    property CodecSettings codecSettings: CodecSettings {}

    layoutsPath: "qrc:/qt/qml/Parlovox/view/Page/Layout/Settings"
    titleText: qsTr("settings_title")
    families: [
        {
            "title": qsTr("settings_calls_title"),
            "layout": "CallSettingsLayout"
        },
        {
            "title": qsTr("settings_call_forward"),
            "layout": "CallForwardSettingsLayout"
        },
        {
            "title": qsTr("settings_conversations_title"),
            "layout": "ChatSettingsLayout",
            "visible": !SettingsCpp.disableChatFeature
        },
        {
            "title": qsTr("settings_contacts_title"),
            "layout": "ContactsSettingsLayout"
        },
        {
            "title": qsTr("settings_meetings_title"),
            "layout": "MeetingsSettingsLayout",
            "visible": !SettingsCpp.disableMeetingsFeature
        },
        {
            "title": qsTr("settings_network_title"),
            "layout": "NetworkSettingsLayout"
        },
        {
            "title": qsTr("settings_advanced_title"),
            "layout": "AdvancedSettingsLayout",
            "model": mainItem.codecSettings
        }
    ]

    // Edits left pending by a page closed without the question are dropped, not hidden.
    Component.onCompleted: {
        if (!SettingsCpp.isSaved)
            SettingsCpp.undo(true);
    }

    onGoBackRequested: {
        if (SettingsCpp.isSaved) {
            mainItem.goBack();
            return;
        }
        (UtilsCpp.getMainWindow() as AbstractWindow).showConfirmationLambdaPopup(qsTr("contact_editor_popup_abort_confirmation_title"), qsTr("contact_editor_popup_abort_confirmation_message"), "", function (confirmed) {
            if (confirmed) {
                SettingsCpp.save();
                // The page goes before the settings report they are saved: its codec edits go now.
                mainItem.codecSettings.commit();
            } else
                SettingsCpp.undo();
            mainItem.goBack();
        }, qsTr("contact_editor_dialog_abort_confirmation_do_not_save"), qsTr("contact_editor_dialog_abort_confirmation_save"));
    }
}
