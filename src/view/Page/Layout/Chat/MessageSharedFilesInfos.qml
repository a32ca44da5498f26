pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox

// The files exchanged in a conversation: its pictures and videos as square tiles, or its other files as rows. Each
// tile downloads or opens its file.
MessageInfosLayout {
    id: mainItem

    property ChatGui chatGui: null
    property int filter: ChatMessageFileProxy.FilterContentType.All
    property bool showAsSquare: false

    spacing: Utils.getSizeWithScreenRatio(25)
    tabbar.visible: false

    content: [
        GridView {
            id: gridView

            property bool loading: true
            readonly property bool documents: mainItem.filter === ChatMessageFileProxy.FilterContentType.Documents
            readonly property int quarter: Math.round(width / 4)

            objectName: "sharedFilesGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            cellWidth: documents ? width : quarter
            cellHeight: documents ? Utils.getSizeWithScreenRatio(69) : quarter
            model: ChatMessageFileProxy {
                chat: mainItem.chatGui
                filterType: mainItem.filter
                onModelAboutToBeReset: gridView.loading = true
                onModelReset: gridView.loading = false
            }
            delegate: FileView {
                required property var modelData

                objectName: "sharedFileTile"
                contentGui: modelData
                showAsSquare: mainItem.showAsSquare
                width: gridView.cellWidth - Utils.getSizeWithScreenRatio(2)
                height: gridView.cellHeight - Utils.getSizeWithScreenRatio(2)
            }

            BusyIndicator {
                objectName: "sharedFilesBusy"
                parent: gridView.contentItem
                anchors.centerIn: parent
                visible: gridView.loading
            }
            Text {
                objectName: "sharedFilesEmptyText"
                parent: gridView.contentItem
                anchors.centerIn: parent
                visible: !gridView.loading && gridView.count === 0
                font: Typography.p2l
                //: "No media"
                text: mainItem.filter === ChatMessageFileProxy.FilterContentType.Medias ? qsTr("no_shared_medias")
                //: "No document"
                                                                                         : qsTr("no_shared_documents")
            }
        },
        Item {
            Layout.fillHeight: true
        }
    ]
}
