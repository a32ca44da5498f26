// The program taken down while its main window shows a conversation: the message list, its header and footer and
// its bubbles with files, pictures and voice messages go with the window, and what they leave for later deletion
// must not reach the freed window. The program's own exit runs once the suite is over (the in-process runner ends
// with it), with freed memory overwritten, so that a late use of the window ends the run.
#include "App.hpp"
#include "ChatHistorySeed.hpp"
#include "ChatPeers.hpp"
#include "MainWindowItems.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "tools/Utils.hpp"

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

namespace {
using chatpeers::waitFor;
using mainwindowitems::findNamed;
using mainwindowitems::mainWindow;

constexpr int Messages = 200;
// A byte glibc writes over each freed block.
constexpr int FreedFill = 0xA5;

// Oldest first: texts, documents with a caption, pictures and voice messages, each kind in turn.
std::vector<chathistoryseed::Item> mixedHistory(const QString &picture, const QString &document, const QString &voice) {
    std::vector<chathistoryseed::Item> items;
    for (int i = 0; i < Messages; ++i) {
        chathistoryseed::Item item{"message " + std::to_string(i), i % 2 == 0};
        switch (i % 5) {
        case 1:
            item.filePath = document.toStdString();
            break;
        case 2:
            item.text.clear();
            item.filePath = picture.toStdString();
            break;
        case 3:
            item.text.clear();
            item.filePath = voice.toStdString();
            item.voice = true;
            item.durationMs = 1000;
            break;
        default:
            break;
        }
        items.push_back(std::move(item));
    }
    return items;
}
} // namespace

class ConversationCloseTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFiles;

    static QQuickItem *messageList() {
        return findNamed(mainwindowitems::mainScene(), QStringLiteral("chatMessagesListView"));
    }

private slots:
    void initTestCase() {
        QVERIFY(waitFor([]() { return mainWindow() != nullptr; }, 60000));
        QVERIFY(waitFor([]() { return chatpeers::programRegistered(); }));
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow(), chatpeers::EventTimeoutMs));
        QVERIFY(mFiles.isValid());
    }

    // Left open, scrolled back through pages of bubbles, for the program's exit to take down.
    void aConversationOfFilesIsOpenWhenTheProgramCloses() {
        const QString picture = mFiles.filePath(QStringLiteral("holiday.png"));
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        const QString document = mFiles.filePath(QStringLiteral("notes.txt"));
        QFile notes(document);
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write(QByteArray(4096, 'n')) == 4096);
        notes.close();
        const QString voice = mFiles.filePath(QStringLiteral("voice.wav"));
        QVERIFY(tonefiles::writeWav(voice, 16000, tonefiles::tone(440, 16000, 1000)));

        const std::string peer = chatpeers::uriOf("closing-peer");
        const auto room = inSdkThread([peer]() {
            auto core = chatpeers::programCore();
            auto params = core->createConferenceParams(nullptr);
            params->enableChat(true);
            return core->createChatRoom(params, {parlovox::Factory::get()->createAddress(peer)});
        });
        QVERIFY(room);
        const auto [identifier, local] = inSdkThread(
            [room]() { return std::make_pair(room->getIdentifier(), room->getLocalAddress()->asStringUriOnly()); });
        QVERIFY(chathistoryseed::insert(Paths::getDatabaseFilePath().toStdString(), identifier, local, peer,
                                        mixedHistory(picture, document, voice)));
        const auto core = inSdkThread([room]() { return ChatCore::create(room); });
        QVERIFY(core);
        // It outlives the window, as the program's own handles do until its exit.
        auto chat = new ChatGui(core);
        chat->setParent(App::getInstance());
        QQmlEngine::setObjectOwnership(chat, QQmlEngine::CppOwnership);
        Utils::openChat(chat);

        QQuickItem *list = nullptr;
        QVERIFY(waitFor([&]() {
            list = messageList();
            return list && list->property("count").toInt() >= 20 && !list->property("loading").toBool();
        }));
        // Up through three more pages: bubbles are made, and those that leave the view are released.
        for (int rows = 40; rows <= 80; rows += 20) {
            QVERIFY(waitFor([&]() {
                list->setProperty("contentY", list->property("originY").toReal());
                return list->property("count").toInt() >= rows;
            }));
        }
        QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
    }
};

int main(int argc, char *argv[]) {
    mallopt(M_PERTURB, FreedFill);
    qputenv("LANGUAGE", "en");
    chatpeers::Options options;
    options.users = {};
    options.display = true;
    return chatpeers::run<ConversationCloseTest>(argc, argv, options);
}

#include "tst_conversationclose.moc"
