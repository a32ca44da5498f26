pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox

// A settings menu: the list of its forms on the left, the chosen form on the right, loaded by file name.
AbstractMainPage {
    id: mainItem

    property string layoutsPath
    property string titleText
    property var families
    property int defaultIndex: -1
    property int selectedIndex: defaultIndex !== -1 ? defaultIndex : 0

    signal goBackRequested
    signal goBack

    function layoutUrl(name: string): string {
        return layoutsPath + "/" + name + ".qml";
    }

    function loadForm(index: int): void {
        const family = families[index];
        rightPanelStackView.push(layoutUrl(family.layout), {
            "titleText": family.title,
            "model": family.model,
            "container": rightPanelStackView
        });
    }

    function select(index: int): void {
        selectedIndex = index;
        rightPanelStackView.clear();
        loadForm(index);
    }

    showDefaultItem: false

    leftPanelContent: ColumnLayout {
        id: leftPanel

        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: Utils.getSizeWithScreenRatio(5)

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(45)
            spacing: Utils.getSizeWithScreenRatio(5)

            Button {
                id: backButton

                objectName: "backButton"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                icon.source: AppIcons.leftArrow
                icon.width: Utils.getSizeWithScreenRatio(24)
                icon.height: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.noBackground
                focus: true
                onClicked: mainItem.goBackRequested()
            }
            Text {
                objectName: "menuTitle"
                text: mainItem.titleText
                font: Typography.h3
                color: DefaultStyle.main2_700
            }
            Item {
                Layout.fillWidth: true
            }
        }
        ListView {
            id: entries

            objectName: "menuEntries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(41)
            Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
            spacing: Utils.getSizeWithScreenRatio(5)
            activeFocusOnTab: true
            model: mainItem.families

            delegate: SettingsMenuItem {
                required property var modelData
                required property int index

                objectName: "menuEntry" + index
                width: entries.width
                focus: index === 0
                titleText: modelData.title
                visible: modelData.visible === undefined || modelData.visible
                isSelected: index === mainItem.selectedIndex
                onSelected: mainItem.select(index)
            }

            Component.onCompleted: {
                mainItem.loadForm(mainItem.selectedIndex);
                currentIndex = mainItem.selectedIndex;
                backButton.forceActiveFocus();
            }
        }
    }
}
