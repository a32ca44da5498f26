import QtQuick
import QtQuick.Layouts
import QtTest
import Parlovox

// The display elements: measured text, the self-clearing error line, the unread badge, the progress bars and the
// voice-message bar's end handling, seeks and chip.
TestCase {
    id: testCase

    name: "Display"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: textComponent

        Text {}
    }

    Component {
        id: temporaryTextComponent

        TemporaryText {}
    }

    Component {
        id: badgeComponent

        UnreadNotification {}
    }

    Component {
        id: progressComponent

        ProgressBar {
            width: 300
            height: 28
        }
    }

    Component {
        id: roundComponent

        RoundProgressBar {}
    }

    Component {
        id: mediaComponent

        MediaProgressBar {
            width: 400
            height: 48
        }
    }

    Component {
        id: busyComponent

        BusyIndicator {}
    }

    Component {
        id: toolTipComponent

        ToolTip {}
    }

    Component {
        id: gradientComponent

        GradientRectangle {
            width: 100
            height: 40
        }
    }

    Component {
        id: flickableComponent

        Flickable {
            height: 100

            Rectangle {
                width: 900
                height: 400
            }
        }
    }

    Component {
        id: imageComponent

        EffectImage {
            width: 23.7
            height: 23.7
            imageSource: AppIcons.phone
        }
    }

    Component {
        id: pictureComponent

        EffectImage {}
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function create(component, properties) {
        const item = createTemporaryObject(component, testCase, properties || {});
        verify(item);
        return item;
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, {
            "target": target,
            "signalName": signalName
        });
    }

    // The width is the advance width of the text as written, markup included, in the text's own font, whatever its
    // format: a rich text sized by what it draws would wrap and stand otherwise in the forms' rows.
    function test_textWidthIsTheAdvanceOfItsText_data() {
        return [{
                "tag": "plain",
                "text": "Seen at the station",
                "format": Text.PlainText
            }, {
                "tag": "trailing spaces",
                "text": "Seen   ",
                "format": Text.PlainText
            }, {
                "tag": "rich, with markup",
                "text": "<b>Seen</b> at the <i>station</i>",
                "format": Text.RichText
            }, {
                "tag": "rich label of a form",
                "text": "Minimum number of characters for the query*",
                "format": Text.RichText,
                "weight": Font.Bold,
                "pixelSize": 13
            }, {
                "tag": "styled",
                "text": "<u>Seen</u>",
                "format": Text.StyledText,
                "pixelSize": 20
            }];
    }

    function test_textWidthIsTheAdvanceOfItsText(data) {
        const text = create(textComponent, {
            "text": data.text,
            "textFormat": data.format
        });
        if (data.weight)
            text.font.weight = data.weight;
        if (data.pixelSize)
            text.font.pixelSize = data.pixelSize;
        const metrics = createTemporaryQmlObject("import QtQuick; TextMetrics {}", testCase);
        metrics.font = text.font;
        metrics.text = data.text;
        verify(metrics.advanceWidth > 0);
        compare(text.width, metrics.advanceWidth);
    }

    function test_textIsAsWideAsItsText() {
        const text = create(textComponent);
        compare(text.width, 0);
        text.text = "Hello";
        const narrow = text.width;
        verify(narrow > 0);
        text.font.pixelSize = 30;
        verify(text.width > narrow);
        compare(text.textFormat, Text.PlainText);
        text.text = "<b>x</b>";
        compare(text.lineCount, 1);
        verify(text.width > narrow, "markup characters are measured and shown");
    }

    function test_temporaryTextClearsAfterTheLastChange() {
        const line = create(temporaryTextComponent);
        line.setText("");
        verify(!line.isVisible);
        line.setText("First");
        verify(line.isVisible);
        verify(Qt.colorEqual(line.color, DefaultStyle.danger_500_main), String(line.color));
        line.setText("Second");
        compare(line.text, "Second");
        line.clear();
        compare(line.text, "");
        verify(!line.isVisible);
        line.setText("Third");
        tryCompare(line, "text", "", 7000);
    }

    function test_badgeText_data() {
        return [{
                "tag": "minus one",
                "unread": -1,
                "visible": false
            }, {
                "tag": "zero",
                "unread": 0,
                "visible": false
            }, {
                "tag": "one",
                "unread": 1,
                "visible": true,
                "text": "1"
            }, {
                "tag": "ninety-nine",
                "unread": 99,
                "visible": true,
                "text": "99"
            }, {
                "tag": "hundred",
                "unread": 100,
                "visible": true,
                "text": "100"
            }, {
                "tag": "hundred and one",
                "unread": 101,
                "visible": true,
                "text": "99+"
            }, {
                "tag": "five thousand",
                "unread": 5000,
                "visible": true,
                "text": "99+"
            }];
    }

    function test_badgeText(data) {
        const badge = create(badgeComponent, {
            "unread": data.unread
        });
        compare(badge.visible, data.visible);
        if (data.visible) {
            compare(badge.contentItem.text, data.text);
            compare(badge.width, Utils.getSizeWithScreenRatio(14));
            verify(Qt.colorEqual(badge.contentItem.color, DefaultStyle.grey_0), String(badge.contentItem.color));
        }
    }

    function test_badgeHidesAtOnceAndFalseIsHidden() {
        const badge = create(badgeComponent, {
            "unread": 3
        });
        verify(badge.visible);
        badge.unread = 0;
        verify(!badge.visible);
        badge.unread = 1;
        verify(badge.visible);
        badge.unread = false;
        verify(!badge.visible);
    }

    function test_progressText_data() {
        return [{
                "tag": "0 %",
                "value": 0,
                "text": "0%",
                "centered": true
            }, {
                "tag": "12.5 %",
                "value": 0.125,
                "text": "13%",
                "centered": false
            }, {
                "tag": "100 %",
                "value": 1,
                "text": "100%",
                "centered": false
            }];
    }

    function test_progressText(data) {
        const bar = create(progressComponent, {
            "value": data.value
        });
        const label = findChild(bar, "percentage");
        compare(bar.innerText, data.text);
        compare(label.text, data.text);
        compare(bar.centeredText, data.centered);
        verify(Qt.colorEqual(label.color, data.centered ? DefaultStyle.info_500_main : DefaultStyle.grey_0), String(label.color));
        compare(label.parent, data.centered ? bar.contentItem : bar.contentItem.children[0]);
        compare(bar.barWidth, data.value * bar.width);
        bar.innerTextVisible = false;
        verify(!label.visible);
    }

    function test_progressTextMovesIntoTheBarOnceItFits() {
        const bar = create(progressComponent, {
            "value": 0.02
        });
        verify(bar.centeredText, "6 pixels are narrower than the text");
        bar.value = 0.5;
        verify(!bar.centeredText);
    }

    function test_roundDial_data() {
        return [{
                "tag": "empty",
                "value": 0,
                "sweep": 0,
                "text": "0%"
            }, {
                "tag": "eighth",
                "value": 12.5,
                "sweep": 45,
                "text": "12.5%"
            }, {
                "tag": "full",
                "value": 100,
                "sweep": 360,
                "text": "100%"
            }];
    }

    function test_roundDial(data) {
        const dial = create(roundComponent, {
            "value": data.value
        });
        compare(dial.implicitWidth, 35);
        compare(dial.text, data.text);
        compare(findChild(dial, "progressArc").sweepAngle, data.sweep);
    }

    function test_mediaEnd_data() {
        return [{
                "tag": "stop, reset",
                "stop": true,
                "reset": true,
                "block": true,
                "running": false,
                "value": 0,
                "position": 0
            }, {
                "tag": "stop, hold",
                "stop": true,
                "reset": false,
                "block": true,
                "running": false,
                "value": 100,
                "position": 5000
            }, {
                "tag": "stop, leave",
                "stop": true,
                "reset": false,
                "block": false,
                "running": false,
                "value": 101,
                "position": 2500
            }, {
                "tag": "run, reset",
                "stop": false,
                "reset": true,
                "block": false,
                "running": true,
                "value": 0,
                "position": 0
            }, {
                "tag": "run, hold",
                "stop": false,
                "reset": false,
                "block": true,
                "running": true,
                "value": 100,
                "position": 5000
            }, {
                "tag": "run, leave",
                "stop": false,
                "reset": false,
                "block": false,
                "running": true,
                "value": 101,
                "position": 2500
            }];
    }

    function test_mediaEnd(data) {
        const bar = create(mediaComponent, {
            "progressDuration": 5000,
            "progressPosition": 2500,
            "stopAtEnd": data.stop,
            "resetAtEnd": data.reset,
            "blockValueAtEnd": data.block
        });
        compare(bar.value, 50.5);
        verify(findChild(bar, "opacityEffect"), "a bar made half played shows its veil");
        const ends = spy(bar, "endReached");
        const refreshes = spy(bar, "refreshPositionRequested");
        bar.resume();
        refreshes.wait(1000);
        bar.value = 100;
        compare(ends.count, 0, "100 is not the end");
        bar.value = 101;
        compare(ends.count, 1);
        compare(bar.value, data.value);
        compare(bar.progressPosition, data.position);
        const button = findChild(bar, "playStopButton");
        compare(button.icon.source.toString(), data.running ? AppIcons.pauseFill : AppIcons.playFill);
        bar.value = 101;
        compare(ends.count, data.value === 101 ? 1 : 2, "writing the same value again is no change");
        bar.stop();
    }

    function test_mediaDefaultEndShowsTheDurationAgain() {
        const bar = create(mediaComponent, {
            "progressDuration": 5000,
            "progressPosition": 1000
        });
        compare(bar.value, 20.2);
        const ends = spy(bar, "endReached");
        bar.start();
        compare(bar.value, 0);
        // The written value ended the default binding: positions no longer move the bar.
        bar.progressPosition = 4000;
        compare(bar.value, 0);
        compare(findChild(bar, "durationText").text, "00:04");
        bar.value = 101;
        compare(ends.count, 1);
        compare(bar.value, 0);
        compare(bar.progressPosition, 0);
        compare(findChild(bar, "playStopButton").icon.source.toString(), AppIcons.playFill);
        compare(findChild(bar, "durationText").text, "00:05");
    }

    function test_mediaNoDurationBinding() {
        const bar = create(mediaComponent, {
            "progressDuration": 0
        });
        compare(bar.value, 0, "0 / 0 is no overlay");
        const ends = spy(bar, "endReached");
        bar.progressPosition = 10;
        compare(ends.count, 1, "a position over no duration is past the end");
        compare(bar.value, 0);
    }

    function test_mediaChipText_data() {
        return [{
                "tag": "position",
                "position": 65400,
                "duration": 90000,
                "text": "01:05"
            }, {
                "tag": "duration",
                "position": 0,
                "duration": 5000,
                "text": "00:05"
            }, {
                "tag": "nothing",
                "position": 0,
                "duration": 0,
                "text": "00:00"
            }];
    }

    function test_mediaChipText(data) {
        const bar = create(mediaComponent, {
            "value": 0,
            "progressDuration": data.duration,
            "progressPosition": data.position
        });
        compare(findChild(bar, "durationText").text, data.text);
    }

    function test_mediaClickSeeks_data() {
        return [{
                "tag": "left edge",
                "x": 0,
                "duration": 8000,
                "ms": 0
            }, {
                "tag": "a quarter",
                "x": 100,
                "duration": 8000,
                "ms": 2000
            }, {
                "tag": "fraction dropped",
                "x": 3,
                "duration": 1000,
                "ms": 7
            }, {
                "tag": "no duration",
                "x": 300,
                "duration": 0,
                "ms": 0
            }];
    }

    function test_mediaClickSeeks(data) {
        const bar = create(mediaComponent, {
            "value": 0,
            "progressDuration": data.duration
        });
        const seeks = spy(bar, "seekRequested");
        // Clear of the button and the chip, the click reaches the track.
        mouseClick(bar, data.x, 2);
        compare(seeks.count, 1);
        compare(seeks.signalArguments[0][0], data.ms);
        compare(bar.value, 0);
    }

    function test_mediaRecordingShowsStopAndDot() {
        const bar = create(mediaComponent, {
            "value": 0,
            "recording": true
        });
        const dot = findChild(bar, "recordingDot");
        verify(dot.visible);
        compare(findChild(bar, "playStopButton").icon.source.toString(), AppIcons.playFill);
        bar.start();
        compare(findChild(bar, "playStopButton").icon.source.toString(), AppIcons.stopFill);
        const text = findChild(bar, "durationText");
        compare(text.mapToItem(bar, 0, 0).x - dot.mapToItem(bar, dot.width, 0).x, Utils.getSizeWithScreenRatio(5));
        const toggles = spy(bar, "playStopButtonToggled");
        mouseClick(findChild(bar, "playStopButton"));
        compare(toggles.count, 1);
        verify(bar.value === 0);
        bar.stop();
        compare(findChild(bar, "playStopButton").icon.source.toString(), AppIcons.playFill);
    }

    // A bar at rest holds no dot: it is made when a recording starts and dropped when it ends.
    function test_mediaRecordingDotOnlyWhileRecording() {
        const bar = create(mediaComponent, {
            "value": 0
        });
        const chip = findChild(bar, "durationChip");
        const restWidth = chip.width;
        compare(findChild(bar, "recordingDot"), null);
        bar.recording = true;
        verify(findChild(bar, "recordingDot").visible);
        compare(chip.width, restWidth + Utils.getSizeWithScreenRatio(14) + Utils.getSizeWithScreenRatio(5));
        bar.recording = false;
        compare(chip.width, restWidth);
        tryVerify(() => findChild(bar, "recordingDot") === null, 1000);
    }

    function test_busyIndicatorSizes() {
        const spinner = create(busyComponent);
        compare(spinner.width, Utils.getSizeWithScreenRatio(60));
        spinner.indicatorWidth = Utils.getSizeWithScreenRatio(25);
        compare(spinner.width, Utils.getSizeWithScreenRatio(25));
        compare(spinner.height, Utils.getSizeWithScreenRatio(25));
    }

    function test_busyIndicatorRunsOnlyWhileShown() {
        const holder = createTemporaryQmlObject("import QtQuick; Item { visible: false }", testCase);
        const spinner = create(busyComponent);
        spinner.parent = holder;
        const control = spinner.children[0];
        verify(!control.running, "a hidden parent stops it");
        holder.visible = true;
        verify(control.running);
        spinner.visible = false;
        verify(!control.running);
    }

    function test_toolTipHiddenWithinItsDelayNeverShows() {
        const tip = create(toolTipComponent, {
            "text": "Hint"
        });
        compare(tip.delay, 1000);
        tip.visible = true;
        wait(300);
        tip.visible = false;
        wait(900);
        verify(!tip.opened);
        verify(Qt.colorEqual(tip.background.color, DefaultStyle.main2_200), String(tip.background.color));
        compare(tip.background.opacity, 0.7);
        compare(tip.contentItem.opacity, 1);
    }

    function test_gradientRectangleDefaults() {
        const frame = create(gradientComponent);
        verify(Qt.colorEqual(frame.color, "white"), String(frame.color));
        compare(frame.borderGradient.orientation, Gradient.Horizontal);
        verify(Qt.colorEqual(frame.borderGradient.stops[0].color, DefaultStyle.grey_0));
        verify(Qt.colorEqual(frame.borderGradient.stops[1].color, DefaultStyle.grey_100));
        compare(frame.radius, 0);
        const fill = frame.children[0].children[0];
        compare(fill.width, frame.width - 2 * frame.borderWidth);
    }

    function test_flickableScrollsVerticallyOnly() {
        const area = create(flickableComponent);
        compare(area.width, testCase.width);
        compare(area.contentWidth, 900);
        compare(area.contentHeight, 400);
        compare(area.flickableDirection, Flickable.VerticalFlick);
        area.contentHeight = 150;
        compare(area.contentHeight, 150, "a user's own height replaces the children's");
    }

    function test_horizontalBarIsOnePixel() {
        const bar = createTemporaryQmlObject("import QtQuick; import QtQuick.Layouts; import Parlovox; ColumnLayout { width: 200; HorizontalBar {} }", testCase);
        compare(bar.children[0].height, 1);
        compare(bar.children[0].width, 200);
    }

    function test_effectImageLoadsAtItsDrawnSize() {
        const image = create(imageComponent);
        const shown = image.children[0];
        tryCompare(image, "isImageReady", true);
        compare(image.status, Image.Ready);
        compare(shown.sourceSize.width, 23, "a fractional size is cut to whole pixels");
        verify(!image.useColor);
        const ownColours = shown.source;
        image.colorizationColor = DefaultStyle.main2_600;
        verify(image.useColor);
        tryVerify(() => shown.source !== ownColours && shown.status === Image.Ready);
        image.useColor = false;
        tryCompare(shown, "source", ownColours, 5000, "a forced-off tint shows the picture's own colours");
        consoleLog.allowQmlWarnings("Cannot open.*no-such-picture\\.svg");
        for (const tinted of [false, true]) {
            image.useColor = tinted;
            image.imageSource = Qt.resolvedUrl("fixtures/no-such-picture.svg");
            tryCompare(image, "status", Image.Error);
            verify(!image.isImageReady);
            image.imageSource = AppIcons.phone;
            tryCompare(image, "isImageReady", true);
        }
    }

    // A picture that never changes is one image; the first change makes the one that reads each next picture, and
    // the shown picture stays until the next is read.
    function test_effectImageKeepsItsPictureWhileTheNextLoads() {
        const image = create(imageComponent);
        tryCompare(image, "isImageReady", true);
        compare(image.children.length, 1, "nothing is made for a change that has not come");
        const shown = image.children[0];
        const first = shown.source;
        for (const tint of ["#123457", "#654322"]) {
            image.colorizationColor = tint;
            compare(image.status, Image.Loading);
            verify(!image.isImageReady);
            compare(shown.source, first, "the shown picture stays while the next is read");
            compare(shown.status, Image.Ready);
            tryCompare(image, "isImageReady", true);
            verify(shown.source !== first);
            compare(shown.status, Image.Ready);
            compare(image.children.length, 2, "the reading image is made once");
            image.colorizationColor = undefined;
            tryCompare(shown, "source", first);
        }
    }

    // A catalogue picture the program lacks (this suite's catalogue has no stand-in picture) is an empty picture:
    // tinted, as in its own colours, it is ready and shows nothing.
    function test_effectImageTakesAMissingCataloguePictureAsItsOwnColoursDo() {
        const own = create(pictureComponent, {
            "width": 20,
            "height": 20,
            "imageSource": "image://internal/no-such-icon.svg"
        });
        const tinted = create(pictureComponent, {
            "width": 20,
            "height": 20,
            "imageSource": "image://internal/no-such-icon.svg",
            "colorizationColor": "#ff5e00"
        });
        tryCompare(own, "status", Image.Ready);
        tryCompare(tinted, "status", Image.Ready);
        verify(tinted.isImageReady);
        compare(tinted.children[0].implicitWidth, 0);
    }

    // Laid out after it is made, a picture would otherwise be read at its own size first: many times the drawn size
    // for the catalogue's pictures.
    function test_effectImageReadsNothingWhileItHasNoSize_data() {
        return [{
                "tag": "own colours",
                "color": undefined
            }, {
                "tag": "tinted",
                "color": "#ff5e00"
            }];
    }

    function test_effectImageReadsNothingWhileItHasNoSize(data) {
        const image = create(pictureComponent, {
            "width": 0,
            "height": 0,
            "imageSource": AppIcons.phone,
            "colorizationColor": data.color
        });
        compare(image.status, Image.Null);
        image.width = 20;
        compare(image.status, Image.Null, "nothing is read while one side is still zero");
        image.height = 20;
        tryCompare(image, "isImageReady", true);
        compare(image.children[0].sourceSize, Qt.size(20, 20));
        compare(image.children[0].implicitWidth, 20);
    }

    // A tinted picture is read at the size the same picture in its own colours is read at, for each fill mode.
    function test_effectImageReadsATintedPictureAsItsOwn_data() {
        return [{
                "tag": "drawing, stretched",
                "source": "fixtures/wide.svg",
                "fillMode": Image.Stretch,
                "size": Qt.size(45, 45)
            }, {
                "tag": "drawing, fitted",
                "source": "fixtures/wide.svg",
                "fillMode": Image.PreserveAspectFit,
                "size": Qt.size(90, 45)
            }, {
                "tag": "drawing, cropped",
                "source": "fixtures/wide.svg",
                "fillMode": Image.PreserveAspectCrop,
                "size": Qt.size(90, 45)
            }, {
                "tag": "bitmap, stretched",
                "source": "fixtures/wide.png",
                "fillMode": Image.Stretch,
                "size": Qt.size(45, 15)
            }, {
                "tag": "bitmap, fitted",
                "source": "fixtures/wide.png",
                "fillMode": Image.PreserveAspectFit,
                "size": Qt.size(135, 45)
            }, {
                "tag": "bitmap, cropped",
                "source": "fixtures/wide.png",
                "fillMode": Image.PreserveAspectCrop,
                "size": Qt.size(135, 45)
            }];
    }

    function test_effectImageReadsATintedPictureAsItsOwn(data) {
        const properties = {
            "width": 45,
            "height": 45,
            "imageSource": Qt.resolvedUrl(data.source),
            "fillMode": data.fillMode
        };
        const own = create(pictureComponent, properties);
        properties.colorizationColor = "#80ff00ff";
        const tinted = create(pictureComponent, properties);
        for (const image of [own, tinted])
            tryVerify(() => image.isImageReady && image.children[0].status === Image.Ready);
        compare(Qt.size(own.children[0].implicitWidth, own.children[0].implicitHeight), data.size);
        compare(Qt.size(tinted.children[0].implicitWidth, tinted.children[0].implicitHeight), data.size);
        compare(tinted.children[0].paintedWidth, own.children[0].paintedWidth);
        compare(tinted.children[0].paintedHeight, own.children[0].paintedHeight);
    }

    function test_effectImageShadow() {
        const image = create(imageComponent);
        compare(image.children.length, 1, "no shadow effect is made for a picture that shows none");
        image.shadowEnabled = true;
        const shadow = image.children[1];
        verify(shadow.visible);
        compare(shadow.color.a.toFixed(1), "0.7");
        compare(shadow.radius, 0);
        compare(Qt.rect(shadow.x, shadow.y, shadow.width, shadow.height), Qt.rect(image.children[0].x, image.children[0].y, image.children[0].width, image.children[0].height));
        compare(shadow.z, image.z - 1);
        image.shadowEnabled = false;
        verify(!shadow.visible);
        image.shadowEnabled = true;
        compare(image.children.length, 2, "the shadow is made once");
        verify(shadow.visible);
    }

    function test_textLetterStretchKeepsTheBox() {
        const text = create(textComponent, {
            "text": "Title"
        });
        const height = text.height;
        text.scaleLettersFactor = 1.1;
        compare(text.height, height);
        compare(text.transform[0].yScale, 1.1);
        compare(text.transformOrigin, Item.TopLeft);
    }

    // Any transform, a scale of 1 too, keeps the renderer from merging the text with its neighbours.
    function test_textUnstretchedHasNoTransform() {
        const text = create(textComponent, {
            "text": "Title"
        });
        compare(text.transform.length, 0);
        text.scaleLettersFactor = 1.1;
        compare(text.transform.length, 1);
        text.scaleLettersFactor = 1.0;
        compare(text.transform.length, 0);
    }
}
