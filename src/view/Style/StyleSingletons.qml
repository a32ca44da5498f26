import QtQuick
import Parlovox

// The style singletons of the engine that makes this object, for the native side to read: the very instances the
// interface shows, compiled with the program.
QtObject {
    readonly property QtObject defaultStyle: DefaultStyle
    readonly property QtObject appIcons: AppIcons
}
