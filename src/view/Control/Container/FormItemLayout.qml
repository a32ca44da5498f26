import QtQuick
import QtQuick.Layouts
import Parlovox

// Frames one field of a form: label with its mandatory mark, help button and indication above it, and under it an
// error line that clears itself 5 s after it was set and scrolls the nearest flickable to show the whole field.
FocusScope {
    id: mainItem

    property alias contentItem: contentItem.data
    property string label: ""
    property string labelIndication: ""
    property string tooltip: ""
    property bool mandatory: false
    property int errorTextTopMargin: 0
    property alias errorTextItem: errorText
    property alias errorMessage: errorText.text
    property bool enableErrorText: false
    property bool errorTextVisible: errorText.isVisible

    function clearErrorText() {
        errorText.clear();
    }

    // The first ancestor with a content item ends the walk: a flickable is scrolled just enough, vertically only;
    // any other control (a popup's or dialog's content, another form item) is left as it is.
    function _scrollIntoView() {
        let candidate = mainItem.parent;
        while (candidate) {
            if (candidate.contentItem !== undefined) {
                if (candidate.contentItem) {
                    const top = mainItem.mapToItem(candidate.contentItem, 0, 0).y;
                    if (candidate.contentY > top)
                        candidate.contentY = top;
                    else if (candidate.contentY + candidate.height < top + mainItem.height)
                        candidate.contentY = top + mainItem.height - candidate.height;
                }
                return;
            }
            candidate = candidate.parent;
        }
    }

    implicitHeight: layout.implicitHeight

    onErrorMessageChanged: {
        if (errorMessage.length > 0)
            _scrollIntoView();
    }

    ColumnLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: Utils.getSizeWithScreenRatio(5)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(8)
            Layout.fillWidth: true

            Text {
                objectName: "label"
                visible: mainItem.label.length > 0
                text: mainItem.label + (mainItem.mandatory ? "*" : "")
                color: contentItem.activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.main2_600
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: Typography.p2.pixelSize
                font.weight: Typography.p2.weight
            }

            Item {
                Layout.fillWidth: true
            }

            PopupButton {
                objectName: "helpButton"
                visible: mainItem.tooltip.length > 0
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.noBackground
                icon.source: AppIcons.info
                popUpTitle: mainItem.label
                popup.contentItem: Text {
                    text: mainItem.tooltip
                }
            }

            Text {
                objectName: "indication"
                visible: mainItem.labelIndication.length > 0
                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                font.weight: Utils.getSizeWithScreenRatio(300)
                text: mainItem.labelIndication
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: childrenRect.height

            FocusScope {
                id: contentItem

                objectName: "contentHolder"
                focus: true
                anchors.left: parent.left
                anchors.right: parent.right
                height: childrenRect.height
            }

            // The error line is always there, so the layout's height does not change with a message.
            TemporaryText {
                id: errorText

                objectName: "errorText"
                anchors.top: contentItem.bottom
                anchors.topMargin: mainItem.errorTextTopMargin
            }
        }
    }
}
