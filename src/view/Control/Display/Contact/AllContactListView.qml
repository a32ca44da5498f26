import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// The searchable contact picker: favourites, contacts and suggestions over one search. The root proxy runs the
// searches; each section's proxy follows it and keeps its own part of the shared results, with its own paging.
Flickable {
    id: mainItem

    property bool showInitials: true
    property bool showActions: false
    property bool showContactMenu: true
    property bool showFavorites: true
    property bool hideSuggestions: false
    property bool showMe: true
    property string highlightText: searchText
    property int sourceFlags: ParlovoxEnums.MagicSearchSource.All
    property bool selectionEnabled: true
    property bool multiSelectionEnabled: false
    property var selectedContacts: []
    property FriendGui highlightedContact: null
    property bool searchOnEmpty: true
    property bool loading: false
    property bool pauseSearch: false
    property string searchBarText
    property string searchText
    property var confInfoGui: null
    // Addresses no section offers: the members already in the call being added to.
    property var hiddenAddresses: []
    property real sectionsPixelSize: Typography.h4.pixelSize
    property real sectionsWeight: Typography.h4.weight
    property real sectionsSpacing: Utils.getSizeWithScreenRatio(18)
    property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
    property real itemsRightMargin: Utils.getSizeWithScreenRatio(39)
    property int count: favoritesList.count + contactsList.count + suggestionsList.count
    property bool haveContacts: count > 0
    property alias mainModel: magicSearchProxy
    // Rows are about 63 high: a page covers twice the list's height, and at least 20 rows.
    readonly property int _pageSize: Math.max(20, Math.round(2 * height / Utils.getSizeWithScreenRatio(63)))

    signal contactSelected(FriendGui contact)
    signal contactDeletionRequested(FriendGui contact)
    signal contactAddedToSelection(string address)
    signal contactRemovedFromSelection(string address)
    // A row's call or conversation button was used.
    signal contactActionTaken

    function selectContact(address: string): int {
        const index = contactsProxy.loadUntil(address);
        if (index !== -1)
            contactsList.selectIndex(index);
        return index;
    }

    // The selection is changed in place, so that an owner's binding to it holds.
    function addContactToSelection(address) {
        if (multiSelectionEnabled && selectedContacts.indexOf(address) === -1) {
            selectedContacts.push(address);
            selectedContactsChanged();
            contactAddedToSelection(address);
        }
    }

    function removeContactFromSelection(indexInSelection) {
        if (indexInSelection !== -1) {
            const address = selectedContacts[indexInSelection];
            selectedContacts.splice(indexInSelection, 1);
            selectedContactsChanged();
            contactRemovedFromSelection(address);
        }
    }

    function removeSelectedContactByAddress(address) {
        const index = selectedContacts.indexOf(address);
        if (index !== -1) {
            selectedContacts.splice(index, 1);
            selectedContactsChanged();
            contactRemovedFromSelection(address);
        }
    }

    function getFirstContact(): Item {
        const favorite = showFavorites ? favoritesList.itemAtIndex(0) : null;
        if (favorite)
            return favorite;
        const contact = contactsList.itemAtIndex(0);
        if (contact)
            return contact;
        return hideSuggestions ? null : suggestionsList.itemAtIndex(0);
    }

    function resetSelections() {
        highlightedContact = null;
        favoritesList.currentIndex = -1;
        contactsList.currentIndex = -1;
        suggestionsList.currentIndex = -1;
    }

    function findNextList(section, count, direction) {
        if (count === 3)
            return null;
        let next = null;
        if (section === favoritesList)
            next = direction > 0 ? contactsList : suggestionsList;
        else if (section === contactsList)
            next = direction > 0 ? suggestionsList : favoritesList;
        else if (section === suggestionsList)
            next = direction > 0 ? favoritesList : contactsList;
        if (!next)
            return null;
        if (next.model.count > 0)
            return next;
        return findNextList(next, count + 1, direction);
    }

    function updatePosition(section: ContactListView): void {
        Utils.updatePosition(mainItem, section);
    }

    // A new search text is taken only while searching is on, and an empty text only when it asks for everything.
    function updateSearchText(): void {
        if (!pauseSearch && (searchOnEmpty || searchBarText !== ""))
            searchText = searchBarText === "" ? "*" : searchBarText;
    }

    contentHeight: contentsLayout.height
    rightMargin: itemsRightMargin

    onSearchBarTextChanged: updateSearchText()
    onPauseSearchChanged: updateSearchText()
    onSearchTextChanged: loading = true
    onHighlightedContactChanged: {
        favoritesList.highlightedContact = highlightedContact;
        contactsList.highlightedContact = highlightedContact;
        suggestionsList.highlightedContact = highlightedContact;
    }
    onAtYEndChanged: {
        if (!atYEnd)
            return;
        if (favoritesProxy.haveMore && favoritesList.expanded && showFavorites)
            favoritesProxy.displayMore();
        else if (contactsProxy.haveMore && contactsList.expanded)
            contactsProxy.displayMore();
        else
            suggestionsProxy.displayMore();
    }
    Component.onCompleted: {
        if (confInfoGui) {
            for (let index = 0; index < confInfoGui.core.participants.length; ++index)
                selectedContacts.push(confInfoGui.core.getParticipantAddressAt(index));
            selectedContactsChanged();
        }
    }

    Behavior on contentY {
        NumberAnimation {
            duration: 500
            easing.type: Easing.OutExpo
        }
    }

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
            return;
        const direction = event.key === Qt.Key_Up ? -1 : 1;
        const start = suggestionsList.activeFocus ? suggestionsList : contactsList.activeFocus ? contactsList : favoritesList.activeFocus ? favoritesList : suggestionsList;
        const target = findNextList(start, 0, direction);
        if (target) {
            target.selectIndex(direction > 0 ? -1 : target.model.count - 1);
            event.accepted = true;
        }
    }

    Connections {
        target: SettingsCpp

        function onLdapConfigChanged() {
            if (SettingsCpp.syncLdapContacts)
                magicSearchProxy.forceUpdate();
        }
    }

    MagicSearchProxy {
        id: magicSearchProxy

        searchText: mainItem.searchText
        aggregationFlag: ParlovoxEnums.MagicSearchAggregation.Friend
        sourceFlags: mainItem.sourceFlags
        onResultsProcessed: {
            mainItem.loading = false;
            mainItem.contentY = 0;
        }
        onModelReset: mainItem.resetSelections()
        onInitialized: {
            if (mainItem.searchOnEmpty || searchText !== "") {
                mainItem.loading = true;
                forceUpdate();
            }
        }
    }

    MagicSearchProxy {
        id: favoritesProxy

        parentProxy: mainItem.mainModel
        hiddenAddresses: mainItem.hiddenAddresses
        showMe: mainItem.showMe
        filterType: MagicSearchProxy.FilteringTypes.Favorites
    }

    MagicSearchProxy {
        id: contactsProxy

        parentProxy: mainItem.mainModel
        hiddenAddresses: mainItem.hiddenAddresses
        filterType: MagicSearchProxy.FilteringTypes.App
                    | ((mainItem.searchText !== "*" && mainItem.searchText !== "") || SettingsCpp.syncLdapContacts
                       ? MagicSearchProxy.FilteringTypes.Ldap | MagicSearchProxy.FilteringTypes.CardDAV : 0)
        initialDisplayItems: mainItem._pageSize
        displayItemsStep: Math.floor(3 * initialDisplayItems / 2)
        onLocalFriendCreated: index => contactsList.selectIndex(index)
    }

    MagicSearchProxy {
        id: suggestionsProxy

        parentProxy: mainItem.mainModel
        hiddenAddresses: mainItem.hiddenAddresses
        filterType: mainItem.hideSuggestions ? MagicSearchProxy.FilteringTypes.None : MagicSearchProxy.FilteringTypes.Other
        initialDisplayItems: contactsProxy.haveMore && contactsList.expanded ? 0 : mainItem._pageSize
        displayItemsStep: Math.floor(3 * initialDisplayItems / 2)
        onInitialDisplayItemsChanged: maxDisplayItems = initialDisplayItems
        onModelReset: maxDisplayItems = initialDisplayItems
    }

    Control.ScrollBar.vertical: ScrollBar {
        id: scrollbar

        z: 1
        topPadding: Utils.getSizeWithScreenRatio(24)
        active: true
        interactive: true
        visible: mainItem.contentHeight > mainItem.height
        policy: Control.ScrollBar.AsNeeded
    }

    ColumnLayout {
        id: contentsLayout

        width: mainItem.width
        spacing: 0

        BusyIndicator {
            id: busyIndicator

            objectName: "busyIndicator"
            visible: mainItem.loading
            width: mainItem.busyIndicatorSize
            height: mainItem.busyIndicatorSize
            Layout.preferredWidth: mainItem.busyIndicatorSize
            Layout.preferredHeight: mainItem.busyIndicatorSize
            Layout.alignment: Qt.AlignCenter | Qt.AlignVCenter
        }

        ContactListView {
            id: favoritesList

            property alias proxy: favoritesProxy

            objectName: "favoritesList"
            title: qsTr("car_favorites_contacts_title")
            showDefaultAddress: false
            showInitials: mainItem.showInitials
            sectionsPixelSize: mainItem.sectionsPixelSize
            sectionsWeight: mainItem.sectionsWeight
            model: mainItem.showFavorites && (mainItem.searchBarText === "" || mainItem.searchBarText === "*") ? favoritesProxy : []
            searchProxy: mainItem.mainModel
            visible: contentHeight > 0
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            interactive: false
            highlightText: mainItem.highlightText
            showActions: mainItem.showActions
            showContactMenu: mainItem.showContactMenu
            selectionEnabled: mainItem.selectionEnabled
            multiSelectionEnabled: mainItem.multiSelectionEnabled
            selectedContacts: mainItem.selectedContacts
            itemsRightMargin: mainItem.itemsRightMargin
            onHighlightedContactChanged: mainItem.highlightedContact = highlightedContact
            onContactSelected: contact => mainItem.contactSelected(contact)
            onUpdatePosition: mainItem.updatePosition(favoritesList)
            onContactDeletionRequested: contact => mainItem.contactDeletionRequested(contact)
            onContactActionTaken: mainItem.contactActionTaken()
            onAddContactToSelection: address => mainItem.addContactToSelection(address)
            onRemoveContactFromSelection: index => mainItem.removeContactFromSelection(index)
        }

        ContactListView {
            id: contactsList

            objectName: "contactsList"
            title: qsTr("generic_address_picker_contacts_list_title")
            showDefaultAddress: false
            showInitials: mainItem.showInitials
            model: contactsProxy
            searchProxy: mainItem.mainModel
            visible: contentHeight > 0
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.topMargin: favoritesList.height > 0 ? Utils.getSizeWithScreenRatio(4) : 0
            interactive: false
            highlightText: mainItem.highlightText
            showActions: mainItem.showActions
            showContactMenu: mainItem.showContactMenu
            selectionEnabled: mainItem.selectionEnabled
            multiSelectionEnabled: mainItem.multiSelectionEnabled
            selectedContacts: mainItem.selectedContacts
            itemsRightMargin: mainItem.itemsRightMargin
            onHighlightedContactChanged: mainItem.highlightedContact = highlightedContact
            onContactSelected: contact => mainItem.contactSelected(contact)
            onUpdatePosition: mainItem.updatePosition(contactsList)
            onContactDeletionRequested: contact => mainItem.contactDeletionRequested(contact)
            onContactActionTaken: mainItem.contactActionTaken()
            onAddContactToSelection: address => mainItem.addContactToSelection(address)
            onRemoveContactFromSelection: index => mainItem.removeContactFromSelection(index)
        }

        ContactListView {
            id: suggestionsList

            objectName: "suggestionsList"
            title: qsTr("generic_address_picker_suggestions_list_title")
            showInitials: false
            showDefaultAddress: true
            showDisplayName: false
            model: suggestionsProxy
            searchProxy: mainItem.mainModel
            visible: contentHeight > 0
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.topMargin: contactsList.height + favoritesList.height > 0 ? Utils.getSizeWithScreenRatio(4) : 0
            interactive: false
            highlightText: mainItem.highlightText
            showActions: mainItem.showActions
            showContactMenu: mainItem.showContactMenu
            selectionEnabled: mainItem.selectionEnabled
            multiSelectionEnabled: mainItem.multiSelectionEnabled
            selectedContacts: mainItem.selectedContacts
            itemsRightMargin: mainItem.itemsRightMargin
            onHighlightedContactChanged: mainItem.highlightedContact = highlightedContact
            onContactSelected: contact => mainItem.contactSelected(contact)
            onUpdatePosition: mainItem.updatePosition(suggestionsList)
            onContactDeletionRequested: contact => mainItem.contactDeletionRequested(contact)
            onContactActionTaken: mainItem.contactActionTaken()
            onAddContactToSelection: address => mainItem.addContactToSelection(address)
            onRemoveContactFromSelection: index => mainItem.removeContactFromSelection(index)
        }
    }
}
