import QtQuick
import QtTest
import Parlovox

// The desktop notification windows as components: the frame's size and deletion request, the call card that goes
// as soon as the call stops ringing, and the message card.
TestCase {
    id: testCase

    name: "NotificationCards"
    width: 200
    height: 200
    visible: true
    when: windowShown

    // Stands in for a call handle until calls reach the interface: its state, and the requests made to it.
    Component {
        id: callComponent

        QtObject {
            property var requests: []
            property QtObject core: QtObject {
                property int state: ParlovoxEnums.CallState.IncomingReceived
                property int status: 0
                property var conference: null
                property bool isConference: false

                function lAccept(withVideo) {
                    requests.push("accept:" + withVideo);
                }
                function lDecline() {
                    requests.push("decline");
                }
            }
        }
    }

    // Stands in for a conversation handle: only the signal the message card listens to.
    Component {
        id: chatComponent

        QtObject {
            property QtObject core: QtObject {
                signal messageOpen
            }
        }
    }

    Component {
        id: frameComponent

        Notification {
            Rectangle {
                width: 50
                height: 40
            }
        }
    }

    Component {
        id: bareComponent

        DesktopPopup {
            Rectangle {
                width: 70
                height: 30
            }
        }
    }

    Component {
        id: emptyComponent

        DesktopPopup {}
    }

    Component {
        id: callCardComponent

        NotificationReceivedCall {}
    }

    Component {
        id: messageCardComponent

        NotificationReceivedMessage {}
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, {
            "target": target,
            "signalName": signalName
        });
    }

    // A part of the card drawn inside the window.
    function part(card, name) {
        let content = null;
        for (let i = 0; i < card._content.length; ++i)
            if (card._content[i].objectName === "content")
                content = card._content[i];
        verify(content, "content");
        const found = findChild(content.contentItem, name) || findChild(content.background, name);
        verify(found, name);
        return found;
    }

    function show(component) {
        const window = createTemporaryObject(component, testCase);
        verify(window);
        window.visible = true;
        tryVerify(() => window.visible);
        return window;
    }

    function test_frameSizes() {
        const frame = createTemporaryObject(frameComponent, testCase);
        compare(frame.width, 300, "a notification keeps its own size, whatever its first child");
        compare(frame.height, 120);
        const bare = createTemporaryObject(bareComponent, testCase);
        compare(bare.width, 70);
        compare(bare.height, 30);
        const empty = createTemporaryObject(emptyComponent, testCase);
        compare(empty.width, 0);
        compare(empty.height, 0);
        compare(frame.notificationData.timelineModel, null);
        compare(Object.keys(frame.notificationData), ["timelineModel"]);
    }

    // Built apart, the background still follows the frame's size and colours.
    function test_backgroundFollowsTheFrame() {
        const frame = createTemporaryObject(frameComponent, testCase, {
            "backgroundColor": "red",
            "radius": 5,
            "overriddenWidth": 200
        });
        const loader = findChild(frame.contentItem, "backgroundLoader");
        tryCompare(loader, "status", Loader.Ready);
        verify(!findChild(frame.contentItem, "placeholder").visible);
        compare(loader.item.width, 200);
        compare(loader.item.height, 120);
        const background = findChild(loader.item, "background");
        verify(Qt.colorEqual(background.color, "red"));
        compare(background.radius, 5);
        frame.overriddenHeight = 90;
        compare(loader.item.height, 90);
    }

        function test_closeAsksForDeletionWithTheWindow() {
        const frame = createTemporaryObject(frameComponent, testCase);
        const deletions = spy(frame, "deleteNotification");
        frame._close();
        compare(deletions.count, 1);
        verify(deletions.signalArguments[0][0] === frame);
        let order = [];
        deletions.target.deleteNotification.connect(() => order.push("delete"));
        frame._close(() => order.push("callback"));
        compare(order, ["callback", "delete"]);
    }

    function test_callCardFollowsTheRinging_data() {
        return [{
                "tag": "answered elsewhere",
                "state": ParlovoxEnums.CallState.Connected,
                "closes": true
            }, {
                "tag": "early media is no longer ringing",
                "state": ParlovoxEnums.CallState.IncomingEarlyMedia,
                "closes": true
            }, {
                "tag": "caller gave up",
                "state": ParlovoxEnums.CallState.End,
                "closes": true
            }];
    }

    function test_callCardFollowsTheRinging(data) {
        const call = createTemporaryObject(callComponent, testCase);
        const card = show(callCardComponent);
        const closing = spy(card, "closing");
        card.notificationData = {
            "call": call,
            "displayName": "<b>Bob</b>"
        };
        compare(closing.count, 0, "a ringing call keeps its card");
        compare(part(card, "displayName").text, "<b>Bob</b>");
        compare(part(card, "displayName").textFormat, Text.PlainText);
        call.core.status = 3;
        compare(closing.count, 0, "a status alone never closes it");
        call.core.state = data.state;
        tryCompare(closing, "count", 1);
    }

    function test_callCardWithoutDataStays() {
        const card = show(callCardComponent);
        const closing = spy(card, "closing");
        wait(0);
        compare(closing.count, 0);
        verify(card.visible);
    }

    function test_firstAnswerDisablesBothButtons_data() {
        return [{
                "tag": "accept",
                "button": "acceptButton",
                "request": "accept:false"
            }, {
                "tag": "decline",
                "button": "declineButton",
                "request": "decline"
            }];
    }

    function test_firstAnswerDisablesBothButtons(data) {
        // An accepted call opens the real calls window, which cannot read the stand-in handle.
        consoleLog.allowQmlWarnings("/view/(?:Page/Window/Call/|Control/Container/Call/CallLayout\\.qml|"
                                    + "Control/Popup/Dialog/ZrtpAuthenticationDialog\\.qml|Control/Display/Sticker\\.qml)");
        const call = createTemporaryObject(callComponent, testCase);
        const card = show(callCardComponent);
        card.notificationData = {
            "call": call,
            "displayName": "Bob"
        };
        const button = part(card, data.button);
        const other = part(card, data.button === "acceptButton" ? "declineButton" : "acceptButton");
        tryVerify(() => button.visible && button.width > 0);
        mouseClick(button);
        mouseClick(button);
        mouseClick(other);
        compare(call.requests, [data.request], "answered once, audio only");
        verify(!button.enabled);
        verify(!other.enabled);
    }

    function test_messageCardLines_data() {
        return [{
                "tag": "one-to-one",
                "group": false
            }, {
                "tag": "group",
                "group": true
            }];
    }

    function test_messageCardLines(data) {
        const card = show(messageCardComponent);
        card.notificationData = {
            "chatRoomName": "Team",
            "remoteAddress": "<i>Eve</i>",
            "isGroupChat": data.group,
            "message": "Hello",
            "avatarUri": "Team"
        };
        compare(part(card, "chatRoomName").text, "Team");
        // Once the card has opened with its window.
        tryCompare(part(card, "preview"), "visible", true);
        compare(part(card, "sender").visible, data.group);
        compare(part(card, "sender").text, "<i>Eve</i>");
        compare(part(card, "sender").textFormat, Text.PlainText, "a sender's name is never markup");
        compare(part(card, "preview").text, "Hello");
        compare(part(card, "preview").maximumLineCount, 2);
    }

    function test_messageCardCloses_data() {
        return [{
                "tag": "close button"
            }, {
                "tag": "conversation opened"
            }];
    }

    function test_messageCardCloses(data) {
        const chat = createTemporaryObject(chatComponent, testCase);
        const card = show(messageCardComponent);
        const closing = spy(card, "closing");
        card.notificationData = {
            "chat": chat,
            "chatRoomName": "Team",
            "message": "Hello"
        };
        if (data.tag === "close button") {
            const close = part(card, "closeButton");
            tryVerify(() => close.visible && close.width > 0);
            mousePress(close);
            mouseRelease(close);
        } else {
            chat.core.messageOpen();
        }
        tryCompare(closing, "count", 1);
    }
}
