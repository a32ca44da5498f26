#include "AnimatedGifs.hpp"
#include "ChatPeers.hpp"
#include "EngineCalls.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/content/ChatMessageContentProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/RequestDialog.hpp"
#include "tools/Utils.hpp"
#include "tools/text/MessageText.hpp"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>

#include <parlovox/call.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/recorder.hh>

#include <testpeers/sip_probe.hh>

// The contents of messages a peer engine sends, laid out by the message content column in the running program's main
// window on a virtual display: texts with their links, mentions, search and selection, and the files of a message.
using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;

namespace {

QQuickWindow *mainWindow() {
    return App::getInstance()->getMainWindow();
}

// The program's room with uri; call in the SDK thread.
std::shared_ptr<parlovox::ChatRoom> programRoomWith(const std::string &uri) {
    return ToolModel::lookupChatForAddress(parlovox::Factory::get()->createAddress(uri));
}

int programMessageCount(const std::string &uri) {
    return inSdkThread([uri]() {
        auto room = programRoomWith(uri);
        return room ? room->getHistoryEventsSize() : 0;
    });
}

// The newest message the program's engine holds from uri, once there are more than before.
std::shared_ptr<parlovox::ChatMessage> waitProgramMessage(const std::string &uri, int before) {
    std::shared_ptr<parlovox::ChatRoom> room;
    const bool arrived = waitFor([&]() {
        return inSdkThread([&]() {
            if (!room)
                room = programRoomWith(uri);
            return room && room->getHistoryEventsSize() > before;
        });
    });
    return arrived ? inSdkThread([room]() { return room->getLastMessageInHistory(); }) : nullptr;
}

// The column on a white card above everything else of the main window, with the sizes of the style it is read
// against.
const char *const CardQml = R"(
import QtQuick
import Parlovox

Rectangle {
    property alias content: content
    readonly property int largeFont: Typography.h1.pixelSize
    readonly property int normalFont: Typography.p1.pixelSize
    readonly property int videoSide: Utils.getSizeWithScreenRatio(285)

    z: 100000
    x: 40
    y: 60
    width: content.width + 20
    height: Math.min(content.height + 20, parent ? parent.height - 80 : 900)
    clip: true
    color: "white"

    // Where the bubble's own area would be: under the contents, taking the right button.
    MouseArea {
        property int rightClicks: 0

        objectName: "underneath"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: ++rightClicks
    }

    ChatMessageContent {
        id: content

        objectName: "content"
        x: 10
        y: 10
        width: 400
        maxWidth: 400
    }
}
)";

// The loaders and components under an item, through both trees: the items a repeater makes have no object parent.
struct LoadersAndComponents {
    int loaders = 0;
    int components = 0;
};
void countLoadersAndComponents(QObject *object, QSet<QObject *> &seen, LoadersAndComponents &counts) {
    if (seen.contains(object))
        return;
    seen.insert(object);
    counts.loaders += object->inherits("QQuickLoader") ? 1 : 0;
    counts.components += qobject_cast<QQmlComponent *>(object) ? 1 : 0;
    for (auto child : object->children())
        countLoadersAndComponents(child, seen, counts);
    if (auto item = qobject_cast<QQuickItem *>(object))
        for (auto child : item->childItems())
            countLoadersAndComponents(child, seen, counts);
}
LoadersAndComponents loadersAndComponentsOf(QObject *object) {
    QSet<QObject *> seen;
    LoadersAndComponents counts;
    countLoadersAndComponents(object, seen, counts);
    return counts;
}

// The text views the column shows, in order.
QList<QQuickItem *> textViews(QQuickItem *column) {
    QList<QQuickItem *> views;
    for (auto child : column->childItems())
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1String("ChatTextContent")) &&
            child->isVisible())
            views.append(child);
    return views;
}

// The light text a view draws while nobody works with it.
QQuickItem *restingText(QQuickItem *view) {
    return view->findChild<QQuickItem *>(QStringLiteral("restingText"));
}

// The selectable text a view makes while the pointer is over it or the user works with it; null at rest. Read from
// the view: one still being made, or let go and not yet deleted, is not the one shown.
QQuickItem *selectableText(QQuickItem *view) {
    auto item = view->property("editor").value<QQuickItem *>();
    return item && item->objectName() == QLatin1String("selectableText") ? item : nullptr;
}

// The selectable text of a view, once the pointer has come over it and it is made.
QQuickItem *pointedText(QQuickItem *view) {
    QTest::mouseMove(view->window(), view->mapToScene(QPointF(2, 2)).toPoint());
    QQuickItem *text = nullptr;
    waitFor([&]() { return (text = selectableText(view)) != nullptr; });
    return text;
}

// The text as shown, its line breaks as line feeds.
QString plainText(QQuickItem *text) {
    QString plain;
    const int length = text->property("length").toInt();
    QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0), Q_ARG(int, length));
    return plain.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QTextDocument *documentOf(QQuickItem *text) {
    auto document = text->property("textDocument").value<QQuickTextDocument *>();
    return document ? document->textDocument() : nullptr;
}

// The runs of the shown text drawn in bold.
QStringList boldRuns(QQuickItem *text) {
    QStringList runs;
    for (auto block = documentOf(text)->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                runs.append(it.fragment().text());
    return runs;
}

// The point of the scene in the middle of the shown characters [from, from + count) of a selectable text.
QPoint scenePointOf(QQuickItem *text, int from, int count) {
    QRectF first;
    QRectF last;
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, from));
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, last), Q_ARG(int, from + count));
    return text->mapToScene(QPointF((first.left() + last.left()) / 2, first.center().y())).toPoint();
}

QString linkAt(QQuickItem *text, QPoint scenePoint) {
    const QPointF local = text->mapFromScene(scenePoint);
    QString link;
    QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, local.x()),
                              Q_ARG(qreal, local.y()));
    return link;
}

// The shown item of that name at or under item, through the visual tree: a repeater's items have no object parent.
QQuickItem *shownNamed(QQuickItem *item, QLatin1String name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (auto child : item->childItems())
        if (auto found = shownNamed(child, name))
            return found;
    return nullptr;
}

// The confirmation dialogs open on the main window, oldest first.
QList<QObject *> openDialogs() {
    QList<QObject *> dialogs;
    for (auto object : mainWindow()->findChildren<QObject *>())
        if (object->property("requestDialog").isValid() && object->property("opened").toBool())
            dialogs << object;
    return dialogs;
}

QImage pngFile(const QString &path, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return image;
}

// A PNG whose header claims side by side pixels, more than any picture reader allocates, over a few bytes of data.
QByteArray oversizedPng(int side) {
    const auto crc = [](const QByteArray &bytes) {
        quint32 value = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            value ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
        }
        return ~value;
    };
    const auto number = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int index = 0; index < 4; ++index)
            bytes[index] = char((value >> (24 - 8 * index)) & 0xFF);
        return bytes;
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type) + data;
        return number(quint32(data.size())) + body + number(crc(body));
    };
    const QByteArray header = number(quint32(side)) + number(quint32(side)) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + chunk("IEND", {});
}

} // namespace

// Stands in for the desktop's handlers of the schemes a link may hand it: records what it was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class ChatContentViewTest : public QObject {
    Q_OBJECT

    static constexpr const char *DesktopSchemes[] = {"http", "https", "file", "smb"};
    std::shared_ptr<ChatPeer> mBob;
    std::shared_ptr<ChatPeer> mCarol;
    std::unique_ptr<QQuickItem> mCard;
    QList<QSharedPointer<ChatMessageCore>> mCores;
    OpenedUrls mOpened;

    QQuickItem *column() const { return mCard->property("content").value<QQuickItem *>(); }

    // A message bob sends in the program's conversation with him, once the program's engine holds it.
    std::shared_ptr<parlovox::ChatMessage> fromBob(const std::function<void(parlovox::ChatMessage &)> &fill) {
        const int before = programMessageCount(mBob->uri());
        auto message = mBob->roomWith(chatpeers::programUri())->createEmptyMessage();
        fill(*message);
        message->send();
        return waitProgramMessage(mBob->uri(), before);
    }
    std::shared_ptr<parlovox::ChatMessage> textFromBob(const std::string &text) {
        return fromBob([&](parlovox::ChatMessage &message) { message.addUtf8TextContent(text); });
    }
    // Files bob writes into his folder, uploads and sends in one message.
    std::shared_ptr<parlovox::ChatMessage> filesFromBob(const QStringList &paths) {
        return fromBob([&](parlovox::ChatMessage &message) {
            for (const auto &path : paths)
                message.addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
        });
    }

    // A text bob's side sends straight to the program's engine port as one SIP MESSAGE over TCP, which carries a
    // body no datagram could; the status of the answer.
    int rawTextFromBob(const QString &text, const std::string &callId) {
        const std::string body = text.toStdString();
        const std::string request =
            "MESSAGE sip:alice@127.0.0.1:" + std::to_string(chatpeers::environment().programPort) +
            " SIP/2.0\r\nVia: SIP/2.0/TCP 127.0.0.1:{local_port};branch=z9hG4bK-" + callId +
            "\r\nMax-Forwards: 70\r\nFrom: <" + mBob->uri() + ">;tag=" + callId + "\r\nTo: <" +
            chatpeers::programUri() + ">\r\nCall-ID: " + callId +
            "\r\nCSeq: 1 MESSAGE\r\nContent-Type: text/plain;charset=UTF-8\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body;
        const auto answer = testpeers::sipRequest(testpeers::Transport::Tcp, "127.0.0.1",
                                                  static_cast<std::uint16_t>(chatpeers::environment().programPort),
                                                  request, std::chrono::seconds(10));
        return answer ? testpeers::sipStatus(*answer) : 0;
    }

    // The column over the message, drawn in the main window and laid out.
    bool show(const std::shared_ptr<parlovox::ChatMessage> &message) {
        auto core = inSdkThread([message]() { return ChatMessageCore::create(message); });
        if (!core)
            return false;
        mCores.append(core);
        if (!mCard) {
            QQmlComponent component(qmlEngine(mainWindow()));
            component.setData(CardQml, QUrl(QStringLiteral("qrc:/ContentCard.qml")));
            mCard.reset(qobject_cast<QQuickItem *>(component.create()));
            if (!mCard) {
                qWarning() << component.errorString();
                return false;
            }
            mCard->setParentItem(mainWindow()->contentItem());
        }
        auto gui = new ChatMessageGui(core);
        gui->setParent(mCard.get());
        column()->setProperty("chatMessageGui", QVariant::fromValue(gui));
        return QQuickTest::qWaitForPolish(mainWindow());
    }

    QQuickItem *child(const char *name) const { return column()->findChild<QQuickItem *>(QLatin1String(name)); }
    // Null unless the item exists and shows: some views are made only while they show.
    QQuickItem *shownChild(const char *name) const {
        auto item = child(name);
        return item && item->isVisible() ? item : nullptr;
    }

    // A click as a hand on the mouse gives it: onto the point first, so that hover follows.
    static void click(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(mainWindow(), point);
        QTest::mouseClick(mainWindow(), button, Qt::NoModifier, point);
    }

    // The display once the window has drawn what it holds now.
    static QImage screenshot(const QString &name) {
        QSignalSpy frames(mainWindow(), &QQuickWindow::frameSwapped);
        mainWindow()->update();
        if (!frames.wait(EventTimeoutMs))
            qWarning() << "no frame drawn before" << name;
        return QImage(displayScreenshot(*chatpeers::environment().display, name));
    }

    // A click on a button of the newest dialog: without a title the first confirms and the second refuses.
    static void answerLast(bool confirm) {
        const auto dialogs = openDialogs();
        QVERIFY(!dialogs.isEmpty());
        auto button = dialogs.last()->findChild<QQuickItem *>(confirm ? "firstButton" : "secondButton");
        QVERIFY(button);
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QTest::mouseClick(mainWindow(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QVERIFY(waitFor([&]() { return openDialogs().size() == dialogs.size() - 1; }));
    }

private slots:
    // A binding loop in a bubble leaves its place and size to the order in which bindings ran.
    void init() { QTest::failOnWarning(QRegularExpression("Binding loop detected")); }

    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        inSdkThread([]() {
            auto config = chatpeers::programCore()->getConfig();
            config->setString("sound", "capture_dev_id", "Null: null");
            config->setString("sound", "playback_dev_id", "Null: null");
            chatpeers::programCore()->setMaxSizeForAutoDownloadIncomingFiles(-1);
            return true;
        });
        mBob = ChatPeer::make("bob");
        mCarol = ChatPeer::make("carol");
        QVERIFY(mBob->waitRegistered());
        QVERIFY(mCarol->waitRegistered());
        mainWindow()->showNormal();
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
        for (const char *scheme : DesktopSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &mOpened, "open");
    }

    void cleanup() {
        while (!openDialogs().isEmpty())
            answerLast(false);
        inSdkThread([]() { return engine()->terminateAllCalls(); });
        QVERIFY(waitFor([]() { return calls().empty(); }));
        // The calls window a call opened goes, and the main window is in front again.
        Utils::closeCallsWindow();
        mainWindow()->raise();
        mainWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow(), EventTimeoutMs));
        mOpened.urls.clear();
        if (mCard)
            column()->setProperty("chatMessageGui", QVariant::fromValue<ChatMessageGui *>(nullptr));
        mCores.clear();
    }

    void cleanupTestCase() {
        for (const char *scheme : DesktopSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        mCard.reset();
        mBob.reset();
        mCarol.reset();
    }

    // A click on a link of a received text goes through the program's one rule for links: web links open on the
    // desktop, call links call, mentions open the contact, and anything else opens only once the user said yes.
    void aClickOnALinkFollowsTheLinkRule_data() {
        const QString bob = QString::fromStdString(mBob->uri());
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("answer"); // -1 no question, 0 refused, 1 confirmed
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::newRow("https") << "Read https://example.test/notes?a=1&b=2 today"
                               << "https://example.test/notes"
                               << "https://example.test/notes?a=1&b=2" << -1
                               << QList<QUrl>{QUrl("https://example.test/notes?a=1&b=2")};
        QTest::newRow("www") << "See www.example.test first"
                             << "www.example.test"
                             << "http://www.example.test" << -1 << QList<QUrl>{QUrl("http://www.example.test")};
        QTest::newRow("file, refused") << "Open file:///etc/passwd please"
                                       << "file:///etc/passwd"
                                       << "file:///etc/passwd" << 0 << QList<QUrl>{};
        QTest::newRow("smb, confirmed") << "On smb://server/share now"
                                        << "smb://server/share"
                                        << "smb://server/share" << 1 << QList<QUrl>{QUrl("smb://server/share")};
        QTest::newRow("sip") << "Call me on " + bob + " now" << bob << bob << -1 << QList<QUrl>{};
    }

    void aClickOnALinkFollowsTheLinkRule() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, target);
        QFETCH(int, answer);
        QFETCH(QList<QUrl>, opened);
        const auto message = textFromBob(text.toStdString());
        QVERIFY(message);
        QVERIFY(show(message));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = pointedText(views.first());
        QVERIFY(view);
        const int at = plainText(view).indexOf(shown);
        QVERIFY2(at >= 0, qPrintable(plainText(view)));
        const QPoint point = scenePointOf(view, at, int(shown.size()));
        QCOMPARE(linkAt(view, point), target);

        click(point);
        screenshot(QStringLiteral("content-link-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));

        if (target.startsWith(QLatin1String("sip:"))) {
            QVERIFY(waitFor([]() { return calls().size() == 1; }));
            const auto remote = inSdkThread([call = calls().front()]() {
                return QString::fromStdString(call->getRemoteAddress()->asStringUriOnly());
            });
            QCOMPARE(remote, target);
        }
        if (answer >= 0) {
            QVERIFY(waitFor([]() { return openDialogs().size() == 1; }));
            auto question =
                qobject_cast<RequestDialog *>(openDialogs().first()->property("requestDialog").value<QObject *>());
            QVERIFY(question);
            // The whole link, as the user must judge it.
            QCOMPARE(question->getDetails(), target);
            QVERIFY(mOpened.urls.isEmpty());
            answerLast(answer == 1);
        }
        // The desktop is asked at once, within the click or the answer.
        QCOMPARE(mOpened.urls, opened);
        if (answer < 0)
            QVERIFY(openDialogs().isEmpty());
        if (!target.startsWith(QLatin1String("sip:")))
            QVERIFY(calls().empty());
    }

    // A mention of a participant of a group conversation opens that person's contact page, or the page that makes a
    // contact of the address.
    void aClickOnAMentionOpensTheContact() {
        mBob->conferenceRoom("Mentions", {chatpeers::programUri(), mCarol->uri()});
        std::shared_ptr<parlovox::ChatRoom> room;
        QVERIFY(waitFor([&]() { return (room = mBob->conferenceRoomWithSubject("Mentions")) != nullptr; }));
        // The program's room of that subject; call in the SDK thread.
        const auto programRoom = []() -> std::shared_ptr<parlovox::ChatRoom> {
            for (const auto &each : chatpeers::programCore()->getDefaultAccount()->getChatRooms())
                if (each->getSubject() == "Mentions" && each->getState() == parlovox::ChatRoom::State::Created)
                    return each;
            return nullptr;
        };
        const auto count = [&]() {
            return inSdkThread([&]() {
                const auto found = programRoom();
                return found ? found->getHistoryEventsSize() : -1;
            });
        };
        QVERIFY(waitFor([&]() { return count() >= 0; }));
        const int before = count();
        mBob->sendText(room, "Hi @carol, lunch?");
        QVERIFY(waitFor([&]() { return count() > before; }));
        const auto message = inSdkThread([&]() { return programRoom()->getLastMessageInHistory(); });
        QVERIFY(message);
        QVERIFY(show(message));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = pointedText(views.first());
        QVERIFY(view);
        const QString carol = QString::fromStdString(mCarol->uri());
        const int at = plainText(view).indexOf(QStringLiteral("@carol"));
        QVERIFY2(at >= 0, qPrintable(plainText(view)));
        const QPoint point = scenePointOf(view, at, 6);
        QCOMPARE(linkAt(view, point), QStringLiteral("mention:") + carol);

        auto layout = mainWindow()->findChild<QQuickItem *>(QStringLiteral("mainPage"));
        QVERIFY(layout);
        QSignalSpy contactPages(layout, SIGNAL(createContactRequested(QString, QString)));
        QSignalSpy shownContacts(layout, SIGNAL(displayContactRequested(QString)));
        click(point);
        QVERIFY(waitFor([&]() { return contactPages.count() + shownContacts.count() == 1; }));
        QCOMPARE(contactPages.isEmpty() ? shownContacts.first().at(0).toString()
                                        : contactPages.first().at(1).toString(),
                 carol);
        screenshot(QStringLiteral("content-mention"));
        QVERIFY(openDialogs().isEmpty());
        QVERIFY(mOpened.urls.isEmpty());
        QVERIFY(calls().empty());
    }

    // The peer's markup and scripts are shown as the characters it typed: nothing bold, no picture, no link.
    void markupFromThePeerIsShownAsTyped() {
        const QString hostile = QStringLiteral("<b>not bold</b> <script>alert('x')</script>\n<img src=x onerror=y> "
                                               "<i>&amp;</i> <style>p{}</style>");
        QVERIFY(show(textFromBob(hostile.toStdString())));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        QCOMPARE(restingText(views.first())->property("font").value<QFont>().pixelSize(),
                 mCard->property("normalFont").toInt());
        auto view = pointedText(views.first());
        QVERIFY(view);
        // Only the invisible separator the rich text keeps before each "<" is added.
        QCOMPARE(plainText(view).remove(QChar(0x2063)), hostile);
        QVERIFY(boldRuns(view).isEmpty());
        QVERIFY(!documentOf(view)->toHtml().contains(QLatin1String("<img")));
        screenshot(QStringLiteral("content-markup"));
    }

    // Characters the rich text writes as entities show as typed, in a text that has no markup otherwise too.
    void charactersWrittenAsEntitiesShowAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ampersand") << "Tom & Jerry";
        QTest::newRow("quotes") << "say \"hi\" twice";
        QTest::newRow("greater than") << "3 > 2";
        QTest::newRow("less than") << "2 < 3";
        QTest::newRow("on a second line") << "first\nfish & chips";
    }

    void charactersWrittenAsEntitiesShowAsTyped() {
        QFETCH(QString, text);
        QVERIFY(show(textFromBob(text.toStdString())));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = pointedText(views.first());
        QVERIFY(view);
        QCOMPARE(plainText(view).remove(QChar(0x2063)), text);
    }

    // A very long text and a long run of emoji are laid out and drawn while the window goes on answering, the bubble
    // showing the start that a frame can lay out; a text of emoji alone takes the large font, one letter among them
    // the normal one.
    void longTextsRenderWithoutFreezing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("lines");
        QString words;
        while (words.size() < 64 * 1024)
            words += QStringLiteral("line %1 of a very long message, with words to wrap\n").arg(words.size());
        words.truncate(64 * 1024);
        QString emoji;
        for (int index = 0; index < 300; ++index)
            emoji += QString::fromUtf8(index % 2 ? "\xF0\x9F\x98\x80" : "\xF0\x9F\x9A\x80") +
                     (index % 30 == 29 ? QStringLiteral("\n") : QStringLiteral(" "));
        QTest::newRow("64 KB of text") << words << false << int(MessageText::shownPart(words).count('\n'));
        QTest::newRow("300 emoji") << emoji << true << 1;
        QTest::newRow("emoji and one letter") << emoji.left(39) + QStringLiteral("a") << false << 1;
    }

    void longTextsRenderWithoutFreezing() {
        QFETCH(QString, text);
        QFETCH(bool, large);
        QFETCH(int, lines);
        std::shared_ptr<parlovox::ChatMessage> message;
        if (text.size() > 60000) {
            const int before = programMessageCount(mBob->uri());
            QCOMPARE(rawTextFromBob(text, "long-" + std::to_string(before)), 200);
            message = waitProgramMessage(mBob->uri(), before);
        } else {
            message = textFromBob(text.toStdString());
        }
        QVERIFY(message);
        QVERIFY(show(message));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = views.first();
        auto resting = restingText(view);
        QCOMPARE(resting->property("font").value<QFont>().pixelSize(),
                 mCard->property(large ? "largeFont" : "normalFont").toInt());
        // Wrapped within the column, every line of it.
        QVERIFY(resting->property("contentWidth").toReal() <= column()->width());
        QVERIFY(resting->property("lineCount").toInt() >= lines);
        QVERIFY(view->height() >= lines * resting->property("font").value<QFont>().pixelSize());
        auto selectable = pointedText(view);
        QVERIFY(selectable);
        QCOMPARE(plainText(selectable).trimmed(), MessageText::shownPart(text).trimmed());
        // The window still draws frames.
        QSignalSpy frames(mainWindow(), &QQuickWindow::frameSwapped);
        mainWindow()->update();
        QVERIFY(frames.wait(EventTimeoutMs));
        screenshot(QStringLiteral("content-long-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

    // The text searched in the conversation is drawn in bold wherever it occurs, as it was typed; clearing the
    // search takes the bold away.
    void theSearchedTextIsBold() {
        QVERIFY(show(textFromBob("Lunch at noon, then LUNCH again")));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = pointedText(views.first());
        QVERIFY(view);
        QVERIFY(boldRuns(view).isEmpty());
        column()->setProperty("searchedTextPart", QStringLiteral("lunch"));
        QVERIFY(waitFor([&]() { return boldRuns(view) == QStringList({"lunch", "lunch"}); }));
        QCOMPARE(plainText(view), QStringLiteral("lunch at noon, then lunch again"));
        screenshot(QStringLiteral("content-search"));
        column()->setProperty("searchedTextPart", QString());
        QVERIFY(waitFor([&]() { return boldRuns(view).isEmpty(); }));
        QCOMPARE(plainText(view), QStringLiteral("Lunch at noon, then LUNCH again"));

        // A message that comes into view while the search runs shows it at once.
        column()->setProperty("searchedTextPart", QStringLiteral("noon"));
        QVERIFY(show(textFromBob("Noon it is")));
        QVERIFY(waitFor([&]() {
            return (views = textViews(column())).size() == 1 && pointedText(views.first()) &&
                   boldRuns(pointedText(views.first())) == QStringList{"noon"};
        }));
        column()->setProperty("searchedTextPart", QString());
    }

    // Over the text the pointer is an I-beam, over a link a pointing hand; leaving each gives back the cursor that
    // was there before.
    void theCursorFollowsLinksAndText() {
        QVERIFY(show(textFromBob("Docs at https://example.test/docs for all")));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = views.first();
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        const auto shape = []() {
            return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        };
        // Where the words are, read once from the selectable text, which lies exactly over the light one.
        auto selectable = pointedText(view);
        QVERIFY(selectable);
        const QString plain = plainText(selectable);
        const QPoint docs = scenePointOf(selectable, int(plain.indexOf("Docs")), 4);
        const QPoint link = scenePointOf(selectable, int(plain.indexOf("example")), 7);
        const QPoint all = scenePointOf(selectable, int(plain.indexOf("all")), 3);
        const QPoint outside = mCard->mapToScene(QPointF(mCard->width() + 200, mCard->height() + 200)).toPoint();
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !QGuiApplication::overrideCursor() && !selectableText(view); }));

        QTest::mouseMove(mainWindow(), docs);
        QVERIFY(waitFor([&]() { return shape() == Qt::IBeamCursor; }));
        QTest::mouseMove(mainWindow(), link);
        QVERIFY(waitFor([&]() { return shape() == Qt::PointingHandCursor; }));
        // Only the selectable text that shows takes the pointer: one still being made is hidden.
        QVERIFY(selectableText(view));
        QCOMPARE(selectableText(view)->property("hoveredLink").toString(), QStringLiteral("https://example.test/docs"));
        QTest::mouseMove(mainWindow(), all);
        QVERIFY(waitFor([&]() { return shape() == Qt::IBeamCursor; }));
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !QGuiApplication::overrideCursor(); }));

        // Straight onto the link from outside: the selectable text is made under a pointer that stays there.
        QTest::mouseMove(mainWindow(), link);
        QVERIFY(waitFor([&]() { return shape() == Qt::PointingHandCursor; }));
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !QGuiApplication::overrideCursor(); }));

        // The text made again under the pointer, as a new picture of the message makes it, leaves no cursor behind.
        QTest::mouseMove(mainWindow(), link);
        QVERIFY(waitFor([&]() { return shape() == Qt::PointingHandCursor; }));
        QVERIFY(show(textFromBob("Something else")));
        QVERIFY(waitFor([&]() { return textViews(column()).size() == 1 && textViews(column()).first() != view; }));
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !QGuiApplication::overrideCursor(); }));

        // Hidden with the pointer on the link, as a click on a mention that opens another page hides it, then gone:
        // the hand is taken back once, and the cursor another part of the program had set stays.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        QVERIFY(show(textFromBob("Docs at https://example.test/docs for all")));
        QVERIFY(waitFor([&]() { return textViews(column()).size() == 1; }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QTest::mouseMove(mainWindow(), link);
        QVERIFY(waitFor([&]() { return shape() == Qt::PointingHandCursor; }));
        column()->setVisible(false);
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(show(textFromBob("Something else")));
        column()->setVisible(true);
        QVERIFY(
            waitFor([&]() { return textViews(column()).size() == 1 && !selectableText(textViews(column()).first()); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // What the user selects in a text is what the column hands on to be copied: a click elsewhere in that text
    // keeps it, and a selection in the message's other text replaces it.
    void theSelectionIsReadBack() {
        const auto message = fromBob([](parlovox::ChatMessage &sent) {
            sent.addUtf8TextContent("alpha beta gamma");
            sent.addUtf8TextContent("delta epsilon zeta");
        });
        QVERIFY(message);
        QVERIFY(show(message));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 2; }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        const auto word = [](QQuickItem *view, const QString &text) {
            auto selectable = pointedText(view);
            return scenePointOf(selectable, int(plainText(selectable).indexOf(text)), int(text.size()));
        };
        QTest::mouseDClick(mainWindow(), Qt::LeftButton, Qt::NoModifier, word(views[0], QStringLiteral("beta")));
        QVERIFY(waitFor([&]() { return column()->property("selectedText").toString() == QLatin1String("beta"); }));
        QCOMPARE(views[0]->property("lastTextSelected").toString(), QStringLiteral("beta"));
        screenshot(QStringLiteral("content-selection"));

        click(word(views[0], QStringLiteral("gamma")));
        QVERIFY(views[0]->property("selectedText").toString().isEmpty());
        QCOMPARE(column()->property("selectedText").toString(), QStringLiteral("beta"));

        // The right button is left to the bubble beneath, and changes nothing of the selection.
        auto underneath = mCard->findChild<QObject *>(QStringLiteral("underneath"));
        QVERIFY(underneath);
        click(word(views[0], QStringLiteral("alpha")), Qt::RightButton);
        QVERIFY(waitFor([&]() { return underneath->property("rightClicks").toInt() == 1; }));
        QCOMPARE(column()->property("selectedText").toString(), QStringLiteral("beta"));

        click(word(views[1], QStringLiteral("delta")));
        QVERIFY(waitFor([&]() { return selectableText(views[1]) && selectableText(views[1])->hasActiveFocus(); }));
        QVERIFY(views[1]->property("lastTextSelected").toString().isEmpty());
        QTest::mouseDClick(mainWindow(), Qt::LeftButton, Qt::NoModifier, word(views[1], QStringLiteral("epsilon")));
        QVERIFY(waitFor([&]() { return column()->property("selectedText").toString() == QLatin1String("epsilon"); }));
        QCOMPARE(views[0]->property("lastTextSelected").toString(), QStringLiteral("beta"));
    }

    // A text at rest is drawn by a light view; the selectable one is made while the pointer is over it, and stays
    // while it holds a selection or the focus.
    void aTextIsSelectableOnlyWhileWorkedWith() {
        QVERIFY(show(textFromBob("Point at these words")));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = views.first();
        const QPoint outside = mCard->mapToScene(QPointF(mCard->width() + 200, mCard->height() + 200)).toPoint();
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !selectableText(view); }));
        QVERIFY(restingText(view)->isVisible());

        auto selectable = pointedText(view);
        QVERIFY(selectable);
        QVERIFY(!restingText(view)->isVisible());
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !selectableText(view) && restingText(view)->isVisible(); }));

        selectable = pointedText(view);
        QTest::mouseDClick(mainWindow(), Qt::LeftButton, Qt::NoModifier,
                           scenePointOf(selectable, int(plainText(selectable).indexOf("these")), 5));
        QVERIFY(waitFor([&]() { return view->property("selectedText").toString() == QLatin1String("these"); }));
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QCOMPARE(selectableText(view), selectable);
        // A click in the text takes the selection away; with the focus elsewhere the light view comes back.
        click(scenePointOf(selectable, int(plainText(selectable).indexOf("words")), 5));
        QVERIFY(view->property("selectedText").toString().isEmpty());
        mCard->forceActiveFocus();
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !selectableText(view) && restingText(view)->isVisible(); }));
        QCOMPARE(view->property("lastTextSelected").toString(), QStringLiteral("these"));
    }

    // A press that lands on the text before its selectable view was made, as a hand that comes and presses at once
    // gives it, starts the selection that the drag extends; the click on a link then still follows the link rule.
    void aDragFromTheFirstPressSelects() {
        QVERIFY(show(textFromBob("The quick brown fox at https://example.test/fox")));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = views.first();
        auto selectable = pointedText(view);
        QVERIFY(selectable);
        const QString plain = plainText(selectable);
        const auto boundary = [&](int position) {
            QRectF rectangle;
            QMetaObject::invokeMethod(selectable, "positionToRectangle", Q_RETURN_ARG(QRectF, rectangle),
                                      Q_ARG(int, position));
            return selectable->mapToScene(QPointF(rectangle.left(), rectangle.center().y())).toPoint();
        };
        const QPoint from = boundary(int(plain.indexOf("quick")));
        const QPoint to = boundary(int(plain.indexOf(" fox")));
        const QPoint first = boundary(0);
        const QPoint link = scenePointOf(selectable, int(plain.indexOf("example")), 7);
        const QPoint outside = mCard->mapToScene(QPointF(mCard->width() + 200, mCard->height() + 200)).toPoint();
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !selectableText(view); }));

        QTest::mousePress(mainWindow(), Qt::LeftButton, Qt::NoModifier, from);
        QVERIFY(selectableText(view));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(mainWindow(), from + (to - from) * step / 4);
        QTest::mouseRelease(mainWindow(), Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(view->property("selectedText").toString(), QStringLiteral("quick brown"));
        QVERIFY(
            waitFor([&]() { return column()->property("selectedText").toString() == QLatin1String("quick brown"); }));

        click(first);
        QVERIFY(view->property("selectedText").toString().isEmpty());
        mCard->forceActiveFocus();
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !selectableText(view); }));
        QTest::mousePress(mainWindow(), Qt::LeftButton, Qt::NoModifier, link);
        QTest::mouseRelease(mainWindow(), Qt::LeftButton, Qt::NoModifier, link);
        QCOMPARE(mOpened.urls, QList<QUrl>{QUrl("https://example.test/fox")});
    }

    // The light view and the selectable one draw the same pixels in the same place, so that the swap moves none.
    void bothViewsDrawTheSame_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("searched");
        QTest::newRow("short") << "See you at noon"
                               << "";
        QTest::newRow("wrapped with a link")
            << "A longer message that wraps over several lines of the bubble, the way people tell what happened, "
               "with a link to https://example.test/some/page and a few more words to fill the lines."
            << "";
        QTest::newRow("lines and spaces") << "First line\nsecond  line with two spaces\n\nafter an empty one"
                                          << "";
        QTest::newRow("entities") << "Tom & Jerry said \"hi\" > 3"
                                  << "";
        QTest::newRow("markup") << "<b>not bold</b> <i>&amp;</i> a<br>b"
                                << "";
        QTest::newRow("searched") << "Lunch at noon, then LUNCH again"
                                  << "lunch";
    }

    void bothViewsDrawTheSame() {
        QFETCH(QString, text);
        QFETCH(QString, searched);
        QVERIFY(show(textFromBob(text.toStdString())));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        auto view = views.first();
        column()->setProperty("searchedTextPart", searched);
        QVERIFY(waitFor([&]() {
            return restingText(view)->property("text").toString().contains(QLatin1String("<b>")) == !searched.isEmpty();
        }));
        const QPoint outside = mCard->mapToScene(QPointF(mCard->width() + 200, mCard->height() + 200)).toPoint();
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !selectableText(view); }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        const QRectF box = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        const QSizeF size = view->size();
        const QRect area =
            QRectF(box.topLeft() * mainWindow()->devicePixelRatio(), box.size() * mainWindow()->devicePixelRatio())
                .toAlignedRect()
                .adjusted(-2, -2, 2, 2);
        const QImage resting = mainWindow()->grabWindow().copy(area);
        QVERIFY(pointedText(view));
        const QImage selectable = mainWindow()->grabWindow().copy(area);
        column()->setProperty("searchedTextPart", QString());
        QCOMPARE(view->size(), size);
        int differing = 0;
        for (int y = 0; y < resting.height(); ++y)
            for (int x = 0; x < resting.width(); ++x)
                differing += resting.pixel(x, y) != selectable.pixel(x, y);
        if (differing > 0) {
            const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
            resting.save(QDir::temp().filePath(QStringLiteral("text-resting-%1.png").arg(name)));
            selectable.save(QDir::temp().filePath(QStringLiteral("text-selectable-%1.png").arg(name)));
        }
        QCOMPARE(differing, 0);
    }

    // Several files of a message are tiles of the grid, in the column count that leaves the fewest rows and then the
    // fewest empty cells; a text of the same message comes under them.
    void severalFilesLandInTheGrid_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("columns");
        QTest::newRow("one document") << QStringList{"report.pdf"} << 1;
        QTest::newRow("two pictures") << QStringList{"one.png", "two.png"} << 2;
        QTest::newRow("four files") << QStringList{"a.txt", "b.pdf", "c.png", "d.zip"} << 2;
        QTest::newRow("five files") << QStringList{"a.txt", "b.pdf", "c.png", "d.zip", "e.odt"} << 3;
    }

    void severalFilesLandInTheGrid() {
        QFETCH(QStringList, names);
        QFETCH(int, columns);
        QStringList paths;
        for (const auto &name : names) {
            const QString path = QDir(mBob->folder()).filePath(name);
            if (name.endsWith(QLatin1String(".png")))
                pngFile(path, QSize(64, 48), Qt::darkGreen);
            else
                mBob->writeFile(name, 3000);
            paths.append(path);
        }
        const auto message = fromBob([&](parlovox::ChatMessage &sent) {
            for (const auto &path : paths)
                sent.addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
            sent.addUtf8TextContent("the files");
        });
        QVERIFY(message);
        QVERIFY(show(message));
        auto grid = child("messageFilesList");
        QVERIFY(grid);
        QVERIFY(waitFor([&]() { return grid->isVisible() && grid->property("itemCount").toInt() == names.size(); }));
        QCOMPARE(grid->property("columns").toInt(), columns);
        QVERIFY(!shownChild("singleImageFile"));
        QVERIFY(!shownChild("singleVideoFile"));
        QVERIFY(!shownChild("singleAnimatedImageFile"));
        // The tiles, each the grid's square side, in rows of that many.
        const int side = grid->property("itemWidth").toInt();
        QList<QQuickItem *> tiles;
        for (auto item : grid->childItems())
            if (item->isVisible() && qRound(item->width()) == side && qRound(item->height()) == side)
                tiles.append(item);
        QCOMPARE(tiles.size(), names.size());
        QSet<int> rows;
        for (auto tile : tiles)
            rows.insert(qRound(tile->y()));
        QCOMPARE(rows.size(), (int(names.size()) + columns - 1) / columns);
        auto views = textViews(column());
        QCOMPARE(views.size(), 1);
        QVERIFY(views.first()->mapToItem(column(), QPointF()).y() >=
                grid->mapToItem(column(), QPointF(0, grid->height())).y());
        screenshot(QStringLiteral("content-grid-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

    // The grid alone over a message's files: the column count follows its width, and without files it has no tile.
    void theGridChoosesItsColumnsByItsWidth_data() {
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<int>("maxWidthInTiles"); // the grid's widest width, in tile sides
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tiles");
        QTest::newRow("three files, room for three") << true << 3 << 3 << 3;
        QTest::newRow("three files, room for two") << true << 2 << 2 << 3;
        QTest::newRow("narrower than a tile") << true << 0 << 1 << 3;
        QTest::newRow("no files") << false << 3 << 3 << 0;
    }

    void theGridChoosesItsColumnsByItsWidth() {
        QFETCH(bool, withFiles);
        QFETCH(int, maxWidthInTiles);
        QFETCH(int, columns);
        QFETCH(int, tiles);
        QStringList paths;
        for (const auto &name : {QStringLiteral("x.txt"), QStringLiteral("y.txt"), QStringLiteral("z.txt")})
            paths.append(mBob->writeFile(name, 1000));
        QVERIFY(show(filesFromBob(paths)));
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData("import QtQuick\nimport Parlovox\nChatFilesGridLayout { x: 460; y: 60; z: 100000 }\n",
                          QUrl(QStringLiteral("qrc:/SpareGrid.qml")));
        std::unique_ptr<QQuickItem> grid(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(grid, qPrintable(component.errorString()));
        grid->setParentItem(mainWindow()->contentItem());
        const int side = grid->property("itemWidth").toInt();
        grid->setProperty("maxWidth", maxWidthInTiles * side + side / 2);
        if (withFiles)
            grid->setProperty("proxyModel", column()->property("filescontentProxy"));
        QVERIFY(waitFor([&]() { return grid->property("itemCount").toInt() == tiles; }));
        QCOMPARE(grid->property("columns").toInt(), columns);
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QSet<int> rows;
        for (auto item : grid->childItems())
            if (item->isVisible() && qRound(item->width()) == side)
                rows.insert(qRound(item->y()));
        QCOMPARE(rows.size(), tiles ? (tiles + columns - 1) / columns : 0);
        screenshot(QStringLiteral("content-spare-grid-") +
                   QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(','));
        // Taken away, the files leave no tile behind.
        QVERIFY(grid->setProperty("proxyModel", QVariant::fromValue<ChatMessageContentProxy *>(nullptr)));
        QVERIFY(waitFor([&]() { return grid->property("itemCount").toInt() == 0; }));
    }

    // A column made with its message tells its size as it is made, before any polish, for the list places each row
    // by it, its files included. It holds the views of what the message has alone, with nothing made for the kinds
    // it lacks, and a model of the files only for the grid of several.
    void aColumnMadeWithItsMessageTellsItsSizeAtOnce_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("views");
        QTest::addColumn<int>("models");
        QTest::newRow("a text") << QStringList() << QStringLiteral("ChatTextContent") << 0;
        QTest::newRow("a document and a text")
            << QStringList{QStringLiteral("made.txt")} << QStringLiteral("ChatMessageFiles ChatTextContent") << 0;
        QTest::newRow("two documents and a text") << QStringList{QStringLiteral("made.txt"), QStringLiteral("made.pdf")}
                                                  << QStringLiteral("ChatMessageFiles ChatTextContent") << 1;
    }

    void aColumnMadeWithItsMessageTellsItsSizeAtOnce() {
        QFETCH(QStringList, files);
        QFETCH(QString, views);
        QFETCH(int, models);
        QStringList paths;
        for (const auto &name : files)
            paths.append(mBob->writeFile(name, 2000));
        QVERIFY(show(fromBob([&](parlovox::ChatMessage &message) {
            for (const auto &path : paths)
                message.addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
            message.addUtf8TextContent("made with its message");
        })));
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData("import QtQuick\nimport Parlovox\nChatMessageContent { width: 400; maxWidth: 400 }\n",
                          QUrl(QStringLiteral("qrc:/MadeContent.qml")));
        std::unique_ptr<QQuickItem> made(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{"chatMessageGui", column()->property("chatMessageGui")}})));
        QVERIFY2(made, qPrintable(component.errorString()));
        QVERIFY(made->implicitWidth() > 0);
        QStringList children;
        qreal heights = 0;
        for (auto child : made->childItems()) {
            children << QString::fromLatin1(child->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
            QVERIFY2(child->height() > 0, child->metaObject()->className());
            heights += child->height();
        }
        QCOMPARE(children.join(QLatin1Char(' ')), views);
        QVERIFY(made->implicitHeight() >= heights);
        QCOMPARE(made->findChildren<ChatMessageContentProxy *>().size(), models);
    }

    // Without a message the column shows nothing and takes no room.
    void withoutAMessageTheColumnShowsNothing() {
        QQmlComponent component(qmlEngine(mainWindow()));
        component.setData("import QtQuick\nimport Parlovox\nChatMessageContent { width: 400; maxWidth: 400 }\n",
                          QUrl(QStringLiteral("qrc:/EmptyContent.qml")));
        std::unique_ptr<QQuickItem> empty(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(empty, qPrintable(component.errorString()));
        empty->setParentItem(mainWindow()->contentItem());
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        for (auto item : empty->childItems())
            QVERIFY2(!item->isVisible() || QString::fromLatin1(item->metaObject()->className()).contains("Repeater"),
                     item->metaObject()->className());
        QCOMPARE(empty->height(), 0.0);
    }

    // A meeting invitation shows as its card above the message's text, never as its calendar's text; one the
    // engine cannot read shows nothing, and the text alone takes the column.
    void anInvitationShowsItsCardAboveItsText_data() {
        QTest::addColumn<QByteArray>("calendar");
        QTest::addColumn<bool>("card");
        QTest::newRow("invitation")
            << QByteArray(
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another "
                   "Calendar//EN\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\n"
                   "UID:review-2@calendar.test\r\nSUMMARY:Quarterly "
                   "review\r\nORGANIZER;CN=Bob:sip:bob@calendar.test\r\n"
                   "DTSTART:20270105T100000Z\r\nDURATION:PT1H\r\nURL:sip:review@conference.test\r\nEND:VEVENT\r\n"
                   "END:VCALENDAR\r\n")
            << true;
        QTest::newRow("malformed") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Broken\r\n\x01\xff")
                                   << false;
    }
    void anInvitationShowsItsCardAboveItsText() {
        QFETCH(QByteArray, calendar);
        QFETCH(bool, card);
        const auto message = fromBob([&](parlovox::ChatMessage &sent) {
            sent.addUtf8TextContent(calendar.toStdString());
            sent.getContents().back()->setSubtype("calendar");
            sent.addUtf8TextContent("See you there");
        });
        QVERIFY(message);
        QVERIFY(show(message));
        QVERIFY(waitFor([&]() { return mCores.last()->getChatMessageContentList().size() == 2; }));
        QVERIFY(mCores.last()->getChatMessageContentList().first()->isCalendar());
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        QCOMPARE(plainText(pointedText(views.first())), QStringLiteral("See you there"));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        // Through the visual tree: a repeater's cards have no object parent.
        const std::function<QQuickItem *(QQuickItem *, QLatin1String)> shown = [&](QQuickItem *item,
                                                                                   QLatin1String name) -> QQuickItem * {
            if (!item->isVisible())
                return nullptr;
            if (item->objectName() == name)
                return item;
            for (auto child : item->childItems())
                if (auto found = shown(child, name))
                    return found;
            return nullptr;
        };
        QQuickItem *subject = shown(column(), QLatin1String("invitationSubject"));
        if (card) {
            QVERIFY(subject);
            QCOMPARE(subject->property("text").toString(), QStringLiteral("Quarterly review"));
            QVERIFY(subject->mapToItem(column(), QPointF()).y() < views.first()->mapToItem(column(), QPointF()).y());
        } else {
            QVERIFY(!subject);
            // The card says that the invitation was ignored, and shows nothing of it.
            const auto ignored = shown(column(), QLatin1String("invitationIgnoredText"));
            QVERIFY(ignored);
            QCOMPARE(ignored->property("text").toString(), QStringLiteral("Ignored: this invitation cannot be read"));
            QVERIFY(ignored->mapToItem(column(), QPointF()).y() < views.first()->mapToItem(column(), QPointF()).y());
        }
        screenshot(QStringLiteral("content-invitation-") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // The organiser's description shows its markup as written and its web address as a link: the pointer over it
    // turns the card's details to the pointing hand, and a click opens it on the desktop.
    void anInvitationsDescriptionLinksItsAddresses() {
        const QByteArray calendar(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Calendar//EN\r\nMETHOD:REQUEST\r\n"
            "BEGIN:VEVENT\r\nUID:review-3@calendar.test\r\nSUMMARY:Planning\r\n"
            "DESCRIPTION:Notes <b>here</b> at https://example.test/plan\r\n"
            "ORGANIZER;CN=Bob:sip:bob@calendar.test\r\nDTSTART:20270105T100000Z\r\n"
            "DURATION:PT1H\r\nURL:sip:review@conference.test\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        const auto message = fromBob([&](parlovox::ChatMessage &sent) {
            sent.addUtf8TextContent(calendar.toStdString());
            sent.getContents().back()->setSubtype("calendar");
        });
        QVERIFY(message);
        QVERIFY(show(message));
        QQuickItem *description = nullptr;
        QVERIFY(waitFor([&]() {
            description = shownNamed(column(), QLatin1String("invitationDescription"));
            return description && description->property("text").toString().contains(QLatin1String("href"));
        }));
        QCOMPARE(description->property("textFormat").toInt(), int(Qt::RichText));
        const QString rich = description->property("text").toString();
        QVERIFY2(rich.contains(QLatin1String("href=\"https://example.test/plan\"")), qPrintable(rich));
        QVERIFY2(!rich.contains(QLatin1String("<b>")), qPrintable(rich));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));

        QQuickItem *card = description;
        while (card && !card->property("linkHovered").isValid())
            card = card->parentItem();
        QVERIFY(card);
        QPoint onLink;
        for (qreal x = 0; x < description->width() && onLink.isNull(); x += 2) {
            const QPoint point = description->mapToScene(QPointF(x, 4)).toPoint();
            if (linkAt(description, point) == QLatin1String("https://example.test/plan"))
                onLink = point;
        }
        QVERIFY(!onLink.isNull());
        const QPoint beside = description->mapToScene(QPointF(2, 4)).toPoint();
        QTest::mouseMove(mainWindow(), beside);
        QVERIFY(waitFor([&]() { return !card->property("linkHovered").toBool(); }));
        QTest::mouseMove(mainWindow(), onLink);
        QVERIFY(waitFor([&]() { return card->property("linkHovered").toBool(); }));
        const auto area = shownNamed(card, QLatin1String("invitationDetailsArea"));
        QVERIFY(area);
        QCOMPARE(area->cursor().shape(), Qt::PointingHandCursor);
        screenshot(QStringLiteral("content-invitation-description-link"));
        click(onLink);
        QVERIFY(waitFor([&]() { return mOpened.urls == QList<QUrl>{QUrl("https://example.test/plan")}; }));
        QTest::mouseMove(mainWindow(), beside);
        QVERIFY(waitFor([&]() { return !card->property("linkHovered").toBool(); }));
        QCOMPARE(area->cursor().shape(), Qt::ArrowCursor);
    }

    // A picture that cannot be read, or is larger than the picture reader allows, is shown as a tile of the grid,
    // and nothing breaks.
    void anUnreadablePictureStaysATile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray noise(4000, '\0');
        for (int index = 0; index < noise.size(); ++index)
            noise[index] = char(index * 37 % 251);
        QTest::newRow("not a picture") << noise;
        QTest::newRow("larger than the reader allows") << oversizedPng(30000);
    }

    void anUnreadablePictureStaysATile() {
        QFETCH(QByteArray, bytes);
        // The picture that cannot be read is told so, and its tile shows instead.
        qmlwarnings::allowInThisTest(QStringLiteral("No thumbnail can be made of .*broken"));
        const QString path = QDir(mBob->folder()).filePath(QStringLiteral("broken.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QVERIFY(show(filesFromBob({path})));
        auto single = qvariant_cast<ChatMessageContentGui *>(column()->property("singleFileGui"));
        QVERIFY(single);
        emit single->getCore()->lDownloadFile();
        QVERIFY(waitFor([&]() { return !single->getCore()->getFilePath().isEmpty(); }));
        // Once the picture was tried and refused: a file the reader cannot take gets no view, and a view gives up
        // the source it was given.
        QVERIFY(waitFor([&]() {
            auto picture = child("singleImageFile");
            return !single->getCore()->getThumbnail().isEmpty() &&
                   (!picture || picture->property("source").toUrl().isEmpty());
        }));
        auto grid = child("messageFilesList");
        QVERIFY(waitFor([&]() { return grid->isVisible() && grid->property("itemCount").toInt() == 1; }));
        QVERIFY(!shownChild("singleImageFile"));
        QVERIFY(!shownChild("singleAnimatedImageFile"));
        screenshot(QStringLiteral("content-broken-picture-") +
                   QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

    // One picture alone is shown large, the width of the column, once its file is on this machine; until then it is
    // a tile of the grid.
    void onePictureIsShownAlone() {
        const QString path = QDir(mBob->folder()).filePath(QStringLiteral("sunset.png"));
        pngFile(path, QSize(320, 200), QColor(0xE0, 0x40, 0x20));
        const auto message = fromBob([&](parlovox::ChatMessage &sent) {
            sent.addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
            sent.addUtf8TextContent("a picture");
        });
        QVERIFY(message);
        QVERIFY(show(message));
        QPointer<QQuickItem> grid = child("messageFilesList");
        QVERIFY(waitFor([&]() { return grid && grid->isVisible() && grid->property("itemCount").toInt() == 1; }));
        QVERIFY(!shownChild("singleImageFile"));

        auto content = mCores.last()->getChatMessageContentList().first();
        emit content->lDownloadFile();
        QQuickItem *picture = nullptr;
        QVERIFY(waitFor([&]() { return (picture = shownChild("singleImageFile")) != nullptr; }));
        // The grid and its tile go.
        QVERIFY(!grid || !grid->isVisible());
        QVERIFY(!shownChild("messageFilesList"));
        // Laid out in the column once the grid's loader has let its tiles go.
        QVERIFY(waitFor([&]() { return picture->width() > 0 && picture->width() == column()->width(); }));
        QCOMPARE(picture->width(), column()->width());
        QVERIFY(picture->mapToItem(column(), QPointF()).y() <
                textViews(column()).first()->mapToItem(column(), QPointF()).y());
        // Drawn: the picture's colour fills most of where it is painted.
        QVERIFY(waitFor([&]() { return picture->property("status").toInt() == 1; }));
        QVERIFY(waitFor([&]() {
            const QImage shot = screenshot(QStringLiteral("content-picture"));
            const QPointF origin = picture->mapToScene(QPointF(0, 0)) + mainWindow()->geometry().topLeft();
            const QRectF painted(origin.x() + (picture->width() - picture->property("paintedWidth").toReal()) / 2,
                                 origin.y() + (picture->height() - picture->property("paintedHeight").toReal()) / 2,
                                 picture->property("paintedWidth").toReal(),
                                 picture->property("paintedHeight").toReal());
            int red = 0;
            int all = 0;
            for (int y = int(painted.top()) + 4; y < painted.bottom() - 4; y += 6)
                for (int x = int(painted.left()) + 4; x < painted.right() - 4; x += 6, ++all) {
                    const QColor colour = shot.pixelColor(x, y);
                    red += qAbs(colour.red() - 0xE0) < 12 && qAbs(colour.green() - 0x40) < 12 &&
                           qAbs(colour.blue() - 0x20) < 12;
                }
            return all > 100 && red > all * 9 / 10;
        }));
    }

    // One video alone is its tile, as high as the bubble may be wide up to its own side.
    void oneVideoIsShownAlone_data() {
        QTest::addColumn<int>("maxWidth");
        QTest::newRow("wide bubble") << 400;
        QTest::newRow("narrow bubble") << 200;
    }

    void oneVideoIsShownAlone() {
        QFETCH(int, maxWidth);
        const QString path = mBob->writeFile(QStringLiteral("clip.mp4"), 5000);
        QVERIFY(show(filesFromBob({path})));
        column()->setProperty("maxWidth", maxWidth);
        emit mCores.last()->getChatMessageContentList().first()->lDownloadFile();
        QQuickItem *video = nullptr;
        QVERIFY(waitFor([&]() { return (video = shownChild("singleVideoFile")) != nullptr; }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QVERIFY(!shownChild("messageFilesList"));
        QVERIFY(!child("singleImageFile"));
        QCOMPARE(qRound(video->height()), std::min(mCard->property("videoSide").toInt(), maxWidth));
        QCOMPARE(video->width(), column()->width());
        screenshot(QStringLiteral("content-video-") + QString::number(maxWidth));
    }

    // One animation alone plays the width of the column, its aspect ratio kept, decoded no wider than the column.
    void oneAnimationIsShownAlone_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSize>("painted");
        QTest::newRow("wider than the column") << QSize(800, 600) << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("narrower") << QSize(300, 200) << QSize(300, 200) << QSize(400, 267);
    }

    void oneAnimationIsShownAlone() {
        QFETCH(QSize, size);
        QFETCH(QSize, decoded);
        QFETCH(QSize, painted);
        column()->setProperty("maxWidth", 400);
        const QString path = QDir(mBob->folder()).filePath(QStringLiteral("wave-%1.gif").arg(size.width()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(animatedgifs::animatedGif(size, {Qt::red, Qt::green}, 10));
        file.close();
        QCOMPARE(QImageReader(path).imageCount(), 2);
        QVERIFY(show(filesFromBob({path})));
        emit mCores.last()->getChatMessageContentList().first()->lDownloadFile();
        QQuickItem *animation = nullptr;
        QVERIFY(waitFor([&]() {
            animation = shownChild("singleAnimatedImageFile");
            return animation && animation->property("status").toInt() == 1;
        }));
        QVERIFY(!shownChild("messageFilesList"));
        QVERIFY(!child("singleImageFile"));
        QCOMPARE(animation->property("sourceSize").toSize(), decoded);
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QCOMPARE(animation->width(), column()->width());
        QCOMPARE(QSize(qRound(animation->property("paintedWidth").toReal()),
                       qRound(animation->property("paintedHeight").toReal())),
                 painted);
        QCOMPARE(qRound(animation->height()), painted.height());
        QVERIFY(animation->property("playing").toBool());
        // Its frames follow one another.
        const int frame = animation->property("currentFrame").toInt();
        QVERIFY(waitFor([&]() { return animation->property("currentFrame").toInt() != frame; }));
        screenshot(QStringLiteral("content-animation-") + QString::number(size.width()));
    }

    // A conversation holds hundreds of these views: at rest a text keeps nothing for its selectable view, and the
    // files keep neither loader nor component for the views they do not show, nor the parts of the tile that show
    // only under the pointer or during a transfer.
    void viewsAtRestKeepNothingForWhatTheyDoNotShow() {
        const QString path = QDir(mBob->folder()).filePath(QStringLiteral("notes.odt"));
        mBob->writeFile(QStringLiteral("notes.odt"), 3000);
        const auto message = fromBob([&](parlovox::ChatMessage &sent) {
            sent.addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
            sent.addUtf8TextContent("the notes");
        });
        QVERIFY(message);
        QVERIFY(show(message));
        QList<QQuickItem *> views;
        QVERIFY(waitFor([&]() { return (views = textViews(column())).size() == 1; }));
        const QPoint outside = mCard->mapToScene(QPointF(mCard->width() + 200, mCard->height() + 200)).toPoint();
        QTest::mouseMove(mainWindow(), outside);
        QVERIFY(waitFor([&]() { return !selectableText(views.first()); }));
        const auto text = loadersAndComponentsOf(views.first());
        QCOMPARE(text.loaders, 0);
        QCOMPARE(text.components, 0);

        auto tiles = child("messageFilesList");
        QVERIFY(tiles);
        QQuickItem *tile = nullptr;
        QVERIFY(waitFor([&]() {
            for (auto item : tiles->childItems())
                if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("FileView_")))
                    tile = item;
            return tile != nullptr;
        }));
        const auto square = tile->findChild<QQuickItem *>(QStringLiteral("defaultSquareView"));
        QVERIFY(square && square->isVisible());
        QVERIFY(!tile->findChild<QQuickItem *>(QStringLiteral("progressBar")));
        QVERIFY(!tile->findChild<QQuickItem *>(QStringLiteral("downloadMark")));
        QQuickItem *filesView = tiles;
        while (
            filesView &&
            !QString::fromLatin1(filesView->metaObject()->className()).startsWith(QLatin1String("ChatMessageFiles_")))
            filesView = filesView->parentItem();
        QVERIFY(filesView);
        const auto files = loadersAndComponentsOf(filesView);
        QCOMPARE(files.loaders, 0);
        QCOMPARE(files.components, 0);
    }

    // A voice message's player comes above its text, and plays to its end when the bubble asks the column to.
    void aVoiceMessagePlaysAboveItsText() {
        const QString tone = QDir(mBob->folder()).filePath(QStringLiteral("tone.wav"));
        QVERIFY(tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, 3000)));
        auto config = mBob->core->getConfig();
        config->setString("sound", "file_card_capture", tone.toStdString());
        config->setString("sound", "capture_dev_id", "File: file");
        auto params = mBob->core->createRecorderParams();
        params->setFileFormat(2);
        const auto recorder = mBob->core->createRecorder(params);
        QVERIFY(recorder);
        QCOMPARE(recorder->open(QDir(mBob->folder()).filePath(QStringLiteral("memo.mka")).toStdString()), 0);
        QCOMPARE(recorder->start(), 0);
        QVERIFY(waitFor([&]() { return recorder->getDuration() >= 800; }));
        recorder->close();
        config->setString("sound", "capture_dev_id", "Null: null");
        const int before = programMessageCount(mBob->uri());
        auto voice = mBob->roomWith(chatpeers::programUri())->createVoiceRecordingMessage(recorder);
        QVERIFY(voice);
        voice->addUtf8TextContent("listen");
        voice->send();
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        QVERIFY(show(message));
        QSharedPointer<ChatMessageContentCore> recording;
        for (const auto &content : mCores.last()->getChatMessageContentList())
            if (content->isVoiceRecording())
                recording = content;
        QVERIFY(recording);
        emit recording->lDownloadFile();
        QVERIFY(waitFor([&]() { return !recording->getFilePath().isEmpty(); }));

        // The players the column shows now: the rows are made again when the file arrives.
        const auto player = [this]() -> QQuickItem * {
            const std::function<QQuickItem *(QQuickItem *)> find = [&find](QQuickItem *under) -> QQuickItem * {
                for (auto item : under->childItems()) {
                    if (QString::fromLatin1(item->metaObject()->className())
                            .startsWith(QLatin1String("ChatAudioContent")))
                        return item;
                    if (auto found = find(item))
                        return found;
                }
                return nullptr;
            };
            return find(column());
        };
        QVERIFY(waitFor([&]() { return player() != nullptr; }));
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
        QVERIFY(!shownChild("messageFilesList"));
        const auto views = textViews(column());
        QCOMPARE(views.size(), 1);
        QVERIFY(player()->mapToItem(column(), QPointF(0, player()->height())).y() <=
                views.first()->mapToItem(column(), QPointF()).y());
        QCOMPARE(qRound(player()->height()), qRound(player()->width() * 48.0 / 269.0));
        // A bubble's voice view never records, and makes its player at the first play: at rest it keeps no loader
        // or component for either.
        QVERIFY(player()->findChild<QQuickItem *>(QStringLiteral("mediaProgressBar")));
        const auto idle = loadersAndComponentsOf(player());
        QCOMPARE(idle.loaders, 0);
        QCOMPARE(idle.components, 0);

        QSignalSpy ended(column(), SIGNAL(endOfVoiceRecordingReached()));
        QMetaObject::invokeMethod(column(), "requestAutoPlayVoiceRecording");
        QVERIFY(waitFor([&]() { return player() && player()->property("isPlaying").toBool(); }));
        screenshot(QStringLiteral("content-voice"));
        QVERIFY(ended.wait(EventTimeoutMs));
    }
};

int main(int argc, char *argv[]) {
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {"bob", "carol"};
    options.conferenceServer = true;
    options.fileTransferServer = true;
    options.display = true;
    return chatpeers::run<ChatContentViewTest>(argc, argv, options);
}

#include "tst_chatcontentview.moc"
