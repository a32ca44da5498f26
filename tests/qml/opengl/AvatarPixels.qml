import QtQuick
import QtTest
import Parlovox
import UtilsCpp
import SettingsCpp

// The avatar as it is drawn: the initials disc, the placeholder icons, the picture cut to a circle by its shader,
// the trust ring and the status badge, read back pixel by pixel on a green window.
Item {
    id: root

    width: 800
    height: 600

    Rectangle {
        anchors.fill: parent
        color: "#00ff00"
    }

    // A contact as the avatar reads it: its address, name, picture, devices and presence icon.
    Component {
        id: contactFixture

        QtObject {
            property QtObject core: QtObject {
                property string defaultAddress: "sip:jane@example.org"
                property string fullName: ""
                property string pictureUri: ""
                property var devices: []
                property int verifiedDeviceCount: 0
                property url presenceIcon: ""
            }
        }
    }

    Component {
        id: avatarComponent

        Avatar {
            x: 20
            y: 20
            width: 120
            height: 120
        }
    }

    TestCase {
        id: testCase

        name: "AvatarPixels"
        when: windowShown

        readonly property color disc: DefaultStyle.main2_200
        readonly property color iconColour: DefaultStyle.main2_600

        function near(actual, wanted, tolerance) {
            // A colour name becomes a colour.
            const expected = Qt.lighter(wanted, 1.0);
            const limit = (tolerance === undefined ? 8 : tolerance) / 255;
            return Math.abs(actual.r - expected.r) <= limit && Math.abs(actual.g - expected.g) <= limit
                    && Math.abs(actual.b - expected.b) <= limit;
        }

        function colourText(c) {
            return "rgb(" + Math.round(c.r * 255) + ", " + Math.round(c.g * 255) + ", " + Math.round(c.b * 255) + ")";
        }

        function makeAvatar(properties) {
            const avatar = createTemporaryObject(avatarComponent, root, properties);
            verify(avatar);
            tryCompare(avatar, "status", Loader.Ready, 10000);
            return avatar;
        }

        function find(item, name) {
            if (!item)
                return null;
            if (item.objectName === name)
                return item;
            for (let index = 0; index < item.children.length; ++index) {
                const found = find(item.children[index], name);
                if (found)
                    return found;
            }
            return null;
        }

        function contact(properties) {
            const fixture = createTemporaryObject(contactFixture, root);
            for (const key in properties)
                fixture.core[key] = properties[key];
            return fixture;
        }

        // Waits until the avatar's frame shows what check() wants, grabbing again after each frame.
        function waitForPicture(avatar, check, what) {
            let image = null;
            let ok = false;
            for (let attempt = 0; attempt < 25 && !ok; ++attempt) {
                waitForRendering(avatar, 200);
                image = grabImage(avatar);
                ok = check(image);
            }
            if (!ok)
                image.save(testOutputDir + "/avatar-failed.png");
            verify(ok, what);
            return image;
        }

        function shoot(image, name) {
            image.save(testOutputDir + "/avatar-" + name + ".png");
        }

        // Without any source: the light disc with the person icon, no text, no badge, no ring.
        function test_emptyAvatarShowsThePersonIcon() {
            const avatar = makeAvatar({});
            const text = find(avatar.item, "initialsText");
            const icon = find(avatar.item, "placeholderIcon");
            compare(avatar._address, "");
            compare(text.text, "");
            verify(icon.visible);
            compare(icon.imageSource, AppIcons.profile);
            verify(!find(avatar.item, "statusBadge"));
            verify(!find(avatar.item, "trustRing"));
            const image = waitForPicture(avatar, img => near(img.pixel(60, 12), disc) && near(img.pixel(0, 0), "#00ff00"),
                                         "the disc on the green window");
            shoot(image, "empty");
            // The icon's outline passes through the middle column of the circle, in the icon colour.
            let iconPixels = 0;
            for (let y = 30; y < 90; ++y)
                if (near(image.pixel(60, y), iconColour, 30))
                    ++iconPixels;
            verify(iconPixels > 3, "icon pixels in the middle column: " + iconPixels);
        }

        function test_initials_data() {
            return [
                { tag: "two words in lower case", name: "jane doe", size: 120, initials: "jd", pixelSize: 36, icon: false },
                { tag: "a small avatar", name: "jane doe", size: 45, initials: "jd", pixelSize: 13, icon: false },
                { tag: "a telephone number", name: "+33123456789", size: 120, initials: "", pixelSize: 36, icon: true },
                { tag: "no name", name: "", size: 120, initials: "", pixelSize: 36, icon: true }
            ];
        }

        function test_initials(data) {
            const avatar = makeAvatar({ displayNameVal: data.name, width: data.size, height: data.size });
            const text = find(avatar.item, "initialsText");
            compare(find(avatar.item, "initialItem").initials.toLowerCase(), data.initials);
            compare(text.font.pixelSize, data.pixelSize);
            compare(text.font.capitalization, Font.AllUppercase);
            // Made only where it stands in for the initials: a list makes a screenful of avatars at once.
            const icon = find(avatar.item, "placeholderIcon");
            compare(!!icon && icon.visible, data.icon);
            if (data.icon)
                compare(String(icon.imageSource), String(AppIcons.profile));
        }

        // The initials are drawn in capitals, in the text colour, on the disc.
        function test_initialsAreDrawnOnTheDisc() {
            const avatar = makeAvatar({ displayNameVal: "jane doe" });
            const image = waitForPicture(avatar, img => {
                let textPixels = 0;
                for (let x = 30; x < 90; ++x)
                    if (near(img.pixel(x, 60), iconColour, 40))
                        ++textPixels;
                return textPixels > 3 && near(img.pixel(60, 12), disc);
            }, "letters across the middle of the disc");
            shoot(image, "initials");
        }

        function test_conferenceShowsTheGroupIconWhateverTheName() {
            const avatar = makeAvatar({ displayNameVal: "Team meeting", isConference: true });
            compare(find(avatar.item, "initialsText").text, "");
            const icon = find(avatar.item, "placeholderIcon");
            verify(icon.visible);
            compare(icon.imageSource, AppIcons.usersThree);
        }

        // The picture fills the circle, cropped and centred; outside the circle the window shows, and a thin grey
        // rim lies where the picture fades out.
        function test_pictureIsCutToACircle() {
            const person = contact({ fullName: "Jane Doe", pictureUri: "image://avatar/halves.svg" });
            const avatar = makeAvatar({ contact: person, displayPresence: false });
            verify(avatar.haveAvatar);
            verify(find(avatar.item, "pictureView"));
            const image = waitForPicture(avatar, img => near(img.pixel(30, 60), "#ff0000") && near(img.pixel(90, 60), "#0000ff"),
                                         "red on the left and blue on the right");
            shoot(image, "picture");
            for (const corner of [[2, 2], [117, 2], [2, 117], [117, 117]]) {
                const colour = image.pixel(corner[0], corner[1]);
                verify(near(colour, "#00ff00", 12), "corner " + corner + " " + colourText(colour));
            }
            // On the rim the picture is mixed with grey: neither pure red nor the window.
            const rim = image.pixel(0, 60);
            verify(!near(rim, "#ff0000", 30) && !near(rim, "#00ff00", 30), "rim " + colourText(rim));
        }

        // Only a picture kept by the program, or carried in the card itself, is shown; any other address would be
        // fetched or opened by itself, so the initials stand in for it.
        function test_onlyKeptPicturesAreShown_data() {
            return [
                { tag: "kept in the avatars folder", uri: "image://avatar/halves.svg", shown: true },
                { tag: "carried in the card", shown: true,
                  uri: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGP4z8AARwzEcQCukw/x0F8jngAAAABJRU5ErkJggg==" },
                { tag: "a web address", uri: "http://127.0.0.1:9/photo.png", shown: false },
                { tag: "a secure web address", uri: "https://127.0.0.1:9/photo.png", shown: false },
                { tag: "a file elsewhere", uri: Qt.resolvedUrl("../fixtures/halves.svg").toString(), shown: false },
                { tag: "a system file", uri: "file:///etc/passwd", shown: false },
                { tag: "leaving the avatars folder", uri: "image://avatar/../halves.svg", shown: false },
                { tag: "another provider", uri: "image://thumbnail/halves.svg", shown: false }
            ];
        }
        function test_onlyKeptPicturesAreShown(data) {
            const person = contact({ fullName: "Jane Doe", pictureUri: data.uri });
            const avatar = makeAvatar({ contact: person, displayPresence: false, shadowEnabled: false });
            compare(avatar.haveAvatar, data.shown);
            compare(find(avatar.item, "pictureView") !== null, data.shown);
            compare(find(avatar.item, "initialsView") !== null, !data.shown);
            if (data.shown)
                waitForPicture(avatar, img => near(img.pixel(30, 60), "#ff0000"), "the picture's red");
            else
                compare(find(avatar.item, "initialsText").text, "JD");
        }

        // A picture address that comes and goes swaps the views at once; the new initials view follows the name again.
        function test_pictureComingAndGoingSwapsTheViews() {
            const person = contact({ fullName: "Jane Doe" });
            const avatar = makeAvatar({ contact: person });
            verify(find(avatar.item, "initialsView"));
            person.core.pictureUri = "image://avatar/halves.svg";
            tryVerify(() => find(avatar.item, "pictureView") !== null && find(avatar.item, "initialsView") === null);
            person.core.pictureUri = "";
            tryVerify(() => find(avatar.item, "initialsView") !== null && find(avatar.item, "pictureView") === null);
            person.core.fullName = "Max Power";
            compare(find(avatar.item, "initialItem").initials.toLowerCase(), "mp");
        }

        // A contact's presence icon in the lower right corner, a fifth of the avatar wide.
        function test_contactBadgeShowsItsPresence() {
            const person = contact({ fullName: "Jane Doe", presenceIcon: AppIcons.presenceOnline });
            const avatar = makeAvatar({ contact: person });
            const badge = find(avatar.item, "statusBadge");
            compare(badge.source, AppIcons.presenceOnline);
            compare(badge.width, 120 / 4.5);
            const centreX = 120 - 120 / 15 - badge.width / 2;
            const centreY = 120 - badge.width / 2;
            const image = waitForPicture(avatar, img => near(img.pixel(centreX, centreY), DefaultStyle.success_500_main),
                                         "the green presence dot");
            shoot(image, "presence");
            avatar.displayPresence = false;
            verify(!find(avatar.item, "statusBadge"));
        }

        function test_trustRing_data() {
            return [
                { tag: "no devices", devices: 0, verified: 0, unsafe: false, ring: false },
                { tag: "two devices, both verified", devices: 2, verified: 2, unsafe: false, ring: true, colour: DefaultStyle.info_500_main, icon: AppIcons.trusted },
                { tag: "one of two verified", devices: 2, verified: 1, unsafe: false, ring: false },
                { tag: "an unsafe address", devices: 0, verified: 0, unsafe: true, ring: true, colour: DefaultStyle.danger_500_main, icon: AppIcons.notTrusted },
                { tag: "trusted and unsafe", devices: 1, verified: 1, unsafe: true, ring: true, colour: DefaultStyle.info_500_main, icon: AppIcons.trusted }
            ];
        }

        function test_trustRing(data) {
            const devices = [];
            for (let index = 0; index < data.devices; ++index)
                devices.push({ name: "device " + index });
            const person = contact({ fullName: "Jane Doe", devices: devices, verifiedDeviceCount: data.verified });
            const properties = { contact: person, displayPresence: false };
            if (data.unsafe)
                properties.securityLevel = ParlovoxEnums.SecurityLevel.Unsafe;
            const avatar = makeAvatar(properties);
            const ring = find(avatar.item, "trustRing");
            compare(!!ring && ring.visible, data.ring);
            if (!data.ring) {
                verify(!find(avatar.item, "trustIcon"));
                return;
            }
            compare(find(avatar.item, "trustIcon").imageSource, data.icon);
            const image = waitForPicture(avatar, img => near(img.pixel(60, 0), data.colour, 20)
                                         && near(img.pixel(119, 60), data.colour, 20),
                                         "the ring at the top and the right");
            shoot(image, "ring-" + data.tag.replace(/[^a-z]+/g, "-"));
        }

        function shaderItems(item) {
            let count = item instanceof ShaderEffect || item instanceof ShaderEffectSource ? 1 : 0;
            for (let index = 0; index < item.children.length; ++index)
                count += shaderItems(item.children[index]);
            return count;
        }

        // Below the disc on the window: how much darker than the green window it is.
        function shadeBelow(avatar) {
            waitForRendering(root, 200);
            return 1 - grabImage(root).pixel(avatar.x + 60, avatar.y + 120).g;
        }

        // Both shadows fade out within the blur's reach past the disc; the outer one goes with its switch, the
        // disc's own stays; neither needs a shader of its own.
        function test_shadowsFadeAroundTheDiscAndFollowTheSwitch() {
            const avatar = makeAvatar({ displayNameVal: "jane doe" });
            tryVerify(() => shadeBelow(avatar) > 0.04, 5000, "a shadow below the disc");
            const image = grabImage(root);
            shoot(image, "shadow");
            const shade = y => 1 - image.pixel(avatar.x + 60, avatar.y + y).g;
            verify(shade(120) > shade(122) + 0.03, "fading from " + shade(120) + " to " + shade(122));
            compare(image.pixel(avatar.x + 60, avatar.y + 124), Qt.rgba(0, 1, 0, 1));
            compare(shaderItems(avatar.item), 0);
            const withBoth = shade(120);
            avatar.shadowEnabled = false;
            tryVerify(() => shadeBelow(avatar) < withBoth - 0.01, 5000, "the outer shadow gone");
            verify(shadeBelow(avatar) > 0.02, "the disc's own shadow stays: " + shadeBelow(avatar));
            shoot(grabImage(root), "shadow-disc-only");
        }

        function test_hiddenSipAddressesShowTheUserPart() {
            const avatar = makeAvatar({ _address: "sip:jane.doe@example.org" });
            compare(avatar.address, "sip:jane.doe@example.org");
            // The settings hand the switch to the engine's side and take it back from there.
            SettingsCpp.hideSipAddresses = true;
            tryCompare(SettingsCpp, "hideSipAddresses", true, 5000);
            compare(avatar.address, "jane.doe");
            SettingsCpp.hideSipAddresses = false;
            tryCompare(SettingsCpp, "hideSipAddresses", false, 5000);
            compare(avatar.address, "sip:jane.doe@example.org");
        }
    }
}
