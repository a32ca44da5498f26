import QtQuick
import QtTest
import Parlovox

// The shadow under a square, read back pixel by pixel on a white window: where it reaches, how it fades, where its
// offset moves it and which colour it has.
Item {
    id: root

    width: 400
    height: 400

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    Component {
        id: squareWithShadow

        Item {
            property alias shadow: shadow

            x: 100
            y: 100
            width: 200
            height: 200

            ShadowEffect {
                id: shadow

                anchors.fill: square
                source: square
                color: "#ff0000"
                radius: 8
                samples: 17
                transparentBorder: true
            }

            Rectangle {
                id: square

                anchors.fill: parent
                color: "#0000ff"
            }
        }
    }

    // A disc's shadow twice, side by side: blurred by the effect on the left, made by the shadow provider on the right.
    Component {
        id: discShadows

        Item {
            anchors.fill: parent

            Rectangle {
                id: blurredDisc

                x: 40
                y: 100
                width: 120
                height: 120
                radius: 60
                color: "#0000ff"
            }
            ShadowEffect {
                anchors.fill: blurredDisc
                source: blurredDisc
                transparentBorder: true
                radius: 3.2
                samples: 9
                color: "#ff0000"
            }

            Image {
                anchors.centerIn: providedDisc
                source: "image://shadow/120/3.2/9/ffff0000"
            }
            Rectangle {
                id: providedDisc

                x: 240
                y: 100
                width: 120
                height: 120
                radius: 60
                color: "#0000ff"
            }
        }
    }

    TestCase {
        name: "ShadowPixels"
        when: windowShown

        // 0 on the white background, towards 1 where the red shadow is darkest.
        function shade(image, x, y) {
            return 1 - image.pixel(x, y).g;
        }

        function picture(properties) {
            const item = createTemporaryObject(squareWithShadow, root, properties);
            verify(item);
            let image = null;
            for (let attempt = 0; attempt < 25; ++attempt) {
                waitForRendering(root, 200);
                image = grabImage(root);
                if (shade(image, 200, 304) > 0.05)
                    break;
            }
            return image;
        }

        function test_shadowFadesOutsideTheSource() {
            const image = picture({});
            image.save(testOutputDir + "/shadow-border.png");
            // The square covers its own shadow.
            compare(image.pixel(200, 200), Qt.rgba(0, 0, 1, 1));
            // Red and fading outwards on every side, gone past the blur's reach.
            for (const [near, far, gone] of [[[200, 302], [200, 306], [200, 320]], [[200, 97], [200, 93], [200, 80]],
                                             [[302, 200], [306, 200], [320, 200]], [[97, 200], [93, 200], [80, 200]]]) {
                const pixel = image.pixel(near[0], near[1]);
                verify(pixel.r > 0.95 && pixel.g < 0.9 && Math.abs(pixel.g - pixel.b) < 0.02,
                       "a red shade at " + near + ": " + pixel);
                verify(shade(image, near[0], near[1]) > shade(image, far[0], far[1]) + 0.05,
                       "fading from " + near + " to " + far);
                compare(image.pixel(gone[0], gone[1]), Qt.rgba(1, 1, 1, 1));
            }
        }

        // Above its source, the effect draws the source over the shadow: the square keeps its own colour.
        function test_overTheSourceTheSourceShows() {
            const image = picture({ "shadow.z": 1 });
            image.save(testOutputDir + "/shadow-over.png");
            for (const point of [[200, 200], [200, 298], [298, 200], [102, 102]])
                compare(image.pixel(point[0], point[1]), Qt.rgba(0, 0, 1, 1), "at " + point);
            verify(shade(image, 200, 302) > 0.05, "the shadow still shows below");
        }

        function test_offsetMovesTheShadow() {
            const image = picture({ "shadow.verticalOffset": 6 });
            image.save(testOutputDir + "/shadow-offset.png");
            verify(shade(image, 200, 304) > shade(image, 200, 96) + 0.2, "more shadow below than above");
        }

        function test_withoutBorderTheShadowStopsAtItsArea() {
            const image = picture({ "shadow.verticalOffset": 6, "shadow.transparentBorder": false });
            image.save(testOutputDir + "/shadow-cut.png");
            // Below the square, inside the moved area: shaded; past it, nothing; beside the square, nothing.
            verify(shade(image, 200, 303) > 0.05, "shaded under the square");
            compare(image.pixel(200, 310), Qt.rgba(1, 1, 1, 1));
            compare(image.pixel(303, 200), Qt.rgba(1, 1, 1, 1));
        }
    
        // Made on the processor, the shadow of a disc is the one the blur effect draws around it, to a shade.
        function test_providedDiscShadowIsTheBlurredOne() {
            const item = createTemporaryObject(discShadows, root);
            verify(item);
            let image = null;
            for (let attempt = 0; attempt < 25; ++attempt) {
                waitForRendering(root, 200);
                image = grabImage(root);
                if (shade(image, 100, 222) > 0.05 && shade(image, 300, 222) > 0.05)
                    break;
            }
            image.save(testOutputDir + "/shadow-discs.png");
            let largest = 0;
            let shaded = 0;
            // Past the disc's antialiased rim, which the effect draws twice, once through its copy of the source.
            for (let y = 90; y < 230; ++y)
                for (let x = 30; x < 170; ++x) {
                    if (Math.hypot(x + 0.5 - 100, y + 0.5 - 160) < 61.5)
                        continue;
                    const effect = image.pixel(x, y), provided = image.pixel(x + 200, y);
                    largest = Math.max(largest, Math.abs(effect.r - provided.r), Math.abs(effect.g - provided.g),
                                       Math.abs(effect.b - provided.b));
                    if (effect.g < 0.98)
                        ++shaded;
                }
            verify(shaded > 300, "shaded pixels around the disc: " + shaded);
            verify(largest <= 3 / 255, "largest difference " + Math.round(largest * 255) + " / 255");
        }

        function test_malformedShadowShowsNothing_data() {
            return [
                { tag: "no colour", source: "image://shadow/120/3.2/9" },
                { tag: "a zero diameter", source: "image://shadow/0/3.2/9/ff000000" },
                { tag: "a diameter that is no number", source: "image://shadow/big/3.2/9/ff000000" },
                { tag: "an unknown colour", source: "image://shadow/120/3.2/9/nocolour" }
            ];
        }

        function test_malformedShadowShowsNothing(data) {
            const image = createTemporaryQmlObject("import QtQuick; Image { source: \"" + data.source + "\" }", root);
            tryCompare(image, "status", Image.Error, 5000);
        }
    }
}
