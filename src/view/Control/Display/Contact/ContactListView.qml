pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// One titled, collapsible section of a contact list. It never scrolls itself: its owner scrolls the enclosing
// flickable on updatePosition(). The selection of addresses is the owner's; the section only asks for changes.
ListView {
    id: mainItem

    property string title
    property bool showInitials: true
    property bool showDefaultAddress: true
    property bool showDisplayName: true
    property bool showActions: false
    property bool showContactMenu: true
    property string highlightText
    property bool displayNameCapitalization: true
    property bool selectionEnabled: true
    property bool multiSelectionEnabled: false
    property var selectedContacts: []
    property FriendGui highlightedContact: null
    property real sectionsPixelSize: Typography.h4.pixelSize
    property real sectionsWeight: Typography.h4.weight
    property real itemsRightMargin: Utils.getSizeWithScreenRatio(39)
    property bool expanded: true
    property real headerHeight: headerItem ? headerItem.height : 0
    property int lastMouseContainsIndex: -1
    property bool _moveToIndex: false
    // The search that the settings reactions run again; set by the list that holds the section.
    property MagicSearchProxy searchProxy: null

    signal contactDeletionRequested(FriendGui contact)
    signal contactSelected(FriendGui contact)
    signal addContactToSelection(var address)
    signal removeContactFromSelection(var indexInSelection)
    signal updatePosition
    signal contactActionTaken

    function selectIndex(index: int): void {
        if (expanded && index >= 0) {
            currentIndex = index;
            const item = itemAtIndex(index) as ContactListItem;
            if (item) {
                highlightedContact = item.searchResultItem;
                item.forceActiveFocus();
                updatePosition();
                _moveToIndex = false;
            } else {
                _moveToIndex = visible;
            }
        } else {
            currentIndex = -1;
            highlightedContact = null;
            if (headerItem)
                headerItem.forceActiveFocus();
            _moveToIndex = false;
        }
    }

    clip: true
    highlightFollowsCurrentItem: false
    cacheBuffer: 400
    implicitHeight: contentHeight
    spacing: expanded ? Utils.getSizeWithScreenRatio(4) : 0
    keyNavigationEnabled: false

    onYChanged: updatePosition()
    onExpandedChanged: {
        if (!expanded)
            updatePosition();
    }
    onVisibleChanged: {
        if (visible && !expanded)
            expanded = true;
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up) {
            if (!headerItem.activeFocus && currentIndex >= 0) {
                selectIndex(currentIndex - 1);
                event.accepted = true;
            }
        } else if (event.key === Qt.Key_Down) {
            if (expanded && model.count !== undefined && currentIndex < model.count - 1) {
                selectIndex(currentIndex + 1);
                event.accepted = true;
            }
        }
    }

    Timer {
        id: delaySelection

        interval: 100
        running: mainItem._moveToIndex
        onTriggered: {
            mainItem._moveToIndex = false;
            if (mainItem.count > mainItem.currentIndex)
                mainItem.selectIndex(mainItem.currentIndex);
            else
                mainItem._moveToIndex = true;
        }
    }

    Connections {
        target: SettingsCpp

        function onLdapConfigChanged() {
            if (SettingsCpp.syncLdapContacts && mainItem.searchProxy)
                mainItem.searchProxy.forceUpdate();
        }
        function onCardDAVAddressBookSynchronized() {
            console.log("card dav synchro update");
            if (mainItem.searchProxy)
                mainItem.searchProxy.forceUpdate();
        }
    }

    // A header of its own file: the list cannot make a header component bound to this one.
    header: Qt.createComponent("ContactListSectionHeader.qml", Component.PreferSynchronous, mainItem)

    delegate: ContactListItem {
        id: contactItem

        required property var model
        required property int index

        width: mainItem.width
        focus: true
        visible: mainItem.expanded
        // A row whose entry is being taken out has none.
        searchResultItem: model.$modelData ?? null
        showInitials: mainItem.showInitials && !!model.isStored
        showDefaultAddress: mainItem.showDefaultAddress
        showDisplayName: mainItem.showDisplayName
        showActions: mainItem.showActions
        showContactMenu: mainItem.showContactMenu && !!searchResultItem && searchResultItem.core.isStored
        highlightText: mainItem.highlightText
        displayNameCapitalization: mainItem.displayNameCapitalization
        selectionEnabled: mainItem.selectionEnabled
        multiSelectionEnabled: mainItem.multiSelectionEnabled
        selectedContacts: mainItem.selectedContacts
        itemsRightMargin: mainItem.itemsRightMargin
        isSelected: !!mainItem.highlightedContact && !!searchResultItem && mainItem.highlightedContact.core === searchResultItem.core
        isLastHovered: mainItem.lastMouseContainsIndex === index
        // The count is read so that the value follows rows created or removed above.
        previousInitial: {
            const rows = mainItem.count;
            const above = mainItem.itemAtIndex(index - 1) as ContactListItem;
            return above ? above.initial : undefined;
        }

        onIsSelectedChanged: {
            if (isSelected)
                mainItem.currentIndex = index;
        }
        onContactDeletionRequested: contact => mainItem.contactDeletionRequested(contact)
        onActionTaken: mainItem.contactActionTaken()
        onClicked: mouse => {
            if (mouse && mouse.button === Qt.RightButton)
                return;
            forceActiveFocus();
            mainItem.highlightedContact = searchResultItem;
            if (mainItem.multiSelectionEnabled) {
                const position = mainItem.selectedContacts.indexOf(selectionAddress);
                if (position === -1)
                    mainItem.addContactToSelection(selectionAddress);
                else
                    mainItem.removeContactFromSelection(position);
            }
            mainItem.contactSelected(searchResultItem);
            mainItem.updatePosition();
        }
        onContainsMouseChanged: containsMouse => {
            if (containsMouse)
                mainItem.lastMouseContainsIndex = index;
            else if (mainItem.lastMouseContainsIndex === index)
                mainItem.lastMouseContainsIndex = -1;
        }
    }
}
