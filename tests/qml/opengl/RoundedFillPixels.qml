import QtQuick
import QtTest
import Parlovox

// The rounded fill drawn beside a Qt Quick rectangle of the same size, radius and colour on a green window: pixel
// for pixel alike but for a shade on the corners' edges, and green where the corners are cut.
Item {
    id: root

    width: 400
    height: 200

    Rectangle {
        anchors.fill: parent
        color: "#00ff00"
    }

    Rectangle {
        id: reference

        x: 10
        y: 10
        color: "#4e6074"
        radius: 16
    }

    RoundedFill {
        id: fill

        x: 10
        y: 100
        width: reference.width
        height: reference.height
        color: reference.color
        radius: reference.radius
    }

    TestCase {
        name: "RoundedFillPixels"
        when: windowShown

        function test_drawsAsARoundedRectangle_data() {
            return [{tag: "bubble", width: 301, height: 63, radius: 16},
                    {tag: "held to half the side", width: 40, height: 30, radius: 16},
                    {tag: "small corners", width: 120, height: 40, radius: 4}];
        }

        function test_drawsAsARoundedRectangle(data) {
            reference.width = data.width;
            reference.height = data.height;
            reference.radius = data.radius;
            waitForRendering(root);
            const image = grabImage(root);
            let worst = 0;
            let where = "";
            for (let y = -2; y < data.height + 2; ++y) {
                for (let x = -2; x < data.width + 2; ++x) {
                    const wanted = image.pixel(reference.x + x, reference.y + y);
                    const drawn = image.pixel(fill.x + x, fill.y + y);
                    const difference = Math.max(Math.abs(wanted.r - drawn.r), Math.abs(wanted.g - drawn.g),
                                                Math.abs(wanted.b - drawn.b)) * 255;
                    if (difference > worst) {
                        worst = difference;
                        where = x + "," + y;
                    }
                }
            }
            verify(worst <= 32, "worst difference " + Math.round(worst) + " at " + where);
            // The corner is cut, the middle filled, the straight edges sharp.
            compare(image.pixel(fill.x, fill.y), Qt.rgba(0, 1, 0, 1));
            compare(image.pixel(fill.x + data.width / 2, fill.y + data.height / 2), fill.color);
            compare(image.pixel(fill.x + data.width / 2, fill.y), fill.color);
            compare(image.pixel(fill.x + data.width / 2, fill.y - 1), Qt.rgba(0, 1, 0, 1));
        }
    }
}
