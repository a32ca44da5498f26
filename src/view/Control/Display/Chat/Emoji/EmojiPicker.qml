pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import UtilsCpp 1.0
import Parlovox

// The whole emoji catalogue to pick one emoji from: category icons with a search, one titled grid per category and
// six skin-tone swatches. A chosen emoji's text comes back from its picture's file name; it goes into the attached
// editor, if any, and out through emojiClicked. Draws no background: the host popup's shows between the cells.
ColumnLayout {
    id: mainItem

    property var editor
    property EmojiModel model: EmojiModel {
        id: emojiModel

        iconsPath: "image://emoji/emojiSvgs/"
        iconsType: ".svg"
    }
    property list<string> categories: ["Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink", "Activities", "Travel & Places", "Objects", "Symbols", "Flags"]
    property ListModel searchModel: ListModel {}
    property bool searchMode: false
    property int skinColor: -1

    signal emojiClicked(string emoji)

    function openSearch(): void {
        searchMode = true;
        searchField.widthSize = categoriesRow.width - Utils.getSizeWithScreenRatio(25);
        list.model = 1;
        searchField.forceActiveFocus();
    }

    function clearSearchField(): void {
        searchMode = false;
        searchField.widthSize = 0;
        list.model = mainItem.categories;
        searchField.text = "";
    }

    function refreshSearchModel(): void {
        searchModel.clear();
        const found = mainItem.model.search(searchField.text, mainItem.skinColor);
        for (let i = 0; i < found.length; ++i)
            searchModel.append({
                "path": found[i]
            });
    }

    function changeSkinColor(index: int): void {
        if (index === skinColors.current)
            return;
        skinColors.itemAt(skinColors.current + 1).scale = 0.6;
        skinColors.itemAt(index + 1).scale = 1;
        skinColors.current = index;
        mainItem.skinColor = index;
    }

    function highlightCategory(index: int): void {
        if (index !== cateIcons.current)
            cateIcons.current = index;
    }

    // Printable text only: white space, control keys and shortcuts go on to the host, whose popup closes on Escape
    // and Space.
    Keys.onPressed: event => {
        if (!(mainItem.activeFocus || mainItem.focus) || event.text.trim() === "" || /[\x00-\x1f\x7f]/.test(event.text) || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return;
        openSearch();
        searchField.text = event.text;
        event.accepted = true;
    }

    RowLayout {
        id: categoriesRow

        objectName: "categoriesRow"
        Layout.preferredWidth: mainItem.width - Utils.getSizeWithScreenRatio(15)
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(35)
        Layout.leftMargin: Utils.getSizeWithScreenRatio(5)
        Layout.alignment: Qt.AlignCenter
        spacing: searchField.widthSize > 0 ? Utils.getSizeWithScreenRatio(7) : Utils.getSizeWithScreenRatio(17)
        clip: true

        Image {
            id: searchIcon

            objectName: "searchIcon"
            // Its size before the picture has loaded, so that the row and the click area stand at once.
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(21)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(21)
            visible: !mainItem.searchMode
            source: "image://emoji/icons/search.svg"
            sourceSize.width: Utils.getSizeWithScreenRatio(21)
            sourceSize.height: Utils.getSizeWithScreenRatio(21)

            PointingHandMouseArea {
                anchors.fill: parent
                onClicked: mainItem.openSearch()
            }
        }

        Image {
            id: closeIcon

            objectName: "closeIcon"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(21)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(21)
            visible: mainItem.searchMode
            source: "image://emoji/icons/close.svg"
            sourceSize.width: Utils.getSizeWithScreenRatio(21)
            sourceSize.height: Utils.getSizeWithScreenRatio(21)

            PointingHandMouseArea {
                anchors.fill: parent
                onClicked: mainItem.clearSearchField()
            }
        }

        TextField {
            id: searchField

            property int widthSize: 0

            objectName: "searchField"
            Layout.preferredWidth: widthSize
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
            visible: widthSize > 0
            placeholderText: "Search Emoji"
            onTextChanged: text !== "" ? mainItem.refreshSearchModel() : mainItem.searchModel.clear()

            Behavior on widthSize {
                NumberAnimation {
                    duration: 400
                    easing.type: Easing.Linear
                }
            }

            background: Rectangle {
                radius: Utils.getSizeWithScreenRatio(10)
                border.color: DefaultStyle.main1_500_main
            }
        }

        Repeater {
            id: cateIcons

            readonly property list<string> blackSvg: ["emoji-smiley.svg", "emoji-people.svg", "emoji-animal.svg", "emoji-food.svg", "emoji-activity.svg", "emoji-travel.svg", "emoji-object.svg", "emoji-symbol.svg", "emoji-flag.svg"]
            readonly property list<string> blueSvg: ["emoji-smiley-blue.svg", "emoji-people-blue.svg", "emoji-animal-blue.svg", "emoji-food-blue.svg", "emoji-activity-blue.svg", "emoji-travel-blue.svg", "emoji-object-blue.svg", "emoji-symbol-blue.svg", "emoji-flag-blue.svg"]
            property int current: 0

            model: 9
            delegate: Image {
                id: icon

                required property int index

                objectName: "categoryIcon" + index
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                source: "image://emoji/icons/" + (icon.index === cateIcons.current ? cateIcons.blueSvg[icon.index] : cateIcons.blackSvg[icon.index])
                sourceSize.width: Utils.getSizeWithScreenRatio(20)
                sourceSize.height: Utils.getSizeWithScreenRatio(20)

                PointingHandMouseArea {
                    anchors.fill: parent
                    onClicked: {
                        mainItem.highlightCategory(icon.index);
                        list.positionViewAtIndex(icon.index, ListView.Beginning);
                    }
                }
            }
        }
    }

    ListView {
        id: list

        readonly property bool searching: typeof model === "number"

        objectName: "emojiList"
        // Sized before the layout runs, so that the first sections are made with their column count.
        width: mainItem.width
        height: Utils.getSizeWithScreenRatio(250)
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: mainItem.categories
        spacing: Utils.getSizeWithScreenRatio(30)
        topMargin: Utils.getSizeWithScreenRatio(7)
        bottomMargin: Utils.getSizeWithScreenRatio(7)
        leftMargin: Utils.getSizeWithScreenRatio(12)
        clip: true

        // The icon always names the section at the top of the view.
        onContentYChanged: {
            var index = indexAt(0, contentY + 15);
            if (index !== -1)
                mainItem.highlightCategory(index);
        }

        delegate: GridLayout {
            id: grid

            required property int index
            property string category: list.searching ? "Search Result" : mainItem.categories[index]
            property int columnCount: Math.round(list.width / Utils.getSizeWithScreenRatio(50))
            property int sc: category === "People & Body" ? mainItem.skinColor : -1

            objectName: "section" + index
            width: list.width
            columns: columnCount
            columnSpacing: Utils.getSizeWithScreenRatio(5)

            Text {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                Layout.columnSpan: grid.columnCount > 0 ? grid.columnCount : 1
                Layout.bottomMargin: Utils.getSizeWithScreenRatio(8)
                text: grid.category
                color: Qt.rgba(0, 0, 0, 0.5)
                font.pixelSize: Utils.getSizeWithScreenRatio(15)
                horizontalAlignment: Text.AlignLeft
                leftPadding: Utils.getSizeWithScreenRatio(6)
            }

            Repeater {
                model: list.searching ? mainItem.searchModel : mainItem.model.count(grid.category)
                delegate: Rectangle {
                    id: cell

                    required property int index
                    // A row of the search results names its picture; a category's cells are counted. Asked of the
                    // row rather than of the list, whose mode changes before the old rows go.
                    required property var model
                    readonly property var foundPath: model.path

                    objectName: "emojiCell"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(40)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
                    radius: Utils.getSizeWithScreenRatio(40)
                    color: mouseArea.containsMouse ? "#e6e6e6" : "#ffffff"

                    Image {
                        id: emojiSvg

                        objectName: "emojiSvg"
                        anchors.centerIn: parent
                        source: cell.foundPath !== undefined ? cell.foundPath : mainItem.model.path(grid.category, cell.index, grid.sc)
                        sourceSize.width: Utils.getSizeWithScreenRatio(30)
                        sourceSize.height: Utils.getSizeWithScreenRatio(30)
                        asynchronous: true
                    }

                    PointingHandMouseArea {
                        id: mouseArea

                        anchors.fill: parent
                        onClicked: {
                            var text = Utils.codepointFromFilename(UtilsCpp.getFilename(emojiSvg.source));
                            if (mainItem.editor)
                                mainItem.editor.insert(mainItem.editor.cursorPosition, text);
                            mainItem.emojiClicked(text);
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(35)
        Layout.alignment: Qt.AlignCenter
        spacing: 10

        Repeater {
            id: skinColors

            readonly property list<color> colors: ["#ffb84d", "#ffdab3", "#d2a479", "#ac7139", "#734b26", "#26190d"]
            property int current: -1

            model: 6
            onItemAdded: (index, item) => {
                if (index === 0)
                    item.scale = 1;
            }
            delegate: Rectangle {
                id: colorRect

                required property int index

                objectName: "skinSwatch" + index
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                Layout.bottomMargin: Utils.getSizeWithScreenRatio(3)
                radius: Utils.getSizeWithScreenRatio(30)
                color: skinColors.colors[index]
                scale: 0.65

                Behavior on scale {
                    NumberAnimation {
                        duration: 100
                        easing.type: Easing.Linear
                    }
                }

                PointingHandMouseArea {
                    anchors.fill: parent
                    onClicked: {
                        mainItem.changeSkinColor(colorRect.index - 1);
                        if (mainItem.searchMode)
                            mainItem.refreshSearchModel();
                    }
                }
            }
        }
    }
}
