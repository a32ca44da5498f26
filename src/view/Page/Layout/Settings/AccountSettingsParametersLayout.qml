pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The SIP and media parameters of one account. Edits wait in the account's core until it is saved.
AbstractSettingsLayout {
    id: mainItem

    readonly property AccountGui account: mainItem.model as AccountGui

    width: parent ? parent.width : implicitWidth
    contentModel: [
        {
            "title": qsTr("settings_title"),
            "subTitle": "",
            "contentComponent": generalParametersComponent
        },
        {
            "title": qsTr("settings_account_title"),
            "subTitle": "",
            "contentComponent": advancedParametersComponent
        }
    ]

    onSave: account.core.save()
    onUndo: account.core.undo()

    Connections {
        target: mainItem.account ? mainItem.account.core : null

        function onIsSavedChanged(): void {
            const saved = mainItem.account.core.isSaved;
            console.log("saved changed", saved);
            if (saved)
                UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"), qsTr("contact_editor_saved_changes_toast"), true, UtilsCpp.getMainWindow());
        }
        function onSetValueFailed(error: string): void {
            if (error.length > 0)
                UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), error, false, UtilsCpp.getMainWindow());
        }
    }

    Component {
        id: generalParametersComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            AccountTextSetting {
                objectName: "mwiServerAddressField"
                account: mainItem.account
                propertyName: "mwiServerAddress"
                title: qsTr("account_settings_mwi_uri_title")
                tooltip: qsTr("mwi_server_address_tooltip")
                isValid: function (text) {
                    return text.length === 0 || !text.endsWith(".");
                }
            }
            AccountTextSetting {
                objectName: "voicemailAddressField"
                account: mainItem.account
                propertyName: "voicemailAddress"
                title: qsTr("account_settings_voicemail_uri_title")
                tooltip: qsTr("voicemail_address_tooltip")
            }
        }
    }

    Component {
        id: advancedParametersComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            AccountTextSetting {
                objectName: "registrarUriField"
                account: mainItem.account
                propertyName: "registrarUri"
                title: qsTr("account_settings_registrar_uri_title")
            }
            AccountTextSetting {
                objectName: "outboundProxyUriField"
                account: mainItem.account
                propertyName: "outboundProxyUri"
                title: qsTr("account_settings_sip_proxy_url_title")
                tooltip: qsTr("login_proxy_server_url_tooltip")
            }
            AccountTextSetting {
                objectName: "stunServerField"
                account: mainItem.account
                propertyName: "stunServer"
                title: qsTr("account_settings_stun_server_url_title")
            }
            AccountSwitchSetting {
                objectName: "iceSwitch"
                account: mainItem.account
                propertyName: "iceEnabled"
                titleText: qsTr("account_settings_enable_ice_title")
            }
            AccountSwitchSetting {
                objectName: "avpfSwitch"
                account: mainItem.account
                propertyName: "avpfEnabled"
                titleText: qsTr("account_settings_avpf_title")
            }
            AccountSwitchSetting {
                objectName: "bundleModeSwitch"
                account: mainItem.account
                propertyName: "bundleModeEnabled"
                titleText: qsTr("account_settings_bundle_mode_title")
            }
            AccountTextSetting {
                objectName: "expireField"
                account: mainItem.account
                propertyName: "expire"
                title: qsTr("account_settings_expire_title")
                canBeEmpty: false
                isValid: function (text) {
                    return text.length > 0 && !isNaN(Number(text));
                }
            }
            AccountTextSetting {
                objectName: "conferenceFactoryUriField"
                account: mainItem.account
                propertyName: "conferenceFactoryAddress"
                title: qsTr("account_settings_conference_factory_uri_title")
            }
            AccountTextSetting {
                objectName: "audioVideoConfUriField"
                account: mainItem.account
                propertyName: "audioVideoConferenceFactoryAddress"
                title: qsTr("account_settings_audio_video_conference_factory_uri_title")
            }
            AccountTextSetting {
                objectName: "kestServerUrlField"
                account: mainItem.account
                propertyName: "kestServerUrl"
                title: qsTr("account_settings_kest_server_url_title")
            }
        }
    }
}
