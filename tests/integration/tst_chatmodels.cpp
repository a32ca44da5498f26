#include "ChatPeers.hpp"
#include "SdkThread.hpp"
#include "models/chat/ChatMessageContentModel.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/chat/EventLogModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>
#include <QTest>

#include <memory>

#include <parlovox/address.hh>
#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/participant.hh>

using chatpeers::ChatPeer;
using chatpeers::EventTimeoutMs;
using chatpeers::waitFor;
using Capabilities = parlovox::ChatRoom::Capabilities;
using MessageState = parlovox::ChatMessage::State;

namespace {
// What models living in the SDK thread emitted, one line per signal, read in the test's thread.
class Lines : public QObject {
public:
    // Any thread.
    void add(const QString &line) {
        QMetaObject::invokeMethod(
            this, [this, line]() { mLines << line; }, Qt::QueuedConnection);
    }
    const QStringList &lines() const { return mLines; }
    bool waitFor(const QString &line, int timeoutMs = EventTimeoutMs) const {
        return chatpeers::waitFor([&]() { return mLines.contains(line); }, timeoutMs);
    }
    void clear() { mLines.clear(); }

private:
    QStringList mLines;
};

QString textOf(const std::shared_ptr<const parlovox::EventLog> &event) {
    const auto message = event ? event->getChatMessage() : nullptr;
    return message ? QString::fromStdString(message->getUtf8Text()) : QString();
}

// A conversation model registered as its room's listener, made and wired in the SDK thread as its core does.
std::shared_ptr<ChatModel> chatModelOf(const std::shared_ptr<parlovox::ChatRoom> &room, Lines *lines) {
    return inSdkThread([room, lines]() {
        auto model = Utils::makeQObject_ptr<ChatModel>(room);
        model->setListener(model);
        auto *m = model.get();
        QObject::connect(m, &ChatModel::chatMessagesReceived, m, [lines](const auto &, const auto &events) {
            for (const auto &event : events)
                lines->add("received:" + textOf(event));
        });
        QObject::connect(m, &ChatModel::messageReceived, m, [lines](const auto &, const auto &message) {
            lines->add("message:" + QString::fromStdString(message->getUtf8Text()));
        });
        QObject::connect(m, &ChatModel::chatMessageSending, m,
                         [lines](const auto &, const auto &event) { lines->add("sending:" + textOf(event)); });
        QObject::connect(m, &ChatModel::isComposingReceived, m, [lines](const auto &, const auto &, bool composing) {
            lines->add(QStringLiteral("composing:%1").arg(composing));
        });
        QObject::connect(m, &ChatModel::messagesRead, m, [lines]() { lines->add("messagesRead"); });
        QObject::connect(m, &ChatModel::historyDeleted, m, [lines]() { lines->add("historyDeleted"); });
        QObject::connect(m, &ChatModel::mutedChanged, m,
                         [lines](bool muted) { lines->add(QStringLiteral("muted:%1").arg(muted)); });
        QObject::connect(m, &ChatModel::ephemeralLifetimeChanged, m,
                         [lines](int time) { lines->add(QStringLiteral("lifetime:%1").arg(time)); });
        QObject::connect(m, &ChatModel::ephemeralEnableChanged, m,
                         [lines](bool on) { lines->add(QStringLiteral("ephemeral:%1").arg(on)); });
        QObject::connect(m, &ChatModel::newEvent, m, [lines](const auto &, const auto &event) {
            lines->add(QStringLiteral("event:%1").arg(static_cast<int>(event->getType())));
        });
        QObject::connect(m, &ChatModel::stateChanged, m, [lines](const auto &, parlovox::ChatRoom::State state) {
            lines->add(QStringLiteral("state:%1").arg(static_cast<int>(state)));
        });
        return model;
    });
}

// Unregisters the model as its owner does when it goes; the model is then deleted in the SDK thread.
void release(std::shared_ptr<ChatModel> &model) {
    inSdkThread([&model]() { emit model->removeListener(); });
    model.reset();
}

std::shared_ptr<parlovox::Address> addressOf(const std::string &uri) {
    return inSdkThread([uri]() { return ToolModel::interpretUrl(QString::fromStdString(uri)); });
}

// The program's basic room with uri, found as the interface finds it.
std::shared_ptr<parlovox::ChatRoom> programRoomWith(const std::string &uri) {
    auto address = addressOf(uri);
    return inSdkThread([address]() { return ToolModel::lookupChatForAddress(address); });
}
} // namespace

class ChatModelsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(waitFor(chatpeers::programRegistered)); }

    // The room's callbacks reach the model's signals; reading, composing, history and search go through the model.
    void aConversationModelFollowsItsRoom() {
        auto bob = ChatPeer::make("bob");
        QVERIFY(bob->waitRegistered());
        bob->sendText(chatpeers::programUri(), "first words");
        std::shared_ptr<parlovox::ChatRoom> room;
        QVERIFY(waitFor([&]() { return (room = programRoomWith(bob->uri())) != nullptr; }));
        Lines lines;
        auto model = chatModelOf(room, &lines);

        const auto second = bob->sendText(chatpeers::programUri(), "second words");
        QVERIFY(lines.waitFor("received:second words"));
        QVERIFY(lines.lines().contains("message:second words"));
        QVERIFY(!lines.lines().contains("received:first words"));
        QCOMPARE(inSdkThread([&]() { return model->getUnreadMessagesCount(); }), 2);
        QCOMPARE(inSdkThread([&]() { return model->getHistorySizeEvents(); }), 2);
        QCOMPARE(inSdkThread([&]() { return model->getTitle(); }), QStringLiteral("bob"));
        QCOMPARE(inSdkThread([&]() { return model->getPeerAddress(); }), QString::fromStdString(bob->uri()));
        QVERIFY(inSdkThread([&]() { return model->hasCapability(static_cast<int>(Capabilities::Basic)); }));
        QCOMPARE(inSdkThread([&]() {
                     auto last = model->getLastMessageInHistory();
                     return last ? QString::fromStdString(last->getUtf8Text()) : QString();
                 }),
                 QStringLiteral("second words"));

        // History in the engine's order, oldest first, and a literal search that finds the older message.
        QCOMPARE(inSdkThread([&]() {
                     QStringList texts;
                     for (const auto &event : model->getHistoryRange(0, 2))
                         texts << textOf(event);
                     return texts;
                 }),
                 (QStringList{"first words", "second words"}));
        QCOMPARE(inSdkThread([&]() {
                     return textOf(
                         model->searchChatMessageByText("FIRST", nullptr, parlovox::SearchDirection::Backward));
                 }),
                 QStringLiteral("first words"));
        QVERIFY(inSdkThread(
            [&]() { return !model->searchChatMessageByText("50%", nullptr, parlovox::SearchDirection::Backward); }));

        // The peer types: announced to the model; the user types: announced to the peer.
        bob->roomWith(chatpeers::programUri())->compose();
        QVERIFY(lines.waitFor("composing:1"));
        inSdkThread([&]() { model->compose(); });
        QVERIFY(waitFor([&]() { return !bob->composingRooms().empty(); }));

        // Reading here tells the model and the peer, whose messages become displayed.
        inSdkThread([&]() { model->markAsRead(); });
        QVERIFY(lines.waitFor("messagesRead"));
        QCOMPARE(inSdkThread([&]() { return model->getUnreadMessagesCount(); }), 0);
        QVERIFY(bob->waitState(second, MessageState::Displayed));
        release(model);
    }
};

int main(int argc, char *argv[]) {
    chatpeers::Options options;
    return chatpeers::run<ChatModelsTest>(argc, argv, options);
}

#include "tst_chatmodels.moc"
