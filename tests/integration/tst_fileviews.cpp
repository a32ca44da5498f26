#include "AnimatedGifs.hpp"
#include "ChatPeers.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/tool/ToolModel.hpp"

#include <QBuffer>
#include <QColor>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <functional>
#include <memory>
#include <utility>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

// The file tile and the previews of a message's only file, in a window of the running program on a virtual
// display, bound to the contents of messages a peer engine really sent through kamailio and the file-transfer
// server: what they draw before and after the download, the download's progress, its cancellation, and the file
// opened through the desktop's handler.
using chatpeers::ChatPeer;
using chatpeers::waitFor;

namespace {

// The tiles and previews as a message bubble places them, over the file contents of one message.
constexpr auto ViewsQml = R"(
import QtQuick
import QtQuick.Window
import Parlovox
import UtilsCpp 1.0

Window {
    id: root

    property ChatMessageGui message: null
    property int rightPresses: 0
    property alias files: files
    readonly property ChatMessageContentGui single: files.count === 1 ? files.getChatMessageContentAtIndex(0) : null

    width: 1040
    height: 330
    x: 20
    y: 20
    visible: true
    color: "#FFFFFF"
    title: "file views"

    property alias attachments: attachments

    // The files chosen for the next message, as the composer's strip holds them.
    ChatMessageContentProxy {
        id: attachments

        filterType: ChatMessageContentProxy.FilterContentType.File
    }
    // Under the views, as a bubble's own mouse handling is.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: ++root.rightPresses
    }
    ChatMessageContentProxy {
        id: files

        filterType: ChatMessageContentProxy.FilterContentType.File
        chatMessageGui: root.message
    }
    Row {
        x: 10
        y: 10
        spacing: 10

        Column {
            spacing: 10

            FileView {
                objectName: "emptyTile"
                width: 95
                height: 95
            }
            Repeater {
                model: files

                FileView {
                    required property var modelData

                    objectName: "tile"
                    contentGui: modelData
                    width: 95
                    height: 95
                }
            }
            Row {
                spacing: 11

                Repeater {
                    model: attachments

                    FileView {
                        required property var modelData

                        objectName: "attachment"
                        contentGui: modelData
                        width: 69
                        height: 69
                    }
                }
            }
        }
        FileView {
            objectName: "rowTile"
            contentGui: root.single
            showAsSquare: false
            width: 240
            height: 60
        }
        // Each preview shows where the message's content column shows it.
        ImageFileView {
            objectName: "imagePreview"
            contentGui: root.single
            width: 285
            height: 285
            cache: false
            visible: source != "" && UtilsCpp.isImage(contentGui.core.filePath)
        }
        AnimatedImageFileView {
            objectName: "animatedPreview"
            contentGui: root.single
            width: 100
            height: 100
            visible: source != "" && UtilsCpp.isAnimatedImage(contentGui.core.filePath)
        }
        VideoFileView {
            objectName: "videoPreview"
            contentGui: root.single
            width: 180
            height: 180
            visible: contentGui !== null && UtilsCpp.isVideo(contentGui.core.filePath)
        }
    }
}
)";

// The URLs the program asked the desktop to open, from whichever thread asked.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls() const {
        QMutexLocker lock(&mMutex);
        return mUrls;
    }
    void clear() {
        QMutexLocker lock(&mMutex);
        mUrls.clear();
    }
public slots:
    void open(const QUrl &url) {
        QMutexLocker lock(&mMutex);
        mUrls << url;
    }

private:
    mutable QMutex mMutex;
    QList<QUrl> mUrls;
};

// Left half red, right half blue: where the halves end up tells how the picture was turned.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// A JPEG whose Exif segment holds only the orientation tag (274).
QByteArray jpegWithOrientation(const QImage &image, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff.append("\x01\0", 2);
    tiff.append("\x12\x01\x03\0\x01\0\0\0", 8);
    tiff.append(char(orientation)).append("\0\0\0", 3);
    tiff.append("\0\0\0\0", 4);
    const QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(segment.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(segment);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

void appendLe16(QByteArray &bytes, int value) {
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void appendLe32(QByteArray &bytes, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// An uncompressed AVI of frames plain-colour pictures at 10 frames a second: a video any player reads.
QByteArray aviVideo(int width, int height, const QList<QColor> &frames) {
    const int stride = (width * 3 + 3) & ~3;
    const int frameBytes = stride * height;
    const auto chunk = [](const char *id, const QByteArray &body) {
        QByteArray bytes(id, 4);
        appendLe32(bytes, quint32(body.size()));
        bytes.append(body);
        if (body.size() % 2)
            bytes.append('\0');
        return bytes;
    };
    const auto list = [](const char *type, const QByteArray &body) {
        QByteArray bytes("LIST");
        appendLe32(bytes, quint32(body.size() + 4));
        return bytes + QByteArray(type, 4) + body;
    };
    QByteArray avih;
    for (quint32 value : {100000u, quint32(frameBytes * 10), 0u, 0x10u, quint32(frames.size()), 0u, 1u,
                          quint32(frameBytes), quint32(width), quint32(height), 0u, 0u, 0u, 0u})
        appendLe32(avih, value);
    QByteArray strh("vidsDIB ", 8);
    for (quint32 value : {0u, 0u, 0u, 1u, 10u, 0u, quint32(frames.size()), quint32(frameBytes), 0xFFFFFFFFu, 0u})
        appendLe32(strh, value);
    appendLe16(strh, 0);
    appendLe16(strh, 0);
    appendLe16(strh, width);
    appendLe16(strh, height);
    QByteArray strf;
    appendLe32(strf, 40);
    appendLe32(strf, quint32(width));
    appendLe32(strf, quint32(height));
    appendLe16(strf, 1);
    appendLe16(strf, 24);
    for (quint32 value : {0u, quint32(frameBytes), 0u, 0u, 0u, 0u})
        appendLe32(strf, value);
    QByteArray movi;
    QByteArray index;
    for (const QColor &colour : frames) {
        QByteArray pixels(frameBytes, '\0');
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                pixels[y * stride + x * 3] = char(colour.blue());
                pixels[y * stride + x * 3 + 1] = char(colour.green());
                pixels[y * stride + x * 3 + 2] = char(colour.red());
            }
        index.append("00db");
        appendLe32(index, 0x10);
        appendLe32(index, quint32(movi.size() + 4));
        appendLe32(index, quint32(frameBytes));
        movi.append(chunk("00db", pixels));
    }
    const QByteArray body =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf))) +
        list("movi", movi) + chunk("idx1", index);
    QByteArray riff("RIFF");
    appendLe32(riff, quint32(body.size() + 4));
    return riff + "AVI " + body;
}

// A PNG with a sound header whose picture data is noise: readers accept it, decoding fails.
QByteArray brokenPng() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    halves(64, 64).save(&buffer, "PNG");
    const qsizetype data = png.indexOf("IDAT");
    for (qsizetype i = data + 4; i < png.size() - 16; ++i)
        png[i] = char((i * 77) % 256);
    return png;
}

bool near(const QColor &a, const QColor &b, int tolerance = 40) {
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance &&
           qAbs(a.blue() - b.blue()) < tolerance;
}

std::shared_ptr<parlovox::ChatRoom> programRoomWith(const std::string &uri) {
    return ToolModel::lookupChatForAddress(parlovox::Factory::get()->createAddress(uri));
}

int programMessageCount(const std::string &uri) {
    return inSdkThread([uri]() {
        auto room = programRoomWith(uri);
        return room ? room->getHistoryEventsSize() : 0;
    });
}

QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The information popups the main window shows.
QList<QObject *> toasts() {
    QList<QObject *> found;
    if (auto list = App::getInstance()->getMainWindow()->findChild<QQuickItem *>(QStringLiteral("popupLayout")))
        for (const auto &value : list->property("popupList").toList())
            found << value.value<QObject *>();
    return found;
}

Qt::CursorShape overrideShape() {
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

} // namespace

class FileViewsTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ChatPeer> mBob;
    std::unique_ptr<QQuickWindow> mWindow;
    std::unique_ptr<ChatMessageGui> mMessage;
    OpenedUrls mOpened;

    // Through the visual tree: the tiles a repeater makes have no object parent.
    QQuickItem *item(const char *name) const { return itemUnder(mWindow->contentItem(), QLatin1String(name)); }
    static QQuickItem *itemUnder(QQuickItem *root, QLatin1String name) {
        if (root->objectName() == name)
            return root;
        for (auto child : root->childItems())
            if (auto found = itemUnder(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *tile() const { return item("tile"); }
    static void itemsUnder(QQuickItem *root, QLatin1String name, QList<QQuickItem *> &found) {
        if (root->objectName() == name)
            found << root;
        for (auto child : root->childItems())
            itemsUnder(child, name, found);
    }
    // The view a tile's loader holds now, and a part of it when it is shown.
    static QQuickItem *viewOf(QQuickItem *fileView) {
        auto loader = fileView ? itemUnder(fileView, QLatin1String("thumbnailProvider")) : nullptr;
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }
    static QQuickItem *shownIn(QQuickItem *fileView, const char *name) {
        auto view = viewOf(fileView);
        auto found = view ? itemUnder(view, QLatin1String(name)) : nullptr;
        return found && found->isVisible() ? found : nullptr;
    }
    QQuickItem *tileView() const { return viewOf(tile()); }
    QString tileViewName() const { return tileView() ? tileView()->objectName() : QString(); }
    QQuickItem *shownInTile(const char *name) const { return shownIn(tile(), name); }
    ChatMessageContentCore *tileContent() const {
        auto gui = tile() ? tile()->property("contentGui").value<ChatMessageContentGui *>() : nullptr;
        return gui ? gui->getCore() : nullptr;
    }

    QPoint centreOf(QQuickItem *target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void press(QQuickItem *target) { QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, centreOf(target)); }
    void hover(QQuickItem *target) { QTest::mouseMove(mWindow.get(), centreOf(target)); }
    void leave() { QTest::mouseMove(mWindow.get(), QPoint(mWindow->width() - 5, mWindow->height() - 5)); }

    // The colour the window draws at a point of an item, as a fraction of its size.
    QColor drawnAt(QQuickItem *target, double fx, double fy) const {
        const QImage frame = mWindow->grabWindow();
        const QPoint at = target->mapToScene(QPointF(target->width() * fx, target->height() * fy)).toPoint();
        return frame.pixelColor(at);
    }

    // The darkest colour the window draws in a square of side px centred on a point of an item, as fractions.
    QColor darkestAround(QQuickItem *target, double fx, double fy, int side) const {
        const QImage frame = mWindow->grabWindow();
        const QPoint centre = target->mapToScene(QPointF(target->width() * fx, target->height() * fy)).toPoint();
        QColor darkest = Qt::white;
        for (int dy = -side / 2; dy < side / 2; ++dy)
            for (int dx = -side / 2; dx < side / 2; ++dx)
                if (const QColor colour = frame.pixelColor(centre + QPoint(dx, dy));
                    colour.lightness() < darkest.lightness())
                    darkest = colour;
        return darkest;
    }
    // A colour of the palette, as the views read it.
    QColor paletteColour(const char *name) const {
        QQmlExpression expression(qmlContext(tile()), tile(),
                                  QStringLiteral("DefaultStyle.%1").arg(QLatin1String(name)));
        return expression.evaluate().value<QColor>();
    }

    // Once the window has put its latest frame on the display, with shown holding on the tile of that frame: a
    // tile made again by its list meanwhile (the file's new picture reloads it) starts over. The screenshot takes
    // the display's pointer for a moment, which ends any hover.
    bool screenshot(
        const QString &name, const std::function<bool()> &shown = [] { return true; }) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!waitFor(shown))
                return false;
            QQuickItem *before = tile();
            QSignalSpy swapped(mWindow.get(), &QQuickWindow::frameSwapped);
            mWindow->update();
            waitFor([&]() { return swapped.count() > 0; }, 5000);
            displayScreenshot(*chatpeers::environment().display, name);
            if (tile() == before)
                return true;
        }
        return false;
    }

    // Bob's file, sent with the upload mode of the file-transfer server given ("" for a plain one), shown in the
    // views once the program holds it.
    bool receive(const QString &name, const QByteArray &content, const std::string &mode = {}) {
        const QString path = QDir(mBob->folder()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
        file.close();
        mBob->core->getConfig()->setString(
            "misc", "file_transfer_server_url",
            chatpeers::environment().files->url(mode.empty() ? "/upload" : "/upload/" + mode));
        const int before = programMessageCount(mBob->uri());
        const auto sent = mBob->sendFile(mBob->roomWith(chatpeers::programUri()), path);
        if (!sent || !waitFor([&]() { return programMessageCount(mBob->uri()) > before; }))
            return false;
        const auto message = inSdkThread([this]() { return programRoomWith(mBob->uri())->getLastMessageInHistory(); });
        auto core = inSdkThread([message]() { return ChatMessageCore::create(message); });
        if (!core)
            return false;
        mMessage = std::make_unique<ChatMessageGui>(core);
        QQmlEngine::setObjectOwnership(mMessage.get(), QQmlEngine::CppOwnership);
        auto files = mWindow->property("files").value<QAbstractItemModel *>();
        QSignalSpy resets(files, &QAbstractItemModel::modelReset);
        mWindow->setProperty("message", QVariant::fromValue(mMessage.get()));
        return waitFor([&]() { return resets.count() > 0 && tileContent() && tileContent()->getName() == name; });
    }

    bool download() {
        auto content = tileContent();
        if (!content || content->wasDownloaded())
            return false;
        press(tileView());
        return waitFor([this]() {
            return tileContent() && tileContent()->wasDownloaded() && !tileContent()->getFilePath().isEmpty();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return App::getInstance()->getMainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
        App::getInstance()->getMainWindow()->showMinimized();
        // The display's own pointer rests where no window comes, the message cards included: the views follow
        // only the test's pointer.
        QCursor::setPos(2, QGuiApplication::primaryScreen()->geometry().height() - 2);
        QQmlComponent component(qmlEngine(App::getInstance()->getMainWindow()));
        component.setData(ViewsQml, QUrl(QStringLiteral("qrc:/FileViewsTest.qml")));
        mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(mWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    }

    void cleanup() {
        leave();
        mWindow->setProperty("message", QVariant::fromValue<ChatMessageGui *>(nullptr));
        mMessage.reset();
        QMetaObject::invokeMethod(mWindow->property("attachments").value<QObject *>(), "clear");
        mOpened.clear();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void cleanupTestCase() {
        mWindow.reset();
        mBob.reset();
    }

    // Without a content the tile loads no view and a press there asks for nothing.
    void aTileWithoutContentShowsNothing() {
        auto empty = item("emptyTile");
        QVERIFY(empty);
        auto loader = itemUnder(empty, QLatin1String("thumbnailProvider"));
        QVERIFY(loader);
        QVERIFY(!loader->property("item").value<QQuickItem *>());
        QTest::mouseClick(mWindow.get(), Qt::LeftButton, {}, centreOf(empty));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(mOpened.urls().isEmpty());
    }

    // A document waits on the server: its tile shows its type, name and size and, under the pointer, the download
    // mark. A press downloads it with the ring of its progress; a press while it moves cancels, the next one
    // downloads it whole, and a press on the present file opens it with the desktop's handler.
    void aDocumentDownloadsWithItsProgressAndOpens() {
        // 300 KiB, a head and a tail as a PDF writer leaves them.
        QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        const QByteArray tail("\n%%EOF\n");
        pdf.append(QByteArray(300 * 1024 - pdf.size() - tail.size(), 'x')).append(tail);
        const QString name = QStringLiteral("minutes.pdf");
        // The server sends half the file and then stands still, the first time only.
        QVERIFY(receive(name, pdf, "stallonce"));
        QCOMPARE(tileViewName(), QStringLiteral("defaultSquareView"));
        QVERIFY(shownInTile("fileName"));
        QCOMPARE(shownInTile("fileName")->property("text").toString(), name);
        QCOMPARE(shownInTile("fileSizeText")->property("text").toString(), QStringLiteral("300KB"));
        // The name across the middle of the area under the header band and the size in its bottom right corner, the
        // area within the tile's padding of 4; the veil and the dial of a transfer below take the same area.
        const QRectF area(4, 23, tileView()->width() - 8, tileView()->height() - 27);
        const auto placed = [this](const char *name) {
            auto part = shownInTile(name);
            return part ? QRectF(part->mapToItem(tileView(), QPointF()), part->size()) : QRectF();
        };
        const auto near = [](QPointF a, QPointF b) { return qAbs(a.x() - b.x()) <= 1 && qAbs(a.y() - b.y()) <= 1; };
        QCOMPARE(placed("fileName").left(), area.left());
        QCOMPARE(placed("fileName").width(), area.width());
        QVERIFY(near(placed("fileName").center(), area.center()));
        QVERIFY(near(placed("fileSizeText").bottomRight(), area.bottomRight()));
        // The type icon in the middle of the header band, 23 high, in the tint of the tile's texts, once read.
        const QColor tint = paletteColour("main2_600");
        QVERIFY(tint.isValid());
        QColor icon;
        const auto tinted = [&]() {
            icon = darkestAround(tileView(), 0.5, 11.5 / tileView()->height(), 14);
            return qAbs(icon.red() - tint.red()) + qAbs(icon.green() - tint.green()) +
                       qAbs(icon.blue() - tint.blue()) <=
                   24;
        };
        QVERIFY2(waitFor(tinted, 3000), qPrintable(icon.name() + QStringLiteral(" against ") + tint.name()));
        auto row = item("rowTile");
        QVERIFY(row);
        // The row tile writes the bare number of bytes.
        QVERIFY(itemUnder(row, QLatin1String("defaultView")));
        QCOMPARE(itemUnder(row, QLatin1String("fileSizeText"))->property("text").toString(),
                 QString::number(pdf.size()));
        QVERIFY(!shownInTile("downloadMark"));

        hover(tileView());
        QVERIFY(waitFor([this]() { return shownInTile("downloadMark") && shownInTile("hoverVeil"); }));
        QCOMPARE(placed("hoverVeil"), area);
        QVERIFY(near(placed("downloadMark").center(), area.center()));
        QCOMPARE(overrideShape(), Qt::PointingHandCursor);
        QVERIFY(screenshot(QStringLiteral("fileviews-document-hovered"),
                           [this]() { return shownInTile("downloadMark") != nullptr; }));
        leave();
        QVERIFY(waitFor([this]() { return !shownInTile("downloadMark"); }));
        QVERIFY(!QGuiApplication::overrideCursor());

        press(tileView());
        QVERIFY(waitFor([this]() { return shownInTile("progressBar"); }));
        QVERIFY(waitFor([this]() { return shownInTile("progressBar")->property("value").toInt() == 50; }));
        QVERIFY(near(placed("progressBar").center(), area.center()));
        QVERIFY(!shownInTile("fileName"));
        QVERIFY(!shownInTile("fileSizeText"));
        QCOMPARE(tile()->property("isTransferring").toBool(), true);
        leave();
        QVERIFY(screenshot(QStringLiteral("fileviews-document-progress"),
                           [this]() { return shownInTile("progressBar") && !shownInTile("downloadMark"); }));

        press(tileView());
        QVERIFY(waitFor([this]() { return !tile()->property("isTransferring").toBool(); }));
        QVERIFY(!shownInTile("progressBar"));
        QVERIFY(shownInTile("fileName"));
        QVERIFY(!tileContent()->wasDownloaded());

        QVERIFY(download());
        QVERIFY(waitFor([this]() { return !shownInTile("progressBar") && shownInTile("fileName"); }));
        const QString path = tileContent()->getFilePath();
        QCOMPARE(bytesOf(path), pdf);
        // The pointer comes over the downloaded tile anew: resting where the press left it, it would get a hover
        // only from a frame drawn after the tile settled.
        leave();
        hover(tileView());
        QVERIFY(waitFor([]() { return QGuiApplication::overrideCursor() != nullptr; }));
        QVERIFY(!shownInTile("downloadMark"));
        press(tileView());
        QVERIFY(waitFor([this]() { return !mOpened.urls().isEmpty(); }));
        QCOMPARE(mOpened.urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    // A picture taken sideways (Exif orientation 6) shows upright in the tile and in the large preview once it is
    // downloaded; before, the tile offers the file and the preview is empty. A press on the preview opens the file.
    void aPictureShowsUprightOnceDownloaded() {
        const QString name = QStringLiteral("holiday #1 at 100% (sideways).jpg");
        QVERIFY(receive(name, jpegWithOrientation(halves(400, 300), 6)));
        auto preview = item("imagePreview");
        QVERIFY(preview);
        QCOMPARE(tileViewName(), QStringLiteral("defaultSquareView"));
        QVERIFY(preview->property("source").toUrl().isEmpty());

        QVERIFY(download());
        QVERIFY(waitFor([this]() { return tileViewName() == QLatin1String("thumbnailImage"); }));
        QVERIFY(waitFor([this]() { return shownInTile("thumbnailPicture") != nullptr; }));
        QVERIFY(waitFor([&]() { return preview->property("status").toInt() == 1; })); // Image.Ready
        // Turned clockwise, the left half is on top. The preview fits the 213 x 285 picture in its square, the
        // tile cuts the middle out of it.
        QVERIFY(waitFor([&]() {
            return near(drawnAt(preview, 0.5, 0.15), Qt::red) && near(drawnAt(preview, 0.5, 0.85), Qt::blue) &&
                   near(drawnAt(tileView(), 0.5, 0.15), Qt::red) && near(drawnAt(tileView(), 0.5, 0.85), Qt::blue);
        }));
        QVERIFY(!shownInTile("errorImage"));
        QVERIFY(screenshot(QStringLiteral("fileviews-picture"),
                           [this]() { return shownInTile("thumbnailPicture") != nullptr; }));

        hover(preview);
        QVERIFY(waitFor([]() { return overrideShape() == Qt::PointingHandCursor; }));
        press(preview);
        QVERIFY(waitFor([this]() { return !mOpened.urls().isEmpty(); }));
        QCOMPARE(mOpened.urls(), QList<QUrl>{QUrl::fromLocalFile(tileContent()->getFilePath())});
        QVERIFY(mOpened.urls().first().toLocalFile().endsWith(name));

        // The right button is the bubble's, for its menu.
        mOpened.clear();
        QTest::mouseClick(mWindow.get(), Qt::RightButton, {}, centreOf(preview));
        QVERIFY(waitFor([this]() { return mWindow->property("rightPresses").toInt() == 1; }));
        QVERIFY(mOpened.urls().isEmpty());

        // A file gone meanwhile is not opened: the user is told.
        const QString path = tileContent()->getFilePath();
        QVERIFY(QFile::remove(path));
        press(preview);
        QVERIFY(waitFor([]() { return !toasts().isEmpty(); }));
        QObject *toast = toasts().first();
        QCOMPARE(toast->property("title").toString(), QStringLiteral("Error"));
        QCOMPARE(toast->property("description").toString(),
                 QStringLiteral("Could not open file : unknown path %1").arg(path));
        QMetaObject::invokeMethod(toast, "close");
        QVERIFY(waitFor([]() { return toasts().isEmpty(); }));
        QVERIFY(mOpened.urls().isEmpty());
    }

    // An animated picture plays, from the file on disk, in the tile and in its preview once downloaded; the tile
    // decodes it no larger than itself.
    void anAnimatedPicturePlays_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("decodedInTile");
        QTest::newRow("smaller than the tile") << 40 << QSize(40, 40);
        QTest::newRow("larger than the tile") << 300 << QSize(95, 95);
    }
    void anAnimatedPicturePlays() {
        QFETCH(int, side);
        QFETCH(QSize, decodedInTile);
        QVERIFY(receive(QStringLiteral("wave-%1.gif").arg(side),
                        animatedgifs::animatedGif(QSize(side, side), {Qt::red, Qt::green}, 20)));
        auto preview = item("animatedPreview");
        QVERIFY(preview);
        QVERIFY(preview->property("source").toUrl().isEmpty());
        QVERIFY(download());
        QVERIFY(waitFor([this]() { return tileViewName() == QLatin1String("animatedImage"); }));
        QCOMPARE(tileView()->property("source").toUrl(), QUrl::fromLocalFile(tileContent()->getFilePath()));
        QCOMPARE(preview->property("source").toUrl(), QUrl::fromLocalFile(tileContent()->getFilePath()));
        QVERIFY(waitFor([&]() { return preview->property("frameCount").toInt() == 2; }));
        QVERIFY(waitFor([this]() { return tileView()->property("status").toInt() == 1; }));
        QCOMPARE(tileView()->property("sourceSize").toSize(), decodedInTile);
        // The preview here has no bound: its own size.
        QCOMPARE(preview->property("sourceSize").toSize(), QSize(side, side));
        QVERIFY(!shownInTile("errorImage"));
        // Each frame in turn, in both.
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::green)})
            QVERIFY2(waitFor([&]() {
                         return near(drawnAt(preview, 0.5, 0.5), colour) && near(drawnAt(tileView(), 0.5, 0.5), colour);
                     }),
                     qPrintable(colour.name()));
        QVERIFY(screenshot(QStringLiteral("fileviews-animated-%1").arg(side),
                           [this]() { return tileViewName() == QLatin1String("animatedImage"); }));
        press(preview);
        QVERIFY(waitFor([this]() { return !mOpened.urls().isEmpty(); }));
        QCOMPARE(mOpened.urls(), QList<QUrl>{QUrl::fromLocalFile(tileContent()->getFilePath())});
    }

    // A video shows a black plate with the play mark in the tile and in its preview, and opens on a press.
    void aVideoShowsItsPlate() {
        // No frame of this video can be read here: its plate stands in for the picture that cannot be made.
        qmlwarnings::allowInThisTest(QStringLiteral("No thumbnail can be made of .*clip\\.avi"));
        QVERIFY(receive(QStringLiteral("clip.avi"), aviVideo(32, 24, {Qt::red, Qt::green, Qt::blue})));
        auto preview = item("videoPreview");
        QVERIFY(preview);
        QVERIFY(download());
        QVERIFY(waitFor([this]() { return shownInTile("videoPlate") != nullptr; }));
        QCOMPARE(tileViewName(), QStringLiteral("thumbnailImage"));
        QCOMPARE(preview->property("filePath").toString(), tileContent()->getFilePath());
        // The engine's thumbnails are pictures only: the plate stands in, with no broken-picture mark over it.
        QVERIFY(waitFor([this]() {
            auto picture = itemUnder(tileView(), QLatin1String("thumbnailPicture"));
            return picture && picture->property("status").toInt() == 3; // Image.Error
        }));
        QVERIFY(!shownInTile("errorImage"));
        QVERIFY(waitFor([&]() {
            const QColor mark = drawnAt(preview, 0.5, 0.5);
            return near(drawnAt(preview, 0.1, 0.1), Qt::black, 10) && mark.lightness() > 200 &&
                   near(drawnAt(tileView(), 0.1, 0.1), Qt::black, 10) &&
                   drawnAt(tileView(), 0.5, 0.5).lightness() > 200;
        }));
        QVERIFY(
            screenshot(QStringLiteral("fileviews-video"), [this]() { return shownInTile("videoPlate") != nullptr; }));
        press(preview);
        QVERIFY(waitFor([this]() { return !mOpened.urls().isEmpty(); }));
        QCOMPARE(mOpened.urls(), QList<QUrl>{QUrl::fromLocalFile(tileContent()->getFilePath())});
    }

    // A file the program sends shows the ring of its upload; a press then cancels the upload, and the next one
    // opens the file, which is on disk all along.
    void aSentFileShowsItsUploadAndAPressCancelsIt() {
        // The tile left by the video before still asks its picture view for the new file before it changes view.
        qmlwarnings::allowInThisTest(
            QStringLiteral("FileViewThumbnail\\.qml.*No thumbnail can be made of .*draft\\.txt"));
        const QString path = QDir(mBob->folder()).filePath(QStringLiteral("draft.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200000, 'd'));
        file.close();
        // The server takes the whole upload and never answers.
        const auto server = [](const std::string &url) {
            inSdkThread([url]() {
                chatpeers::programCore()->getConfig()->setString("misc", "file_transfer_server_url", url);
                return true;
            });
        };
        server(chatpeers::environment().files->url("/stall"));
        const auto restore = qScopeGuard([&]() { server(chatpeers::environment().files->url("/upload")); });
        const std::string peer = mBob->uri();
        const auto message = inSdkThread([peer, path]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            auto room = core->createChatRoom(params, {parlovox::Factory::get()->createAddress(peer)});
            auto made = room ? room->createEmptyMessage() : nullptr;
            if (made)
                made->addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
            return made;
        });
        QVERIFY(message);
        // Shown before it goes: a tile follows only the states it sees.
        mMessage =
            std::make_unique<ChatMessageGui>(inSdkThread([message]() { return ChatMessageCore::create(message); }));
        QQmlEngine::setObjectOwnership(mMessage.get(), QQmlEngine::CppOwnership);
        mWindow->setProperty("message", QVariant::fromValue(mMessage.get()));
        QVERIFY(waitFor([this]() { return tileContent() && tileContent()->getName() == QLatin1String("draft.txt"); }));
        QVERIFY(tileContent()->wasDownloaded());
        inSdkThread([message]() {
            message->send();
            return true;
        });
        QVERIFY(waitFor([this]() { return shownInTile("progressBar") != nullptr; }));
        QVERIFY(waitFor([this]() { return shownInTile("progressBar")->property("value").toInt() == 100; }));
        QVERIFY(!shownInTile("fileName"));
        QVERIFY(
            screenshot(QStringLiteral("fileviews-upload"), [this]() { return shownInTile("progressBar") != nullptr; }));

        press(tileView());
        QVERIFY(waitFor([&]() {
            return inSdkThread([message]() { return message->getState(); }) ==
                   parlovox::ChatMessage::State::FileTransferError;
        }));
        QVERIFY(waitFor([this]() { return !shownInTile("progressBar") && shownInTile("fileName"); }));
        press(tileView());
        QVERIFY(waitFor([this]() { return !mOpened.urls().isEmpty(); }));
        QCOMPARE(mOpened.urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    // Files chosen for the next message are on disk: a picture shows upright at once, a document its type, and a
    // press opens either.
    void attachmentsShowTheirFilesAtOnce() {
        const QString picture = QDir(mBob->folder()).filePath(QStringLiteral("turned left.jpg"));
        const QString document = QDir(mBob->folder()).filePath(QStringLiteral("notes.pdf"));
        for (const auto &[path, bytes] : {std::pair{picture, jpegWithOrientation(halves(400, 300), 8)},
                                          std::pair{document, QByteArray("%PDF-1.4\n%%EOF\n")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QMetaObject::invokeMethod(mWindow->property("attachments").value<QObject *>(), "addFiles",
                                  Q_ARG(QStringList, (QStringList{picture, document})));
        QList<QQuickItem *> tiles;
        QVERIFY(waitFor([&]() {
            tiles.clear();
            itemsUnder(mWindow->contentItem(), QLatin1String("attachment"), tiles);
            return tiles.size() == 2 && viewOf(tiles[0]) && viewOf(tiles[1]);
        }));
        QCOMPARE(viewOf(tiles[1])->objectName(), QStringLiteral("defaultSquareView"));
        QCOMPARE(tiles[1]->property("imageSource").toString(), QStringLiteral("image://internal/file-pdf.svg"));
        QCOMPARE(viewOf(tiles[0])->objectName(), QStringLiteral("thumbnailImage"));
        // Turned anticlockwise, the right half is on top.
        QVERIFY(waitFor([&]() {
            return shownIn(tiles[0], "thumbnailPicture") && near(drawnAt(tiles[0], 0.5, 0.15), Qt::blue) &&
                   near(drawnAt(tiles[0], 0.5, 0.85), Qt::red);
        }));
        QVERIFY(screenshot(QStringLiteral("fileviews-attachments")));
        press(viewOf(tiles[0]));
        QVERIFY(waitFor([this]() { return !mOpened.urls().isEmpty(); }));
        QCOMPARE(mOpened.urls(), QList<QUrl>{QUrl::fromLocalFile(picture)});
    }

    // What a peer may send to harm the view: a picture that cannot be decoded gives way to its tile, which shows
    // the broken-picture mark and still opens the file, and a name made of markup is shown as the characters it
    // holds.
    void hostileFilesAreShownSafely_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // The preview that tries the picture first, or none.
        QTest::addColumn<QString>("preview");
        QTest::newRow("undecodable picture") << QStringLiteral("broken.png") << brokenPng() << "imagePreview";
        // 20000 x 20000 pixels to paint each frame on: far above what the picture reader allocates.
        QTest::newRow("oversized animation")
            << QStringLiteral("huge.gif")
            << animatedgifs::animatedGif(QSize(2, 2), {Qt::red, Qt::green}, 20, QSize(20000, 20000))
            << "animatedPreview";
        QTest::newRow("markup name") << QStringLiteral("<b>big<i> & <img src=x onerror=alert(1)>.txt")
                                     << QByteArray("plain words\n") << QString();
    }
    void hostileFilesAreShownSafely() {
        QFETCH(QString, name);
        // A picture that cannot be decoded, or is too large to be, is told so, and its tile shows instead.
        qmlwarnings::allowInThisTest(QStringLiteral("No thumbnail can be made of "));
        QFETCH(QByteArray, content);
        QFETCH(QString, preview);
        QVERIFY(receive(name, content));
        auto shownName = shownInTile("fileName");
        QVERIFY(shownName);
        QCOMPARE(shownName->property("text").toString(), name);
        QCOMPARE(shownName->property("textFormat").toInt(), int(Qt::PlainText));
        auto previewItem = preview.isEmpty() ? nullptr : item(preview.toLatin1().constData());
        std::unique_ptr<QSignalSpy> sources;
        if (previewItem)
            sources = std::make_unique<QSignalSpy>(previewItem, SIGNAL(sourceChanged(QUrl)));
        QVERIFY(download());
        if (previewItem) {
            // Tried, then given up: the message's content column shows the tile where the preview's source is
            // empty.
            QVERIFY(
                waitFor([&]() { return sources->count() >= 2 && previewItem->property("source").toUrl().isEmpty(); }));
            QVERIFY(!previewItem->isVisible());
            QVERIFY(waitFor([this]() { return shownInTile("errorImage") != nullptr; }));
            QVERIFY(waitFor([this]() { return shownInTile("errorImage")->property("status").toInt() == 1; }));
        } else {
            QCOMPARE(tileViewName(), QStringLiteral("defaultSquareView"));
            QCOMPARE(shownInTile("fileName")->property("text").toString(), name);
        }
        QVERIFY(
            screenshot(QStringLiteral("fileviews-hostile-%1").arg(QTest::currentDataTag()).replace(' ', '-'), [&]() {
                return previewItem ? shownInTile("errorImage") && !shownInTile("loadingImageItem") : true;
            }));
        press(tileView());
        QVERIFY(waitFor([this]() { return !mOpened.urls().isEmpty(); }));
        QCOMPARE(mOpened.urls().first().toLocalFile(), tileContent()->getFilePath());
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob"};
    options.fileTransferServer = true;
    options.display = true;
    return chatpeers::run<FileViewsTest>(argc, argv, options);
}

#include "tst_fileviews.moc"
