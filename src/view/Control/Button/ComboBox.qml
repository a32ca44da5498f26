pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The drop-down selector. Entries are strings, objects ({text, img, value, flag...}) or rows of a list model.
Control.ComboBox {
    id: mainItem

    property alias listView: listView
    property string constantImageSource
    property real pixelSize: Typography.p1.pixelSize
    property real weight: Typography.p1.weight
    property real leftMargin: Utils.getSizeWithScreenRatio(10)
    property bool oneLine: false
    property bool shadowEnabled: activeFocus || hovered
    property string flagRole
    property var indicatorColor: DefaultStyle.main2_600
    property int indicatorRightMargin: Utils.getSizeWithScreenRatio(20)
    // Focus that came by Tab or Backtab, as the focus helper reports it for any item.
    property bool keyboardFocus: activeFocus && (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason)
    property color textColor: DefaultStyle.main2_600
    property color disabledTextColor: DefaultStyle.grey_400
    property color borderColor: DefaultStyle.grey_200
    property color disabledBorderColor: DefaultStyle.grey_400
    property color activeFocusedBorderColor: DefaultStyle.main1_500_main
    property color keyboardFocusedBorderColor: DefaultStyle.main2_900
    property real borderWidth: Utils.getSizeWithScreenRatio(1)
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
    property color color: DefaultStyle.grey_100
    property color disabledColor: DefaultStyle.grey_200

    // The shown text, flag and icon follow currentIndex only; an index without an entry keeps them.
    function _showCurrentEntry() {
        let entry = model ? model[currentIndex] : undefined;
        if (!entry && model && typeof model.getAt === "function")
            entry = model.getAt(currentIndex);
        if (!entry)
            return;
        if (textRole)
            selectedItemText.text = entry[textRole] !== undefined ? entry[textRole] : "";
        else if (entry.text)
            selectedItemText.text = entry.text;
        else
            selectedItemText.text = entry ? entry : "";
        if (flagRole)
            selectedItemFlag.text = entry[flagRole] !== undefined ? entry[flagRole] : "";
        selectedItemImg.imageSource = constantImageSource ? constantImageSource : entry.img ? entry.img : "";
    }

    leftPadding: Utils.getSizeWithScreenRatio(10)
    rightPadding: (indicator ? indicator.width : 0) + indicatorRightMargin

    onCurrentIndexChanged: _showCurrentEntry()
    onConstantImageSourceChanged: {
        if (constantImageSource)
            selectedItemImg.imageSource = constantImageSource;
    }
    Component.onCompleted: _showCurrentEntry()

    Keys.onPressed: event => {
        if (!contentItem.activeFocus && (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return)) {
            popup.open();
            event.accepted = true;
        }
    }

    // Without names inside, so that the box defers it and a derived box can set it up by name.
    background: ComboBoxFace {
        radius: Math.round(mainItem.height / 2)
        fillColor: mainItem.enabled ? mainItem.color : mainItem.disabledColor
        borderColor: !mainItem.enabled ? mainItem.disabledBorderColor : mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.activeFocus || mainItem.listPopup.opened ? mainItem.activeFocusedBorderColor : mainItem.borderColor
        borderWidth: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
        shadowed: mainItem.shadowEnabled
    }

    // Not deferred: its parts are read by name.
    contentItem: contentFace
    readonly property Item _contentFace: RowLayout {
        id: contentFace

        spacing: Utils.getSizeWithScreenRatio(5)

        EffectImage {
            id: selectedItemImg

            objectName: "selectedItemImg"
            Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(24) : 0
            Layout.preferredHeight: visible ? Utils.getSizeWithScreenRatio(24) : 0
            Layout.leftMargin: mainItem.leftMargin
            imageSource: mainItem.constantImageSource ? mainItem.constantImageSource : ""
            colorizationColor: mainItem.enabled ? mainItem.textColor : mainItem.disabledTextColor
            visible: String(imageSource) !== ""
            fillMode: Image.PreserveAspectFit
        }

        Text {
            id: selectedItemFlag

            objectName: "selectedItemFlag"
            Layout.preferredWidth: implicitWidth
            Layout.leftMargin: selectedItemImg.visible ? 0 : Utils.getSizeWithScreenRatio(5)
            Layout.alignment: Qt.AlignCenter
            color: mainItem.enabled ? mainItem.textColor : mainItem.disabledTextColor
            font.family: DefaultStyle.flagFont
            font.pixelSize: mainItem.pixelSize
            font.weight: mainItem.weight
        }

        Text {
            id: selectedItemText

            objectName: "selectedItemText"
            Layout.fillWidth: true
            Layout.leftMargin: selectedItemImg.visible ? 0 : Utils.getSizeWithScreenRatio(5)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
            Layout.alignment: Qt.AlignCenter
            color: mainItem.enabled ? mainItem.textColor : mainItem.disabledTextColor
            elide: Text.ElideRight
            maximumLineCount: mainItem.oneLine ? 1 : 2
            wrapMode: Text.WrapAnywhere
            font.family: DefaultStyle.defaultFont
            font.pixelSize: mainItem.pixelSize
            font.weight: mainItem.weight
        }
    }

    // Without a name, so that the box defers it and a derived box can set it up by name.
    indicator: EffectImage {
        objectName: "indicator"
        z: 1
        anchors.right: mainItem.right
        anchors.rightMargin: mainItem.indicatorRightMargin
        anchors.verticalCenter: mainItem.verticalCenter
        imageSource: AppIcons.downArrow
        width: Utils.getSizeWithScreenRatio(15)
        height: Utils.getSizeWithScreenRatio(15)
        fillMode: Image.PreserveAspectFit
        colorizationColor: mainItem.indicatorColor
        transformOrigin: Item.Center
        rotation: popup.opened ? 180 : 0

        Behavior on rotation {
            NumberAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }
    }

    // Made with the box, so that a derived box can set the list's popup up by name.
    popup: listPopup
    readonly property Control.Popup listPopup: Control.Popup {
        id: popup

        y: mainItem.height - 1
        width: mainItem.width
        // No taller than the window the box is in.
        implicitHeight: Math.min(listView.implicitHeight, mainItem.Window.window ? mainItem.Window.window.height : Infinity)
        padding: Utils.getSizeWithScreenRatio(1)

        onOpened: {
            listView.positionViewAtIndex(listView.currentIndex, ListView.Center);
            listView.forceActiveFocus();
        }

        contentItem: listView
        readonly property Item _listView: ListView {
            id: listView

            objectName: "listView"
            // Hidden until the popup holds it, as a list inside a closed popup is: no rows are laid out before.
            visible: !!parent
            clip: true
            implicitHeight: contentHeight
            height: popup.height
            model: visible ? mainItem.model : []
            currentIndex: mainItem.highlightedIndex >= 0 ? mainItem.highlightedIndex : 0
            highlightFollowsCurrentItem: true
            highlightMoveDuration: -1
            highlightMoveVelocity: -1
            Control.ScrollIndicator.vertical: Control.ScrollIndicator {}

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                    event.accepted = true;
                    mainItem.currentIndex = listView.currentIndex;
                    popup.close();
                }
            }

            // From its own file, as a list view of Qt 6.4 makes no highlight from a component bound to this file;
            // owned by the list, which holds no reference the script engine would see.
            highlight: Qt.createComponent("ComboBoxHighlight.qml", Component.PreferSynchronous, listView)

            delegate: Item {
                id: row

                required property int index
                required property var model
                readonly property var entry: model.modelData !== undefined ? model.modelData : undefined
                readonly property var listEntry: model["$modelData"]
                readonly property string rowText: entry !== undefined ? (mainItem.textRole ? entry[mainItem.textRole] : entry.text ? entry.text : entry) : listEntry ? (mainItem.textRole ? listEntry[mainItem.textRole] : listEntry) : ""

                width: mainItem.width
                height: mainItem.height
                Accessible.name: rowText

                RowLayout {
                    anchors.fill: parent

                    EffectImage {
                        id: delegateImg

                        Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(20) : 0
                        Layout.leftMargin: Utils.getSizeWithScreenRatio(10)
                        imageWidth: Utils.getSizeWithScreenRatio(20)
                        imageSource: row.entry !== undefined && row.entry.img ? row.entry.img : ""
                        visible: String(imageSource) !== ""
                        fillMode: Image.PreserveAspectFit
                    }

                    Text {
                        id: flagItem

                        Layout.preferredWidth: implicitWidth
                        Layout.leftMargin: delegateImg.visible ? 0 : Utils.getSizeWithScreenRatio(5)
                        Layout.alignment: Qt.AlignCenter
                        visible: mainItem.flagRole !== ""
                        font.family: DefaultStyle.flagFont
                        font.pixelSize: mainItem.pixelSize
                        font.weight: mainItem.weight
                        text: mainItem.flagRole ? (row.entry !== undefined ? row.entry[mainItem.flagRole] : row.listEntry ? row.listEntry[mainItem.flagRole] : "") || "" : ""
                    }

                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: delegateImg.visible ? 0 : flagItem.visible ? Utils.getSizeWithScreenRatio(5) : Utils.getSizeWithScreenRatio(25)
                        Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
                        Layout.alignment: Qt.AlignCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        wrapMode: Text.WrapAnywhere
                        font.family: DefaultStyle.defaultFont
                        font.pixelSize: Utils.getSizeWithScreenRatio(15)
                        font.weight: Font.Normal
                        text: row.rowText
                    }
                }

                MouseArea {
                    id: rowMouseArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        mainItem.currentIndex = row.index;
                        popup.close();
                    }

                    Rectangle {
                        anchors.fill: parent
                        opacity: 0.1
                        radius: Utils.getSizeWithScreenRatio(15)
                        color: DefaultStyle.main2_500_main
                        visible: rowMouseArea.containsMouse
                    }
                }
            }
        }

        background: popupFace
        readonly property Item _popupFace: Item {
            id: popupFace

            implicitWidth: mainItem.width
            implicitHeight: Utils.getSizeWithScreenRatio(30)

            Rectangle {
                id: cboxBg

                anchors.fill: parent
                radius: Utils.getSizeWithScreenRatio(15)
            }

            ShadowEffect {
                anchors.fill: cboxBg
                source: cboxBg
                transparentBorder: true
                radius: 3.2
                samples: 9
                color: DefaultStyle.grey_1000
                opacity: 0.1
            }
        }
    }
}
