import QtQuick
import QtTest
import Parlovox

// The desktop notification windows as components: the frame's size and deletion request, the card of a real call
// from a peer engine that goes as soon as the call stops ringing, and the card of a real message.
TestCase {
    id: testCase

    name: "NotificationCards"
    width: 200
    height: 200
    visible: true
    when: windowShown

    function cleanup() {
        verify(loopbackPeer.endCalls(), "the calls of the test ended");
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

    // The program's card of a call from the peer, whose name is markup that the card must not read.
    function ringingCard() {
        const card = loopbackPeer.ringingCallCard("<b>Bob</b>");
        verify(card, "the program's card of the peer's call");
        compare(card.call.core.state, ParlovoxEnums.CallState.IncomingReceived);
        return card;
    }

    function test_callCardFollowsTheRinging_data() {
        return [{
                "tag": "answered in the calls window",
                "end": card => loopbackPeer.answerInProgram()
            }, {
                "tag": "caller gave up",
                "end": card => loopbackPeer.hangUp()
            }, {
                // The engine never rings with early media: the card's copy of the state stands for it.
                "tag": "early media is no longer ringing",
                "end": card => {
                    card.state = ParlovoxEnums.CallState.IncomingEarlyMedia;
                    return true;
                }
            }];
    }

    function test_callCardFollowsTheRinging(data) {
        const card = ringingCard();
        const closing = spy(card, "closing");
        compare(closing.count, 0, "a ringing call keeps its card");
        verify(card.visible);
        compare(part(card, "displayName").text, "<b>Bob</b>");
        compare(part(card, "displayName").textFormat, Text.PlainText);
        compare(part(card, "productName").text, "Quilbex7", "the card names the program, not its engine");
        // Nor does the engine change a ringing call's status: the card's copy of it stands for such a change.
        card.status = ParlovoxEnums.CallStatus.Missed;
        compare(closing.count, 0, "a status alone never closes it");
        verify(data.end(card));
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
                "answered": true
            }, {
                "tag": "decline",
                "button": "declineButton",
                "answered": false
            }];
    }

    function test_firstAnswerDisablesBothButtons(data) {
        const card = ringingCard();
        const button = part(card, data.button);
        const other = part(card, data.button === "acceptButton" ? "declineButton" : "acceptButton");
        tryVerify(() => button.visible && button.width > 0);
        mouseClick(button);
        verify(!button.enabled);
        verify(!other.enabled);
        mouseClick(button);
        mouseClick(other);
        if (data.answered) {
            tryVerify(() => loopbackPeer.peerCallRunning(), 10000, "the call was answered");
            verify(!loopbackPeer.peerReceivesVideo(), "answered without the program's camera");
        } else {
            tryVerify(() => loopbackPeer.peerCallEnded(), 10000, "the call was declined");
        }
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

    // A message of a one-to-one conversation: the conversation is named after the sender (by its user name, as the
    // message carries no display name), the sender's line is left out and the text is never read as markup.
    function test_messageCardOfARealMessage() {
        const card = loopbackPeer.messageCard("Hello <b>there</b>");
        verify(card, "the program's card of the peer's message");
        compare(part(card, "chatRoomName").text, "bob");
        compare(part(card, "productName").text, "Quilbex7", "the card names the program, not its engine");
        verify(!part(card, "sender").visible);
        compare(part(card, "preview").text, "Hello <b>there</b>");
        compare(part(card, "preview").textFormat, Text.PlainText);
        verify(!card.chat.core.isGroupChat);
        card.close();
    }

    function test_messageCardCloses_data() {
        return [{
                "tag": "close button"
            }, {
                "tag": "conversation opened"
            }];
    }

    function test_messageCardCloses(data) {
        const card = loopbackPeer.messageCard("Hello");
        verify(card, "the program's card of the peer's message");
        const closing = spy(card, "closing");
        compare(part(card, "preview").text, "Hello");
        const chat = card.chat;
        verify(chat && chat.core, "the conversation of the message");
        if (data.tag === "close button") {
            const close = part(card, "closeButton");
            tryVerify(() => close.visible && close.width > 0);
            mousePress(close);
            mouseRelease(close);
        } else {
            // As a click on the card of the same message on another screen does.
            UtilsCpp.openChat(chat);
        }
        tryCompare(closing, "count", 1);
    }
}
