import QtQuick
import Parlovox
import UtilsCpp

// The settings of one account. Leaving with pending edits of the account asks whether to save them.
AbstractSettingsMenu {
    id: mainItem

    property AccountGui account

    signal accountRemoved

    layoutsPath: "qrc:/qt/qml/Parlovox/view/Page/Layout/Settings"
    titleText: qsTr("drawer_menu_manage_account")
    families: [
        {
            "title": qsTr("settings_general_title"),
            "layout": "AccountSettingsGeneralLayout",
            "model": mainItem.account
        },
        {
            "title": qsTr("settings_account_title"),
            "layout": "AccountSettingsParametersLayout",
            "model": mainItem.account
        }
    ]

    onGoBackRequested: {
        if (!account || account.core.isSaved) {
            mainItem.goBack();
            return;
        }
        (UtilsCpp.getMainWindow() as AbstractWindow).showConfirmationLambdaPopup(qsTr("contact_editor_popup_abort_confirmation_title"), qsTr("contact_editor_popup_abort_confirmation_message"), "", function (confirmed) {
            if (confirmed)
                mainItem.account.core.save();
            else
                mainItem.account.core.undo();
            mainItem.goBack();
        }, qsTr("contact_editor_dialog_abort_confirmation_do_not_save"), qsTr("contact_editor_dialog_abort_confirmation_save"));
    }

    Connections {
        target: mainItem.account ? mainItem.account.core : null

        function onRemoved() {
            mainItem.accountRemoved();
        }
    }
}
