pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The account list with each account's name looked up in the engine thread; a click swaps the account's picture
// and logs the account.
ListView {
    id: mainItem

    function printObject(o: var): string {
        return Utils.printObject(o);
    }

    model: AccountProxy {}

    delegate: Rectangle {
        id: row

        required property AccountGui modelData
        readonly property AccountCore account: modelData.core

        width: mainItem.width
        height: 50

        RowLayout {
            anchors.fill: parent

            Rectangle {
                Layout.preferredWidth: 50
                Layout.preferredHeight: 50

                Image {
                    id: avatar

                    anchors.fill: parent
                    source: row.account.pictureUri
                }
            }

            Text {
                // Held, not called in the binding: each call starts a new look-up.
                property VariantObject displayName: UtilsCpp.getDisplayName(row.account.identityAddress)

                text: displayName ? displayName.value : ""
                onTextChanged: console.log("[ProtoAccounts] Async account displayName: " + row.account.identityAddress + " => " + text)
            }

            Text {
                text: row.account.registrationState === ParlovoxEnums.RegistrationState.Ok ? "Online" : row.account.registrationState === ParlovoxEnums.RegistrationState.Failed ? "Error" : row.account.registrationState === ParlovoxEnums.RegistrationState.Progress || row.account.registrationState === ParlovoxEnums.RegistrationState.Refreshing ? "Connecting" : "Offline"
            }
        }

        MouseArea {
            property int clickCount: 0

            anchors.fill: parent
            onClicked: {
                ++clickCount;
                row.account.pictureUri = clickCount % 2 === 0 ? AppIcons.loginImage : AppIcons.eyeShow;
                console.log(mainItem.printObject(row.account));
                console.debug("[ProtoAccounts] Account Select: " + row.account.contactAddress + " / " + row.account.identityAddress + " / " + row.account.pictureUri + " / " + row.account.registrationState);
            }
        }
    }
}
