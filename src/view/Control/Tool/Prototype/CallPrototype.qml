pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp

// The call list and one call's state beside the account's sign-in, with a field that places a call: a window to
// try the call models away from the real pages.
Window {
    id: mainItem

    property CallGui call
    property var callState: call ? call.core.state : call
    // The domain a typed user name is called at.
    property string callDomain: "sip.quilbex7.org"

    width: 800
    height: 400
    visible: true

    onWidthChanged: console.log(width)
    onCallStateChanged: {
        console.log("State:" + callState);
        // A released call is over: the window lets go of it.
        if (callState === ParlovoxEnums.CallState.Released)
            call = undefined;
    }
    onCallChanged: console.log("New Call:" + call)
    onClosing: {
        accountStatus.defaultAccount = null;
        gc();
    }
    Component.onDestruction: gc()

    Connections {
        target: mainItem.call ? mainItem.call.core : null

        function onLastErrorMessageChanged() {
            if (mainItem.call)
                errorMessageText.text = mainItem.call.core.lastErrorMessage;
        }
    }

    RowLayout {
        anchors.fill: parent

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 200
            color: "gray"
            opacity: 0.2

            ListView {
                id: callList

                anchors.fill: parent
                model: CallProxy {
                    id: callProxy

                    onCountChanged: console.log("count:" + count)
                }
                delegate: RectangleTest {
                    id: callRow

                    required property CallGui modelData

                    width: callList.width
                    height: 40

                    Text {
                        id: addressText

                        anchors.fill: parent
                        text: callRow.modelData.core.remoteAddress
                        onTextChanged: console.log(text)
                        Component.onCompleted: console.log(text)
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: callProxy.currentCall = callRow.modelData
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                id: accountLayout

                property AccountProxy accounts: AccountProxy {
                    id: accountProxy
                }
                property VariantObject haveAccountVar: UtilsCpp.haveAccount()
                property bool haveAccount: haveAccountVar ? !!haveAccountVar.value : false

                Layout.fillWidth: true
                onHaveAccountChanged: {
                    console.log("HaveAccount: " + haveAccount);
                    logStack.replace(haveAccount ? accountListComponent : loginComponent);
                }

                Control.StackView {
                    id: logStack

                    Layout.preferredWidth: 250
                    Layout.preferredHeight: 250
                }

                Component {
                    id: accountListComponent

                    ListView {
                        height: logStack.height
                        model: AccountProxy {}
                        delegate: Rectangle {
                            id: accountRow

                            required property AccountGui modelData

                            color: "#11111111"
                            height: 20
                            width: ListView.view.width

                            Text {
                                text: accountRow.modelData.core.identityAddress
                            }
                        }
                    }
                }

                Component {
                    id: loginComponent

                    LoginForm {}
                }

                Rectangle {
                    id: accountStatus

                    objectName: "accountStatus"

                    property int accountCount: accountProxy.count
                    property AccountGui defaultAccount: accountProxy.defaultAccount
                    property int state: accountCount > 0 && defaultAccount ? defaultAccount.core.registrationState : LoginPageCpp.registrationState

                    Layout.preferredWidth: 50
                    Layout.preferredHeight: 50
                    color: state === ParlovoxEnums.RegistrationState.Ok ? "green" : state === ParlovoxEnums.RegistrationState.Failed || state === ParlovoxEnums.RegistrationState.None ? "red" : "orange"
                    onAccountCountChanged: console.log("AccountCount:" + accountCount)
                    onDefaultAccountChanged: console.log("DefaultAccount:" + defaultAccount)
                    onStateChanged: console.log("State:" + state)

                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            logStack.replace(loginComponent);
                            gc();
                        }
                    }
                }

                ColumnLayout {
                    Text {
                        text: "Username to call"
                    }

                    TextField {
                        id: usernameToCall

                        objectName: "usernameToCall"

                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(250)
                    }
                }

                Button {
                    objectName: "callButton"
                    text: "Call"
                    onClicked: {
                        const address = usernameToCall.text + "@" + mainItem.callDomain;
                        console.log("Calling " + address);
                        UtilsCpp.createCall(address);
                        proto.component1 = comp;
                    }
                }
            }

            Rectangle {
                objectName: "stateBand"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                color: !mainItem.call ? "red" : mainItem.callState === ParlovoxEnums.CallState.StreamsRunning ? "green" : mainItem.callState === ParlovoxEnums.CallState.Released ? "pink" : "orange"

                Rectangle {
                    anchors.centerIn: parent
                    width: stateText.contentWidth
                    height: stateText.contentHeight
                    color: "white"

                    Text {
                        id: stateText

                        objectName: "stateText"

                        text: "State:" + (mainItem.callState ? mainItem.callState : "None")
                    }
                }
            }

            Text {
                id: errorMessageText

                color: "red"
            }

            ItemPrototype {
                id: proto

                objectName: "proto"

                Layout.fillWidth: true
                Layout.fillHeight: true
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    Component {
        id: comp

        Rectangle {
            width: 100
            height: width
            color: "pink"
        }
    }
}
