import QtQuick
import Parlovox

// The room a meeting list leaves below its last card.
Item {
    height: Utils.getSizeWithScreenRatio(38)
}
