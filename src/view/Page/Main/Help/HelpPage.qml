pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import ConstantsCpp
import SettingsCpp

// Help and about: links to the policy, licence and translations, the version with its update check, and the
// troubleshooting form in the right pane.
AbstractMainPage {
    id: mainItem

    signal goBack

    function openExternally(url: string): void {
        rightPanelStackView.clear();
        Qt.openUrlExternally(url);
    }

    showDefaultItem: false

    leftPanelContent: ColumnLayout {
        id: leftPanel

        readonly property real sideMarginLeft: Utils.getSizeWithScreenRatio(45)
        readonly property real sideMarginRight: Utils.getSizeWithScreenRatio(29)
        // A picture that failed once stays hidden for the life of the page.
        property bool themePictureFailed: false

        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: Utils.getSizeWithScreenRatio(5)

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: leftPanel.sideMarginLeft
            Layout.rightMargin: leftPanel.sideMarginRight
            spacing: Utils.getSizeWithScreenRatio(8)

            RoundButton {
                objectName: "backButton"
                icon.source: AppIcons.leftArrow
                icon.width: Utils.getSizeWithScreenRatio(24)
                icon.height: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.noBackground
                onClicked: mainItem.goBack()
            }
            Text {
                text: qsTr("help_title")
                color: DefaultStyle.main2_700
                font: Typography.h2
            }
            Item {
                Layout.fillWidth: true
            }
        }
        Image {
            id: themePicture

            Layout.fillWidth: true
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
            Layout.topMargin: Utils.getSizeWithScreenRatio(41)
            Layout.leftMargin: leftPanel.sideMarginLeft
            Layout.rightMargin: leftPanel.sideMarginRight
            fillMode: Image.PreserveAspectFit
            source: SettingsCpp.themeAboutPictureUrl
            visible: !leftPanel.themePictureFailed && SettingsCpp.themeAboutPictureUrl.length > 0 && status === Image.Ready
            onStatusChanged: {
                if (status === Image.Error)
                    leftPanel.themePictureFailed = true;
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(themePicture.visible ? 41 : 24)
            Layout.leftMargin: leftPanel.sideMarginLeft
            Layout.rightMargin: leftPanel.sideMarginRight
            text: qsTr("help_about_title").arg(ConstantsCpp.ApplicationName)
            color: DefaultStyle.main2_600
            font: Typography.h4
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(24)
            Layout.leftMargin: leftPanel.sideMarginLeft
            Layout.rightMargin: leftPanel.sideMarginRight
            spacing: Utils.getSizeWithScreenRatio(32)

            HelpIconLabelButton {
                objectName: "privacyPolicyButton"
                Layout.fillWidth: true
                visible: ConstantsCpp.PrivatePolicyUrl.length > 0
                iconSource: AppIcons.detective
                title: qsTr("help_about_privacy_policy_title")
                subTitle: qsTr("help_about_privacy_policy_subtitle").arg(ConstantsCpp.ApplicationName)
                onClicked: mainItem.openExternally(ConstantsCpp.PrivatePolicyUrl)
            }
            RowLayout {
                HelpIconLabelButton {
                    objectName: "versionButton"
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: implicitWidth
                    iconSource: AppIcons.info
                    title: qsTr("help_about_version_title")
                    subTitle: AppCpp.shortApplicationVersion
                }
                Item {
                    Layout.fillWidth: true
                }
                MediumButton {
                    objectName: "checkForUpdateButton"
                    Layout.fillWidth: true
                    style: ButtonStyle.tertiary
                    text: qsTr("help_check_for_update_button_label")
                    onClicked: AppCpp.checkForUpdate(true)
                }
            }
            HelpIconLabelButton {
                objectName: "licenceButton"
                Layout.fillWidth: true
                iconSource: AppIcons.license
                title: ConstantsCpp.ApplicationLicence
                subTitle: ConstantsCpp.CopyrightRangeDate + (ConstantsCpp.ApplicationVendor.length > 0 ? " " + ConstantsCpp.ApplicationVendor : "")
                onClicked: mainItem.openExternally(ConstantsCpp.ApplicationLicenceUrl)
            }
            HelpIconLabelButton {
                objectName: "translationsButton"
                Layout.fillWidth: true
                visible: ConstantsCpp.TranslationUrl.length > 0
                iconSource: AppIcons.world
                titleLineCount: 2
                title: qsTr("help_about_contribute_translations_title").arg(ConstantsCpp.ApplicationName)
                onClicked: mainItem.openExternally(ConstantsCpp.TranslationUrl)
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(32)
            Layout.leftMargin: leftPanel.sideMarginLeft
            Layout.rightMargin: leftPanel.sideMarginRight
            text: qsTr("help_about_title").arg(ConstantsCpp.ApplicationName)
            color: DefaultStyle.main2_600
            font: Typography.h4
        }
        HelpIconLabelButton {
            id: troubleshootingButton

            objectName: "troubleshootingButton"
            Layout.fillWidth: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(24)
            Layout.leftMargin: leftPanel.sideMarginLeft
            Layout.rightMargin: leftPanel.sideMarginRight
            iconSource: AppIcons.debug
            arrowImageVisible: true
            title: qsTr("help_troubleshooting_title")
            onClicked: {
                mainItem.rightPanelStackView.clear();
                mainItem.rightPanelStackView.push("qrc:/qt/qml/Parlovox/view/Page/Layout/Settings/DebugSettingsLayout.qml", {
                    "titleText": troubleshootingButton.title,
                    "container": mainItem.rightPanelStackView
                });
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
