pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox

// One slide at a time with a row of dots below; the new slide fades in from the right going forward and from the
// left going back, and a pill marker slides to its dot.
ColumnLayout {
    id: mainItem

    required property list<Item> itemsList
    required property int itemsCount
    property int currentIndex: carouselStackLayout.currentIndex
    property Item currentItem: carouselButton.count > 0 ? carouselButton.itemAt(currentIndex) : null

    function goToSlide(index: int): void {
        carouselStackLayout.goToSlideAtIndex(index);
    }

    spacing: Utils.getSizeWithScreenRatio(61)

    StackLayout {
        id: carouselStackLayout

        property int previousIndex: currentIndex

        function goToSlideAtIndex(index: int): void {
            previousIndex = currentIndex;
            currentIndex = index;
        }

        objectName: "slides"
        children: mainItem.itemsList
        currentIndex: 0

        onCurrentIndexChanged: {
            const slide = children[currentIndex];
            if (slide) {
                const animation = crossFader.createObject(mainItem, {
                    "fadeInTarget": slide,
                    "mirrored": previousIndex > currentIndex
                });
                animation.finished.connect(animation.destroy);
                animation.start();
            }
            mainItem.currentIndex = currentIndex;
        }

        Component {
            id: crossFader

            ParallelAnimation {
                id: fader

                property bool mirrored: false
                property Item fadeInTarget

                NumberAnimation {
                    target: fader.fadeInTarget
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 300
                }

                // A number animation rather than an animator: x itself moves, for whoever follows it.
                NumberAnimation {
                    target: fader.fadeInTarget
                    property: "x"
                    from: (fader.mirrored ? -1 : 1) * fader.fadeInTarget.width / 3
                    to: 0
                    duration: 300
                    easing.type: Easing.OutCubic
                }
            }
        }
    }

    Item {
        Rectangle {
            id: currentIndicator

            objectName: "marker"
            width: Utils.getSizeWithScreenRatio(13)
            height: Utils.getSizeWithScreenRatio(8)
            radius: Utils.getSizeWithScreenRatio(30)
            color: DefaultStyle.main1_500_main
            z: 1
            x: mainItem.currentIndex >= 0 && mainItem.currentItem ? mainItem.currentItem.x + mainItem.currentItem.width / 2 - width / 2 : 0

            Behavior on x {
                NumberAnimation {
                    duration: 100
                }
            }
        }

        RowLayout {
            id: carouselButtonsLayout

            spacing: Utils.getSizeWithScreenRatio(7.5)

            Repeater {
                id: carouselButton

                model: mainItem.itemsCount

                delegate: Button {
                    required property int modelData

                    objectName: "dot" + modelData
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(8)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(8)
                    topPadding: 0
                    bottomPadding: 0
                    leftPadding: 0
                    rightPadding: 0
                    background: Rectangle {
                        anchors.fill: parent
                        color: DefaultStyle.main2_200
                        radius: Utils.getSizeWithScreenRatio(30)
                    }
                    onClicked: mainItem.goToSlide(modelData)
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }
}
