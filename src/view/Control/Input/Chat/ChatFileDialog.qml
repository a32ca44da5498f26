import QtQuick
import QtQuick.Dialogs

// The composer's file picker, in a file of its own so that the dialogs module is loaded when the user first asks for
// files, not with every page that holds a composer.
FileDialog {
    fileMode: FileDialog.OpenFiles
}
