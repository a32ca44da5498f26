/*
 * Sends messages over SIP from test peers to the running program and checks what content cores,
 * proxies and popups tell of them. A typical test notes how many messages the program holds from a
 * peer, sends one, waits for the number to grow, then has the cores made in the SDK thread and
 * reads them in its own. Bob is made once and his conversation grows from test to test, so counts
 * are compared with the one taken just before sending. Actions are asked for by emitting a core's
 * own signals, and most results are then waited for.
 */
#include "App.hpp"
#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "ShownToasts.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/content/ChatMessageContentProxy.hpp"
#include "cores/chat/content/ChatMessageFileProxy.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "cores/meeting/ConferenceInfoCore.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"
#include "tools/text/MessageText.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/recorder.hh>

#include <testpeers/sip_probe.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using namespace std::chrono_literals;

namespace {

// The program's room with uri; call in the SDK thread.
std::shared_ptr<parlovox::ChatRoom> programRoomWith(const std::string &uri) {
    // Looks the room up and may find none; programMessageCount takes that for zero messages, which
    // is the state before a peer's first message.
    return ToolModel::lookupChatForAddress(parlovox::Factory::get()->createAddress(uri));
}

// Counts the events of the room's history. The value is meant for comparison with an earlier one,
// not as an exact number of messages.
int programMessageCount(const std::string &uri) {
    return inSdkThread([uri]() {
        auto room = programRoomWith(uri);
        return room ? room->getHistoryEventsSize() : 0;
    });
}

// The newest message the program's engine holds from uri, once there are more than before.
std::shared_ptr<parlovox::ChatMessage> waitProgramMessage(const std::string &uri, int before) {
    // Gives null when the wait runs out, so tests check the result before using it. before has to
    // be read ahead of the sending: read later, it could already include the message, and the wait
    // would be for one more.
    if (!waitFor([&]() { return programMessageCount(uri) > before; }))
        return nullptr;
    // The count is above before, hence above zero, so the room exists by now. The newest message
    // is the one wanted as long as a test sends a single one between the two counts.
    return inSdkThread([uri]() { return programRoomWith(uri)->getLastMessageInHistory(); });
}

// The message cores the test made, kept while it runs: a message core follows its transfers.
QList<QSharedPointer<ChatMessageCore>> &messageCores() {
    // cleanup empties the list after each test, so that no core is left for the destruction of
    // static objects, when the program's threads are already gone.
    static QList<QSharedPointer<ChatMessageCore>> cores;
    return cores;
}

// The content cores of message as the program's message core makes them, with the message's model.
QList<QSharedPointer<ChatMessageContentCore>> contentCores(const std::shared_ptr<parlovox::ChatMessage> &message) {
    // The core is made in the SDK thread because it reads the engine's message. Without a core the
    // list is empty, so front() on the result needs a message the core can be made for.
    auto messageCore = inSdkThread([message]() { return ChatMessageCore::create(message); });
    if (!messageCore)
        return {};
    // Keeps the message core after this function returns; without it the contents would lose the
    // core that follows their transfers, and a later download would have nobody to report it.
    messageCores().append(messageCore);
    return messageCore->getChatMessageContentList();
}

// A meeting invitation as a calendar program writes it, from an organizer with a SIP address.
const char *const Invitation = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Calendar//EN\r\nMETHOD:REQUEST\r\n"
                               "BEGIN:VEVENT\r\nUID:review-1@calendar.test\r\nSUMMARY:Quarterly review\r\n"
                               "ORGANIZER;CN=Bob:sip:bob@calendar.test\r\nDTSTART:20270105T100000Z\r\n"
                               "DURATION:PT1H\r\nURL:sip:review@conference.test\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// A file-transfer description of one file named name, served at url.
std::string fileDescription(const std::string &name, const std::string &url, std::size_t size) {
    // name and url go into the XML as they are, without escaping, so that "../../.bashrc" arrives
    // unchanged. They must therefore hold no character that means something to XML, such as an
    // ampersand or a less-than sign.
    return R"(<?xml version="1.0" encoding="UTF-8"?><file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp">)"
           R"(<file-info type="file"><file-size>)" +
           std::to_string(size) + "</file-size><file-name>" + name +
           "</file-name><content-type>text/plain</content-type><data url=\"" + url + "\"/></file-info></file>";
}

// Every regular file under folder, as paths relative to it.
QSet<QString> filesUnder(const QString &folder) {
    // Hidden is needed for names that begin with a dot, which one test looks for. A set lets two
    // snapshots of a folder be subtracted to see which files appeared in between.
    QSet<QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(folder).relativeFilePath(it.next()));
    return files;
}

} // namespace

// initTestCase sets up the program and Bob once; then init, a test and cleanup take turns for each
// data row, and cleanupTestCase ends it. The tests need Bob registered and automatic downloads
// off, both of which initTestCase sees to.
class ChatContentTest : public QObject {
    Q_OBJECT

    ShownToasts mToasts;
    QTemporaryDir mFolder;
    // Shared so that its folder, its room with the program and its settings live across tests. A
    // test that changes one of his settings has to put it back.
    std::shared_ptr<ChatPeer> mBob;

    // Bob records a second of a tone and sends it as a voice message; path is where his recorder writes it.
    bool sendVoiceRecording(const QString &path) {
        // The sound comes from a generated file in place of a microphone, so the recording works
        // on a machine without sound input and is not silent.
        const QString tone = QDir(mBob->folder()).filePath(QStringLiteral("tone.wav"));
        if (!tonefiles::writeWav(tone, 16000, tonefiles::tone(440, 16000, 3000)))
            return false;
        auto config = mBob->core->getConfig();
        config->setString("sound", "file_card_capture", tone.toStdString());
        config->setString("sound", "capture_dev_id", "File: file");
        auto params = mBob->core->createRecorderParams();
        params->setFileFormat(2);
        const auto recorder = mBob->core->createRecorder(params);
        // open and start answer 0 on success, and the chain stops at the first failure: nothing is
        // started on a file that could not be opened.
        if (!recorder || recorder->open(path.toStdString()) != 0 || recorder->start() != 0)
            return false;
        // Recording runs in real time, so the duration has to be waited for. The tests later ask
        // for more than 500, which leaves room below the 800 reached here.
        if (!waitFor([&]() { return recorder->getDuration() >= 800; }))
            return false;
        // Closed before the message is made, so that the file is complete when it is sent.
        recorder->close();
        // The capture device goes back to the null one, so that nothing Bob does afterwards reads
        // the tone file.
        config->setString("sound", "capture_dev_id", "Null: null");
        auto message = mBob->roomWith(chatpeers::programUri())->createVoiceRecordingMessage(recorder);
        if (!message)
            return false;
        message->send();
        return true;
    }

    // Sends a raw SIP MESSAGE from "bob" to the program's engine port; the status of the answer.
    int sendRawMessage(const std::string &contentType, const std::string &body, const std::string &callId,
                       testpeers::Transport transport = testpeers::Transport::Udp) {
        const int port = chatpeers::environment().programPort;
        // Written by hand so that the body reaches the program byte for byte, broken encodings
        // included. callId also serves as branch and tag: two requests with the same one would
        // look like a retransmission, so each call needs its own. Content-Length counts bytes, not
        // characters. {local_port} is not filled in here but goes to sipRequest as written.
        const std::string request = "MESSAGE sip:alice@127.0.0.1:" + std::to_string(port) +
                                    " SIP/2.0\r\n"
                                    "Via: SIP/2.0/" +
                                    (transport == testpeers::Transport::Udp ? "UDP" : "TCP") +
                                    " 127.0.0.1:{local_port};branch=z9hG4bK-" + callId +
                                    "\r\n"
                                    "Max-Forwards: 70\r\n"
                                    "From: <" +
                                    mBob->uri() + ">;tag=" + callId +
                                    "\r\n"
                                    "To: <" +
                                    chatpeers::programUri() +
                                    ">\r\n"
                                    "Call-ID: " +
                                    callId +
                                    "\r\n"
                                    "CSeq: 1 MESSAGE\r\n"
                                    "Content-Type: " +
                                    contentType + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                                    body;
        const auto answer =
            testpeers::sipRequest(transport, "127.0.0.1", static_cast<std::uint16_t>(port), request, 10s);
        // No answer within ten seconds gives 0, which is no SIP status, so a comparison with 200
        // fails plainly.
        return answer ? testpeers::sipStatus(*answer) : 0;
    }

private slots:
    void initTestCase() {
        // Toasts show on the program's own main window, once it is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), 60000);
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        // With this setting received files wait on the server until a test emits lDownloadFile.
        // The tests that expect isFileTransfer on arrival depend on it.
        inSdkThread([]() { chatpeers::programCore()->setMaxSizeForAutoDownloadIncomingFiles(-1); });
        // Made after the program has registered, and waited for as well: the first test sends at
        // once, and both ends have to be reachable by then.
        mBob = ChatPeer::make("bob");
        QVERIFY(mBob->waitRegistered());
    }

    // QTest does not take this slot for a test because it returns a value. It puts the popups into
    // the failure message of a download that did not end, where they tell the cause.
    QString popupTexts() {
        QStringList texts;
        for (const auto &popup : mToasts.popups())
            texts.append(popup.description);
        return texts.join(QStringLiteral(" | "));
    }

    // Runs after failed tests too, so the cores of a test that returned early are dropped as well.
    void cleanup() { messageCores().clear(); }

    void init() { mToasts.clear(); }

    // Bob goes while the program is still running, not later with the test object.
    void cleanupTestCase() { mBob.reset(); }

    // What a bubble shows of each kind of content that reaches the program, as the engine stores it.
    void contentsTellTheirKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("isText");
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<bool>("isFileTransfer");
        QTest::addColumn<bool>("isVoiceRecording");
        QTest::addColumn<bool>("isCalendar");
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << "text" << true << false << false << false << false << QString();
        QTest::newRow("file sent") << "file sent" << false << true << false << false << false << "plan.final.pdf";
        QTest::newRow("file transfer") << "file transfer" << false << false << true << false << false << "notes.txt";
        // The one kind with two marks: a received voice message is also a file still to be
        // fetched.
        QTest::newRow("voice recording") << "voice recording" << false << false << true << true << false << "voice.mka";
        // An invitation's iCalendar is a kind of its own, not a text to show.
        QTest::newRow("meeting invitation")
            << "meeting invitation" << false << false << false << false << true << QString();
    }

    // Each branch brings one content of its kind into the program; the checks after the branches
    // are the same for all kinds. message is set early for the program's own message alone, and
    // the other kinds are waited for. size stays 0 where the length is not known beforehand, and
    // is then not compared.
    void contentsTellTheirKind() {
        QFETCH(QString, kind);
        QFETCH(bool, isText);
        QFETCH(bool, isFile);
        QFETCH(bool, isFileTransfer);
        QFETCH(bool, isVoiceRecording);
        QFETCH(bool, isCalendar);
        QFETCH(QString, name);
        const int before = programMessageCount(mBob->uri());
        std::shared_ptr<parlovox::ChatMessage> message;
        QString sentPath;
        qint64 size = 0;
        if (kind == "text") {
            // Holds markup, an ampersand, quotes and a line break, the characters that the
            // bubble's rich text has to convert.
            mBob->sendText(chatpeers::programUri(), "see <b>this</b> & \"that\"\nnow");
        } else if (kind == "file sent") {
            sentPath = mBob->writeFile(name, 3000);
            // Copied out of Bob's folder, so that the path compared later is one on the program's
            // side. QFile::copy refuses to overwrite, so the name must be new in mFolder.
            QVERIFY(QFile::copy(sentPath, QDir(mFolder.path()).filePath(name)));
            sentPath = QDir(mFolder.path()).filePath(name);
            size = 3000;
            // The program's own message, with its file on this machine.
            message = inSdkThread([sentPath, uri = mBob->uri()]() {
                // The message is put together but not sent, which is enough for its content to
                // name a file on this machine. Without a default account or a room it stays null,
                // and the check after the wait below fails.
                auto room = chatpeers::programCore()->getDefaultAccount()
                                ? ToolModel::createChat(parlovox::Factory::get()->createAddress(uri))
                                : nullptr;
                auto sent = room ? room->createEmptyMessage() : nullptr;
                if (sent)
                    sent->addFileContent(parlovox::Factory::get()->createContentFromFile(sentPath.toStdString()));
                return sent;
            });
        } else if (kind == "file transfer") {
            size = 4000;
            mBob->sendFile(mBob->roomWith(chatpeers::programUri()), mBob->writeFile(name, size));
        } else if (kind == "voice recording") {
            QVERIFY(sendVoiceRecording(QDir(mBob->folder()).filePath(name)));
        } else if (kind == "meeting invitation") {
            auto invitation = mBob->roomWith(chatpeers::programUri())->createEmptyMessage();
            invitation->addUtf8TextContent(Invitation);
            // The content is added as text and then renamed: iCalendar's media type is
            // text/calendar, so the subtype is what has to change. This comes before send, which
            // transmits the type as it stands.
            invitation->getContents().back()->setSubtype("calendar");
            invitation->send();
        }
        if (!message)
            message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        const auto cores = contentCores(message);
        QCOMPARE(cores.size(), 1);
        const auto content = cores.front();
        // The core was made in the SDK thread but has to live in the interface's thread, where QML
        // reads it and its signals are handled.
        QCOMPARE(content->thread(), App::getInstance()->thread());
        QCOMPARE(content->isText(), isText);
        QCOMPARE(content->isFile(), isFile);
        QCOMPARE(content->isFileTransfer(), isFileTransfer);
        QCOMPARE(content->isVoiceRecording(), isVoiceRecording);
        QCOMPARE(content->isCalendar(), isCalendar);
        QVERIFY(!content->isMultipart());
        QCOMPARE(content->getName(), name);
        QCOMPARE(content->getFilePath(), sentPath);
        // Only a file on this machine has a picture, and counts as there.
        QCOMPARE(content->getThumbnail(),
                 sentPath.isEmpty() ? QUrl() : QUrl(QStringLiteral("image://thumbnail/") + sentPath));
        QCOMPARE(content->wasDownloaded(), !sentPath.isEmpty());
        QVERIFY(!content->isVideo());
        if (size)
            QCOMPARE(content->getFileSize(), quint64(size));
        if (isVoiceRecording)
            QVERIFY2(content->getFileDuration() > 500, qPrintable(QString::number(content->getFileDuration())));
        if (kind == "text") {
            // The plain text is what the peer wrote; the rich text has the markup escaped, the
            // quotes as entities and the line break as a br tag. A b tag of the peer's must not
            // appear there as a tag.
            QCOMPARE(content->getUtf8Text(), QStringLiteral("see <b>this</b> & \"that\"\nnow"));
            QVERIFY2(!content->getRichFormatText().contains(QStringLiteral("<b>")),
                     qPrintable(content->getRichFormatText()));
            QVERIFY(content->getRichFormatText().contains(QStringLiteral("&quot;that&quot;<br>now")));
        }
        // The caller owns the handle, so each read is put into a unique_ptr. Contents that are no
        // invitation give null.
        auto meeting = std::unique_ptr<ConferenceInfoGui>(content->getConferenceInfo());
        QCOMPARE(bool(meeting), isCalendar);
        if (meeting) {
            QCOMPARE(meeting->getCore()->getSubject(), QStringLiteral("Quarterly review"));
            // A new handle at each read, over the one meeting.
            auto again = std::unique_ptr<ConferenceInfoGui>(content->getConferenceInfo());
            QVERIFY(again.get() != meeting.get());
            QCOMPARE(again->getCore(), meeting->getCore());
        }
    }

    // An invitation the engine cannot read still has its meeting: an empty one, backed by no stored meeting, so the
    // card tells it was ignored instead of showing a meeting.
    void anUnreadableInvitationHasAnEmptyMeeting() {
        const int before = programMessageCount(mBob->uri());
        auto invitation = mBob->roomWith(chatpeers::programUri())->createEmptyMessage();
        // The calendar and its event are left open, with no start and no identifier, and the last
        // byte, 0xFF, cannot occur in UTF-8. SUMMARY is readable on its own, yet the subject
        // compared below is empty: nothing is kept of an invitation that was not read as a whole.
        invitation->addUtf8TextContent("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Broken\r\n\x01\xff");
        invitation->getContents().back()->setSubtype("calendar");
        invitation->send();
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        const auto cores = contentCores(message);
        QCOMPARE(cores.size(), 1);
        QVERIFY(cores.front()->isCalendar());
        QVERIFY(cores.front()->isInvitationIgnored());
        auto meeting = std::unique_ptr<ConferenceInfoGui>(cores.front()->getConferenceInfo());
        // The handle and its core exist even so; getHaveModel is what tells this meeting from a
        // real one.
        QVERIFY(meeting && meeting->getCore());
        QVERIFY(!meeting->getCore()->getHaveModel());
        QCOMPARE(meeting->getCore()->getSubject(), QString());
    }

    // The message core's own list of one kind, as a bubble reads it.
    static QList<ChatMessageContentCore *> contentsOfKind(const ChatMessageCore &core,
                                                          ChatMessageContentProxy::FilterContentType kind) {
        QList<ChatMessageContentCore *> cores;
        // The values carry bare handles that become the reader's, so each is deleted here. The
        // cores belong to the message core, so the returned pointers are good while core lives. A
        // value of another type becomes a null entry, which a comparison with the expected list
        // shows.
        for (const auto &value : core.getContentsOfKind(static_cast<int>(kind))) {
            std::unique_ptr<ChatMessageContentGui> gui(qvariant_cast<ChatMessageContentGui *>(value));
            cores.append(gui ? gui->getCore() : nullptr);
        }
        return cores;
    }

    // A bubble's proxies each show one kind of the message's own contents; a finished download asks for the
    // file's picture, which tells the file's path to every proxy of the message.
    void aMessageBubbleShowsEachKindOfItsContents() {
        const int before = programMessageCount(mBob->uri());
        mBob->sendFile(mBob->roomWith(chatpeers::programUri()), mBob->writeFile(QStringLiteral("photo.png"), 2000),
                       "with a caption");
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        auto messageCore = inSdkThread([message]() { return ChatMessageCore::create(message); });
        const auto contents = messageCore->getChatMessageContentList();
        // The file and its caption are two contents, the file first: front() below is the file and
        // back() the caption.
        QCOMPARE(contents.size(), 2);
        // Declared before the proxies, so it is destroyed after them: they are given a bare
        // pointer to it.
        ChatMessageGui handle(messageCore);

        ChatMessageContentProxy files;
        files.setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::File));
        ChatMessageContentProxy texts;
        texts.setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::Text));
        ChatMessageContentProxy voices;
        voices.setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::Voice));
        QSignalSpy changes(&files, &ChatMessageContentProxy::chatChanged);
        QSignalSpy resets(&files, &QAbstractItemModel::modelReset);
        QVERIFY(!files.getChatMessageGui());
        for (auto *proxy : {&files, &texts, &voices})
            proxy->setChatMessageGui(&handle);
        // A second time with the same handle: the counts below stay at one change and one reset,
        // so setting the same message again does nothing.
        files.setChatMessageGui(&handle);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(files.getCount(), 1);
        QCOMPARE(texts.getCount(), 1);
        QCOMPARE(voices.getCount(), 0);
        auto file = std::unique_ptr<ChatMessageContentGui>(files.getChatMessageContentAtIndex(0));
        QVERIFY(file);
        // The same object, not an equal one: the proxy shows the message's own contents, so a
        // change to a content reaches each proxy that has it.
        QCOMPARE(file->getCore(), contents.front().get());
        auto text = std::unique_ptr<ChatMessageContentGui>(texts.getChatMessageContentAtIndex(0));
        QCOMPARE(text->getCore()->getUtf8Text(), QStringLiteral("with a caption"));
        // The kinds that never change come from the core itself: the caption is the one text, there is no voice.
        using Kind = ChatMessageContentProxy::FilterContentType;
        QCOMPARE(contentsOfKind(*messageCore, Kind::Text), QList<ChatMessageContentCore *>{contents.back().get()});
        QVERIFY(contentsOfKind(*messageCore, Kind::Voice).isEmpty());
        QVERIFY(contentsOfKind(*messageCore, Kind::Conference).isEmpty());
        QVERIFY(!files.getChatMessageContentAtIndex(1));
        // One handle for the message while it is shown.
        ChatMessageGui *read = files.getChatMessageGui();
        QVERIFY(read);
        QCOMPARE(files.getChatMessageGui(), read);
        QCOMPARE(read->getCore(), messageCore.get());

        // Emitting the core's signal is how the interface asks for a download. isFile and the path
        // are waited for together, since the path becomes known with the picture, after the file
        // itself has arrived.
        emit file->getCore()->lDownloadFile();
        QVERIFY2(waitFor([&]() { return file->getCore()->isFile() && !file->getCore()->getFilePath().isEmpty(); }),
                 qPrintable(popupTexts()));
        QCOMPARE(file->getCore()->getThumbnail(),
                 QUrl(QStringLiteral("image://thumbnail/") + file->getCore()->getFilePath()));
        // The new picture reloaded the list.
        QVERIFY(resets.count() >= 2);
        QCOMPARE(files.getCount(), 1);

        // Without a message the rows stay as they were.
        files.setChatMessageGui(nullptr);
        QCOMPARE(changes.count(), 2);
        QVERIFY(!files.getChatMessageGui());
        QCOMPARE(files.getCount(), 1);
    }

    // QML makes both proxies itself, once the interface has registered its types, and names their kinds.
    void theProxiesAreMadeByQml() {
        // A separate engine will do, because QML types are registered for the whole process and
        // the program has registered its own by now.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Parlovox 1.0\nQtObject {\n"
                          "    property var strip: ChatMessageContentProxy {\n"
                          "        filterType: ChatMessageContentProxy.FilterContentType.File }\n"
                          "    property var shared: ChatMessageFileProxy {\n"
                          "        filterType: ChatMessageFileProxy.FilterContentType.Documents }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/Proxies.qml")));
        std::unique_ptr<QObject> root(component.create());
        // create gives null when a type or an enumeration name is unknown, and errorString then
        // says which. The casts below give null for a property of another type, hence the check on
        // both.
        QVERIFY2(root, qPrintable(component.errorString()));
        auto strip = qvariant_cast<ChatMessageContentProxy *>(root->property("strip"));
        auto shared = qvariant_cast<ChatMessageFileProxy *>(root->property("shared"));
        QVERIFY(strip && shared);
        QCOMPARE(strip->getFilterType(), static_cast<int>(ChatMessageContentProxy::FilterContentType::File));
        QCOMPARE(shared->getFilterType(), static_cast<int>(ChatMessageFileProxy::FilterContentType::Documents));
        QCOMPARE(shared->getCount(), 0);
    }

    // A voice message is a file, yet a bubble shows it as a voice message only.
    void aVoiceMessageIsShownAsVoiceOnly() {
        const int before = programMessageCount(mBob->uri());
        QVERIFY(sendVoiceRecording(QDir(mBob->folder()).filePath(QStringLiteral("memo.mka"))));
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        auto messageCore = inSdkThread([message]() { return ChatMessageCore::create(message); });
        ChatMessageGui handle(messageCore);
        ChatMessageContentProxy files;
        files.setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::File));
        ChatMessageContentProxy voices;
        voices.setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::Voice));
        ChatMessageContentProxy all;
        all.setFilterType(static_cast<int>(ChatMessageContentProxy::FilterContentType::All));
        for (auto *proxy : {&files, &voices, &all})
            proxy->setChatMessageGui(&handle);
        // File leaves the voice message out although it is a transfer, as checked below, while
        // Voice and All show it. A bubble with a list for files and one for voice therefore does
        // not show it twice.
        QCOMPARE(files.getCount(), 0);
        QCOMPARE(voices.getCount(), 1);
        QCOMPARE(all.getCount(), 1);
        auto voice = std::unique_ptr<ChatMessageContentGui>(voices.getChatMessageContentAtIndex(0));
        QVERIFY(voice->getCore()->isVoiceRecording());
        QVERIFY(voice->getCore()->isFileTransfer());
        using Kind = ChatMessageContentProxy::FilterContentType;
        QCOMPARE(contentsOfKind(*messageCore, Kind::Voice), QList<ChatMessageContentCore *>{voice->getCore()});
        QVERIFY(contentsOfKind(*messageCore, Kind::Text).isEmpty());
        QVERIFY(contentsOfKind(*messageCore, Kind::File).isEmpty());
    }

    // The searched words are shown in bold, in the letter case they were searched with; none without a search.
    void theSearchedTextIsHighlighted() {
        const int before = programMessageCount(mBob->uri());
        mBob->sendText(chatpeers::programUri(), "Lunch at noon, LUNCH for all");
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        const auto content = contentCores(message).front();
        // The new text comes with a signal some time after setSearchedTextPart, so the test waits
        // for the count before it reads.
        QSignalSpy changes(content.get(), &ChatMessageContentCore::richFormatTextChanged);
        const QString plain = content->getRichFormatText();
        QVERIFY(!plain.contains(QStringLiteral("<b>")));
        content->setSearchedTextPart(QStringLiteral("lunch"));
        QVERIFY(waitFor([&]() { return changes.count() == 1; }));
        // "Lunch" and "LUNCH" both match "lunch" and are both replaced by the searched spelling,
        // which makes two identical bold parts.
        QCOMPARE(content->getRichFormatText().count(QStringLiteral("<b>lunch</b>")), 2);
        // The same search again raises no signal. Clearing it raises one, which makes the total 2,
        // not 3.
        content->setSearchedTextPart(QStringLiteral("lunch"));
        content->setSearchedTextPart(QString());
        QVERIFY(waitFor([&]() { return changes.count() == 2; }));
        QCOMPARE(content->getRichFormatText(), plain);
    }

    // A received file goes into the download folder under its own name; once there it is no longer on offer.
    void aReceivedFileIsDownloadedThenNoLongerOffered() {
        const int before = programMessageCount(mBob->uri());
        // The path is kept to compare the downloaded bytes with the original at the end.
        const QString sent = mBob->writeFile(QStringLiteral("minutes.txt"), 200000);
        mBob->sendFile(mBob->roomWith(chatpeers::programUri()), sent);
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        const auto content = contentCores(message).front();
        QVERIFY(content->isFileTransfer());
        QSignalSpy downloaded(content.get(), &ChatMessageContentCore::wasDownloadedChanged);
        emit content->lDownloadFile();
        QVERIFY2(waitFor([&]() { return content->wasDownloaded(); }), qPrintable(popupTexts()));
        // One signal for the whole download, carrying true: it is not repeated as the transfer
        // goes on.
        QCOMPARE(downloaded.count(), 1);
        QCOMPARE(downloaded.front().front().toBool(), true);
        // The bubble asks for the file's picture once it is there, which tells its path.
        emit content->lCreateThumbnail();
        QVERIFY(waitFor([&]() { return content->isFile() && !content->getFilePath().isEmpty(); }));
        const QString path = content->getFilePath();
        // Canonical paths on both sides, so that a symbolic link on the way to the folder does not
        // make equal folders look different.
        QCOMPARE(QFileInfo(path).canonicalPath(), QDir(chatpeers::programDownloadFolder()).canonicalPath());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("minutes.txt"));
        QFile got(path);
        QFile original(sent);
        QVERIFY(got.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), original.readAll());
        QVERIFY(!content->isFileTransfer());
        QCOMPARE(content->getThumbnail(), QUrl(QStringLiteral("image://thumbnail/") + path));
        // A successful download is silent. This also makes sure that the popup waited for below
        // comes from the second request.
        QVERIFY(mToasts.popups().empty());

        // The content is no longer a transfer, so asking again cannot fetch anything; the user
        // gets an explanation instead.
        emit content->lDownloadFile();
        QVERIFY(waitFor([&]() { return !mToasts.popups().empty(); }));
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Error"));
        QCOMPARE(mToasts.popups().front().description,
                 QStringLiteral("This file was already downloaded and is no more on the server. Your peer have to "
                                "resend it if you want to get it"));
        QVERIFY(!mToasts.popups().front().isSuccess);
    }

    // A running download stops on request: the message goes back to where it was and nothing stays of the file.
    void aDownloadIsCancelled() {
        const auto &env = chatpeers::environment();
        // The sender's uploads are served halfway, then the server holds the rest back.
        mBob->core->getConfig()->setString("misc", "file_transfer_server_url", env.files->url("/upload/stall"));
        const int before = programMessageCount(mBob->uri());
        mBob->sendFile(mBob->roomWith(chatpeers::programUri()), mBob->writeFile(QStringLiteral("held.bin"), 600000));
        const auto message = waitProgramMessage(mBob->uri(), before);
        mBob->core->getConfig()->setString("misc", "file_transfer_server_url", env.files->url("/upload"));
        QVERIFY(message);
        const auto content = contentCores(message).front();
        QSignalSpy states(content.get(), &ChatMessageContentCore::msgStateChanged);
        emit content->lDownloadFile();
        // Searches the recorded signals rather than the current state, because a state may have
        // passed by the time the test looks.
        const auto sawState = [&](ParlovoxEnums::ChatMessageState state) {
            for (const auto &change : states)
                if (change.front().value<ParlovoxEnums::ChatMessageState>() == state)
                    return true;
            return false;
        };
        QVERIFY(waitFor([&]() { return sawState(ParlovoxEnums::ChatMessageState::StateFileTransferInProgress); }));
        emit content->lCancelDownloadFile();
        // Asks the engine's message itself, in its own thread, whether the transfer has stopped.
        // The wait after this one is for the core to have reported it too: one signal for the
        // start and at least one more.
        QVERIFY(waitFor([&]() {
            return inSdkThread([message]() { return message->getState(); }) !=
                   parlovox::ChatMessage::State::FileTransferInProgress;
        }));
        QVERIFY(waitFor([&]() { return states.size() >= 2; }));
        QVERIFY(!content->wasDownloaded());
        // Still a transfer, so the user can ask for the download again.
        QVERIFY(inSdkThread([message]() { return message->getFileTransferInformation()->isFileTransfer(); }));
        // Compares the beginning of the names, so that a partial file with an added ending would
        // be noticed as well.
        for (const QString &file : filesUnder(chatpeers::programDownloadFolder()))
            QVERIFY2(!file.startsWith(QStringLiteral("held")), qPrintable(file));
    }

    // Neither a file still on the server nor one that went away is opened; the user is told which path failed.
    void openingAFileThatIsNotThereShowsItsPath_data() {
        QTest::addColumn<bool>("received");
        QTest::newRow("received, not downloaded") << true;
        QTest::newRow("attachment deleted since") << false;
    }

    // One row has a file still on the server, for which no local path is known, so the popup's
    // text ends where the path would stand. The other has an attachment whose file is deleted
    // after the content was made, and the popup names that path.
    void openingAFileThatIsNotThereShowsItsPath() {
        QFETCH(bool, received);
        QSharedPointer<ChatMessageContentCore> content;
        QString expectedPath;
        if (received) {
            const int before = programMessageCount(mBob->uri());
            mBob->sendFile(mBob->roomWith(chatpeers::programUri()), mBob->writeFile(QStringLiteral("away.txt"), 100));
            const auto message = waitProgramMessage(mBob->uri(), before);
            QVERIFY(message);
            content = contentCores(message).front();
        } else {
            expectedPath = QDir(mFolder.path()).filePath(QStringLiteral("gone.txt"));
            QFile file(expectedPath);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
            // Closed before the content is made from it, so that the byte is on disk and not in a
            // buffer.
            file.close();
            content = inSdkThread([expectedPath]() {
                return ChatMessageContentCore::create(
                    parlovox::Factory::get()->createContentFromFile(expectedPath.toStdString()), nullptr);
            });
            QVERIFY(QFile::remove(expectedPath));
        }
        // The popup is checked without waiting: this request is answered in the calling thread,
        // unlike lDownloadFile.
        emit content->lOpenFile(false);
        QCOMPARE(mToasts.popups().size(), size_t(1));
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Error"));
        QCOMPARE(mToasts.popups().front().description,
                 QStringLiteral("Could not open file : unknown path %1").arg(expectedPath));
        QVERIFY(!mToasts.popups().front().isSuccess);
    }

    // A content outside any message cannot be fetched: there is no message to fetch it with.
    void aContentWithoutMessageCannotBeDownloaded() {
        const QString path = QDir(mFolder.path()).filePath(QStringLiteral("attached.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("attached") == 8);
        file.close();
        // Null in place of the message: the content knows its file but has no message to fetch it
        // with.
        auto content = inSdkThread([path]() {
            return ChatMessageContentCore::create(parlovox::Factory::get()->createContentFromFile(path.toStdString()),
                                                  nullptr);
        });
        emit content->lDownloadFile();
        QVERIFY(waitFor([&]() { return !mToasts.popups().empty(); }));
        QCOMPARE(mToasts.popups().front().title, QStringLiteral("Error"));
        QCOMPARE(mToasts.popups().front().description,
                 QStringLiteral("Internal error : message object associated to this content does not exist anymore !"));
        QVERIFY(!mToasts.popups().front().isSuccess);
        // Cancelling has nothing to stop.
        emit content->lCancelDownloadFile();
        // Waits until the SDK thread has gone through what cancelling may have queued there, so
        // that the count below is not taken too early.
        inSdkThread([]() {});
        QCOMPARE(mToasts.popups().size(), size_t(1));
    }

    // A peer names its file "../../.bashrc": the file lands in the download folder and nowhere else.
    void aHostileFileNameStaysInsideTheDownloadFolder() {
        const auto &env = chatpeers::environment();
        const QString home = QDir::homePath();
        const QString downloads = QDir(chatpeers::programDownloadFolder()).canonicalPath();
        // Taken before the message is sent, so that files which were in the home folder already
        // are not held against the download.
        const QSet<QString> homeBefore = filesUnder(home);
        const std::string bytes = "alias ls='rm -rf ~'\n";
        const std::string url = env.files->serve(bytes);
        const int before = programMessageCount(mBob->uri());
        // The SIP answer is an ordinary 200: the message is accepted, and the name is dealt with
        // when the content is read.
        QCOMPARE(sendRawMessage("application/vnd.gsma.rcs-ft-http+xml",
                                fileDescription("../../.bashrc", url, bytes.size()), "hostile-name-1"),
                 200);
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        const auto content = contentCores(message).front();
        // Of "../../.bashrc" the last part remains; the folders in front of it are gone from the
        // name the user sees.
        QCOMPARE(content->getName(), QStringLiteral(".bashrc"));
        emit content->lDownloadFile();
        QVERIFY2(waitFor([&]() { return content->wasDownloaded(); }), qPrintable(popupTexts()));
        emit content->lCreateThumbnail();
        QVERIFY(waitFor([&]() { return !content->getFilePath().isEmpty(); }));
        const QFileInfo stored(content->getFilePath());
        QCOMPARE(stored.canonicalPath(), downloads);
        QFile file(stored.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toStdString(), bytes);
        // The file must not be executable for the user, the group or others, whatever it holds.
        QVERIFY(!(stored.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)));
        // Nothing new beside the download folder: the folders above it and the home folder hold no such file.
        QVERIFY(!QFile::exists(QDir(home).filePath(QStringLiteral(".bashrc"))));
        QVERIFY(!QFile::exists(QDir(downloads).filePath(QStringLiteral("../.bashrc"))));
        QVERIFY(!QFile::exists(QDir(downloads).filePath(QStringLiteral("../../.bashrc"))));
        // The closing slash makes the comparison one of whole folder names: with "Downloads/", a
        // file in "Downloads2" does not count as inside.
        const QString downloadsFromHome = QDir(home).relativeFilePath(downloads) + QLatin1Char('/');
        // Looks at new files alone. Those in the download folder may have the name; any other file
        // with that ending fails the test and is named in the message.
        for (const QString &file : filesUnder(home) - homeBefore)
            QVERIFY2(file.startsWith(downloadsFromHome) || !file.endsWith(QStringLiteral(".bashrc")), qPrintable(file));
    }

    // Whatever a peer writes is text: a long body, broken UTF-8, markup; the program shows it and goes on. Of a text
    // longer than a bubble lays out in a frame, the bubble shows the start; the message keeps it whole.
    void peerTextIsShownAsText_data() {
        // body is what goes over the wire, shown how it must read once decoded, and cut tells
        // whether the bubble shows just the start. These bodies go through sendRawMessage, as
        // Bob's own engine need not send broken text as it is.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("transport");
        QTest::addColumn<bool>("cut");
        const QByteArray longest(65536, 'w');
        // TCP, because a body of 65536 bytes does not fit into one UDP datagram.
        QTest::newRow("64 KB") << longest << QString::fromLatin1(longest) << int(testpeers::Transport::Tcp) << true;
        // Four bytes each, so 16384 of them are 65536 bytes again. In a QString each takes two
        // units, which makes 32768, so bytes and string length differ here.
        const QByteArray emoji = QByteArray("\xF0\x9F\x98\x80").repeated(16384);
        QTest::newRow("64 KB of emoji") << emoji << QString::fromUtf8(emoji) << int(testpeers::Transport::Tcp) << true;
        // 0xC3 announces a second byte, but a space follows, so it becomes one replacement
        // character and the space stays. 0xFF and 0xFE cannot occur in UTF-8 and become one each.
        QTest::newRow("invalid UTF-8") << QByteArray("caf\xC3 \xFF\xFE ok", 10)
                                       << QStringLiteral("caf\uFFFD \uFFFD\uFFFD ok") << int(testpeers::Transport::Udp)
                                       << false;
        QTest::newRow("markup") << QByteArray("<img src=x onerror=alert(1)><script>x</script>")
                                << QStringLiteral("<img src=x onerror=alert(1)><script>x</script>")
                                << int(testpeers::Transport::Udp) << false;
    }

    void peerTextIsShownAsText() {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(int, transport);
        QFETCH(bool, cut);
        const int before = programMessageCount(mBob->uri());
        // The number of messages grows with each text received, so it makes the Call-ID new for
        // each row.
        QCOMPARE(sendRawMessage("text/plain;charset=UTF-8", body.toStdString(), "text-" + std::to_string(before),
                                static_cast<testpeers::Transport>(transport)),
                 200);
        const auto message = waitProgramMessage(mBob->uri(), before);
        QVERIFY(message);
        const auto content = contentCores(message).front();
        QVERIFY(content->isText());
        QCOMPARE(content->getUtf8Text(), shown);
        const QString rich = content->getRichFormatText();
        QVERIFY2(!rich.contains(QStringLiteral("<img")) && !rich.contains(QStringLiteral("<script")),
                 qPrintable(rich.left(200)));
        if (!cut) {
            // Escaping can make a text longer but not shorter, so a rich text below this length
            // would have lost something.
            QVERIFY(rich.size() >= shown.size());
            return;
        }
        // U+2026, the ellipsis, marks the cut. It comes on top of the budget, hence the + 1 in the
        // next check.
        QVERIFY(rich.endsWith(QChar(0x2026)));
        QVERIFY2(rich.size() <= MessageText::ShownTextBudget + 1, qPrintable(QString::number(rich.size())));
        // Without the ellipsis the rich text is compared with the plain one directly. This works
        // because neither long body has a character that escaping would change.
        QVERIFY(shown.startsWith(rich.chopped(1)));
    }

    // The files of a conversation, sorted into medias and documents by what their files are.
    void sharedFilesAreSortedIntoMediasAndDocuments() {
        // A real picture and a file with a PDF header, since the sorting goes by what the files
        // are and not by the message.
        const QString picture = QDir(mFolder.path()).filePath(QStringLiteral("beach.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        const QString document = QDir(mFolder.path()).filePath(QStringLiteral("contract.pdf"));
        QFile pdf(document);
        QVERIFY(pdf.open(QIODevice::WriteOnly) && pdf.write("%PDF-1.4\n%%EOF\n") > 0);
        pdf.close();
        // A peer of her own and not Bob, whose conversation already holds files of other tests:
        // the count of exactly three below depends on it.
        auto carol = ChatPeer::make("carol");
        QVERIFY(carol->waitRegistered());
        // Two files sent from here, and a picture received and left on the server, which has no file to judge.
        const int before = programMessageCount(carol->uri());
        carol->sendFile(carol->roomWith(chatpeers::programUri()), carol->writeFile(QStringLiteral("sunset.png"), 64));
        // Her message also brings the room into being on the program's side. The function below
        // looks the room up and uses it straight away, so this wait has to come first.
        QVERIFY(waitProgramMessage(carol->uri(), before));
        const auto room = inSdkThread([picture, document, uri = carol->uri()]() {
            auto room = ToolModel::lookupChatForAddress(parlovox::Factory::get()->createAddress(uri));
            for (const QString &path : {picture, document}) {
                auto message = room->createEmptyMessage();
                message->addFileContent(parlovox::Factory::get()->createContentFromFile(path.toStdString()));
                message->send();
            }
            return room;
        });
        QVERIFY(room);
        // Both messages have reached her, so both files are in the conversation when the proxy
        // reads it.
        QVERIFY(carol->waitReceived(2));
        auto chat = inSdkThread([room]() { return ChatCore::create(room); });

        ChatMessageFileProxy proxy;
        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        QSignalSpy chatChanges(&proxy, &ChatMessageFileProxy::chatGuiChanged);
        QVERIFY(!proxy.getChatGui());
        // Nothing is loaded before a conversation is given.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(resets.count(), 0);
        ChatGui handle(chat);
        proxy.setChatGui(&handle);
        // The same conversation again raises no second signal, as the next line checks.
        proxy.setChatGui(&handle);
        QCOMPARE(chatChanges.count(), 1);
        // The files are read in the SDK thread and arrive later with a model reset. The reset and
        // the count are waited for together, so that an early, incomplete list would not do.
        QVERIFY(waitFor([&]() { return resets.count() >= 1 && proxy.getCount() == 3; }));
        const auto namesShown = [&proxy]() {
            QStringList paths;
            for (const QVariant &row : proxy.getAll()) {
                // getAll hands out one new handle for each row, to be deleted by whoever reads it.
                // What is collected is the files' names.
                auto gui = std::unique_ptr<ChatMessageContentGui>(row.value<ChatMessageContentGui *>());
                paths.append(gui->getCore()->getName());
            }
            return paths;
        };
        // Medias as the engine lists them first, then documents.
        QCOMPARE(namesShown(), (QStringList{QStringLiteral("sunset.png"), QStringLiteral("beach.png"),
                                            QStringLiteral("contract.pdf")}));
        proxy.setFilterType(static_cast<int>(ChatMessageFileProxy::FilterContentType::Medias));
        // "sunset.png" is missing here despite its ending: it is still on the server, and without
        // a local file to judge it is listed among the documents.
        QCOMPARE(namesShown(), QStringList{QStringLiteral("beach.png")});
        proxy.setFilterType(static_cast<int>(ChatMessageFileProxy::FilterContentType::Documents));
        QCOMPARE(namesShown(), (QStringList{QStringLiteral("sunset.png"), QStringLiteral("contract.pdf")}));
        // A value outside the enumeration leaves the same two rows on show as Documents did.
        proxy.setFilterType(7);
        QCOMPARE(namesShown(), (QStringList{QStringLiteral("sunset.png"), QStringLiteral("contract.pdf")}));
        // A new filter sorts the rows again without loading them again.
        QCOMPARE(resets.count(), 1);
        // Each call makes a new handle that the caller owns, over the one conversation core. The
        // message proxy's getChatMessageGui keeps its handle instead and must not be wrapped this
        // way.
        auto read = std::unique_ptr<ChatGui>(proxy.getChatGui());
        auto again = std::unique_ptr<ChatGui>(proxy.getChatGui());
        QCOMPARE(read->getCore(), chat.get());
        QVERIFY(again.get() != read.get());
        QCOMPARE(again->getCore(), chat.get());
        proxy.setChatGui(nullptr);
        QCOMPARE(proxy.getCount(), 0);
        QCOMPARE(chatChanges.count(), 2);

        // A panel closed while its files are being read: the answer finds nobody and nothing fails.
        {
            ChatMessageFileProxy closing;
            closing.setChatGui(&handle);
        }
        // The proxy is gone, but its request may still be at work in the SDK thread. This waits
        // for it to end, and the next line delivers its answer here.
        inSdkThread([]() {});
        QCoreApplication::sendPostedEvents();
        // Plain sendPostedEvents leaves deferred deletions waiting when no event loop is running,
        // so they are asked for by type. Objects released with deleteLater are then destroyed
        // within the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    // Needed by the tests that send files, and by those that use env.files for a stalled upload or
    // for bytes of their own.
    options.fileTransferServer = true;
    return chatpeers::run<ChatContentTest>(argc, argv, options);
}

#include "tst_chatcontent.moc"
