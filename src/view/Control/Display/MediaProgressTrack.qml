pragma Singleton
import QtQuick

// The orange gradient of every voice bar's track, one for the whole program: a gradient and its stops declared in the
// bar were three more objects in every voice bubble.
QtObject {
    readonly property Gradient gradient: Gradient {
        orientation: Gradient.Horizontal

        GradientStop {
            position: 0.0
            color: "#FF9E79"
        }

        GradientStop {
            position: 1.0
            color: "#FE5E00"
        }
    }
}
