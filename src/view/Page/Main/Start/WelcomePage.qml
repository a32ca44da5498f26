pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import ConstantsCpp

// The first-start greeting: three slides presenting the product, then on to sign in.
LoginLayout {
    id: mainItem

    signal startButtonPressed

    titleContent: [
        Text {
            id: welcome

            objectName: "welcomeTitle"
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: Utils.getSizeWithScreenRatio(132)
            text: qsTr("welcome_page_title")
            textFormat: Text.PlainText
            color: DefaultStyle.main2_800
            font.pixelSize: Utils.getSizeWithScreenRatio(96)
            font.weight: Typography.h4.weight
            scaleLettersFactor: 1.1
        },
        Text {
            Layout.alignment: Qt.AlignBottom
            Layout.leftMargin: Utils.getSizeWithScreenRatio(29)
            Layout.bottomMargin: Utils.getSizeWithScreenRatio(19)
            text: qsTr("welcome_page_subtitle").arg(ConstantsCpp.ApplicationName)
            textFormat: Text.PlainText
            color: DefaultStyle.main2_800
            font.pixelSize: Typography.h1.pixelSize
            font.weight: Typography.h1.weight
            scaleLettersFactor: 1.1
        },
        Item {
            Layout.fillWidth: true
        },
        SmallButton {
            objectName: "skipButton"
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            Layout.rightMargin: Utils.getSizeWithScreenRatio(50)
            visible: carousel.currentIndex < (carousel.itemsCount - 1)
            flat: true
            style: ButtonStyle.noBackground
            underline: true
            text: qsTr("welcome_carousel_skip")
            onClicked: {
                console.debug("[WelcomePage] User: Click skip");
                mainItem.startButtonPressed();
            }
        }
    ]

    centerContent: ColumnLayout {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: Utils.getSizeWithScreenRatio(308)
        anchors.topMargin: Utils.getSizeWithScreenRatio(166)
        spacing: Utils.getSizeWithScreenRatio(76)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(76)

            Image {
                objectName: "slidePicture"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(153)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(156)
                fillMode: Image.PreserveAspectFit
                source: carousel.currentIndex === 0 ? AppIcons.welcomeParlovoxLogo : carousel.currentIndex === 1 ? AppIcons.welcomeLock : AppIcons.welcomeOpenSource
            }
            Carousel {
                id: carousel

                objectName: "carousel"
                Layout.leftMargin: Utils.getSizeWithScreenRatio(76)
                itemsCount: slideRepeater.count
                itemsList: [
                    Repeater {
                        id: slideRepeater

                        model: [
                            {
                                "title": ConstantsCpp.ApplicationName,
                                "text": qsTr("welcome_page_1_message")
                            },
                            {
                                "title": qsTr("welcome_page_2_title"),
                                "text": qsTr("welcome_page_2_message")
                            },
                            {
                                "title": qsTr("welcome_page_3_title"),
                                "text": qsTr("welcome_page_3_message")
                            }
                        ]

                        ColumnLayout {
                            id: slide

                            required property var modelData

                            spacing: Utils.getSizeWithScreenRatio(10)

                            Text {
                                text: slide.modelData.title
                                textFormat: Text.AutoText
                                font.pixelSize: Typography.h2.pixelSize
                                font.weight: Typography.h2.weight
                            }
                            Text {
                                Layout.maximumWidth: Utils.getSizeWithScreenRatio(361)
                                text: slide.modelData.text
                                textFormat: Text.AutoText
                                wrapMode: Text.WordWrap
                                font.pixelSize: Typography.p1.pixelSize
                                font.weight: Typography.p1.weight
                            }
                        }
                    }
                ]
            }
        }
        BigButton {
            objectName: "startButton"
            Layout.leftMargin: Utils.getSizeWithScreenRatio(509)
            style: ButtonStyle.main
            text: carousel.currentIndex < (carousel.itemsCount - 1) ? qsTr("next") : qsTr("start")
            onClicked: {
                if (carousel.currentIndex < carousel.itemsCount - 1)
                    carousel.goToSlide(carousel.currentIndex + 1);
                else
                    mainItem.startButtonPressed();
            }
        }
    }
}
