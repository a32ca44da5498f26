// Each shared control made 200 times in a drawn window, as a list of bubbles makes them: the time the GUI thread takes
// to make one (what is made later, on other threads or at a later turn, not included), the heap that one of them
// takes (drawn, its scene graph nodes included) and the objects it is made of (items, attached objects, metrics,
// transforms, timers). Time and heap are the medians of several rounds, each made in a fresh container and let go
// after.
// QUILBEX7_CONTROLS_DUMP=1 prints the objects of the first copy of each.
#include "QmlTestEnvironment.hpp"

#include <testpeers/xvfb.hh>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

#include "short_run.hh"

namespace {

const int Copies = benchSize(200, 5);
const int Rounds = benchSize(5, 1);

struct Control {
    const char *name;
    const char *qml;
};

// As the bubbles and the main window set them.
const Control Controls[] = {
    {"Text", "Text { text: \"Seen at the station\" }"},
    {"Text, wrapped to a width", "Text { width: 120; text: \"Seen at the station, twice, before noon\" }"},
    {"EffectImage, tinted", "EffectImage { width: 24; height: 24; imageSource: AppIcons.check; colorizationColor: "
                            "DefaultStyle.main1_500_main }"},
    {"EffectImage, own colours", "EffectImage { width: 24; height: 24; imageSource: AppIcons.check }"},
    {"Button, text", "Button { text: \"Call\" }"},
    {"Button, icon", "Button { icon.source: AppIcons.phone; icon.width: 24; icon.height: 24 }"},
    {"IconLabelButton", "IconLabelButton { text: \"Reply\"; icon.source: AppIcons.reply }"},
    {"PopupButton", "PopupButton {}"},
    {"BusyIndicator", "BusyIndicator { indicatorWidth: 14; indicatorHeight: 14 }"},
    {"Avatar, initials", "Avatar { width: 45; height: 45; _address: \"sip:jane@example.org\"; displayNameVal: "
                         "\"Jane Doe\" }"},
    {"Avatar, as a list row", "Avatar { width: 45; height: 45; displayNameVal: \"Jane Doe\"; shadowEnabled: false; "
                              "asynchronous: false }"},
    {"ChatDroppableTextArea", "ChatDroppableTextArea { width: 900 }"},
    {"MediaProgressBar, at rest", "MediaProgressBar { width: 269; height: 48; progressDuration: 4000 }"},
};

// One line an object, indented by depth: its class and object name.
void dump(QObject *object, int depth, QSet<QObject *> &seen) {
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    std::printf("%*s%s %s\n", 2 * depth, "", object->metaObject()->className(), qPrintable(object->objectName()));
    for (QObject *child : object->children())
        dump(child, depth + 1, seen);
    if (auto *item = qobject_cast<QQuickItem *>(object))
        for (QQuickItem *child : item->childItems())
            dump(child, depth + 1, seen);
}

int objectsUnder(QObject *object) {
    QSet<QObject *> seen;
    qmltest::collectObjects(object, seen);
    return static_cast<int>(seen.size());
}

// Image.Loading and Loader.Loading, the status of a picture being read and of a part being made.
constexpr int Loading = 2;

bool anyPartLoading(QObject *root) {
    QSet<QObject *> objects;
    qmltest::collectObjects(root, objects);
    return std::any_of(objects.cbegin(), objects.cend(), [](const QObject *object) {
        return (object->inherits("QQuickImageBase") || object->inherits("QQuickLoader")) &&
               object->property("status").toInt() == Loading;
    });
}

void settle(QQuickWindow &window) {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        window.grabWindow();
    }
    malloc_trim(0);
}

} // namespace

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> xvfb;
    try {
        xvfb = std::make_unique<testpeers::Xvfb>(testpeers::Xvfb::Options{.width = 1280, .height = 960});
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    xvfb->exportEnvironment();
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    qmltest::prepareApplication();
    QQmlEngine engine;
    qmltest::prepareEngine(&engine, qmltest::ImageFallback::None);
    QQuickWindow window;
    window.resize(1200, 900);
    window.show();
    settle(window);

    std::printf("%-28s %12s %12s %10s\n", "control", "make a copy", "heap a copy", "objects");
    for (const Control &control : Controls) {
        const QByteArray qml = QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls.Basic as Control\nimport "
                                                 "Parlovox\nFlow { width: 1200; height: 900; Repeater { model: ") +
                               QByteArray::number(Copies) + "; delegate: " + control.qml + " } }";
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("controls_bench.qml")));
        std::vector<double> heaps, makes;
        int objects = 0;
        for (int round = 0; round < Rounds; ++round) {
            settle(window);
            const auto before = mallinfo2().uordblks;
            QElapsedTimer making;
            making.start();
            QObject *made = component.beginCreate(engine.rootContext());
            if (!made) {
                std::fprintf(stderr, "%s: %s\n", control.name, qPrintable(component.errorString()));
                return 1;
            }
            auto *item = qobject_cast<QQuickItem *>(made);
            item->setParentItem(window.contentItem());
            component.completeCreate();
            makes.push_back(static_cast<double>(making.nsecsElapsed()) / 1000.0 / Copies);
            // Pictures are read on other threads and some parts made a turn later: wait for them, then draw.
            if (!QTest::qWaitFor([item]() { return !anyPartLoading(item); }, 10'000)) {
                std::fprintf(stderr, "%s: still loading\n", control.name);
                return 1;
            }
            settle(window);
            heaps.push_back(static_cast<double>(mallinfo2().uordblks - before) / Copies);
            // The Flow and its Repeater are not counted.
            objects = (objectsUnder(item) - 2) / Copies;
            if (round == 0 && qEnvironmentVariableIsSet("QUILBEX7_CONTROLS_DUMP")) {
                QSet<QObject *> seen;
                dump(item->childItems().constFirst(), 0, seen);
            }
            delete item;
        }
        std::sort(heaps.begin(), heaps.end());
        std::sort(makes.begin(), makes.end());
        std::printf("%-28s %8.1f us %9.0f B %10d\n", control.name, makes[makes.size() / 2], heaps[heaps.size() / 2],
                    objects);
    }
    return 0;
}
