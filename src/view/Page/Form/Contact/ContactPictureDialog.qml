import QtQuick
import QtQuick.Dialogs
import QtCore

// The contact editor's picture picker, in a file of its own so that the dialogs module is loaded when the user
// first asks for a picture, not with the contacts page.
FileDialog {
    fileMode: FileDialog.OpenFile
    currentFolder: StandardPaths.standardLocations(StandardPaths.PicturesLocation)[0]
}
