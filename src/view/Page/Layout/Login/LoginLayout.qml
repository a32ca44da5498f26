pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import ConstantsCpp

// The frame of the pages shown before the main layout: white background, About button and dialog, a title row
// and a centre area that the page fills, the wide picture along the bottom. Its margins follow the window's size
// so the pages still fit in a small window.
Rectangle {
    id: mainItem

    property alias titleContent: titleLayout.children
    property alias centerContent: centerLayout.children

    // The window the page is shown in; the margins keep their design values until the page is in one.
    readonly property var hostWindow: Window.window

    function verticalMargin(designValue: real, floor: real): real {
        return hostWindow ? Utils.getWindowRelativeMargin(designValue, floor, hostWindow.height, hostWindow.minimumHeight, DefaultStyle.defaultHeight) : Utils.getSizeWithScreenRatio(designValue);
    }

    function horizontalMargin(designValue: real, floor: real): real {
        return hostWindow ? Utils.getWindowRelativeMargin(designValue, floor, hostWindow.width, hostWindow.minimumWidth, DefaultStyle.defaultWidth) : Utils.getSizeWithScreenRatio(designValue);
    }

    component AboutLine: RowLayout {
        id: line

        property url imageSource
        property string title
        property string text
        property bool enableMouseArea: false

        signal contentClicked

        spacing: Utils.getSizeWithScreenRatio(20)

        EffectImage {
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
            imageSource: line.imageSource
            colorizationColor: DefaultStyle.main1_500_main
        }

        ColumnLayout {
            spacing: 0

            Text {
                objectName: "aboutLineTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: line.title
                color: DefaultStyle.main2_600
                font.pixelSize: Typography.b2.pixelSize
                font.weight: Typography.b2.weight
            }

            Text {
                id: lineText

                objectName: "aboutLineText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: line.text
                color: DefaultStyle.main2_500_main
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                        line.contentClicked();
                        event.accepted = true;
                    }
                }

                MouseArea {
                    objectName: "aboutLineMouseArea"
                    anchors.fill: parent
                    enabled: line.enableMouseArea
                    hoverEnabled: true
                    cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: line.contentClicked()
                }
            }
        }
    }

    color: DefaultStyle.grey_0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "topBar"
            Layout.fillWidth: true
            Layout.topMargin: mainItem.verticalMargin(25, 5)
            Layout.rightMargin: mainItem.horizontalMargin(42, 5)
            spacing: 0

            Item {
                Layout.fillWidth: true
            }

            BigButton {
                id: aboutButton

                objectName: "aboutButton"
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                style: ButtonStyle.noBackground
                icon.source: AppIcons.info
                text: qsTr("help_about_title").arg(ConstantsCpp.ApplicationName)
                textSize: Typography.p1.pixelSize
                textWeight: Typography.p1.weight
                textColor: DefaultStyle.main2_500_main
                onClicked: aboutPopup.open()
            }
        }

        RowLayout {
            id: titleLayout

            objectName: "titleLayout"
            Layout.fillWidth: true
            Layout.topMargin: mainItem.verticalMargin(40, 10)
            spacing: 0
        }

        Item {
            id: centerLayout

            objectName: "centerLayout"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            Layout.topMargin: mainItem.verticalMargin(70, 15)
        }

        // Shrinks in a low window before the page has to scroll: on a laptop's screen the forms fit whole.
        Image {
            objectName: "bottomPicture"
            Layout.fillWidth: true
            Layout.preferredHeight: mainItem.verticalMargin(108, 40)
            source: AppIcons.mirvalance
            fillMode: Image.Stretch
        }
    }

    Dialog {
        id: aboutPopup

        objectName: "aboutPopup"
        anchors.centerIn: parent
        width: Utils.getSizeWithScreenRatio(637)
        bottomPadding: Utils.getSizeWithScreenRatio(10)
        title: qsTr("help_about_title").arg(ConstantsCpp.ApplicationName)
        // Closed by its own Close button only: the two standard buttons stay hidden.
        firstButton.visible: false
        secondButton.visible: false
        content: RowLayout {
            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(17)
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft

                AboutLine {
                    objectName: "privacyPolicyLine"
                    visible: ConstantsCpp.PrivatePolicyUrl.length > 0
                    imageSource: AppIcons.detective
                    title: qsTr("help_about_privacy_policy_title")
                    text: qsTr("help_about_privacy_policy_link")
                    enableMouseArea: true
                    onContentClicked: Qt.openUrlExternally(ConstantsCpp.PrivatePolicyUrl)
                }

                AboutLine {
                    objectName: "versionLine"
                    imageSource: AppIcons.info
                    title: qsTr("help_about_version_title")
                    text: Qt.application.version
                }

                AboutLine {
                    objectName: "licenceLine"
                    imageSource: AppIcons.checkSquareOffset
                    title: qsTr("help_about_licence_title")
                    text: ConstantsCpp.ApplicationLicence
                }

                AboutLine {
                    objectName: "copyrightLine"
                    imageSource: AppIcons.copyright
                    title: qsTr("help_about_copyright_title")
                    text: ConstantsCpp.ApplicationVendor
                }

                Item {
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
                }
            }

            MediumButton {
                objectName: "aboutCloseButton"
                Layout.alignment: Qt.AlignBottom | Qt.AlignRight
                style: ButtonStyle.main
                text: qsTr("close")
                onClicked: aboutPopup.close()
            }
        }
    }
}
