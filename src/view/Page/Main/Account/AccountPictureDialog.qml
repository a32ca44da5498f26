import QtQuick
import QtQuick.Dialogs
import QtCore
import Parlovox
import UtilsCpp

// Chooses a new picture for an account. The account list makes one when an avatar is clicked, so the dialogs
// module is loaded only then; the dialog goes when it closes.
FileDialog {
    required property AccountGui account

    currentFolder: StandardPaths.standardLocations(StandardPaths.PicturesLocation)[0]
    onAccepted: {
        var avatar = UtilsCpp.createAvatar(selectedFile);
        if (avatar.length > 0 && account)
            account.core.pictureUri = avatar;
        destroy();
    }
    onRejected: destroy()
}
