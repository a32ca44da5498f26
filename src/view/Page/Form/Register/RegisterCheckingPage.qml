pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// Second step of account creation: the four digits of the code sent to the new account's e-mail address or
// phone, handed to the main window once all four boxes hold one.
LoginLayout {
    id: mainItem

    property bool registerWithEmail: false
    property string address
    property string sipIdentityAddress
    property string code
    property alias errorMessage: codeItemLayout.errorMessage
    property bool ctrlIsPressed: false
    readonly property string channel: registerWithEmail ? qsTr("email") : qsTr("phone_number")

    signal returnToRegister
    signal sendCode(string code)

    // The code is what the four boxes hold now, so a corrected digit replaces the wrong one.
    function collectCode(): string {
        let collected = "";
        for (let i = 0; i < repeater.count; ++i) {
            const box = repeater.itemAt(i);
            if (!box || !UtilsCpp.isInteger(box.text) || box.text.length !== 1)
                return "";
            collected += box.text;
        }
        return collected;
    }

    titleContent: [
        RowLayout {
            Layout.leftMargin: Utils.getSizeWithScreenRatio(119)
            spacing: Utils.getSizeWithScreenRatio(21)

            Button {
                id: backButton

                objectName: "backButton"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                icon.source: AppIcons.leftArrow
                icon.width: Utils.getSizeWithScreenRatio(24)
                icon.height: Utils.getSizeWithScreenRatio(24)
                style: ButtonStyle.noBackground
                Accessible.name: qsTr("return_accessible_name")
                onClicked: {
                    console.debug("[RegisterCheckingPage] User: return to register");
                    mainItem.returnToRegister();
                }
            }

            EffectImage {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
                fillMode: Image.PreserveAspectFit
                imageSource: AppIcons.profile
                colorizationColor: DefaultStyle.main2_600
            }

            Text {
                objectName: "title"
                text: qsTr("confirm_register_title").arg(mainItem.channel)
                wrapMode: Text.NoWrap
                scaleLettersFactor: 1.1
                font.pixelSize: Typography.h1.pixelSize
                font.weight: Typography.h1.weight
            }
        },
        Item {
            Layout.fillWidth: true
        }
    ]

    centerContent: [
        ColumnLayout {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
            spacing: Utils.getSizeWithScreenRatio(104)

            Text {
                objectName: "explanation"
                // The address comes from the user: escaped before it enters the rich text.
                text: qsTr("assistant_account_creation_confirmation_explanation").arg(mainItem.channel).arg(Utils.unscapeHtml(mainItem.address))
                textFormat: Text.RichText
                wrapMode: Text.NoWrap
                font.bold: true
                font.pixelSize: Typography.h3.pixelSize
                font.weight: Typography.h3.weight
                color: DefaultStyle.main2_700
            }

            FormItemLayout {
                id: codeItemLayout

                objectName: "codeItemLayout"
                Layout.preferredWidth: codeRow.implicitWidth
                errorTextTopMargin: Utils.getSizeWithScreenRatio(5)
                contentItem: RowLayout {
                    id: codeRow

                    spacing: Utils.getSizeWithScreenRatio(45)

                    Repeater {
                        id: repeater

                        signal pasteRequested(string text)

                        model: 4

                        DigitInput {
                            id: digitInput

                            required property int index

                            objectName: "digitInput" + index
                            Layout.preferredWidth: width
                            Layout.preferredHeight: height
                            isError: codeItemLayout.errorMessage.length > 0
                            onTextChanged: {
                                console.debug("text edited");
                                if (text.length > 0 && UtilsCpp.isInteger(text)) {
                                    if (index < 3) {
                                        repeater.itemAt(index + 1).forceActiveFocus();
                                    } else {
                                        const collected = mainItem.collectCode();
                                        if (collected.length === 4) {
                                            mainItem.code = collected;
                                            mainItem.sendCode(mainItem.code);
                                            mainItem.code = "";
                                        }
                                    }
                                } else if (text.length === 0 && index > 0) {
                                    repeater.itemAt(index - 1).forceActiveFocus();
                                }
                            }
                            Keys.onPressed: event => {
                                if (event.key === Qt.Key_Backspace) {
                                    if (text.length === 0) {
                                        const previous = nextItemInFocusChain(false);
                                        if (previous)
                                            previous.forceActiveFocus();
                                        event.accepted = true;
                                    }
                                } else if (event.key === Qt.Key_Control) {
                                    mainItem.ctrlIsPressed = true;
                                    console.debug("ctrl is pressed", mainItem.ctrlIsPressed);
                                } else if (event.key === Qt.Key_V && mainItem.ctrlIsPressed) {
                                    console.debug("paste");
                                    repeater.pasteRequested(UtilsCpp.getClipboardText());
                                }
                            }
                            Keys.onReleased: event => {
                                if (event.key === Qt.Key_Control) {
                                    mainItem.ctrlIsPressed = false;
                                    console.debug("ctrl is pressed", mainItem.ctrlIsPressed);
                                    event.accepted = true;
                                }
                            }

                            Connections {
                                target: repeater

                                function onPasteRequested(text: string): void {
                                    console.debug("paste requested");
                                    if (UtilsCpp.isInteger(text) && digitInput.index < text.length)
                                        digitInput.text = text[digitInput.index];
                                }
                            }
                        }
                    }
                }
            }

            RowLayout {
                spacing: Utils.getSizeWithScreenRatio(20)

                Text {
                    text: qsTr("assistant_account_creation_confirmation_did_not_receive_code")
                    color: DefaultStyle.main2_700
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                }

                BigButton {
                    objectName: "resendButton"
                    style: ButtonStyle.secondary
                    text: qsTr("assistant_account_creation_confirmation_resend_code")
                    onClicked: {
                        console.debug("[RegisterCheckingPage] User: Resend code");
                        RegisterPageCpp.resendLinkingCode(mainItem.registerWithEmail, mainItem.address, mainItem.sipIdentityAddress);
                    }
                }
            }
        },
        Image {
            objectName: "image"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: Utils.getSizeWithScreenRatio(140)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(97)
            width: Utils.getSizeWithScreenRatio(477)
            height: Utils.getSizeWithScreenRatio(345)
            fillMode: Image.PreserveAspectFit
            source: AppIcons.verif_page_image
        }
    ]

    Connections {
        target: RegisterPageCpp

        function onResendLinkingCodeFailed(error: string): void {
            mainItem.errorMessage = "";
            mainItem.errorMessage = error.length > 0 ? error : qsTr("assistant_account_creation_confirmation_resend_code_error");
        }
    }
}
