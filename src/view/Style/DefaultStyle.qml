pragma Singleton
import QtQuick
import QtQuick.Window
import Parlovox
import SettingsCpp

// Every colour of the interface under its role name, the fonts and the screen-ratio factor `dp`.
// SettingsCpp and AppCpp are read only when the native side has made them visible.
QtObject {
    id: mainItem

    property var currentTheme: themeNamed(typeof SettingsCpp !== "undefined" && SettingsCpp ? SettingsCpp.themeMainColor : "")
    property var main1_100: currentTheme.main100
    property var main1_200: currentTheme.main200
    property var main1_300: currentTheme.main300
    property var main1_500_main: currentTheme.main500
    property var main1_600: currentTheme.main600
    property var main1_700: currentTheme.main700
    property var main2_0: "#FAFEFF"
    property var main2_100: "#EEF6F8"
    property var main2_200: "#DFECF2"
    property var main2_300: "#C0D1D9"
    property var main2_400: "#9AABB5"
    property var main2_500_main: "#6C7A87"
    property var main2_600: "#4E6074"
    property var main2_700: "#364860"
    property var main2_800: "#22334D"
    property var main2_900: "#2D3648"
    property var grey_0: "#FFFFFF"
    property var grey_100: "#F9F9F9"
    property var grey_200: "#EDEDED"
    property var grey_300: "#C9C9C9"
    property var grey_400: "#949494"
    property var grey_500: "#4E4E4E"
    property var grey_600: "#2E3030"
    property var grey_850: "#D9D9D9"
    property var grey_900: "#070707"
    property var grey_1000: "#000000"
    property var warning_600: "#DBB820"
    property var warning_700: "#AF9308"
    property var danger_500_main: "#DD5F5F"
    property var warning_500_main: "#FFDC2E"
    property var danger_700: "#9E3548"
    property var danger_900: "#723333"
    property var success_500_main: "#4FAE80"
    property var success_700: "#377d71"
    property var success_900: "#1E4C53"
    property var info_500_main: "#4AA8FF"
    property var vue_meter_light_green: "#6FF88D"
    property var vue_meter_dark_green: "#00D916"
    property real defaultHeight: 1007.0
    property real defaultWidth: 1512.0
    property real maxDp: 0.98
    property real dp: screenRatio(Screen.width, Screen.height)
    property string emojiFont: "Noto Color Emoji"
    property string flagFont: "Noto Color Emoji"
    property string defaultFont: "Noto Sans"
    property var numericPadPressedButtonColor: "#EEF7F8"
    property var groupCallButtonColor: "#EEF7F8"
    property var placeholders: "#CACACA"

    // Last ratio handed to the application object, so the first value is announced exactly once.
    property real _announcedDp: NaN

    function themeNamed(name: string): var {
        return Object.keys(Themes.themes).includes(name) ? Themes.themes[name] : Themes.themes["orange"];
    }

    // A screen that reports no usable shape (0 x 0 in headless runs) scales nothing.
    function screenRatio(width: real, height: real): real {
        var ratio = (width / height) / (defaultWidth / defaultHeight);
        if (!(ratio > 0) || ratio === Infinity)
            return 1.0;
        return Math.min(ratio, maxDp);
    }

    function _announceDp() {
        if (dp === _announcedDp)
            return;
        _announcedDp = dp;
        console.log("Screen ratio changed", dp);
        // An engine without the application (the component galleries) gets an empty singleton in its place.
        if (typeof AppCpp.setScreenRatio === "function")
            AppCpp.setScreenRatio(dp);
    }

    onDpChanged: _announceDp()
    Component.onCompleted: _announceDp()
}
