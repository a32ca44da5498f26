import QtQuick
import QtTest
import Parlovox
import SettingsCpp

// Palettes, screen ratio, typography, file view style and the icon catalogue.
TestCase {
    id: testCase

    name: "Style"
    width: 400
    height: 400
    visible: true
    when: windowShown

    // The two screens the suite runs on, and what the ratio must be on each.
    readonly property var screens: [{
            "width": 1920,
            "height": 1080,
            "dp": 0.98,
            "wide": true
        }, {
            "width": 1024,
            "height": 768,
            "dp": 0.888007,
            "wide": false
        }]
    property var currentScreen: screens.find(s => s.width === Screen.width && s.height === Screen.height)

    property real dpAtStart: 0
    // The theme the profile starts on: each suite leaves the settings as it found them.
    property string themeAtStart

    SignalSpy {
        id: ratioSpy

        target: AppCpp
        signalName: "screenRatioChanged"
    }

    // The settings hand the theme to the engine's side and take it back from there.
    function setTheme(name) {
        SettingsCpp.themeMainColor = name;
        tryCompare(SettingsCpp, "themeMainColor", name, 5000);
    }

    function initTestCase() {
        verify(DefaultStyle.dp > 0);
        dpAtStart = DefaultStyle.dp;
        themeAtStart = SettingsCpp.themeMainColor;
    }

    function cleanup() {
        if (DefaultStyle.dp !== dpAtStart)
            DefaultStyle.dp = dpAtStart;
        setTheme(themeAtStart);
    }

    function test_themeByName_data() {
        return [{
                "tag": "blue",
                "theme": "blue",
                "main": "#00AFF0",
                "light": "#D6F4FF"
            }, {
                "tag": "green",
                "theme": "green",
                "main": "#25D366",
                "light": "#DCF9E7"
            }, {
                "tag": "orange",
                "theme": "orange",
                "main": "#FF5E00",
                "light": "#FFEACB"
            }, {
                "tag": "case differs",
                "theme": "Blue",
                "main": "#FF5E00",
                "light": "#FFEACB"
            }, {
                "tag": "empty",
                "theme": "",
                "main": "#FF5E00",
                "light": "#FFEACB"
            }, {
                "tag": "inherited member",
                "theme": "toString",
                "main": "#FF5E00",
                "light": "#FFEACB"
            }, {
                "tag": "unknown",
                "theme": "teal",
                "main": "#FF5E00",
                "light": "#FFEACB"
            }];
    }

    function test_themeByName(data) {
        setTheme(data.theme);
        compare(DefaultStyle.main1_500_main, data.main);
        compare(DefaultStyle.main1_100, data.light);
    }

    function test_themeFollowsSettingWithoutRestart() {
        setTheme("orange");
        compare(DefaultStyle.main1_500_main, "#FF5E00");
        setTheme("green");
        compare(DefaultStyle.main1_500_main, "#25D366");
        compare(DefaultStyle.main1_700, "#1C9C4B");
    }

    function test_fixedColoursKeepTheirValues() {
        compare(DefaultStyle.main2_900, "#2D3648");
        compare(DefaultStyle.success_700, "#377d71");
        compare(DefaultStyle.grey_850, "#D9D9D9");
        compare(DefaultStyle.defaultFont, "Noto Sans");
        compare(DefaultStyle.flagFont, "Noto Color Emoji");
    }

    function test_screenRatio_data() {
        return [{
                "tag": "1920x1080",
                "w": 1920,
                "h": 1080,
                "dp": 0.98
            }, {
                "tag": "2560x1440",
                "w": 2560,
                "h": 1440,
                "dp": 0.98
            }, {
                "tag": "1920x1200",
                "w": 1920,
                "h": 1200,
                "dp": 0.98
            }, {
                "tag": "3440x1440",
                "w": 3440,
                "h": 1440,
                "dp": 0.98
            }, {
                "tag": "reference shape",
                "w": 1512,
                "h": 1007,
                "dp": 0.98
            }, {
                "tag": "1024x768",
                "w": 1024,
                "h": 768,
                "dp": 0.888007
            }, {
                "tag": "1600x1200",
                "w": 1600,
                "h": 1200,
                "dp": 0.888007
            }, {
                "tag": "1280x1024",
                "w": 1280,
                "h": 1024,
                "dp": 0.832507
            }, {
                "tag": "portrait",
                "w": 1080,
                "h": 1920,
                "dp": 0.374628
            }, {
                "tag": "no screen",
                "w": 0,
                "h": 0,
                "dp": 1.0
            }, {
                "tag": "no height",
                "w": 1000,
                "h": 0,
                "dp": 1.0
            }, {
                "tag": "no width",
                "w": 0,
                "h": 1000,
                "dp": 1.0
            }];
    }

    function test_screenRatio(data) {
        fuzzyCompare(DefaultStyle.screenRatio(data.w, data.h), data.dp, 1e-6);
    }

    function test_dpOfThisScreenReachesTheApplication() {
        verify(currentScreen !== undefined, "screen " + Screen.width + "x" + Screen.height + " is not one of the runs");
        fuzzyCompare(DefaultStyle.dp, currentScreen.dp, 1e-6);
        // The style made on first use has announced its ratio to the application.
        fuzzyCompare(AppCpp.screenRatio, DefaultStyle.dp, 1e-6);
    }

    function test_changeOfRatioIsLoggedAndHandedOn() {
        const before = DefaultStyle.dp;
        const calls = ratioSpy.count;
        consoleLog.record();
        const logged = consoleLog.count("Screen ratio changed 0.5");
        DefaultStyle.dp = 0.5;
        compare(AppCpp.screenRatio, 0.5);
        compare(ratioSpy.count, calls + 1);
        compare(consoleLog.count("Screen ratio changed 0.5"), logged + 1);
        DefaultStyle.dp = before;
        compare(AppCpp.screenRatio, before);
    }

    function test_sizeWithScreenRatio_data() {
        return [{
                "tag": "61",
                "size": 61,
                "px": 60
            }, {
                "tag": "30",
                "size": 30,
                "px": 29
            }, {
                "tag": "29",
                "size": 29,
                "px": 28
            }, {
                "tag": "25",
                "size": 25,
                "px": 25
            }, {
                "tag": "13",
                "size": 13,
                "px": 13
            }, {
                "tag": "7.5",
                "size": 7.5,
                "px": 7
            }, {
                "tag": "2.5",
                "size": 2.5,
                "px": 2
            }, {
                "tag": "0.4",
                "size": 0.4,
                "px": 1
            }, {
                "tag": "zero",
                "size": 0,
                "px": 0
            }, {
                "tag": "-0.3",
                "size": -0.3,
                "px": -1
            }, {
                "tag": "-10",
                "size": -10,
                "px": -10
            }, {
                "tag": "1000",
                "size": 1000,
                "px": 980
            }];
    }

    function test_sizeWithScreenRatio(data) {
        const before = DefaultStyle.dp;
        DefaultStyle.dp = 0.98;
        const px = Utils.getSizeWithScreenRatio(data.size);
        DefaultStyle.dp = before;
        compare(px, data.px);
    }

    function test_sizeOfNoNumberIsNaN() {
        verify(isNaN(Utils.getSizeWithScreenRatio(undefined)));
        verify(isNaN(Utils.getSizeWithScreenRatio(NaN)));
    }

    function test_halvesRoundUpward() {
        const before = DefaultStyle.dp;
        DefaultStyle.dp = 1.0;
        compare(Utils.getSizeWithScreenRatio(2.5), 3);
        compare(Utils.getSizeWithScreenRatio(-2.5), -2);
        DefaultStyle.dp = before;
    }

    Component {
        id: scaledItem

        Item {
            width: Utils.getSizeWithScreenRatio(100)
        }
    }

    function test_sizeBindingFollowsTheRatio() {
        const before = DefaultStyle.dp;
        const item = createTemporaryObject(scaledItem, testCase);
        compare(item.width, Math.round(100 * before));
        DefaultStyle.dp = 0.5;
        compare(item.width, 50);
        DefaultStyle.dp = before;
        compare(item.width, Math.round(100 * before));
    }

    function test_typography_data() {
        return [["h4", 16, 14, Font.ExtraBold], ["h3m", 16, 14, Font.Bold], ["h3", 22, 20, Font.ExtraBold], ["h2m", 20, 18, Font.ExtraBold], ["h2", 28, 26, Font.ExtraBold], ["h1", 35, 32, Font.ExtraBold], ["p4", 10, 9, Font.Light], ["p3", 12, 11, Font.Light], ["p2", 13, 12, Font.Bold], ["p2l", 14, 12, Font.Bold], ["p1", 14, 12, Font.Normal], ["p1s", 13, 12, Font.Normal], ["p1b", 15, 13, Font.Normal], ["b1", 18, 16, Font.DemiBold], ["b2", 15, 13, Font.DemiBold], ["b3", 13, 12, Font.DemiBold], ["f1", 11, 10, Font.Bold], ["f1l", 10, 9, Font.Medium], ["d1", 8, 7, Font.DemiBold]].map(row => ({
                    "tag": row[0],
                    "role": row[0],
                    "wide": row[1],
                    "narrow": row[2],
                    "weight": row[3]
                }));
    }

    function test_typography(data) {
        verify(currentScreen !== undefined);
        const font = Typography[data.role];
        compare(font.pixelSize, currentScreen.wide ? data.wide : data.narrow);
        compare(font.weight, data.weight);
        compare(font.family, "Noto Sans");
        compare(font.italic, false);
    }

    function test_typographyAtFiveByFour() {
        const before = DefaultStyle.dp;
        DefaultStyle.dp = DefaultStyle.screenRatio(1280, 1024);
        const sizes = [Typography.h1.pixelSize, Typography.h2.pixelSize, Typography.p1.pixelSize, FileViewStyle.extension.radius];
        DefaultStyle.dp = before;
        compare(sizes, [30, 24, 12, 4]);
    }

    function test_fileViewStyle() {
        compare(FileViewStyle.extension.radius, currentScreen.wide ? 5 : 4);
        compare(FileViewStyle.extension.background.color, "#FFFFFF");
        setTheme("purple");
        compare(FileViewStyle.extension.background.color, "#FFFFFF");
        compare(FileViewStyle.download.icon, "image://internal/download-simple.svg");
        compare(FileViewStyle.thumbnailVideoIcon.icon, "image://internal/play-fill.svg");
    }

    function test_fontsAreThoseOfTheResources() {
        verify(Qt.fontFamilies().indexOf("Noto Sans") >= 0);
    }

    // Every catalogue entry, by the property names the singleton's own file declares.
    function catalogue() {
        const request = new XMLHttpRequest();
        request.open("GET", "qrc:/qt/qml/Parlovox/view/Style/AppIcons.qml", false);
        request.send();
        const entries = [];
        const declaration = /property string (\w+):/g;
        let match;
        while ((match = declaration.exec(request.responseText)) !== null)
            entries.push({
                    "tag": match[1],
                    "name": match[1],
                    "url": AppIcons[match[1]]
                });
        return entries;
    }

    function test_catalogueEntries() {
        compare(catalogue().length, 158);
        compare(AppIcons.endCall, "image://internal/phone-disconnect.svg");
        compare(AppIcons.avatar, "image://internal/randomAvatar.png");
        compare(AppIcons.lockSimpleOpen, "image://internal/lock-simple-open.svg");
        compare(AppIcons.verif_page_image, "image://internal/verif_page_image.svg");
        compare(AppIcons.qtLogo, "image://internal/qt-logo.png");
    }

    Component {
        id: iconImage

        Image {
            sourceSize.width: 32
            sourceSize.height: 32
        }
    }

    function test_everyIconLoads_data() {
        return catalogue();
    }

    function test_everyIconLoads(data) {
        const image = createTemporaryObject(iconImage, testCase, {
                "source": data.url
            });
        tryVerify(() => image.status !== Image.Loading, 5000);
        compare(image.status, Image.Ready, data.url);
        verify(image.implicitWidth > 0 && image.implicitHeight > 0);
    }
}
