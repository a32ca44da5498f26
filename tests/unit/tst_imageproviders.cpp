/*
 * Draws small pictures written into a temporary folder through the image providers and compares
 * size, format and pixels with what a caller should get. The fixture fills the folder once, before
 * the first test, and later tests read those files by a name relative to it. SVG and emoji
 * requests go through an asynchronous response that is unwrapped on the spot, while avatar,
 * screen, window and icon requests return their image directly. The expected sizes depend on a
 * pixel ratio of 1.5, which has to be set before the application object exists.
 */
#include "tools/providers/AvatarProvider.hpp"
#include "tools/providers/EmojiProvider.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/ScreenProvider.hpp"
#include "tools/providers/WindowIconProvider.hpp"
#include "tools/providers/WindowProvider.hpp"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <memory>
#include <vector>

namespace {
// A 20 x 20 drawing: a red square filling it.
constexpr auto SquareSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20' viewBox='0 0 20 20'>"
                           "<rect width='20' height='20' fill='#ff0000'/></svg>";
// The stand-in for the warning picture: a blue square.
constexpr auto WarningSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
                            "<rect width='16' height='16' fill='#0000ff'/></svg>";

// A failed check in here leaves this helper only, so the calling test goes on, though it is
// already marked as failed. The file is flushed and closed when the local object goes out of
// scope, so it can be read as soon as the call returns.
void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

class ImageProvidersTest : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Ends in a slash, since file names are appended to it directly.
    QString mFolder;
    // Lies beside the image folder, not in it, so no id used here names it by accident.
    QString mFallback;

    // Reads the image straight after the request, with no event loop run in between, so the
    // picture has to be available from the response without one. The cast is unchecked: it holds
    // only for providers whose response is a ResourceImageResponse. The image is returned by value
    // because the response is deleted on return.
    QImage fromResponse(QQuickAsyncImageProvider &provider, const QString &id, const QSize &size) {
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
        return static_cast<ResourceImageResponse *>(response.get())->image();
    }

private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mFolder = mDir.filePath("images") + "/";
        QVERIFY(QDir().mkpath(mFolder));
        writeFile(mFolder + "square.svg", SquareSvg);
        writeFile(mFolder + "upper.SVG", SquareSvg);
        // A tag that is never closed, so the file exists but cannot be parsed.
        writeFile(mFolder + "broken.svg", "<svg");
        QImage png(7, 5, QImage::Format_ARGB32);
        png.fill(Qt::green);
        QVERIFY(png.save(mFolder + "plain.png"));
        mFallback = mDir.filePath("warning.svg");
        writeFile(mFallback, WarningSvg);
        // Confirms that the scale factor set in main took effect. Without it the row that requests
        // no size would fail with a less obvious message.
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.5);
    }

    void drawsSvgAtTheRequestedSize_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("requested size") << "square.svg" << QSize(24, 24) << QSize(24, 24);
        // An unset QSize is invalid, so the drawing's own 20 x 20 is multiplied by 1.5, giving 30
        // x 30.
        QTest::newRow("no size: default times the pixel ratio") << "square.svg" << QSize() << QSize(30, 30);
        QTest::newRow("non-square request") << "square.svg" << QSize(40, 20) << QSize(40, 20);
        QTest::newRow("upper-case suffix read at natural size") << "upper.SVG" << QSize(40, 40) << QSize(20, 20);
        QTest::newRow("other formats at natural size") << "plain.png" << QSize(40, 40) << QSize(7, 5);
    }
    void drawsSvgAtTheRequestedSize() {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        ImageProvider provider(mFolder, mFallback);
        const QImage image = fromResponse(provider, id, requested);
        QCOMPARE(image.size(), expected);
    }

    void keepsTheDrawingsProportions() {
        ImageProvider provider(mFolder, mFallback);
        // The height limits the scale: min(40 / 20, 20 / 20) is 1, so the square covers x from 10
        // to 29. Column 20 falls inside it, columns 2 and 37 in the empty sides.
        const QImage image = fromResponse(provider, "square.svg", QSize(40, 20));
        // The 20 x 20 square is centred; the sides stay transparent.
        QCOMPARE(image.pixelColor(20, 10), QColor(Qt::red));
        QCOMPARE(image.pixelColor(2, 10).alpha(), 0);
        QCOMPARE(image.pixelColor(37, 10).alpha(), 0);
    }

    // The image cache keeps a factory per picture shown: an SVG one must not keep the drawn pixels beside the texture.
    void drawingsKeptForTexturesHoldNoPixels() {
        ImageProvider provider(mFolder, mFallback);
        const auto heapBytes = [] {
            // Large buffers may be mapped outside the ordinary heap, so the mapped bytes are added
            // to those in use there. Counting one kind alone could miss the pixels.
            const struct mallinfo2 info = mallinfo2();
            return info.uordblks + info.hblkhd;
        };
        const auto before = heapBytes();
        std::vector<std::unique_ptr<QQuickTextureFactory>> kept;
        for (int i = 0; i < 8; ++i) {
            // The response dies at the end of each pass, so what is measured afterwards is held by
            // the factories that stay in the list.
            std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse("square.svg", QSize(1000, 1000)));
            kept.emplace_back(response->textureFactory());
            QCOMPARE(kept.back()->textureSize(), QSize(1000, 1000));
        }
        // Eight drawings of 1000 x 1000 would be 32 MB.
        QVERIFY2(heapBytes() - before < 1'000'000, qPrintable(QString::number(heapBytes() - before)));
        // The factory must still be able to give the full picture after its response is gone, so
        // dropping the pixels may not mean losing the drawing.
        const QImage drawn = kept.front()->image();
        QCOMPARE(drawn.size(), QSize(1000, 1000));
        QCOMPARE(drawn.pixelColor(500, 500), QColor(Qt::red));
    }

    void missingOrBrokenFilesGiveTheWarningPicture_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("missing") << "nothing-here.svg";
        QTest::newRow("invalid svg") << "broken.svg";
    }
    void missingOrBrokenFilesGiveTheWarningPicture() {
        QFETCH(QString, id);
        EmojiProvider provider(mFolder, mFallback);
        // The expected warning has to be announced before the request that triggers it. The
        // missing file gets no such entry, as no message is required there.
        if (id == "broken.svg")
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Invalid svg file: `%1`.").arg(mFolder + id)));
        const QImage image = fromResponse(provider, id, QSize(24, 24));
        // The fallback is expected as it loads by itself, not scaled to the requested 24 x 24. Two
        // null images also compare equal, hence the separate check that something was loaded.
        QCOMPARE(image, QImage(mFallback));
        QVERIFY(!image.isNull());
    }

    void refusesAvatarNamesOutsideTheFolder_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("served");
        QTest::newRow("plain name") << "avatar.png" << true;
        QTest::newRow("parent folder") << "../secret.png" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("sub folder") << "sub/avatar.png" << false;
        QTest::newRow("backslash") << "..\\secret.png" << false;
        QTest::newRow("control character") << QStringLiteral("ava\ntar.png") << false;
        QTest::newRow("missing file") << "gone.png" << false;
    }
    void refusesAvatarNamesOutsideTheFolder() {
        QFETCH(QString, id);
        QFETCH(bool, served);
        const QString avatars = mDir.filePath("avatars");
        QVERIFY(QDir().mkpath(avatars + "/sub"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        // The files behind the parent folder, sub folder and control character rows really exist,
        // so an empty answer there comes from the name and not from a missing file.
        for (const QString &path : {avatars + "/avatar.png", avatars + "/sub/avatar.png", mDir.filePath("secret.png"),
                                    avatars + "/" + QStringLiteral("ava\ntar.png")})
            QVERIFY(picture.save(path, "PNG"));
        AvatarProvider provider(avatars);
        // Starts at a value that no row expects, which shows that the provider writes the size
        // even when it refuses. A served avatar reports its natural 4 x 4, not the requested 64 x
        // 64.
        QSize size(-1, -1);
        const QImage image = provider.requestImage(id, &size, QSize(64, 64));
        QCOMPARE(!image.isNull(), served);
        QCOMPARE(size, served ? QSize(4, 4) : QSize(0, 0));
    }

    // Each row breaks one condition, the size or the id. Screen indexes start at 0, so the number
    // of screens is the first index past the end.
    void capturesNothingWithoutASizeOrAValidId_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::newRow("screen, no size") << "screen"
                                         << "0" << QSize(0, 0);
        QTest::newRow("screen index past the end")
            << "screen" << QString::number(QGuiApplication::screens().size()) << QSize(100, 100);
        QTest::newRow("screen, negative index") << "screen"
                                                << "-1" << QSize(100, 100);
        QTest::newRow("window, no size") << "window"
                                         << "1234" << QSize(0, 0);
        QTest::newRow("window 0") << "window"
                                  << "0" << QSize(100, 100);
        QTest::newRow("negative window") << "window"
                                         << "-5" << QSize(100, 100);
        QTest::newRow("icon, no size") << "window_icon"
                                       << "1234" << QSize(0, 0);
        QTest::newRow("icon of window 0") << "window_icon"
                                          << "0" << QSize(16, 16);
    }
    void capturesNothingWithoutASizeOrAValidId() {
        QFETCH(QString, provider);
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        std::unique_ptr<QQuickImageProvider> instance;
        if (provider == ScreenProvider::ProviderId)
            instance = std::make_unique<ScreenProvider>();
        else if (provider == WindowProvider::ProviderId)
            instance = std::make_unique<WindowProvider>();
        else
            instance = std::make_unique<WindowIconProvider>();
        QSize size;
        const QImage image = instance->requestImage(id, &size, requested);
        // A refused capture is not a null image but a grey 10 x 10 placeholder, and the reported
        // size agrees with it.
        QCOMPARE(size, QSize(10, 10));
        QCOMPARE(image.size(), QSize(10, 10));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::gray));
    }

    void providersCarryTheirIds() {
        // The ids are compared with literal text, so a changed constant shows up here. The capture
        // test above also picks its provider by them.
        QCOMPARE(ImageProvider::ProviderId, "internal");
        QCOMPARE(EmojiProvider::ProviderId, "emoji");
        QCOMPARE(AvatarProvider::ProviderId, "avatar");
        QCOMPARE(ScreenProvider::ProviderId, "screen");
        QCOMPARE(WindowProvider::ProviderId, "window");
        QCOMPARE(WindowIconProvider::ProviderId, "window_icon");
    }
};

// Written by hand instead of using a QTest main macro, because the environment variable must be in
// place when QGuiApplication is constructed.
int main(int argc, char *argv[]) {
    // The pixel ratio that a request without a size is drawn at.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QGuiApplication app(argc, argv);
    ImageProvidersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_imageproviders.moc"
