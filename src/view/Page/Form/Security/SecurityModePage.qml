pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox

// The choice between the two security modes of an account, as two exclusive cards and a Continue button that
// reports the index of the chosen one.
LoginLayout {
    id: mainItem

    signal modeSelected(int index)

    titleContent: [
        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(15)

            EffectImage {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
                fillMode: Image.PreserveAspectFit
                imageSource: AppIcons.profile
                colorizationColor: DefaultStyle.main2_600
            }

            ColumnLayout {
                Text {
                    objectName: "title"
                    text: qsTr("manage_account_choose_mode_title")
                    font.pixelSize: Typography.h1.pixelSize
                    font.weight: Typography.h1.weight
                }

                Text {
                    objectName: "subtitle"
                    text: qsTr("manage_account_choose_mode_message")
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                }
            }
        }
    ]

    centerContent: [
        ColumnLayout {
            anchors.fill: parent
            spacing: Utils.getSizeWithScreenRatio(80)

            RowLayout {
                id: radioButtonsLayout

                objectName: "radioButtonsLayout"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                spacing: Utils.getSizeWithScreenRatio(70)

                Item {
                    Layout.fillWidth: true
                }

                Repeater {
                    model: [
                        {
                            "title": qsTr("manage_account_e2e_encrypted_mode_default_title"),
                            "text": qsTr("manage_account_e2e_encrypted_mode_default_summary"),
                            "imgUrl": AppIcons.chiffrement,
                            "color": DefaultStyle.info_500_main
                        },
                        {
                            "title": qsTr("manage_account_e2e_encrypted_mode_interoperable_title"),
                            "text": qsTr("manage_account_e2e_encrypted_mode_interoperable_summary"),
                            "imgUrl": AppIcons.interoperable,
                            "color": DefaultStyle.main1_500_main
                        }
                    ]

                    SecurityRadioButton {
                        required property var modelData
                        required property int index

                        objectName: "modeCard" + index
                        title: modelData.title
                        contentText: modelData.text
                        imgUrl: modelData.imgUrl
                        color: modelData.color
                        checked: index === 0
                        onCheckedChanged: {
                            if (checked)
                                continueButton.selectedIndex = index;
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                }
            }

            BigButton {
                id: continueButton

                property int selectedIndex: 0

                objectName: "continueButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
                style: ButtonStyle.main
                text: qsTr("dialog_continue")
                onClicked: mainItem.modeSelected(selectedIndex)
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    ]
}
