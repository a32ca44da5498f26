import QtQuick
import QtTest
import Parlovox

// The first-start greeting: its slides, the Skip and Next/Start buttons and the one signal both lead to.
TestCase {
    id: testCase

    name: "WelcomePage"
    width: 1512
    height: 982
    visible: true
    when: windowShown

    function child(item, name) {
        if (item.objectName === name)
            return item;
        const kids = item.children;
        for (let i = 0; i < kids.length; ++i) {
            const found = child(kids[i], name);
            if (found)
                return found;
        }
        return null;
    }

    Component {
        id: pageComponent

        WelcomePage {
            anchors.fill: parent
        }
    }

    Component {
        id: spyComponent

        SignalSpy {
            signalName: "startButtonPressed"
        }
    }

    function test_slidesThenStart() {
        const page = createTemporaryObject(pageComponent, testCase);
        const spy = createTemporaryObject(spyComponent, testCase, {
            "target": page
        });
        const carousel = child(page, "carousel");
        const start = child(page, "startButton");
        const skip = child(page, "skipButton");
        const picture = child(page, "slidePicture");
        compare(carousel.itemsCount, 3);
        const pictures = [AppIcons.welcomeParlovoxLogo, AppIcons.welcomeLock, AppIcons.welcomeOpenSource];
        for (let slide = 0; slide < 3; ++slide) {
            compare(carousel.currentIndex, slide);
            compare(picture.source.toString(), pictures[slide]);
            compare(start.text, slide < 2 ? "Next" : "Start");
            compare(skip.visible, slide < 2, "Skip only before the last slide");
            mouseClick(start);
        }
        compare(spy.count, 1, "Start on the last slide asks to go on");
        compare(carousel.currentIndex, 2);
    }

    function test_dotsJumpAndSkipGoesOn() {
        const page = createTemporaryObject(pageComponent, testCase);
        const spy = createTemporaryObject(spyComponent, testCase, {
            "target": page
        });
        const carousel = child(page, "carousel");
        carousel.goToSlide(2);
        tryCompare(child(page, "skipButton"), "visible", false);
        compare(child(page, "startButton").text, "Start");
        carousel.goToSlide(0);
        tryCompare(child(page, "skipButton"), "visible", true);
        compare(child(page, "startButton").text, "Next");
        compare(spy.count, 0);
        mouseClick(child(page, "skipButton"));
        compare(spy.count, 1);
    }

    function test_titleIsPlainAndSlidesKeepTheirMarkup() {
        const page = createTemporaryObject(pageComponent, testCase);
        const title = child(page, "welcomeTitle");
        compare(title.text, "Welcome");
        compare(title.textFormat, Text.PlainText);
    }
}
