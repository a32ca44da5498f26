#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QOpenGLFramebufferObject>
#include <QQuickFramebufferObject>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <memory>

#include <parlovox/core.hh>
#include <testpeers/xvfb.hh>

#include "core/core_test_support.hh"
#include "video/video_devices.hh"
#include "video/video_source.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// The program's video item in its simplest form: asks the engine for the preview renderer and binds it.
class PreviewItem : public QQuickFramebufferObject {
public:
    explicit PreviewItem(std::shared_ptr<Core> core) : mCore(std::move(core)) { setMirrorVertically(true); }
    Renderer *createRenderer() const override {
        void *renderer = mCore->createNativePreviewWindowId(nullptr);
        mCore->setNativePreviewWindowId(renderer);
        lastCreated = renderer;
        return static_cast<Renderer *>(renderer);
    }
    static inline void *lastCreated = nullptr;

private:
    std::shared_ptr<Core> mCore;
};

struct Shown {
    std::unique_ptr<QQuickWindow> window;
    PreviewItem *item = nullptr;
    std::unique_ptr<QTimer> repaint;
};

Shown show(const std::shared_ptr<Core> &core, QSize size = QSize(640, 480)) {
    Shown shown;
    shown.window = std::make_unique<QQuickWindow>();
    shown.window->resize(size);
    shown.item = new PreviewItem(core);
    shown.item->setParentItem(shown.window->contentItem());
    shown.item->setSize(size);
    shown.window->show();
    // The program asks for a new frame every 33 ms.
    shown.repaint = std::make_unique<QTimer>();
    QObject::connect(shown.repaint.get(), &QTimer::timeout, shown.item, &QQuickItem::update);
    shown.repaint->start(33);
    return shown;
}

// Whether the window shows the bars of the test pattern, checked in RGB at the middle of each bar.
std::string barsMismatch(const QImage &image) {
    std::string differences;
    for (int bar = 0; bar < 8; ++bar) {
        const QColor got = image.pixelColor(image.width() * (2 * bar + 1) / 16, image.height() * 3 / 8);
        const auto &want = video::TestPatternSource::Bars[bar];
        if (std::abs(got.red() - want[0]) > 30 || std::abs(got.green() - want[1]) > 30 ||
            std::abs(got.blue() - want[2]) > 30)
            differences += "bar " + std::to_string(bar) + " is " + got.name().toStdString() + "; ";
    }
    // Upright: the dark strip is at the bottom.
    const QColor strip = image.pixelColor(image.width() / 2, image.height() - 8);
    if (std::abs(strip.red() - 40) > 20 || std::abs(strip.blue() - 40) > 20)
        differences += "no dark strip at the bottom; ";
    return differences;
}

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(NativeVideoRendererTest, previewShowsTheCameraAndSurvivesItsItemGoing) {
    TempFolder folder;
    auto core = makeCore(folder, "[video]\nsize=qvga\n");
    core->start();
    core->setVideoDevice(video::TestPatternId);
    core->enableVideoPreview(true);

    auto shown = show(core);
    std::string mismatch = "nothing drawn";
    QImage picture;
    EXPECT_TRUE(waitFor([&] {
        core->iterate();
        picture = shown.window->grabWindow();
        mismatch = picture.isNull() ? "no picture" : barsMismatch(picture);
        return mismatch.empty();
    })) << mismatch;
    const QString screenshot = QDir(QString::fromStdString(folder.path())).filePath("preview.png");
    picture.save(qEnvironmentVariable("PARLOVOX_VIDEO_SCREENSHOT", screenshot));

    // Items come and go while the camera goes on drawing; a renderer already gone is never followed.
    for (int cycle = 0; cycle < 5; ++cycle) {
        shown = Shown();
        shown = show(core);
        ASSERT_TRUE(waitFor([&] { return barsMismatch(shown.window->grabWindow()).empty(); }));
    }
    // Qt Quick deletes the renderer with its window, before the program's queued unbinding comes.
    void *gone = PreviewItem::lastCreated;
    shown = Shown();
    core->setNativePreviewWindowId(gone);
    core->setNativePreviewWindowId(nullptr);
    core->enableVideoPreview(false);
    core->stop();
}

// The item is told, in its own thread, once its renderer has drawn a picture: not while the camera sends none.
TEST(NativeVideoRendererTest, theItemIsReadyOnceAPictureIsDrawn) {
    TempFolder folder;
    auto core = makeCore(folder, "[video]\nsize=qvga\n");
    core->start();
    core->setVideoDevice(video::TestPatternId);

    auto shown = show(core);
    int frames = 0;
    QObject::connect(shown.window.get(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    EXPECT_TRUE(waitFor([&] {
        core->iterate();
        return frames >= 10;
    }));
    EXPECT_FALSE(shown.item->property("isReady").toBool());

    core->enableVideoPreview(true);
    EXPECT_TRUE(waitFor([&] {
        core->iterate();
        return shown.item->property("isReady").toBool();
    }));
    EXPECT_EQ(barsMismatch(shown.window->grabWindow()), "");
    core->enableVideoPreview(false);
    core->stop();
}

// An item of other proportions than the camera's: the picture keeps its own, centred, black on the two other sides;
// and a new size of the item shows it again at once.
TEST(NativeVideoRendererTest, thePictureKeepsItsProportionsWithBlackAround) {
    TempFolder folder;
    auto core = makeCore(folder, "[video]\nsize=qvga\n");
    core->start();
    core->setVideoDevice(video::TestPatternId);
    core->enableVideoPreview(true);

    const auto fitted = [](const QImage &image) {
        const QSize size = QSize(4, 3).scaled(image.size(), Qt::KeepAspectRatio);
        return QRect(QPoint((image.width() - size.width()) / 2, (image.height() - size.height()) / 2), size);
    };
    const auto blackAround = [&](const QImage &image) {
        const QRect picture = fitted(image);
        const QList<QPoint> outside = picture.width() < image.width()
                                          ? QList<QPoint>{{picture.left() / 2, image.height() / 2},
                                                          {(picture.right() + image.width()) / 2, image.height() / 2}}
                                          : QList<QPoint>{{image.width() / 2, picture.top() / 2},
                                                          {image.width() / 2, (picture.bottom() + image.height()) / 2}};
        for (const QPoint &point : outside)
            if (image.pixelColor(point) != QColor(Qt::black))
                return false;
        return true;
    };
    // The last one gives the picture an odd width, which is scaled in two steps.
    for (const QSize size : {QSize(640, 240), QSize(240, 480), QSize(307, 307)}) {
        auto shown = show(core, size);
        std::string mismatch = "nothing drawn";
        const auto barsFitted = [&] {
            core->iterate();
            const QImage picture = shown.window->grabWindow();
            mismatch = picture.isNull() ? "no picture"
                                        : barsMismatch(picture.copy(fitted(picture))) +
                                              (blackAround(picture) ? "" : "no black around");
            return mismatch.empty();
        };
        EXPECT_TRUE(waitFor(barsFitted)) << size.width() << "x" << size.height() << ": " << mismatch;
        // Wider now: the same picture, in a new framebuffer, and still black on its sides.
        shown.window->resize(size.width() + 80, size.height());
        shown.item->setSize(QSizeF(size.width() + 80, size.height()));
        EXPECT_TRUE(waitFor(barsFitted)) << size.width() + 80 << "x" << size.height() << ": " << mismatch;
    }
    core->enableVideoPreview(false);
    core->stop();
}

} // namespace
} // namespace parlovox::test

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    testpeers::Xvfb display;
    display.exportEnvironment();
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
