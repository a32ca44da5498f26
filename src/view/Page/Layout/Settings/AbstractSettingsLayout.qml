pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The frame of every settings form: a header with the title and the save button above a scrolling list of
// sections, each a title block beside its content, or above it on a narrow frame. It stores nothing.
Rectangle {
    id: mainItem

    property string titleText
    property var contentModel
    property Component topbarOptionalComponent
    property var model
    property Control.StackView container
    property real minimumWidthForSwitchintToRowLayout: Utils.getSizeWithScreenRatio(981)
    property bool useVerticalLayout
    property bool saveButtonVisible: true

    signal save
    signal undo

    function setResponsivityFlags(): void {
        const vertical = width < minimumWidthForSwitchintToRowLayout;
        if (useVerticalLayout !== vertical)
            useVerticalLayout = vertical;
    }

    width: container ? container.width : implicitWidth
    height: container ? container.height : implicitHeight
    color: DefaultStyle.grey_0

    onWidthChanged: setResponsivityFlags()
    Component.onCompleted: setResponsivityFlags()

    Control.Control {
        id: header

        objectName: "header"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        z: 1
        leftPadding: Utils.getSizeWithScreenRatio(45)
        rightPadding: Utils.getSizeWithScreenRatio(45)
        background: Rectangle {
            color: DefaultStyle.grey_0
        }
        contentItem: ColumnLayout {
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Utils.getSizeWithScreenRatio(20)
                Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
                spacing: Utils.getSizeWithScreenRatio(5)

                Button {
                    objectName: "backButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(41)
                    icon.source: AppIcons.leftArrow
                    icon.width: Utils.getSizeWithScreenRatio(24)
                    icon.height: Utils.getSizeWithScreenRatio(24)
                    style: ButtonStyle.noBackground
                    focus: true
                    visible: mainItem.container ? mainItem.container.depth > 1 : false
                    Accessible.name: qsTr("return_accessible_name")
                    onClicked: mainItem.container.pop()
                }
                Text {
                    objectName: "title"
                    text: mainItem.titleText
                    font: Typography.h3
                    color: DefaultStyle.main2_600
                }
                Item {
                    Layout.fillWidth: true
                }
                // Hosts, not loaders: a form's components are bound to the form's file.
                ComponentHost {
                    Layout.alignment: Qt.AlignRight
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(34)
                    sourceComponent: mainItem.topbarOptionalComponent
                }
                MediumButton {
                    objectName: "saveButton"
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(6)
                    style: ButtonStyle.main
                    text: qsTr("save")
                    visible: mainItem.saveButtonVisible
                    Accessible.name: qsTr("save_settings_accessible_name").arg(mainItem.titleText)
                    onClicked: mainItem.save()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: DefaultStyle.main2_500_main
            }
        }
    }

    Control.ScrollView {
        id: scrollView

        objectName: "scrollView"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: header.bottom
        anchors.topMargin: Utils.getSizeWithScreenRatio(16)
        contentHeight: sections.implicitHeight
        contentWidth: width
        Control.ScrollBar.horizontal.policy: Control.ScrollBar.AlwaysOff
        Control.ScrollBar.vertical: ScrollBar {
            objectName: "verticalScrollBar"
            active: sections.implicitHeight > scrollView.height
            visible: active
            interactive: true
            policy: Control.ScrollBar.AsNeeded
            anchors.top: scrollView.top
            anchors.bottom: scrollView.bottom
            anchors.right: scrollView.right
            anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
        }

        ColumnLayout {
            id: sections

            x: Utils.getSizeWithScreenRatio(45)
            width: scrollView.width - 2 * Utils.getSizeWithScreenRatio(45)
            spacing: Utils.getSizeWithScreenRatio(10)

            Repeater {
                model: mainItem.contentModel

                delegate: ColumnLayout {
                    id: section

                    required property var modelData
                    required property int index
                    readonly property bool hideTopSeparator: !!modelData.hideTopSeparator
                    readonly property bool hasTitles: (modelData.title || "").length > 0 || (modelData.subTitle || "").length > 0

                    objectName: "section" + index
                    Layout.fillWidth: true
                    spacing: Utils.getSizeWithScreenRatio(16)
                    visible: modelData.visible === undefined || modelData.visible

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1
                        Layout.topMargin: section.hideTopSeparator ? 0 : Utils.getSizeWithScreenRatio(16)
                        Layout.bottomMargin: Utils.getSizeWithScreenRatio(16)
                        visible: section.index > 0
                        color: section.hideTopSeparator ? "transparent" : DefaultStyle.main2_500_main
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        rows: 1
                        columns: mainItem.useVerticalLayout ? 1 : 2
                        flow: mainItem.useVerticalLayout ? GridLayout.TopToBottom : GridLayout.LeftToRight
                        columnSpacing: Utils.getSizeWithScreenRatio(47)
                        rowSpacing: section.hasTitles ? Utils.getSizeWithScreenRatio(20) : 0

                        ColumnLayout {
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(341)
                            Layout.maximumWidth: Utils.getSizeWithScreenRatio(341)
                            Layout.alignment: Qt.AlignTop
                            spacing: Utils.getSizeWithScreenRatio(3)

                            Text {
                                objectName: "sectionTitle"
                                Layout.fillWidth: true
                                text: section.modelData.title || ""
                                visible: text.length > 0
                                font: Typography.h4
                                wrapMode: Text.WordWrap
                                color: DefaultStyle.main2_600
                            }
                            Text {
                                objectName: "sectionSubTitle"
                                Layout.fillWidth: true
                                text: section.modelData.subTitle || ""
                                visible: text.length > 0
                                font: Typography.p1s
                                wrapMode: Text.WordWrap
                                color: DefaultStyle.main2_600
                            }
                            Item {
                                Layout.fillHeight: true
                            }
                        }
                        RowLayout {
                            Layout.alignment: Qt.AlignRight | Qt.AlignTop
                            Layout.fillWidth: true
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(section.modelData.customWidth > 0 ? section.modelData.customWidth : 545)
                            Layout.topMargin: section.modelData.hideTopMargin ? 0 : Utils.getSizeWithScreenRatio(mainItem.useVerticalLayout ? 10 : 21)
                            Layout.bottomMargin: Utils.getSizeWithScreenRatio(21)
                            Layout.leftMargin: mainItem.useVerticalLayout ? 0 : Utils.getSizeWithScreenRatio(17)
                            spacing: 0

                            ComponentHost {
                                Layout.fillWidth: true
                                fillsHeight: false
                                sourceComponent: section.modelData.contentComponent
                            }
                            Item {
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(section.modelData.customRightMargin > 0 ? section.modelData.customRightMargin : 17)
                            }
                        }
                    }
                }
            }
        }
    }
}
