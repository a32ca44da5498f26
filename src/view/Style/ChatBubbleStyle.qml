pragma Singleton
import QtQml

// The lengths of the message bubbles that follow the screen ratio alone, worked out once for the program: a binding
// for each of them in every bubble weighed on hundreds of bubbles. Each still follows a change of the ratio.
QtObject {
    readonly property real padding: Utils.getSizeWithScreenRatio(18)
    readonly property real topPadding: Utils.getSizeWithScreenRatio(12)
    readonly property real bottomPadding: Utils.getSizeWithScreenRatio(6)
    readonly property real radius: Utils.getSizeWithScreenRatio(16)
    // Between the rows of a message, the views of its contents, the contents and the footer, the time and the state.
    readonly property real spacing: Utils.getSizeWithScreenRatio(5)
    // Between the avatar and the bubble of a group conversation, and from a sent bubble to the list's edge.
    readonly property real groupGap: Utils.getSizeWithScreenRatio(9)
    readonly property real footerGap: Utils.getSizeWithScreenRatio(7)
    readonly property real fallbackMaxWidth: Utils.getSizeWithScreenRatio(300)
}
