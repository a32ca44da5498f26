#include "PhotoImages.hpp"
#include "models/file/FileKinds.hpp"
#include "tools/providers/ThumbnailJob.hpp"
#include "tools/providers/ThumbnailProvider.hpp"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include <sched.h>

namespace {
QByteArray jpeg(const QImage &image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return data;
}

// The JPEG with an Exif segment that holds only the orientation tag (274, one SHORT).
QByteArray jpegWithOrientation(const QByteArray &jpeg, int orientation) {
    if (orientation == 0)
        return jpeg;
    QByteArray tiff("II*\0\x08\0\0\0", 8);      // little-endian header, first directory at 8
    tiff.append("\x01\0", 2);                   // one entry
    tiff.append("\x12\x01\x03\0\x01\0\0\0", 8); // tag 0x0112, SHORT, count 1
    tiff.append(char(orientation)).append("\0\0\0", 3);
    tiff.append("\0\0\0\0", 4); // no next directory
    QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(segment.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(segment);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// Left half red, right half blue: where the halves end up tells how the picture was turned.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// A colour in each quarter, so that every turn and mirror puts a different one in the top-left corner.
QImage quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::blue);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::green);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

// The largest difference of a channel between two pictures of one size, and the mean of all differences.
std::pair<int, double> difference(const QImage &a, const QImage &b) {
    int largest = 0;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                largest = qMax(largest, qAbs(d));
                sum += qAbs(d);
            }
        }
    }
    return {largest, double(sum) / (3.0 * a.width() * a.height())};
}

bool near(const QColor &a, const QColor &b) {
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}
} // namespace

class ThumbnailProviderTest : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    QString write(const QString &name, const QByteArray &content) {
        const QString path = mDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }

    QString save(const QString &name, const QImage &image, const char *format) {
        const QString path = mDir.filePath(name);
        QImageWriter writer(path, format);
        return writer.write(image) ? path : QString();
    }

    // This test program run in one of the modes of main() on path; false, and the program killed, when it has not
    // ended within limitMs.
    static bool runsToItsEnd(QProcess &program, const QString &mode, const QString &path, int limitMs) {
        program.start(QCoreApplication::applicationFilePath(), {mode, path});
        if (program.waitForFinished(limitMs))
            return true;
        program.kill();
        program.waitForFinished(10000);
        return false;
    }

    // The response for path once it has finished: the picture is reduced on a thread of its own, and the response
    // hears of it through the asking thread's events.
    static std::unique_ptr<QQuickImageResponse> finished(const QString &path) {
        ThumbnailProvider provider;
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(path, QSize(10, 10)));
        QSignalSpy done(response.get(), &QQuickImageResponse::finished);
        if (!done.wait(10000))
            return nullptr;
        return response;
    }
    static QImage thumbnail(const QString &path) {
        const auto response = finished(path);
        return response ? static_cast<ThumbnailAsyncImageResponse *>(response.get())->image() : QImage();
    }

private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        // A scene graph that the offscreen platform can run, for the textures made from thumbnails.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void reducesAndTurnsUpright_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("expected");
        // Colour at the top-left corner and at the bottom-right one.
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("bottomRight");

        const QByteArray large = jpeg(halves(4000, 3000));
        // Same proportions, cheaper to decode, for the other orientations.
        const QByteArray medium = jpeg(halves(400, 300));
        QTest::newRow("4000x3000") << write("large.jpg", jpegWithOrientation(large, 0)) << QSize(285, 213)
                                   << QColor(Qt::red) << QColor(Qt::blue);
        QTest::newRow("orientation 1") << write("o1.jpg", jpegWithOrientation(medium, 1)) << QSize(285, 213)
                                       << QColor(Qt::red) << QColor(Qt::blue);
        // Turned clockwise: the left half comes on top, so the bottom-left corner is blue.
        QTest::newRow("orientation 6") << write("o6.jpg", jpegWithOrientation(large, 6)) << QSize(213, 285)
                                       << QColor(Qt::red) << QColor(Qt::blue);
        QTest::newRow("orientation 8") << write("o8.jpg", jpegWithOrientation(medium, 8)) << QSize(213, 285)
                                       << QColor(Qt::blue) << QColor(Qt::red);
        QTest::newRow("orientation 2, mirrored") << write("o2.jpg", jpegWithOrientation(medium, 2)) << QSize(285, 213)
                                                 << QColor(Qt::blue) << QColor(Qt::red);
        QTest::newRow("orientation 3, upside down") << write("o3.jpg", jpegWithOrientation(medium, 3))
                                                    << QSize(285, 213) << QColor(Qt::blue) << QColor(Qt::red);
        QTest::newRow("small picture enlarged")
            << save("small.png", halves(50, 50), "png") << QSize(285, 285) << QColor(Qt::red) << QColor(Qt::blue);
        // 1000 x 100 becomes 3450 x 345 and keeps its left end, all red.
        QTest::newRow("wide strip cropped")
            << save("wide.png", halves(1000, 100), "png") << QSize(285, 345) << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("tall strip cropped")
            << save("tall.png", halves(100, 1000), "png") << QSize(285, 345) << QColor(Qt::red) << QColor(Qt::blue);
        QImage palette = halves(300, 200).convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("palette png") << save("palette.png", palette, "png") << QSize(285, 190) << QColor(Qt::red)
                                     << QColor(Qt::blue);
        QTest::newRow("wrong extension") << save("picture.txt", halves(400, 200), "png") << QSize(285, 142)
                                         << QColor(Qt::red) << QColor(Qt::blue);
    }
    void reducesAndTurnsUpright() {
        QFETCH(QString, path);
        QFETCH(QSize, expected);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, bottomRight);
        QVERIFY(!path.isEmpty());
        const QImage image = thumbnail(path);
        QCOMPARE(image.size(), expected);
        const auto response = finished(path);
        QVERIFY(response);
        QCOMPARE(response->errorString(), QString());
        QVERIFY2(near(image.pixelColor(3, 3), topLeft), qPrintable(image.pixelColor(3, 3).name()));
        const QPoint corner(image.width() - 4, image.height() - 4);
        QVERIFY2(near(image.pixelColor(corner), bottomRight), qPrintable(image.pixelColor(corner).name()));
    }

    void turnsClockwiseForOrientation6() {
        const QImage image = thumbnail(write("o6-check.jpg", jpegWithOrientation(jpeg(halves(400, 300)), 6)));
        QCOMPARE(image.size(), QSize(213, 285));
        // The left (red) half is on top after a clockwise turn.
        QVERIFY(near(image.pixelColor(200, 10), Qt::red));
        QVERIFY(near(image.pixelColor(10, 275), Qt::blue));
    }

    // A photo is decoded at a reduced size: every Exif orientation still turns it as it turns the full picture.
    void turnsAPhotoDecodedReduced_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("expected");
        // The corners clockwise from the top-left one.
        QTest::addColumn<QList<QColor>>("corners");
        const QColor r(Qt::red), b(Qt::blue), g(Qt::green), y(Qt::yellow);
        QTest::newRow("1, as stored") << 1 << QSize(285, 213) << QList<QColor>{r, b, y, g};
        QTest::newRow("2, mirrored") << 2 << QSize(285, 213) << QList<QColor>{b, r, g, y};
        QTest::newRow("3, upside down") << 3 << QSize(285, 213) << QList<QColor>{y, g, r, b};
        QTest::newRow("4, flipped") << 4 << QSize(285, 213) << QList<QColor>{g, y, b, r};
        QTest::newRow("5, transposed") << 5 << QSize(213, 285) << QList<QColor>{r, g, y, b};
        QTest::newRow("6, clockwise") << 6 << QSize(213, 285) << QList<QColor>{g, r, b, y};
        QTest::newRow("7, transversed") << 7 << QSize(213, 285) << QList<QColor>{y, b, r, g};
        QTest::newRow("8, anticlockwise") << 8 << QSize(213, 285) << QList<QColor>{b, y, g, r};
    }
    void turnsAPhotoDecodedReduced() {
        QFETCH(int, orientation);
        QFETCH(QSize, expected);
        QFETCH(QList<QColor>, corners);
        static const QByteArray large = jpeg(quarters(4000, 3000));
        const QImage image =
            thumbnail(write(QStringLiteral("turned%1.jpg").arg(orientation), jpegWithOrientation(large, orientation)));
        QCOMPARE(image.size(), expected);
        const int right = image.width() - 4;
        const int bottom = image.height() - 4;
        const QList<QPoint> points{{3, 3}, {right, 3}, {right, bottom}, {3, bottom}};
        for (int i = 0; i < points.size(); ++i)
            QVERIFY2(near(image.pixelColor(points[i]), corners[i]),
                     qPrintable(QStringLiteral("corner %1: %2").arg(i).arg(image.pixelColor(points[i]).name())));
    }

    // The thumbnail of a reduced decode looks like the one scaled from the whole picture; other formats are still
    // scaled from the whole picture, to the same pixels.
    void looksAsScaledFromTheWholePicture_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("largest");
        QTest::addColumn<double>("mean");
        QTest::newRow("jpeg 1280x960") << write("photo.jpg", jpeg(photoimages::photo({1280, 960}))) << 16 << 3.0;
        QTest::newRow("jpeg 4000x3000") << write("big.jpg", jpeg(photoimages::photo({4000, 3000}))) << 16 << 3.0;
        QTest::newRow("jpeg strip") << write("strip.jpg", jpeg(photoimages::photo({4000, 400}))) << 16 << 3.0;
        QTest::newRow("png 1280x960") << save("photo.png", photoimages::photo({1280, 960}), "png") << 0 << 0.0;
        QImage clear = photoimages::photo({1280, 960}).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < clear.height(); ++y)
            for (int x = 0; x < clear.width(); ++x)
                clear.setPixel(x, y, (clear.pixel(x, y) & 0xFFFFFF) | uint(x * 255 / clear.width()) << 24);
        QTest::newRow("png with transparency") << save("clear.png", clear, "png") << 2 << 0.5;
    }
    void looksAsScaledFromTheWholePicture() {
        QFETCH(QString, path);
        QFETCH(int, largest);
        QFETCH(double, mean);
        const QImage picture(path);
        QVERIFY(!picture.isNull());
        QImage whole(picture.size(), QImage::Format_RGB32);
        whole.fill(Qt::white);
        QPainter(&whole).drawImage(0, 0, picture);
        QImage expected = whole.scaled(285, 345, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (whole.width() > 5 * whole.height())
            expected =
                whole.scaled(285, 345, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 285, 345);
        const QImage image = thumbnail(path);
        QCOMPARE(image.size(), expected.size());
        QCOMPARE(image.format(), QImage::Format_RGB32);
        const auto [found, foundMean] = difference(image, expected);
        qInfo("largest difference %d, mean %.2f", found, foundMean);
        QVERIFY2(found <= largest && foundMean <= mean, qPrintable(QStringLiteral("%1, %2").arg(found).arg(foundMean)));
    }

    void paintsTransparentAreasWhite() {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(0, 0, 50, 100, Qt::red);
        const QImage result = thumbnail(save("transparent.png", image, "png"));
        QCOMPARE(result.size(), QSize(285, 285));
        QCOMPARE(result.pixelColor(270, 140), QColor(Qt::white));
    }

    void drawsSvgIntoTheWholeBox() {
        const QString path = write("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                                  "<rect width='10' height='10' fill='#00ff00'/></svg>");
        const QImage result = thumbnail(path);
        QCOMPARE(result.size(), QSize(285, 345));
        QCOMPARE(result.pixelColor(2, 2).alpha(), 0);
        QCOMPARE(result.pixelColor(142, 172), QColor(Qt::green));
    }

    void neverTurnsPicturesThatAreNoJpeg() {
        QImageWriter writer(mDir.filePath("turned.tiff"), "tiff");
        QVERIFY2(writer.supportsOption(QImageIOHandler::ImageTransformation), "the TIFF writer cannot store it");
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(halves(400, 200)));
        QCOMPARE(QImageReader(mDir.filePath("turned.tiff")).transformation(), QImageIOHandler::TransformationRotate90);
        const QImage result = thumbnail(mDir.filePath("turned.tiff"));
        QCOMPARE(result.size(), QSize(285, 142));
        QVERIFY(near(result.pixelColor(3, 3), Qt::red));
    }

    // An image view of the provider's URL finds the file again, whatever characters its name holds.
    void anImageViewFindsTheFileOfItsUrl_data() {
        QTest::addColumn<QString>("name");
        for (const char *name : {"plain.png", "two words.png", "holiday #1.png", "100% sure.png", "50%25 off.png",
                                 "why?.png", "\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE.png"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void anImageViewFindsTheFileOfItsUrl() {
        QFETCH(QString, name);
        const QString path = save(name, halves(40, 20), "png");
        QVERIFY(!path.isEmpty());
        QQmlEngine engine;
        engine.addImageProvider(ThumbnailProvider::ProviderId, new ThumbnailProvider());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { asynchronous: true }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        image->setProperty("source", FileKinds::thumbnailUrl(path));
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1, 10000); // Image.Ready
        QCOMPARE(image->property("sourceSize").toSize(), QSize(285, 142));
    }

    // Once its texture is made, only the file holds the picture again: a shown thumbnail is not kept twice.
    void letsThePictureGoOnceItsTextureIsMade() {
        const QString path = save("shown.png", halves(400, 200), "png");
        auto response = finished(path);
        QVERIFY(response);
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        QVERIFY(factory);
        response.reset();
        QCOMPARE(factory->textureSize(), QSize(285, 142));
        QQuickWindow window;
        window.resize(20, 20);
        window.show();
        QTRY_VERIFY(window.isSceneGraphInitialized());

        std::unique_ptr<QSGTexture> texture(factory->createTexture(&window));
        QVERIFY(texture);
        QCOMPARE(texture->textureSize(), QSize(285, 142));
        // Asked again, as a scene graph made anew would, it is read again.
        std::unique_ptr<QSGTexture> again(factory->createTexture(&window));
        QVERIFY(again);
        QCOMPARE(again->textureSize(), QSize(285, 142));
        QVERIFY(near(factory->image().pixelColor(3, 3), Qt::red));
        QVERIFY(QFile::remove(path));
        QVERIFY(factory->image().isNull());
    }

    void finishesWithANullImageWhenNothingCanBeMade_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << mDir.filePath("missing.png");
        QTest::newRow("folder") << mDir.path();
        QTest::newRow("not a picture") << write("notes.txt", "just text, no picture");
    }
    void finishesWithANullImageWhenNothingCanBeMade() {
        QFETCH(QString, path);
        const auto response = finished(path);
        QVERIFY(response);
        QVERIFY(static_cast<ThumbnailAsyncImageResponse *>(response.get())->image().isNull());
        // Without an error the image view would take the null picture as ready and never show its error picture.
        QVERIFY(!response->errorString().isEmpty());
    }

    // The reader deletes a response once it has finished, so a cancelled one must finish too.
    void aCancelledResponseStillFinishes() {
        const QString path = save("cancelled.png", halves(4000, 3000), "png");
        ThumbnailProvider provider;
        // One held back by another's reducing, so that the cancel comes before its own starts.
        std::unique_ptr<QQuickImageResponse> first(provider.requestImageResponse(path, QSize()));
        std::unique_ptr<QQuickImageResponse> second(provider.requestImageResponse(path, QSize()));
        QSignalSpy firstDone(first.get(), &QQuickImageResponse::finished);
        QSignalSpy secondDone(second.get(), &QQuickImageResponse::finished);
        second->cancel();
        QVERIFY(secondDone.wait(10000));
        QVERIFY(static_cast<ThumbnailAsyncImageResponse *>(second.get())->image().isNull());
        QVERIFY(firstDone.count() == 1 || firstDone.wait(10000));
        QCOMPARE(static_cast<ThumbnailAsyncImageResponse *>(first.get())->image().size(), QSize(285, 213));
    }

    // The pictures are reduced on a thread that yields to the program's others, not one that only runs on a core
    // nobody else wants: beside a thread that keeps its one core busy, the thumbnail still comes.
    void aThumbnailIsMadeBesideABusyThread() {
        const QString path = save("busy.png", halves(1280, 960), "png");
        QProcess program;
        QVERIFY(runsToItsEnd(program, QStringLiteral("--reduce-beside-a-busy-thread"), path, 30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A program that quits while a picture is being reduced is done with it before Qt's own image threads go, which
    // the reducing uses: it ends instead of waiting for them for ever.
    void theProgramEndsWhileAPictureIsReduced() {
        const QString path = save("quitting.png", halves(4000, 3000), "png");
        QProcess program;
        QVERIFY(runsToItsEnd(program, QStringLiteral("--quit-while-reducing"), path, 20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A response gone before its picture is reduced leaves nothing behind to reach it.
    void aResponseMayGoBeforeItsPictureIsReduced() {
        const QString path = save("dropped.png", halves(2000, 1500), "png");
        ThumbnailProvider provider;
        for (int round = 0; round < 5; ++round)
            delete provider.requestImageResponse(path, QSize());
        const auto response = finished(path);
        QVERIFY(response);
        QCOMPARE(static_cast<ThumbnailAsyncImageResponse *>(response.get())->image().size(), QSize(285, 213));
    }
};

// What theProgramEndsWhileAPictureIsReduced starts: a program that has made one thumbnail of the picture at path,
// asks for it again and quits once that reducing has begun.
int quitWhileReducing(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    ThumbnailProvider provider;
    const QString path = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<QQuickImageResponse> first(provider.requestImageResponse(path, {}));
    QSignalSpy done(first.get(), &QQuickImageResponse::finished);
    if (!done.wait(10000))
        return 1;
    std::unique_ptr<QQuickImageResponse> again(provider.requestImageResponse(path, {}));
    return QTest::qWaitFor([]() { return ThumbnailJob::pool().activeThreadCount() > 0; }, 10000) ? 0 : 1;
}

// What aThumbnailIsMadeBesideABusyThread starts: a program on one core, kept busy by a thread of its own, that asks
// for the thumbnail of the picture at path; 0 when it came within ten seconds.
int reduceBesideABusyThread(int argc, char *argv[]) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        return 2;
    QGuiApplication app(argc, argv);
    std::atomic_bool stop = false;
    std::thread busy([&stop]() {
        while (!stop)
            ;
    });
    ThumbnailProvider provider;
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(QString::fromLocal8Bit(argv[2]), {}));
    QSignalSpy done(response.get(), &QQuickImageResponse::finished);
    const bool came = done.wait(10000);
    stop = true;
    busy.join();
    return came && static_cast<ThumbnailAsyncImageResponse *>(response.get())->image().size() == QSize(285, 213) ? 0 : 1;
}

int main(int argc, char *argv[]) {
    if (argc == 3 && qstrcmp(argv[1], "--quit-while-reducing") == 0)
        return quitWhileReducing(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--reduce-beside-a-busy-thread") == 0)
        return reduceBesideABusyThread(argc, argv);
    QGuiApplication app(argc, argv);
    ThumbnailProviderTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_thumbnailprovider.moc"
