import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The frame of a contact's page: a banner that starts with the contact's avatar, one main button, the presence note
// card and the detail area below. Wide, the banner and the button stand side by side and the card gets a row of
// its own; narrow, everything stacks and the second-line items show under the banner.
ColumnLayout {
    id: mainItem

    property FriendGui contact: null
    property alias button: rightButton
    property alias content: detailLayout.children
    property alias bannerContent: bannerLayout.children
    property alias secondLineContent: verticalLayoutSecondLine.children
    property real minimumWidthForSwitchintToRowLayout: Utils.getSizeWithScreenRatio(756)
    property var useVerticalLayout: width < minimumWidthForSwitchintToRowLayout
    readonly property bool _haveNote: !!contact && !!contact.core && contact.core.presenceNote.length > 0

    spacing: Utils.getSizeWithScreenRatio(30)

    // One unit of the grid's margin for one pass after it was made or shown: made while hidden, the grid keeps the
    // sizes its items had then until its own size changes.
    property real _relayoutNudge: 0

    onUseVerticalLayoutChanged: columnsUpdate.restart()
    onVisibleChanged: {
        if (visible)
            relayout.restart();
    }
    Component.onCompleted: {
        topGrid.columns = useVerticalLayout ? 1 : 3;
        relayout.restart();
    }

    // The grid takes a new column count only once the width change that caused it has been laid out.
    Timer {
        id: columnsUpdate

        interval: 0
        onTriggered: topGrid.columns = mainItem.useVerticalLayout ? 1 : 3
    }
    Timer {
        id: relayout

        interval: 0
        onTriggered: {
            mainItem._relayoutNudge = mainItem._relayoutNudge === 0 ? 1 : 0;
            if (mainItem._relayoutNudge !== 0)
                restart();
        }
    }

    GridLayout {
        id: topGrid

        objectName: "topGrid"
        Layout.fillWidth: true
        Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(64) + mainItem._relayoutNudge
        Layout.topMargin: Utils.getSizeWithScreenRatio(56)
        flow: GridLayout.LeftToRight
        // In row mode one column per child of the grid, the hidden second-line item included.
        columns: 3
        rows: 1
        columnSpacing: Utils.getSizeWithScreenRatio(49)
        rowSpacing: Utils.getSizeWithScreenRatio(27)

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(16)
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(341)
            Layout.fillWidth: true

            RowLayout {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(341)
                Layout.fillWidth: true

                Control.Control {
                    objectName: "banner"
                    Layout.fillWidth: true
                    // Never narrower than the avatar and the items given to the banner.
                    Layout.minimumWidth: implicitWidth
                    width: Utils.getSizeWithScreenRatio(734)
                    height: Utils.getSizeWithScreenRatio(100)
                    rightPadding: Utils.getSizeWithScreenRatio(21)

                    background: GradientRectangle {
                        anchors.fill: parent
                        anchors.leftMargin: avatar.width / 2
                        radius: Utils.getSizeWithScreenRatio(15)
                        borderGradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop {
                                position: 0.0
                                color: DefaultStyle.grey_100
                            }
                            GradientStop {
                                position: 1.0
                                color: DefaultStyle.main2_200
                            }
                        }
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop {
                                position: 0.0
                                color: DefaultStyle.grey_0
                            }
                            GradientStop {
                                position: 1.0
                                color: DefaultStyle.grey_100
                            }
                        }
                    }
                    contentItem: bannerLayout

                    RowLayout {
                        id: bannerLayout

                        spacing: Utils.getSizeWithScreenRatio(32)

                        Avatar {
                            id: avatar

                            objectName: "avatar"
                            contact: mainItem.contact
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(100)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
                        }
                    }
                }
            }
            PresenceNoteLayout {
                objectName: "columnPresenceNote"
                visible: mainItem._haveNote && mainItem.useVerticalLayout
                friendGui: mainItem.contact
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(412)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(85)
            }
        }
        Item {
            id: verticalLayoutSecondLine

            objectName: "verticalLayoutSecondLine"
            visible: mainItem.useVerticalLayout
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
        }
        MediumButton {
            id: rightButton

            objectName: "rightButton"
            Layout.alignment: Qt.AlignHCenter
            style: ButtonStyle.main
        }
    }
    Rectangle {
        objectName: "rowPresenceNote"
        color: "transparent"
        visible: mainItem._haveNote && !mainItem.useVerticalLayout
        Layout.fillWidth: true
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(79)

        PresenceNoteLayout {
            anchors.centerIn: parent
            friendGui: mainItem.contact
            width: Utils.getSizeWithScreenRatio(412)
            height: Utils.getSizeWithScreenRatio(85)
        }
    }
    StackLayout {
        id: detailLayout

        objectName: "detailLayout"
        Layout.alignment: Qt.AlignCenter
        Layout.topMargin: mainItem.useVerticalLayout ? 0 : Utils.getSizeWithScreenRatio(30)
        Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(64)
        Layout.bottomMargin: Utils.getSizeWithScreenRatio(53)
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
