import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// A small button that toggles a floating panel, keeps the panel inside the window and clear of the button, and
// lets the keyboard walk the entries a page puts into it.
Button {
    id: mainItem

    property alias popup: popup
    property alias popupBackgroundColor: popupBackground.color
    property string popUpTitle: ""
    property int popupY: Math.trunc(mainItem.height)
    // Made the first time it is shown, as a button's shadow.
    property Item _shadow: null
    property Item _panelShadow: null

    function open() {
        popup.open();
    }

    function close() {
        popup.close();
    }

    function isFocusable(item: Item): bool {
        return item.activeFocusOnTab;
    }

    function hasFocusableChild(content: Item): bool {
        for (var i = 0; i < content.children.length; ++i)
            if (isFocusable(content.children[i]))
                return true;
        return false;
    }

    // The scope a page may wrap its entries in is never a stop itself: its first child is walked; so is the item of a
    // loader that makes the entries only while the panel shows.
    function _walkContainer(): Item {
        var content = popup.contentItem;
        if (content && content instanceof Loader)
            content = content.item;
        if (content && content instanceof FocusScope)
            return content.children.length > 0 ? content.children[0] : null;
        return content;
    }

    function _getNextItem(content: Item, index: int): Item {
        return PopupPlacementCpp.nextItem(content, index);
    }

    function _getPreviousItem(content: Item, index: int): Item {
        return PopupPlacementCpp.previousItem(content, index);
    }

    function getNextItem(index: int): Item {
        return _getNextItem(_walkContainer(), index);
    }

    function getPreviousItem(index: int): Item {
        return _getPreviousItem(_walkContainer(), index);
    }

    style: ButtonStyle.popupButton
    checked: popup.visible
    backgroundColor: checked ? pressedColor : hovered || activeFocus ? hoveredColor : color
    shadowEnabled: (activeFocus && !keyboardFocus) || hovered
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    icon.source: AppIcons.verticalDots
    icon.width: Utils.getSizeWithScreenRatio(24)
    icon.height: Utils.getSizeWithScreenRatio(24)
    implicitWidth: Utils.getSizeWithScreenRatio(30)
    implicitHeight: Utils.getSizeWithScreenRatio(30)
    Accessible.name: popup.visible ? qsTr("close_popup_panel_accessible_name").arg(popUpTitle) : qsTr("open_popup_panel_accessible_name").arg(popUpTitle)

    onShadowEnabledChanged: {
        if (shadowEnabled && !_shadow)
            _shadow = Qt.createComponent("ButtonShadow.qml").createObject(background, {
                "target": buttonBackground,
                "z": -1
            });
        if (_shadow) {
            _shadow.visible = shadowEnabled;
            _shadow.enabled = shadowEnabled;
        }
    }

    // At the press, so that the close policy's press outside never races the button: the press decides alone.
    onPressed: {
        if (popup.visible)
            popup.close();
        else
            popup.open();
    }

    Keys.onPressed: event => {
        if (mainItem.checked) {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Left || event.key === Qt.Key_Space) {
                mainItem.close();
                mainItem.forceActiveFocus(Qt.TabFocusReason);
                event.accepted = true;
            } else if (event.key === Qt.Key_Up) {
                const previous = mainItem.getPreviousItem(0);
                if (previous) {
                    previous.forceActiveFocus(Qt.BacktabFocusReason);
                    event.accepted = true;
                }
            } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Down) {
                const next = mainItem.getNextItem(-1);
                if (next) {
                    next.forceActiveFocus(Qt.TabFocusReason);
                    event.accepted = true;
                }
            }
        } else if (event.key === Qt.Key_Space) {
            mainItem.open();
            event.accepted = true;
        }
    }
    // Space is taken at release too, so that the keyboard never presses the button.
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Space)
            event.accepted = true;
    }

    // Not deferred: what is inside is found by name.
    background: backgroundFace
    readonly property Item _backgroundFace: Item {
        id: backgroundFace

        // Anchored once the control holds it: until then the control is not its parent.
        anchors.fill: parent ? mainItem : undefined

        Rectangle {
            id: buttonBackground

            objectName: "buttonBackground"
            anchors.fill: parent
            color: mainItem.backgroundColor
            radius: Utils.getSizeWithScreenRatio(40)
            border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
            border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
        }
    }

    contentItem: EffectImage {
        imageSource: mainItem.icon.source
        imageWidth: mainItem.icon.width
        imageHeight: mainItem.icon.height
        colorizationColor: mainItem.contentImageColor
    }

    // Places the popup once per turn of the event loop. It goes with the button, unlike a Qt.callLater call,
    // which could run the compiled placement of a button already destroyed (a row dropped by its list) and crash.
    Timer {
        id: positionLater

        interval: 0
        onTriggered: popup.updatePosition()
    }

    Control.Popup {
        id: popup

        function updatePosition() {
            if (!visible)
                return;
            const window = mainItem.Window.window;
            const origin = window ? mainItem.mapFromItem(window.contentItem, 0, 0) : Qt.point(0, 0);
            const windowSize = window ? Qt.size(window.width, window.height) : Qt.size(0, 0);
            const place = PopupPlacementCpp.place(mainItem.popupY, Qt.size(width, height), padding, origin, windowSize, Qt.size(mainItem.width, mainItem.height));
            x = place.x;
            y = place.y;
        }

        parent: mainItem
        x: 0
        y: mainItem.popupY
        visible: false
        padding: Utils.getSizeWithScreenRatio(10)
        closePolicy: Control.Popup.CloseOnPressOutsideParent | Control.Popup.CloseOnPressOutside | Control.Popup.CloseOnEscape

        // The panel's shadow is made the first time the panel shows.
        onVisibleChanged: {
            if (visible && !mainItem._panelShadow)
                mainItem._panelShadow = Qt.createComponent("ButtonShadow.qml").createObject(background, {
                    "objectName": "panelShadow",
                    "target": popupBackground,
                    "z": -1,
                    "opacity": 0.4
                });
            if (mainItem._panelShadow)
                mainItem._panelShadow.visible = visible;
            positionLater.restart();
        }
        onWidthChanged: positionLater.restart()
        onHeightChanged: positionLater.restart()
        // A page's entries behind an inactive loader or host are made when the panel first shows, and kept.
        onAboutToShow: {
            if (contentItem instanceof Loader)
                contentItem.active = true;
            else if (contentItem instanceof ComponentHost)
                (contentItem as ComponentHost).active = true;
        }

        Connections {
            target: mainItem.Window.window

            function onWidthChanged() {
                positionLater.restart();
            }

            function onHeightChanged() {
                positionLater.restart();
            }
        }

        // Not deferred: what is inside is found by name.
        background: popup.popupFace
        readonly property Item popupFace: Item {
            anchors.fill: parent

            Rectangle {
                id: popupBackground

                objectName: "popupBackground"
                anchors.fill: parent
                color: DefaultStyle.grey_0
                radius: Utils.getSizeWithScreenRatio(16)
            }

            // Presses on the empty parts of the panel go nowhere.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
            }
        }
    }
}
