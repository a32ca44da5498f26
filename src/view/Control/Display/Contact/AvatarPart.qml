import QtQuick
import Parlovox

// One part of an avatar's face, made from its file with the avatar given, only while a file is named: a list makes a
// screenful of avatars at once, and most show neither a picture, nor a ring, nor a badge.
Loader {
    id: part

    required property Avatar avatar
    // The part's file beside this one, or "" for none.
    property string file

    property string _shownFile
    // A loader told of a source before it is complete loads it then, an empty one included, which it reports as
    // an error: the file is followed only once the loader is complete.
    property bool _complete: false

    function _show(): void {
        if (!_complete || file === _shownFile)
            return;
        _shownFile = file;
        if (file === "")
            source = "";
        else
            setSource(Qt.resolvedUrl(file), {
                "avatar": avatar
            });
    }

    onFileChanged: _show()
    Component.onCompleted: {
        _complete = true;
        _show();
    }
}
