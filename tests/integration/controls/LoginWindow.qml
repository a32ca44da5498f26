import QtQuick
import Parlovox

// The sign-in form on its own, as the sign-in page places it.
Window {
    width: 500
    height: 400
    visible: true

    LoginForm {
        x: 10
        y: 10
    }
}
