import QtQuick
import Parlovox

// Stands for the main window's popups: it answers the confirmation with `answer` and records every popup asked
// for, in order, as "kind|text|details".
Window {
    id: window

    property int answer: 1
    property var shown: []
    property var codec
    property int cancels: 0
    property int successes: 0
    property int errors: 0

    function showConfirmationLambdaPopup(title, text, details, callback) {
        shown.push("confirm|" + title + "|" + text + "|" + details);
        callback(answer);
    }

    function showLoadingPopup(text, cancelButtonVisible) {
        shown.push("loading|" + text + "|" + cancelButtonVisible);
    }

    function closeLoadingPopup() {
        shown.push("closeLoading");
    }

    function showInformationPopup(title, description, isSuccess) {
        shown.push("information|" + title + "|" + description + "|" + isSuccess);
    }

    function offer() {
        Utils.openCodecOnlineInstallerDialog(window, codec, () => ++cancels, () => ++successes, () => ++errors);
    }

    width: 200
    height: 100
}
