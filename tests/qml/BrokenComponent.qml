import QtQuick

// Deliberately broken: the script library must report it.
Item {
    width: 
