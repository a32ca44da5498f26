pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import UtilsCpp 1.0
import Parlovox

// The input bar of a conversation: plain text with emoji, files picked or dropped, and voice messages recorded,
// reviewed and sent here. Text and files are only handed to the parent, which builds and sends the message.
Control.Control {
    id: mainItem

    property string text
    property TextArea textArea: null
    property int selectedFilesCount: 0
    property bool dropEnabled: true
    property bool isEphemeral: false
    property bool emojiVisible: false
    property bool callOngoing: false
    property ChatGui chat: null
    // Made at the first use: see ChatFileDialog.
    property var _fileDialog: null

    signal focusTextArea
    signal dropped(var files)
    signal validText(string text)
    // The parent empties the field once the message has gone: a send that fails keeps what was written.
    signal sendMessage
    signal emojiClicked
    signal composing

    // Keeps the local file URLs only, as paths; anything else is left out silently.
    function _emitFiles(files: var): void {
        var paths = [];
        for (var i = 0; i < files.length; ++i) {
            var url = String(files[i]);
            if (url.startsWith("file:"))
                paths.push(Utils.getSystemPathFromUri(url));
        }
        if (paths.length > 0)
            mainItem.dropped(paths);
    }

    function _openFileDialog(): void {
        if (!_fileDialog) {
            var component = Qt.createComponent("ChatFileDialog.qml");
            _fileDialog = component.createObject(mainItem, {
                "objectName": "fileDialog"
            });
            if (!_fileDialog) {
                console.warn("The file dialog could not be made: " + component.errorString());
                return;
            }
            _fileDialog.accepted.connect(() => mainItem._emitFiles(_fileDialog.selectedFiles));
        }
        // The window the composer is in now, also when it was put there after it was made.
        _fileDialog.parentWindow = mainItem.Window.window;
        _fileDialog.open();
    }

    leftPadding: Utils.getSizeWithScreenRatio(15)
    rightPadding: Utils.getSizeWithScreenRatio(15)
    topPadding: Utils.getSizeWithScreenRatio(16)
    bottomPadding: Utils.getSizeWithScreenRatio(16)

    onTextChanged: {
        if (mainItem.textArea && mainItem.textArea.text !== mainItem.text)
            mainItem.textArea.text = mainItem.text;
    }
    onFocusTextArea: {
        if (mainItem.textArea)
            mainItem.textArea.forceActiveFocus();
    }

    background: Rectangle {
        anchors.fill: parent
        color: DefaultStyle.grey_100
    }

    contentItem: sendingAreaStackView

    Control.StackView {
        id: sendingAreaStackView

        objectName: "sendingAreaStackView"
        initialItem: textAreaComp
        onHeightChanged: mainItem.height = height + mainItem.topPadding + mainItem.bottomPadding
    }


    Component {
        id: textAreaComp

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(16)

            PopupButton {
                id: emojiPickerButton

                objectName: "emojiPickerButton"
                style: ButtonStyle.noBackground
                icon.source: checked ? AppIcons.closeX : AppIcons.smiley
                popupY: -popup.height
                popup.width: Utils.getSizeWithScreenRatio(393)
                popup.height: Utils.getSizeWithScreenRatio(291)
                popup.onOpened: emojiPickerHost.item.forceActiveFocus()
                popup.onClosed: (emojiPickerHost.item as EmojiPicker).clearSearchField()
                popup.contentItem: emojiPickerHost
                // Made at the first opening and kept: the picker lays out a whole category of pictures, which
                // every conversation view, the main window's and the calls window's, made for a panel most never
                // open.
                readonly property ComponentHost _emojiPickerHost: ComponentHost {
                    id: emojiPickerHost

                    active: false
                    sourceComponent: EmojiPicker {
                        objectName: "emojiPicker"
                        editor: sendingTextArea
                    }
                }
            }

            BigButton {
                objectName: "attachButton"
                style: ButtonStyle.noBackground
                icon.source: AppIcons.paperclip
                onClicked: mainItem._openFileDialog()
            }

            Control.Control {
                id: sendingControl

                objectName: "sendingControl"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: mainItem.height - mainItem.topPadding - mainItem.bottomPadding
                leftPadding: Utils.getSizeWithScreenRatio(24)
                rightPadding: Utils.getSizeWithScreenRatio(20)
                topPadding: Utils.getSizeWithScreenRatio(12)
                bottomPadding: Utils.getSizeWithScreenRatio(12)

                background: inputBackground

                Rectangle {
                    id: inputBackground

                    objectName: "inputBackground"
                    anchors.fill: parent
                    radius: Utils.getSizeWithScreenRatio(35)
                    color: DefaultStyle.grey_0

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.IBeamCursor
                        onPressed: sendingTextArea.forceActiveFocus()
                    }
                }

                contentItem: sendingRow

                RowLayout {
                    id: sendingRow

                    Flickable {
                        id: sendingAreaFlickable

                        // Scrolls the least needed to show the rectangle r of the text.
                        function ensureVisible(r: rect): void {
                            if (contentX >= r.x)
                                contentX = r.x;
                            else if (contentX + width <= r.x + r.width)
                                contentX = r.x + r.width - width;
                            if (contentY >= r.y)
                                contentY = r.y;
                            else if (contentY + height <= r.y + r.height)
                                contentY = r.y + r.height - height;
                        }

                        objectName: "sendingAreaFlickable"
                        Layout.fillHeight: true
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        Layout.preferredWidth: sendingControl.width - sendingControl.leftPadding - sendingControl.rightPadding
                        clip: true
                        contentWidth: width
                        contentHeight: sendingTextArea.contentHeight
                        boundsBehavior: Flickable.StopAtBounds

                        onContentHeightChanged: {
                            var paddings = mainItem.topPadding + mainItem.bottomPadding + sendingControl.topPadding + sendingControl.bottomPadding;
                            var content = sendingTextArea.contentHeight;
                            if (content > mainItem.height - paddings && content < Utils.getSizeWithScreenRatio(100))
                                mainItem.height = content + paddings;
                        }

                        TextArea {
                            id: sendingTextArea

                            objectName: "sendingTextArea"
                            width: sendingAreaFlickable.width
                            height: implicitHeight
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.WordWrap
                            placeholderText: qsTr("chat_view_send_area_placeholder_text")
                            placeholderTextColor: DefaultStyle.main2_400
                            color: DefaultStyle.main2_700
                            font.pixelSize: Typography.p1.pixelSize
                            font.weight: Typography.p1.weight
                            Keys.priority: Keys.BeforeItem

                            Component.onCompleted: {
                                mainItem.textArea = sendingTextArea;
                                text = mainItem.text;
                            }
                            onTextChanged: {
                                if (mainItem.text !== text)
                                    mainItem.text = text;
                            }
                            onCursorRectangleChanged: sendingAreaFlickable.ensureVisible(cursorRectangle)
                            Keys.onPressed: event => {
                                event.accepted = false;
                                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !(event.modifiers & Qt.ShiftModifier)) {
                                    mainItem.sendMessage();
                                    event.accepted = true;
                                } else if (event.key === Qt.Key_Tab) {
                                    if (recordButton.visible)
                                        recordButton.forceActiveFocus(Qt.TabFocusReason);
                                    else
                                        sendMessageButton.forceActiveFocus(Qt.TabFocusReason);
                                    event.accepted = true;
                                }
                            }
                        }
                    }

                    RowLayout {
                        id: stackButton

                        objectName: "stackButton"
                        spacing: 0
                        Layout.preferredHeight: Math.max(recordButton.height, sendMessageButton.height)

                        BigButton {
                            id: recordButton

                            objectName: "recordButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.microphone
                            hoverEnabled: true
                            visible: sendingTextArea.text.length === 0 && mainItem.selectedFilesCount === 0
                            enabled: !mainItem.callOngoing
                            Control.ToolTip.text: enabled ? "" : qsTr("cannot_record_while_in_call_tooltip")
                            onClicked: sendingAreaStackView.push(voiceMessageRecordComp)
                        }

                        BigButton {
                            id: sendMessageButton

                            objectName: "sendMessageButton"
                            style: ButtonStyle.noBackgroundOrange
                            icon.source: AppIcons.paperPlaneRight
                            Layout.preferredHeight: height
                            visible: sendingTextArea.text.length > 0 || mainItem.selectedFilesCount > 0
                            onClicked: mainItem.sendMessage()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: voiceMessageRecordComp

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(16)

            RoundButton {
                objectName: "cancelVoiceButton"
                style: ButtonStyle.player
                shadowEnabled: true
                padding: Utils.getSizeWithScreenRatio(4)
                icon.source: AppIcons.closeX
                icon.width: Utils.getSizeWithScreenRatio(22)
                icon.height: Utils.getSizeWithScreenRatio(22)
                width: Utils.getSizeWithScreenRatio(30)
                Layout.preferredWidth: width
                Layout.preferredHeight: height
                onClicked: {
                    if (voiceMessage.chatMessage && mainItem.chat)
                        mainItem.chat.core.lDeleteMessage(voiceMessage.chatMessage);
                    sendingAreaStackView.pop();
                }
            }

            ChatAudioContent {
                id: voiceMessage

                objectName: "voiceMessage"
                recording: true
                Layout.fillWidth: true
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(48)
                chatMessageContentGui: chatMessage ? chatMessage.core.getVoiceRecordingContent() : null
                onHeightChanged: sendingAreaStackView.height = height
                onVoiceRecordingMessageCreationRequested: recorderGui => {
                    chatMessageObj = UtilsCpp.createVoiceRecordingMessage(recorderGui, mainItem.chat);
                }
                onChatMessageChanged: {
                    if (chatMessage && sendButton.sendVoiceRecordingOnCreated) {
                        chatMessage.core.lSend();
                        sendButton.sendVoiceRecordingOnCreated = false;
                        sendingAreaStackView.pop();
                    }
                }
            }

            BigButton {
                id: sendButton

                property bool sendVoiceRecordingOnCreated: false

                objectName: "sendVoiceButton"
                style: ButtonStyle.noBackgroundOrange
                icon.source: AppIcons.paperPlaneRight
                icon.width: Utils.getSizeWithScreenRatio(22)
                icon.height: Utils.getSizeWithScreenRatio(22)
                onClicked: {
                    if (voiceMessage.chatMessage) {
                        voiceMessage.chatMessage.core.lSend();
                        sendingAreaStackView.pop();
                    } else {
                        sendVoiceRecordingOnCreated = true;
                        voiceMessage.stopRecording();
                    }
                }
            }
        }
    }

    Rectangle {
        id: hoverContent

        objectName: "hoverContent"
        anchors.fill: parent
        z: 1
        color: DefaultStyle.main2_0
        radius: Utils.getSizeWithScreenRatio(20)
        visible: dropArea.state === "hover"

        EffectImage {
            anchors.centerIn: parent
            width: Utils.getSizeWithScreenRatio(37)
            height: Utils.getSizeWithScreenRatio(37)
            imageSource: AppIcons.filePlus
            colorizationColor: DefaultStyle.main2_500_main
        }

        DashRectangle {
            anchors.fill: parent
            radius: hoverContent.radius
            color: DefaultStyle.main2_500_main
        }
    }

    DropArea {
        id: dropArea

        objectName: "dropArea"
        anchors.fill: parent
        z: 2
        keys: ["text/uri-list"]
        visible: mainItem.dropEnabled
        enabled: mainItem.dropEnabled

        states: State {
            name: "hover"
        }

        onEntered: state = "hover"
        onExited: state = ""
        onDropped: drop => {
            state = "";
            if (drop.hasUrls)
                mainItem._emitFiles(drop.urls);
        }
    }
}
