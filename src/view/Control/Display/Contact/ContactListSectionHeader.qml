import QtQuick
import QtQuick.Layouts
import Parlovox

// The header of a contact section: its title and the button that shows or hides its rows. Its texts are those of
// the section, in the section's translation context.
FocusScope {
    id: headerItem

    readonly property ContactListView section: ListView.view as ContactListView

    objectName: "sectionHeader"
    width: section ? section.width : 0
    height: headerContents.implicitHeight

    ColumnLayout {
        id: headerContents

        width: parent.width
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: headerItem.section && headerItem.section.count > 0 ? headerTitleLayout.implicitHeight : 0
            Layout.bottomMargin: Utils.getSizeWithScreenRatio(4)

            RowLayout {
                id: headerTitleLayout

                anchors.fill: parent
                spacing: 0
                visible: !!headerItem.section && headerItem.section.count > 0

                Text {
                    objectName: "sectionTitle"
                    text: headerItem.section ? headerItem.section.title : ""
                    font.pixelSize: headerItem.section ? headerItem.section.sectionsPixelSize : Typography.h4.pixelSize
                    font.weight: headerItem.section ? headerItem.section.sectionsWeight : Typography.h4.weight
                }

                Item {
                    Layout.fillWidth: true
                }

                RoundButton {
                    id: headerExpandButton

                    readonly property bool expanded: !headerItem.section || headerItem.section.expanded

                    objectName: "headerExpandButton"
                    style: ButtonStyle.noBackground
                    icon.source: expanded ? AppIcons.upArrow : AppIcons.downArrow
                    Layout.rightMargin: headerItem.section ? headerItem.section.itemsRightMargin : 0
                    focus: true
                    Accessible.name: (expanded ? qsTranslate("ContactListView", "shrink_accessible_name")
                                               : qsTranslate("ContactListView", "expand_accessible_name"))
                                     .arg(headerItem.section ? headerItem.section.title : "")
                    onClicked: {
                        if (headerItem.section)
                            headerItem.section.expanded = !headerItem.section.expanded;
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        opacity: 0.5
                        color: DefaultStyle.main2_200
                        visible: headerExpandButton.activeFocus
                    }
                }
            }
        }
    }
}
