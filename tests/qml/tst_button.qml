import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Parlovox

// The base button and its variants: colours per state, content, focus border, veil, sizes.
TestCase {
    id: testCase

    name: "Button"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: buttonComponent

        Button {
            x: 20
            y: 20
            width: 160
            height: 40
        }
    }

    Component {
        id: iconButtonComponent

        IconButton {
            x: 20
            y: 20
            width: 40
            height: 40
            icon.source: AppIcons.phone
        }
    }

    Component {
        id: iconLabelButtonComponent

        IconLabelButton {
            x: 20
            y: 20
            width: 200
            height: 40
            icon.source: AppIcons.phone
            text: "Call"
        }
    }

    Component {
        id: checkableComponent

        CheckableButton {
            x: 20
            y: 20
            width: 55
            height: 55
            iconUrl: AppIcons.microphone
        }
    }

    Component {
        id: checkBoxComponent

        CheckBox {
            x: 20
            y: 20
            width: 40
            height: 40
        }
    }

    Component {
        id: sizedComponents

        Item {
            property alias big: big
            property alias medium: medium
            property alias small: small
            property alias round: round

            BigButton {
                id: big

                text: "Big"
                icon.source: AppIcons.phone
            }

            MediumButton {
                id: medium

                text: "Medium"
            }

            SmallButton {
                id: small

                text: "Small"
            }

            RoundButton {
                id: round

                icon.source: AppIcons.closeX
            }
        }
    }

    function create(component, properties) {
        const item = createTemporaryObject(component, testCase, properties || {});
        verify(item !== null);
        return item;
    }

    function hex(value) {
        return Qt.tint(value, "transparent").toString().toLowerCase();
    }

    function sameColor(actual, expected, message) {
        compare(hex(actual), hex(expected), message);
    }

    // Resolves a colour of a table row: a DefaultStyle role, a literal, or {darker: role, by: factor}.
    function colour(spec) {
        if (typeof spec === "object")
            return Qt.darker(colour(spec.darker), spec.by);
        return spec.startsWith("#") ? spec : DefaultStyle[spec];
    }

    function putInState(button, state) {
        if (state === "hovered")
            mouseMove(button, button.width / 2, button.height / 2);
        else if (state === "pressed")
            mousePress(button, button.width / 2, button.height / 2);
        else if (state === "checked") {
            button.checkable = true;
            button.checked = true;
        }
    }

    function leaveState(button, state) {
        if (state === "pressed")
            mouseRelease(button, button.width / 2, button.height / 2);
        mouseMove(testCase, testCase.width - 1, testCase.height - 1);
    }

    function cleanup() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1);
    }

    function test_defaultsWithoutStyle() {
        const button = create(buttonComponent, {
                "text": "Plain"
            });
        sameColor(button.color, DefaultStyle.main1_500_main, "color");
        sameColor(button.hoveredColor, Qt.darker(DefaultStyle.main1_500_main, 1.05), "hovered");
        sameColor(button.pressedColor, Qt.darker(DefaultStyle.main1_500_main, 1.1), "pressed");
        sameColor(button.checkedColor, Qt.darker(DefaultStyle.main1_500_main, 1.1), "checked");
        sameColor(button.textColor, DefaultStyle.grey_0, "text");
        sameColor(button.pressedTextColor, Qt.darker(DefaultStyle.grey_0, 1.1), "pressed text");
        sameColor(button.contentImageColor, DefaultStyle.main2_600, "icon");
        sameColor(button.borderColor, "transparent", "border");
        compare(button.borderWidth, Utils.getSizeWithScreenRatio(1));
        compare(button.icon.source.toString(), "");
    }

    function test_presetColoursPerState_data() {
        return [{
                "tag": "main normal",
                "preset": "main",
                "state": "normal",
                "bg": "main1_500_main",
                "text": "grey_0",
                "image": "grey_0"
            }, {
                "tag": "main hovered",
                "preset": "main",
                "state": "hovered",
                "bg": "main1_600",
                "text": {
                    "darker": "grey_0",
                    "by": 1.05
                },
                "image": {
                    "darker": "grey_0",
                    "by": 1.05
                }
            }, {
                "tag": "main pressed",
                "preset": "main",
                "state": "pressed",
                "bg": "main1_700",
                "text": "grey_0",
                "image": "grey_0"
            }, {
                "tag": "main checked",
                "preset": "main",
                "state": "checked",
                "bg": "main1_700",
                "text": "grey_0",
                "image": {
                    "darker": "grey_0",
                    "by": 1.1
                }
            }, {
                "tag": "secondary normal",
                "preset": "secondary",
                "state": "normal",
                "bg": "grey_0",
                "text": "main1_500_main",
                "image": "main1_500_main"
            }, {
                "tag": "secondary hovered",
                "preset": "secondary",
                "state": "hovered",
                "bg": "main1_100",
                "text": {
                    "darker": "main1_500_main",
                    "by": 1.05
                },
                "image": {
                    "darker": "main1_500_main",
                    "by": 1.05
                }
            }, {
                "tag": "secondary pressed",
                "preset": "secondary",
                "state": "pressed",
                "bg": "main1_500_main",
                "text": "grey_0",
                "image": "grey_0"
            }, {
                "tag": "noBackground hovered",
                "preset": "noBackground",
                "state": "hovered",
                "bg": "#00000000",
                "text": "main2_700",
                "image": "main2_700"
            }, {
                "tag": "noBackground checked",
                "preset": "noBackground",
                "state": "checked",
                "bg": "#00000000",
                "text": "main2_800",
                "image": "main1_500_main"
            }, {
                "tag": "phoneRed pressed",
                "preset": "phoneRed",
                "state": "pressed",
                "bg": "danger_900",
                "text": "grey_0",
                "image": "grey_0"
            }, {
                "tag": "grey hovered",
                "preset": "grey",
                "state": "hovered",
                "bg": "main2_300",
                "text": {
                    "darker": "main2_500_main",
                    "by": 1.05
                },
                "image": {
                    "darker": "main2_500_main",
                    "by": 1.05
                }
            }];
    }

    function test_presetColoursPerState(data) {
        const button = create(buttonComponent, {
                "text": "Label",
                "icon.source": AppIcons.phone,
                "style": ButtonStyle[data.preset]
            });
        putInState(button, data.state);
        sameColor(button.backgroundColor, colour(data.bg), "background");
        sameColor(button.colorizationColor, colour(data.image), "icon");
        const label = findChild(button, "imageTextContent").children[0].children[1];
        sameColor(label.color, colour(data.text), "text");
        const background = findChild(button, "buttonBackground");
        sameColor(background.color, colour(data.bg), "drawn background");
        leaveState(button, data.state);
    }

    function test_content_data() {
        return [{
                "tag": "text only",
                "text": "Label",
                "icon": "",
                "content": "textContent"
            }, {
                "tag": "icon only",
                "text": "",
                "icon": AppIcons.phone,
                "content": "imageContent"
            }, {
                "tag": "icon and text",
                "text": "Label",
                "icon": AppIcons.phone,
                "content": "imageTextContent"
            }, {
                "tag": "neither",
                "text": "",
                "icon": "",
                "content": "emptyContent"
            }, {
                "tag": "icon that cannot load",
                "text": "",
                "icon": "image://internal/no-such-picture.svg",
                "content": "imageContent"
            }];
    }

    function test_content(data) {
        const button = create(buttonComponent, {
                "text": data.text,
                "icon.source": data.icon
            });
        compare(findChild(button, "buttonContent").item.objectName, data.content);
    }

    Component {
        id: unsizedButton

        Button {}
    }

    function test_implicitSizeFollowsContent() {
        const button = create(unsizedButton, {
                "text": "A label"
            });
        const textOnly = button.implicitWidth;
        verify(textOnly > button.leftPadding + button.rightPadding + 20, "room for the text: " + textOnly);
        verify(button.implicitHeight >= Typography.b1.pixelSize);
        button.icon.source = AppIcons.phone;
        compare(findChild(button, "buttonContent").item.objectName, "imageTextContent");
        verify(button.implicitWidth >= textOnly + button.icon.width, "room for the icon too");
        button.text = "";
        // The icon-only content has no size of its own: users size icon buttons.
        compare(button.implicitWidth, button.leftPadding + button.rightPadding);
    }

    function test_contentFollowsTextAndIcon() {
        const button = create(buttonComponent, {
                "text": "One",
                "icon.source": AppIcons.phone
            });
        const first = findChild(button, "buttonContent").item;
        button.text = "Two";
        compare(findChild(button, "buttonContent").item, first, "same kind keeps its item");
        button.text = "";
        compare(findChild(button, "buttonContent").item.objectName, "imageContent");
        button.icon.source = "";
        compare(findChild(button, "buttonContent").item.objectName, "emptyContent");
        compare(findChild(button, "buttonContent").children.length, 1, "only the content shown");
    }

    function test_styleIconIsShown() {
        const button = create(buttonComponent, {
                "style": ButtonStyle.phoneGreen
            });
        compare(button.icon.source.toString(), AppIcons.phone);
        compare(findChild(button, "buttonContent").item.objectName, "imageContent");
    }

    function test_keyboardFocusBorderVersusClickFocus() {
        const first = create(buttonComponent, {
                "text": "First"
            });
        const second = create(buttonComponent, {
                "text": "Second",
                "y": 80,
                "style": ButtonStyle.secondary
            });
        mouseClick(first);
        verify(first.activeFocus);
        verify(!first.keyboardFocus);
        const firstBackground = findChild(first, "buttonBackground");
        compare(firstBackground.border.width, Utils.getSizeWithScreenRatio(1));
        keyClick(Qt.Key_Tab);
        verify(second.activeFocus);
        verify(second.keyboardFocus);
        const background = findChild(second, "buttonBackground");
        compare(background.border.width, Utils.getSizeWithScreenRatio(3));
        sameColor(background.border.color, DefaultStyle.main2_900, "keyboard border");
        mouseClick(second);
        verify(second.activeFocus);
        verify(second.keyboardFocus, "a click on the focused button keeps the focus it has");
        keyClick(Qt.Key_Backtab);
        verify(first.keyboardFocus);
        verify(!second.keyboardFocus);
        compare(background.border.width, Utils.getSizeWithScreenRatio(1));
        sameColor(background.border.color, DefaultStyle.main1_500_main, "border at rest");
    }

    function test_lightBorderPresetUnderKeyboardFocus() {
        const first = create(buttonComponent, {
                "text": "First"
            });
        const second = create(buttonComponent, {
                "text": "Second",
                "y": 80,
                "style": ButtonStyle.mainLightBorder
            });
        mouseClick(first);
        keyClick(Qt.Key_Tab);
        sameColor(findChild(second, "buttonBackground").border.color, "#FAFEFF", "light border");
    }

    // The hint of a label: a popup, the label's child object, not an item.
    function labelHint(item) {
        return findChild(item, "labelHint");
    }

    function test_aCutLabelShowsItsTextInAHintAfterTheDelay_data() {
        return [{
                "tag": "cut label",
                "width": 60,
                "hint": true
            }, {
                "tag": "label that fits",
                "width": 380,
                "hint": false
            }];
    }

    function test_aCutLabelShowsItsTextInAHintAfterTheDelay(data) {
        const button = create(buttonComponent, {
                "text": "A label far too long for a small button",
                "width": data.width,
                "height": 40
            });
        compare(labelHint(button), null, "no hint before the pointer comes");
        mouseMove(button, 10, 10);
        const hovered = Date.now();
        tryVerify(() => labelHint(button) !== null, 2000, "a hint is made on hover");
        if (data.hint) {
            tryVerify(() => labelHint(button).opened, 3000, "the hint opens");
            verify(Date.now() - hovered >= 450, "the hint waited for its delay: " + (Date.now() - hovered) + " ms");
            compare(labelHint(button).text, button.text);
        } else {
            verify(!labelHint(button).visible, "a label that fits asks for no hint");
        }
        mouseMove(testCase, testCase.width - 1, testCase.height - 1);
        tryVerify(() => labelHint(button) === null, 2000, "the hint goes with the pointer");
    }

    function test_disabledVeil_data() {
        return [{
                "tag": "dark button",
                "style": "main",
                "visible": true,
                "veil": "grey_400"
            }, {
                "tag": "light button",
                "style": "secondary",
                "visible": true,
                "veil": "grey_0"
            }, {
                "tag": "transparent button",
                "style": "noBackground",
                "visible": false,
                "veil": "grey_400"
            }];
    }

    function test_disabledVeil(data) {
        const button = create(buttonComponent, {
                "text": "Label"
            });
        button.style = ButtonStyle[data.style];
        compare(findChild(button, "disabledVeil"), null, "no veil is made for a button that was never disabled");
        button.enabled = false;
        const veil = findChild(button, "disabledVeil");
        compare(veil.visible, data.visible);
        sameColor(veil.color, colour(data.veil), "veil");
        compare(veil.opacity, 0.5);
        compare(Qt.rect(veil.x, veil.y, veil.width, veil.height), Qt.rect(0, 0, button.width, button.height));
        compare(veil.radius, button.radius);
        mouseMove(button, 10, 10);
        verify(!button.hovered, "a disabled button is never hovered");
        button.enabled = true;
        verify(!veil.visible);
    }

    // A button made disabled, or disabled through its parent, is veiled from the start.
    function test_disabledFromTheStartIsVeiled() {
        const button = create(buttonComponent, {
                "text": "Label",
                "enabled": false
            });
        verify(findChild(button, "disabledVeil").visible);
        const holder = createTemporaryQmlObject("import QtQuick; import Parlovox; Item { enabled: false; Button { text: \"Label\" } }", testCase);
        verify(findChild(holder, "disabledVeil").visible);
    }

    function test_iconOnlyDisabledGetsAWhiteCopyOfTheIcon() {
        const button = create(buttonComponent, {
                "icon.source": AppIcons.phone
            });
        compare(findChild(button, "disabledIconVeil"), null, "no veil while enabled");
        button.enabled = false;
        const veil = findChild(button, "disabledIconVeil");
        verify(veil && veil.visible);
        sameColor(veil.colorizationColor, DefaultStyle.grey_0, "icon veil");
        compare(veil.width, button.contentItem.width, "over the whole icon");
    }

    function test_radius_data() {
        return [{
                "tag": "40",
                "height": 40,
                "radius": 20
            }, {
                "tag": "41",
                "height": 41,
                "radius": 21
            }];
    }

    function test_radius(data) {
        const button = create(buttonComponent, {
                "height": data.height
            });
        compare(button.radius, data.radius);
    }

    function test_boldLabelOnlyForTheVeryPresets_data() {
        return [{
                "tag": "noBackground",
                "style": "noBackground",
                "bold": true
            }, {
                "tag": "noBackgroundRed",
                "style": "noBackgroundRed",
                "bold": true
            }, {
                "tag": "copy of noBackground",
                "style": "noBackgroundLightBorder",
                "bold": false
            }, {
                "tag": "main",
                "style": "main",
                "bold": false
            }];
    }

    function test_boldLabelOnlyForTheVeryPresets(data) {
        const button = create(buttonComponent, {
                "text": "Label"
            });
        button.style = ButtonStyle[data.style];
        const label = findChild(button, "textContent");
        compare(label.font.weight, button.textWeight);
        mouseMove(button, 10, 10);
        verify(button.hovered);
        compare(label.font.weight, data.bold ? Font.Bold : button.textWeight);
        mouseMove(testCase, testCase.width - 1, testCase.height - 1);
        compare(label.font.weight, button.textWeight);
    }

    function test_aButtonOfItsOwnSizeShowsItsWholeLabel_data() {
        return [{
                "tag": "semibold",
                "text": "Delete only",
                "weight": Font.DemiBold
            }, {
                "tag": "normal",
                "text": "Cancel and delete",
                "weight": Font.Normal
            }, {
                "tag": "extra bold",
                "text": "Would you like to join?",
                "weight": Font.ExtraBold
            }];
    }

    // The label is drawn at the button's weight, as wide as the room the button took for it.
    function test_aButtonOfItsOwnSizeShowsItsWholeLabel(data) {
        const button = create(unsizedButton, {
                "text": data.text,
                "textWeight": data.weight
            });
        const label = findChild(button, "textContent");
        compare(label.font.weight, data.weight);
        compare(label.width, button.contentItem.width);
        verify(!label.truncated, label.width + " wide, needs " + label.implicitWidth);
    }

    function test_shadowFollowsShadowEnabled() {
        const button = create(buttonComponent, {
                "text": "Label"
            });
        compare(findChild(button, "shadow"), null, "no shadow is made for a button that shows none");
        button.shadowEnabled = true;
        const shadow = findChild(button, "shadow");
        verify(shadow.visible);
        compare(shadow.opacity, 0.5);
        button.shadowEnabled = false;
        verify(!shadow.visible);
        button.shadowEnabled = true;
        compare(findChild(button, "shadow"), shadow, "the shadow is made once");
        verify(shadow.visible);
    }

    function test_sizedButtons() {
        const buttons = create(sizedComponents);
        const big = buttons.big;
        compare(big.textSize, Typography.b1.pixelSize);
        compare(big.textWeight, Font.DemiBold);
        compare(big.leftPadding, Utils.getSizeWithScreenRatio(20));
        compare(big.topPadding, Utils.getSizeWithScreenRatio(11));
        compare(big.icon.width, Utils.getSizeWithScreenRatio(24));
        compare(buttons.medium.textSize, Typography.b2.pixelSize);
        compare(buttons.medium.leftPadding, Utils.getSizeWithScreenRatio(16));
        compare(buttons.small.textSize, Typography.b3.pixelSize);
        compare(buttons.small.topPadding, Utils.getSizeWithScreenRatio(6));
        compare(buttons.small.icon.width, Utils.getSizeWithScreenRatio(14));
        const round = buttons.round;
        compare(round.topPadding, Utils.getSizeWithScreenRatio(16));
        compare(round.leftPadding, Utils.getSizeWithScreenRatio(16) + 2);
        round.width = 30;
        compare(round.height, 30);
        round.width = 40;
        compare(round.height, 40);
        compare(round.radius, 80);
    }

    function test_checkableIconSize_data() {
        return [{
                "tag": "55",
                "width": 55,
                "height": 55,
                "icon": 32
            }, {
                "tag": "50x30",
                "width": 50,
                "height": 30,
                "icon": 29
            }, {
                "tag": "0",
                "width": 0,
                "height": 0,
                "icon": 0
            }];
    }

    function test_checkableIconSize(data) {
        const button = create(checkableComponent, {
                "width": data.width,
                "height": data.height
            });
        compare(button.icon.width, data.icon);
        compare(button.icon.height, data.icon);
    }

    function test_checkableLook_data() {
        return [{
                "tag": "at rest",
                "checkedIcon": "",
                "checked": false,
                "hovered": false,
                "bg": "grey_500"
            }, {
                "tag": "hovered",
                "checkedIcon": "",
                "checked": false,
                "hovered": true,
                "bg": "main2_400"
            }, {
                "tag": "checked",
                "checkedIcon": "",
                "checked": true,
                "hovered": false,
                "bg": "main2_400"
            }, {
                "tag": "checked and hovered",
                "checkedIcon": "",
                "checked": true,
                "hovered": true,
                "bg": {
                    "darker": "main2_400",
                    "by": 1.05
                }
            }, {
                "tag": "checked with own icon",
                "checkedIcon": AppIcons.microphoneSlash,
                "checked": true,
                "hovered": false,
                "bg": "grey_500"
            }, {
                "tag": "checked with own icon, hovered",
                "checkedIcon": AppIcons.microphoneSlash,
                "checked": true,
                "hovered": true,
                "bg": {
                    "darker": "grey_500",
                    "by": 1.05
                }
            }];
    }

    function test_checkableLook(data) {
        const button = create(checkableComponent, {
                "checkedIconUrl": data.checkedIcon,
                "checked": data.checked
            });
        if (data.hovered)
            mouseMove(button, 20, 20);
        sameColor(button.backgroundColor, colour(data.bg), "background");
        compare(button.icon.source.toString(), data.checked && data.checkedIcon ? data.checkedIcon : AppIcons.microphone);
        sameColor(button.colorizationColor, data.checked ? DefaultStyle.grey_0 : data.hovered ? Qt.darker(DefaultStyle.grey_0, 1.05) : DefaultStyle.grey_0, "icon");
    }

    function test_checkableToggles() {
        const button = create(checkableComponent);
        const toggled = createTemporaryObject(signalSpy, testCase, {
                "target": button,
                "signalName": "toggled"
            });
        mouseClick(button);
        verify(button.checked);
        compare(toggled.count, 1);
        compare(button.Accessible.role, Accessible.Button);
    }

    Component {
        id: signalSpy

        SignalSpy {}
    }

    function test_iconButton() {
        const button = create(iconButtonComponent, {
                "text": "not drawn"
            });
        sameColor(button.background.color, "#00000000", "at rest");
        sameColor(button.contentItem.colorizationColor, DefaultStyle.main2_500_main, "icon");
        compare(button.radius, Utils.getSizeWithScreenRatio(5));
        compare(button.contentItem.imageWidth, Utils.getSizeWithScreenRatio(24));
        mouseMove(button, 20, 20);
        sameColor(button.background.color, DefaultStyle.main2_100, "hovered");
        mousePress(button, 20, 20);
        sameColor(button.background.color, DefaultStyle.main2_100, "pressed");
        mouseRelease(button, 20, 20);
        sameColor(button.contentItem.colorizationColor, DefaultStyle.main2_500_main, "icon hovered");
    }

    function test_iconLabelButton() {
        const button = create(iconLabelButtonComponent);
        button.style = ButtonStyle.noBackground;
        const label = findChild(button, "label");
        const icon = findChild(button, "icon");
        compare(label.font.pixelSize, Typography.p1.pixelSize);
        verify(icon.x < label.x);
        verify(!button.shadowEnabled);
        mouseMove(button, 10, 10);
        verify(button.shadowEnabled);
        verify(label.font.bold);
        sameColor(label.color, DefaultStyle.main2_700, "hovered label");
        mousePress(button, 10, 10);
        sameColor(label.color, DefaultStyle.main2_800, "pressed label");
        sameColor(icon.colorizationColor, DefaultStyle.main2_800, "pressed icon");
        mouseRelease(button, 10, 10);
        button.inverseLayout = true;
        waitForRendering(button);
        verify(icon.x > label.x);
    }

    function test_checkBox_data() {
        return [{
                "tag": "unchecked",
                "checked": false,
                "hovered": false,
                "fill": "transparent",
                "border": "main1_500_main"
            }, {
                "tag": "unchecked hovered",
                "checked": false,
                "hovered": true,
                "fill": "transparent",
                "border": "main1_600"
            }, {
                "tag": "checked",
                "checked": true,
                "hovered": false,
                "fill": "main1_500_main",
                "border": "main1_500_main"
            }, {
                "tag": "checked hovered",
                "checked": true,
                "hovered": true,
                "fill": "main1_500_main",
                "border": "main1_600"
            }];
    }

    function test_checkBox(data) {
        const box = create(checkBoxComponent, {
                "checked": data.checked
            });
        if (data.hovered)
            mouseMove(box, 20, 20);
        const area = findChild(box, "backgroundArea");
        sameColor(area.color, data.fill === "transparent" ? "transparent" : colour(data.fill), "fill");
        sameColor(area.border.color, colour(data.border), "border");
        compare(findChild(box, "checkMark").visible, data.checked);
        compare(box.indicator.width, Utils.getSizeWithScreenRatio(20));
        compare(box.indicator.x, (box.width - box.indicator.width) / 2);
    }

    function test_checkBoxTogglesAndIgnoresHoverWhenDisabled() {
        const box = create(checkBoxComponent);
        mouseClick(box);
        verify(box.checked);
        const area = findChild(box, "backgroundArea");
        sameColor(area.border.color, DefaultStyle.main1_600, "focused after click");
        box.enabled = false;
        mouseMove(testCase, testCase.width - 1, testCase.height - 1);
        mouseMove(box, 20, 20);
        verify(!box.hovered);
        sameColor(area.color, DefaultStyle.main1_500_main, "disabled keeps its fill");
    }

    Component {
        id: helpTileComponent

        HelpIconLabelButton {
            x: 20
            y: 20
            iconSource: AppIcons.question
            title: "Help"
        }
    }

    function test_helpTile() {
        const tile = create(helpTileComponent);
        const clicked = createTemporaryObject(signalSpy, testCase, {
                "target": tile,
                "signalName": "clicked"
            });
        const subTitle = findChild(tile, "subTitle");
        verify(!subTitle.visible);
        tile.subTitle = "Guides";
        verify(subTitle.visible);
        verify(!findChild(tile, "shadow").visible);
        tile.forceActiveFocus(Qt.TabFocusReason);
        verify(findChild(tile, "shadow").visible);
        keyClick(Qt.Key_Space);
        keyClick(Qt.Key_Return);
        keyClick(Qt.Key_Enter);
        keyClick(Qt.Key_A);
        compare(clicked.count, 3);
        mouseClick(tile, 5, 5);
        compare(clicked.count, 4);
        tile.enabled = false;
        mouseClick(tile, 5, 5);
        compare(clicked.count, 4);
        verify(!findChild(tile, "shadow").visible);
    }
}
