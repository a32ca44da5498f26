import QtQuick
import Parlovox

// An error line that empties itself 5 s after it was last given a new, non-empty text.
Text {
    id: mainItem

    readonly property bool isVisible: text.length > 0

    function clear(): void {
        autoHideErrorMessage.stop();
        text = "";
    }

    function setText(message: string): void {
        if (!message || message.length === 0)
            clear();
        else
            text = message;
    }

    color: DefaultStyle.danger_500_main
    font.pixelSize: Typography.b3.pixelSize
    font.weight: Typography.b3.weight
    onTextChanged: {
        if (mainItem.text.length > 0)
            autoHideErrorMessage.restart();
    }

    Timer {
        id: autoHideErrorMessage

        interval: 5000
        onTriggered: mainItem.clear()
    }
}
