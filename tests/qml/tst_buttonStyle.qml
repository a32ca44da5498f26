import QtQuick
import QtTest
import Parlovox
import SettingsCpp

// The presets take the theme of start-up and keep it.
TestCase {
    name: "ButtonStyle"

    readonly property var accentAtStart: ({
            "orange": ["#FF5E00", "#DA4400", "#B72D00"],
            "blue": ["#00AFF0", "#008CC0", "#0078A3"]
        })

    // The theme the profile starts on: each suite leaves the settings as it found them.
    property string themeAtStart

    // The settings hand the theme to the engine's side and take it back from there.
    function setTheme(name) {
        SettingsCpp.themeMainColor = name;
        tryCompare(SettingsCpp, "themeMainColor", name, 5000);
    }

    function initTestCase() {
        themeAtStart = SettingsCpp.themeMainColor;
    }

    function cleanup() {
        setTheme(themeAtStart);
    }

    function test_mainTakesTheThemeOfStartUp() {
        const expected = accentAtStart[themeAtStart];
        verify(expected !== undefined);
        compare([ButtonStyle.main.color.normal, ButtonStyle.main.color.hovered, ButtonStyle.main.color.pressed], expected);
    }

    function test_themeChangeLeavesPresetsAlone() {
        const before = ButtonStyle.main.color.normal;
        setTheme(themeAtStart === "green" ? "pink" : "green");
        verify(DefaultStyle.main1_500_main !== before);
        compare(ButtonStyle.main.color.normal, before);
    }

    function test_keyboardFocusBorders_data() {
        return [{
                "tag": "secondary",
                "preset": "secondary",
                "border": "#2D3648"
            }, {
                "tag": "mainLightBorder",
                "preset": "mainLightBorder",
                "border": "#FAFEFF"
            }, {
                "tag": "noBackground",
                "preset": "noBackground",
                "border": "#2D3648"
            }, {
                "tag": "noBackgroundLightBorder",
                "preset": "noBackgroundLightBorder",
                "border": "#FAFEFF"
            }, {
                "tag": "phoneRedLightBorder",
                "preset": "phoneRedLightBorder",
                "border": "#FAFEFF"
            }, {
                "tag": "checkable",
                "preset": "checkable",
                "border": "#FAFEFF"
            }, {
                "tag": "toast",
                "preset": "toast",
                "border": "#2D3648"
            }];
    }

    function test_keyboardFocusBorders(data) {
        compare(ButtonStyle[data.preset].borderColor.keybaordFocused, data.border);
    }

    function test_derivedPresets() {
        compare(ButtonStyle.noBackgroundLightBorder.borderColor.normal, undefined);
        compare(ButtonStyle.noBackgroundLightBorder.text, ButtonStyle.noBackground.text);
        verify(ButtonStyle.noBackgroundLightBorder !== ButtonStyle.noBackground);
        compare(ButtonStyle.phoneRedLightBorder.iconSource, ButtonStyle.phoneRed.iconSource);
        compare(ButtonStyle.phoneRed.iconSource, "image://internal/phone-disconnect.svg");
        compare(ButtonStyle.phoneGreen.iconSource, "image://internal/phone.svg");
        compare(ButtonStyle.mainLightBorder.color, ButtonStyle.main.color);
    }

    function test_presetDetails() {
        compare(ButtonStyle.checkable.color.hovered, "#9AABB5");
        compare(ButtonStyle.whiteSelected.text, undefined);
        compare(ButtonStyle.whiteSelected.image, undefined);
        compare(ButtonStyle.whiteSelected.color.selected, "#EDEDED");
        compare(ButtonStyle.hoveredBackgroundBis.text, undefined);
        compare(ButtonStyle.noBackground.color.normal, "#00000000");
    }

    function test_twentyFourPresets() {
        const names = ["main", "mainLightBorder", "secondary", "player", "tertiary", "grey", "phoneRed", "phoneRedLightBorder", "phoneGreen", "checkable", "noBackgroundLight", "noBackground", "noBackgroundLightBorder", "noBackgroundRed", "noBackgroundOrange", "popupButton", "hoveredBackground", "hoveredBackgroundRed", "numericPad", "toast", "securityToast", "securityToastError", "whiteSelected", "hoveredBackgroundBis"];
        for (const name of names)
            verify(ButtonStyle[name] && ButtonStyle[name].color, name);
    }
}
