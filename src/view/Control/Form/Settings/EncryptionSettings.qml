import QtQuick
import QtQuick.Layouts
import Parlovox

// How the call's media are encrypted; for a two-party ZRTP call, the agreed algorithms and a way to check the codes.
ColumnLayout {
    id: mainItem

    property CallGui call
    readonly property bool isZrtp: !!call && call.core.encryption === ParlovoxEnums.MediaEncryption.Zrtp

    signal encryptionValidationRequested

    component ZrtpLine: Text {
        Layout.alignment: Qt.AlignHCenter
        width: undefined
        font.pixelSize: Utils.getSizeWithScreenRatio(12)
        font.weight: Utils.getSizeWithScreenRatio(500)
    }

    RoundedPane {
        Layout.fillWidth: true
        leftPadding: Utils.getSizeWithScreenRatio(16)
        rightPadding: Utils.getSizeWithScreenRatio(16)
        topPadding: Utils.getSizeWithScreenRatio(13)
        bottomPadding: Utils.getSizeWithScreenRatio(13)
        contentItem: ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(12)
            Text {
                Layout.alignment: Qt.AlignHCenter
                width: undefined
                //: "Encryption :"
                text: qsTr("call_stats_media_encryption_title")
                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                font.weight: Typography.p2.weight
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: Utils.getSizeWithScreenRatio(7)
                ZrtpLine {
                    objectName: "encryptionLine"
                    //: "Media encryption : %1"
                    text: qsTr("call_stats_media_encryption").arg(mainItem.call ? mainItem.call.core.encryptionString : "")
                }
                ColumnLayout {
                    objectName: "zrtpBlock"
                    visible: mainItem.isZrtp
                    //: "Encryption algorithm : %1"
                    ZrtpLine { text: qsTr("call_stats_zrtp_cipher_algo").arg(mainItem.call ? mainItem.call.core.zrtpStats.cipherAlgo : "") }
                    //: "Key agreement algorithm: %1"
                    ZrtpLine { text: qsTr("call_stats_zrtp_key_agreement_algo").arg(mainItem.call ? mainItem.call.core.zrtpStats.keyAgreementAlgo : "") }
                    //: "Hash algorithm : %1"
                    ZrtpLine { text: qsTr("call_stats_zrtp_hash_algo").arg(mainItem.call ? mainItem.call.core.zrtpStats.hashAlgo : "") }
                    //: "Authentication algorithm : %1"
                    ZrtpLine { text: qsTr("call_stats_zrtp_auth_tag_algo").arg(mainItem.call ? mainItem.call.core.zrtpStats.authenticationAlgo : "") }
                    //: "SAS algorithm : %1"
                    ZrtpLine { text: qsTr("call_stats_zrtp_sas_algo").arg(mainItem.call ? mainItem.call.core.zrtpStats.sasAlgo : "") }
                }
            }
        }
    }
    Item {
        Layout.fillHeight: true
    }
    Button {
        objectName: "validationButton"
        Layout.fillWidth: true
        Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
        Layout.bottomMargin: Utils.getSizeWithScreenRatio(13)
        style: ButtonStyle.main
        visible: mainItem.isZrtp && !mainItem.call.core.isConference
        //: "Encryption validation"
        text: qsTr("call_zrtp_validation_button_label")
        onClicked: mainItem.encryptionValidationRequested()
    }
}
