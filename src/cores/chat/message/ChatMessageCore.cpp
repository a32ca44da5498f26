/*
 * Mirrors one SDK message as plain values that the interface can read without calling the SDK. The
 * constructor copies them in the SDK thread, setSelf wires the core to its model, and create then
 * moves the core to the application's thread. From there, requests leave as the core's own signals
 * and are posted to the model, while the model's events are turned into values in the SDK thread
 * and posted back to the setters, which notify. Reactions are held both as a list and as a summary
 * counted from it; delivery counts are derived from their list on each read.
 */
#include "ChatMessageCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "RepeatedTexts.hpp"
#include "Thread.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/content/ChatMessageContentProxy.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/text/MessageSummary.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QQuickWindow>
#include <QVariantMap>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_message_reaction.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/content.hh>
#include <parlovox/participant.hh>

namespace {
using State = ParlovoxEnums::ChatMessageState;

// The order in which delivery states are listed and counted: read, received, sent, failed.
constexpr State DeliveryStates[] = {State::StateDisplayed, State::StateDeliveredToUser, State::StateDelivered,
                                    State::StateNotDelivered};

// A participant's address as its plain URI, without display name or parameters.
QString plainUri(const std::shared_ptr<const parlovox::Address> &address) {
    if (!address)
        return QString();
    // Cleaning alters the address it is called on, so it is done on a copy and the message's own
    // address stays whole.
    auto copy = address->clone();
    copy->clean();
    return Utils::toQString(copy->asStringUriOnly());
}

// The address is not cleaned first, so this text may differ from plainUri's for the same address:
// the two must not be compared with each other.
QString uriOnly(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? Utils::toQString(address->asStringUriOnly()) : QString();
}

// Empty when the user has not reacted.
QString ownReactionOf(const std::shared_ptr<parlovox::ChatMessage> &message) {
    auto own = message->getOwnReaction();
    return own ? Utils::toQString(own->getBody()) : QString();
}

QList<Reaction> reactionsOf(const std::shared_ptr<parlovox::ChatMessage> &message) {
    QList<Reaction> reactions;
    for (const auto &reaction : message->getReactions()) {
        if (!reaction)
            continue;
        // The address takes the form plainUri gives, the one removeReaction is handed later; with
        // another form a removal would find no match.
        reactions.append(Reaction(Utils::toQString(reaction->getBody()), plainUri(reaction->getFromAddress())));
    }
    return reactions;
}

// Negative once the time has passed: with an expiry at 1000, the result is 30 at 970 and -10 at
// 1010.
int secondsUntil(qint64 expireTime) {
    return static_cast<int>(QDateTime::currentDateTime().secsTo(QDateTime::fromSecsSinceEpoch(expireTime)));
}

// The position of the transferred content among the message's contents, which are the ones the core was built on.
int contentIndexOf(const std::shared_ptr<parlovox::ChatMessage> &message,
                   const std::shared_ptr<parlovox::Content> &content) {
    // Contents are matched by pointer, not by value, so two equal files in one message stay apart.
    // The position serves as the key to mChatMessageContentList; -1, for a content not found, is
    // ignored by applyFileTransfer.
    int index = 0;
    for (const auto &candidate : message->getContents()) {
        if (candidate == content)
            return index;
        ++index;
    }
    return -1;
}

// Adds one reaction to a summary: its text's entry, with one more, moves to the end.
void countReaction(QList<QVariant> &summary, const QString &body) {
    // Counting A, B, A one after the other gives A 1, then A 1 and B 1, then B 1 and A 2. The loop
    // returns right after the removal, so the shifted positions are not walked.
    for (qsizetype i = 0; i < summary.size(); ++i) {
        const QVariantMap entry = summary[i].toMap();
        if (entry.value(QStringLiteral("body")).toString() == body) {
            const int count = entry.value(QStringLiteral("count")).toInt() + 1;
            summary.removeAt(i);
            summary.append(QVariantMap{{QStringLiteral("body"), body}, {QStringLiteral("count"), count}});
            return;
        }
    }
    summary.append(QVariantMap{{QStringLiteral("body"), body}, {QStringLiteral("count"), 1}});
}

bool summaryHasBody(const QList<QVariant> &summary, const QString &body) {
    for (const auto &entry : summary)
        if (entry.toMap().value(QStringLiteral("body")).toString() == body)
            return true;
    return false;
}
} // namespace

// Must run in the SDK thread, which the constructor checks. The move comes last because an object
// can only be pushed away from the thread it lives in, and once it is moved the application's
// thread may be using it. With deleteLater the destructor runs in the thread the core lives in,
// wherever the last pointer is dropped.
QSharedPointer<ChatMessageCore> ChatMessageCore::create(const std::shared_ptr<parlovox::ChatMessage> &chatmessage) {
    QSharedPointer<ChatMessageCore> core(new ChatMessageCore(chatmessage), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

ChatMessageCore::ChatMessageCore(const std::shared_ptr<parlovox::ChatMessage> &chatmessage) : QObject(nullptr) {
    Thread::mustBeInParlovoxThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // A core without a message keeps its default values and has no model; setSelf then connects
    // nothing.
    if (!chatmessage)
        return;
    mChatMessageModel = makeQObject_ptr<ChatMessageModel>(chatmessage);
    mChatMessageModel->setSelf(mChatMessageModel);

    const auto contents = chatmessage->getContents();
    mText = MessageSummary::fromMessage(chatmessage);
    mUtf8Text = mChatMessageModel->getUtf8Text();
    mHasTextContent = mChatMessageModel->getHasTextContent();
    mTimestamp = QDateTime::fromSecsSinceEpoch(chatmessage->getTime());
    mIsRemoteMessage = !chatmessage->isOutgoing();

    auto peer = chatmessage->getPeerAddress();
    mPeerAddress = RepeatedTexts::shared(uriOnly(peer));
    mPeerName = RepeatedTexts::shared(ToolModel::getDisplayName(peer));
    auto from = chatmessage->getFromAddress();
    mFromAddress = RepeatedTexts::shared(uriOnly(from));
    mFromName = RepeatedTexts::shared(ToolModel::getDisplayName(from));
    mToAddress = RepeatedTexts::shared(uriOnly(chatmessage->getToAddress()));

    auto chatRoom = chatmessage->getChatRoom();
    // A room can have both capabilities: a conference limited to two people is not a group. A
    // message without a room is not from a group either.
    mIsFromChatGroup = chatRoom && chatRoom->hasCapability(int(parlovox::ChatRoom::Capabilities::Conference)) &&
                       !chatRoom->hasCapability(int(parlovox::ChatRoom::Capabilities::OneToOne));
    mIsRead = chatmessage->isRead();
    mMessageState = ParlovoxEnums::fromSdk(chatmessage->getState());

    mIsEphemeral = chatmessage->isEphemeral();
    if (mIsEphemeral) {
        const auto expireTime = chatmessage->getEphemeralExpireTime();
        // An expiry of 0 means that no end is set yet, and the whole lifetime is shown. With a
        // lifetime of 60 that gives 60; with an expiry 20 seconds ahead it gives about 20.
        mEphemeralDuration =
            expireTime != 0 ? secondsUntil(expireTime) : static_cast<int>(chatmessage->getEphemeralLifetime());
    }

    for (const auto &content : contents) {
        auto contentCore = ChatMessageContentCore::create(content, mChatMessageModel);
        // The text of a message of one text is its content's: the core keeps the content's copy.
        if (contentCore->getUtf8Text() == mText)
            mText = contentCore->getUtf8Text();
        // One entry is appended for each content, in the message's order, whatever its kind:
        // contentIndexOf counts the same way, and a skipped entry would send transfer progress to
        // the wrong content.
        mChatMessageContentList.append(contentCore);
        // A voice recording does not count as a file here, so setSelf has to test for both when it
        // decides whether to follow transfers.
        if ((content->isFile() || content->isFileTransfer()) && !content->isVoiceRecording())
            mHasFileContent = true;
        if (content->isIcalendar())
            mIsCalendarInvite = true;
        if (content->isVoiceRecording()) {
            mIsVoiceRecording = true;
            // With several recordings in one message, the last one is kept.
            mVoiceRecordingContent = contentCore;
        }
    }

    // QString shares its buffer between copies, so assigning an equal text leaves one buffer
    // instead of two. This comes after the loop, which may have replaced mText with a content's
    // copy.
    if (mUtf8Text == mText)
        mUtf8Text = mText;

    // The fields are filled directly rather than through the setters: setReactions insists on the
    // main thread, and nothing listens to the core yet.
    mOwnReaction = ownReactionOf(chatmessage);
    for (const auto &reaction : reactionsOf(chatmessage)) {
        mReactions.append(reaction);
        countReaction(mReactionsSingletonMap, reaction.body);
    }

    mIsForward = chatmessage->isForward();
    mIsReply = chatmessage->isReply();
    if (mIsReply) {
        // The replied message may be missing: the message still counts as a reply, with an empty
        // text and name. Outside a group the name stays empty in any case.
        if (auto replied = chatmessage->getReplyMessage()) {
            mReplyText = MessageSummary::fromMessage(replied);
            if (mIsFromChatGroup)
                mRepliedToName = ToolModel::getDisplayName(replied->getFromAddress());
        }
    }

    mImdnStatusList = computeDeliveryStatus(chatmessage);
}

ChatMessageCore::~ChatMessageCore() {
    // A registered model is kept alive by its own listener registration until the SDK thread drops it.
    if (mChatMessageModel)
        mChatMessageModel->removeListener();
}

// To be called once, after the constructor: the read, ephemeral and file flags it filled decide
// here which connections are made. A core that starts as read, for instance, does not listen for
// messageRead at all.
void ChatMessageCore::setSelf(QSharedPointer<ChatMessageCore> me) {
    mChatModelConnection = SafeConnection<ChatMessageCore, ChatMessageModel>::create(me, mChatMessageModel);
    if (!mChatMessageModel)
        return;
    // The lambdas below hold plain pointers: a captured shared pointer would keep the core alive
    // for as long as the lambda exists.
    auto connection = mChatModelConnection.get();
    ChatMessageCore *core = this;

    connection->makeConnectToModel(&ChatMessageCore::lDelete, [connection, core]() {
        connection->invokeToModel([core]() { core->mChatMessageModel->deleteMessage(true); });
    });
    // The core reports its deletion when the model does, not when it is asked for; the popup is
    // shown only for a deletion by the user.
    connection->makeConnectToCore(&ChatMessageModel::messageDeleted, [connection, core](bool deletedByUser) {
        connection->invokeToCore([core, deletedByUser]() {
            if (deletedByUser)
                Utils::showInformationPopup(tr("info_toast_deleted_title"), tr("info_toast_deleted_message"), true);
            emit core->deleted();
        });
    });
    // Handled on the core's side first, since it has to look at the window before anything is
    // posted to the model.
    connection->makeConnectToModel(&ChatMessageCore::lMarkAsRead, [core]() { core->markAsReadWhenActive(); });
    // A message once read stays read.
    if (!mIsRead)
        connection->makeConnectToCore(&ChatMessageModel::messageRead,
                                      [connection, core](const std::shared_ptr<parlovox::ChatMessage> &chatMessage) {
                                          // The message is read here, in the SDK thread, and only
                                          // the resulting value travels to the core. The handlers
                                          // below keep to the same split.
                                          const bool read = chatMessage && chatMessage->isRead();
                                          connection->invokeToCore([core, read]() { core->setIsRead(read); });
                                      });
    connection->makeConnectToModel(&ChatMessageCore::lSendReaction, [connection, core](const QString &reaction) {
        connection->invokeToModel([core, reaction]() { core->mChatMessageModel->sendReaction(reaction); });
    });
    connection->makeConnectToModel(&ChatMessageCore::lRemoveReaction, [connection, core]() {
        connection->invokeToModel([core]() { core->mChatMessageModel->removeReaction(); });
    });
    connection->makeConnectToModel(&ChatMessageCore::lSend, [connection, core]() {
        connection->invokeToModel([core]() { core->mChatMessageModel->send(); });
    });
    connection->makeConnectToCore(&ChatMessageModel::newMessageReaction,
                                  [connection, core](const std::shared_ptr<parlovox::ChatMessage> &message,
                                                     const std::shared_ptr<const parlovox::ChatMessageReaction> &) {
                                      // The reaction that came in is not used: everything is read
                                      // again from the message, so a participant who replaced an
                                      // earlier reaction is not listed twice.
                                      const QString own = ownReactionOf(message);
                                      const QList<Reaction> reactions = reactionsOf(message);
                                      connection->invokeToCore([core, own, reactions]() {
                                          core->setOwnReaction(own);
                                          core->setReactions(reactions);
                                      });
                                  });
    connection->makeConnectToCore(&ChatMessageModel::reactionRemoved,
                                  [connection, core](const std::shared_ptr<parlovox::ChatMessage> &message,
                                                     const std::shared_ptr<const parlovox::Address> &address) {
                                      const QString own = ownReactionOf(message);
                                      // Only the address travels: the core drops what it holds
                                      // from that participant instead of taking a new list.
                                      const QString removed = plainUri(address);
                                      connection->invokeToCore([core, own, removed]() {
                                          core->removeReaction(removed);
                                          core->setOwnReaction(own);
                                      });
                                  });
    connection->makeConnectToCore(
        &ChatMessageModel::msgStateChanged,
        [connection, core](const std::shared_ptr<parlovox::ChatMessage> &message, parlovox::ChatMessage::State state) {
            const QList<ImdnStatus> list = core->computeDeliveryStatus(message);
            const State messageState = ParlovoxEnums::fromSdk(state);
            connection->invokeToCore([core, list, messageState]() {
                // The list is stored before the state, so that whoever hears messageStateChanged
                // already finds the matching delivery list.
                core->setImdnStatusList(list);
                core->setMessageState(messageState);
            });
        });
    connection->makeConnectToCore(&ChatMessageModel::participantImdnStateChanged,
                                  [connection, core](const std::shared_ptr<parlovox::ChatMessage> &message,
                                                     const std::shared_ptr<const parlovox::ParticipantImdnState> &) {
                                      // One participant's progress need not change the state of
                                      // the message, so only the list is renewed.
                                      const QList<ImdnStatus> list = core->computeDeliveryStatus(message);
                                      connection->invokeToCore([core, list]() { core->setImdnStatusList(list); });
                                  });
    // Only an ephemeral message counts down, and a message never becomes one after it was made.
    if (mIsEphemeral)
        connection->makeConnectToCore(
            &ChatMessageModel::ephemeralMessageTimeUpdated,
            [connection, core](const std::shared_ptr<parlovox::ChatMessage> &, qint64 expireTime) {
                // Worked out when the event arrives, from the expiry time, so that a late event
                // does not show an outdated remainder.
                const int left = secondsUntil(expireTime);
                connection->invokeToCore([core, left]() { core->setEphemeralDuration(left); });
            });
    // The contents of a message never change: one without a file never hears of a transfer, and its row is spared
    // the connections.
    if (mHasFileContent || mIsVoiceRecording)
        connectFileTransfers();
}

// Called from setSelf, once mChatModelConnection exists, and only for a message with a file or a
// voice recording.
void ChatMessageCore::connectFileTransfers() {
    auto connection = mChatModelConnection.get();
    ChatMessageCore *core = this;
    connection->makeConnectToCore(
        &ChatMessageModel::fileTransferProgressIndication,
        [connection, core](const std::shared_ptr<parlovox::ChatMessage> &message,
                           const std::shared_ptr<parlovox::Content> &content, size_t offset, size_t) {
            // The position is looked up in the SDK thread, where the message can be read; the core
            // then needs only a number to find its own content.
            const int index = contentIndexOf(message, content);
            const quint64 done = offset;
            connection->invokeToCore([core, index, done]() { core->applyFileTransfer(index, false, done); });
        });
    connection->makeConnectToCore(&ChatMessageModel::fileTransferTerminated,
                                  [connection, core](const std::shared_ptr<parlovox::ChatMessage> &message,
                                                     const std::shared_ptr<parlovox::Content> &content) {
                                      const int index = contentIndexOf(message, content);
                                      connection->invokeToCore(
                                          [core, index]() { core->applyFileTransfer(index, true, 0); });
                                  });
    // This event and the two after it change nothing in the core and are only logged.
    connection->makeConnectToCore(&ChatMessageModel::fileTransferRecv, [core]() {
        qInfo().noquote() << core->log().arg(QStringLiteral("transfer received"));
    });
    connection->makeConnectToCore(&ChatMessageModel::fileTransferSend,
                                  [core]() { qInfo().noquote() << core->log().arg(QStringLiteral("transfer send")); });
    connection->makeConnectToCore(&ChatMessageModel::fileTransferSendChunk, [core]() {
        qInfo().noquote() << core->log().arg(QStringLiteral("transfer send chunk"));
    });
}

// Marks once the main window is active; requests made meanwhile collapse into that one.
void ChatMessageCore::markAsReadWhenActive() {
    // Kept as one step because it is used both at once and from the lambda that waits for the
    // window.
    auto post = [this]() { mChatModelConnection->invokeToModel([this]() { mChatMessageModel->markAsRead(); }); };
    QQuickWindow *window = Utils::getMainWindow();
    if (!window) {
        // The request is dropped, not kept for later: the message stays unread until lMarkAsRead
        // is emitted again.
        qWarning().noquote() << log().arg(QStringLiteral("no main window: the message is not marked as read"));
        return;
    }
    if (window->isActive()) {
        post();
        return;
    }
    // Each request made while the window is inactive adds a connection. With the core as context,
    // they all end when it is destroyed.
    connect(window, &QWindow::activeChanged, this, [this, window, post]() {
        if (!window->isActive())
            return;
        // Removes every waiting connection from this window to this core, not just the running
        // one: after three requests, the first activation posts once and the other two are not
        // called.
        disconnect(window, &QWindow::activeChanged, this, nullptr);
        post();
    });
}

void ChatMessageCore::applyFileTransfer(int contentIndex, bool terminated, quint64 offset) {
    // Covers the -1 of a content that was not found.
    if (contentIndex < 0 || contentIndex >= mChatMessageContentList.size())
        return;
    const auto &content = mChatMessageContentList[contentIndex];
    // The end of a transfer leaves the offset as the last progress set it; the offset passed with
    // it is not used.
    if (terminated)
        content->setWasDownloaded(true);
    else
        content->setFileOffset(offset);
}

void ChatMessageCore::setText(const QString &text) {
    if (mText == text)
        return;
    // Only mText changes: mUtf8Text keeps its value even if the two shared a buffer until now.
    mText = text;
    emit textChanged(text);
}

// Like the other setters that compare first, it stays silent when the value is the same, so a
// repeated event from the model does not refresh the view.
void ChatMessageCore::setMessageState(ParlovoxEnums::ChatMessageState state) {
    if (mMessageState == state)
        return;
    mMessageState = state;
    emit messageStateChanged();
}

void ChatMessageCore::setEphemeralDuration(int duration) {
    if (mEphemeralDuration == duration)
        return;
    mEphemeralDuration = duration;
    emit ephemeralDurationChanged(duration);
}

void ChatMessageCore::setIsRead(bool read) {
    if (mIsRead == read)
        return;
    mIsRead = read;
    emit isReadChanged(read);
}

// Returns a new list instead of writing mImdnStatusList, because it runs in the SDK thread while
// the interface reads that field in its own; setImdnStatusList stores the result there. The rows
// come grouped by state: if A has read the message and B and C have received it, the order is A,
// B, C.
QList<ImdnStatus> ChatMessageCore::computeDeliveryStatus(const std::shared_ptr<parlovox::ChatMessage> &message) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    QList<ImdnStatus> list;
    for (const State state : DeliveryStates) {
        // The cast relies on both enumerations giving these states the same numbers.
        for (const auto &imdn : message->getParticipantsByImdnState(static_cast<parlovox::ChatMessage::State>(state))) {
            if (!imdn)
                continue;
            auto participant = imdn->getParticipant();
            if (!participant) {
                // An entry without a participant still gets a row, with default values, so the
                // list stays as long as the SDK's entries.
                list.append(ImdnStatus());
                continue;
            }
            list.append(ImdnStatus(plainUri(participant->getAddress()), state,
                                   QDateTime::fromSecsSinceEpoch(imdn->getStateChangeTime())));
        }
    }
    return list;
}

// Stored and announced without a comparison, so each call makes the listeners read the list again.
void ChatMessageCore::setImdnStatusList(const QList<ImdnStatus> &list) {
    mImdnStatusList = list;
    emit imdnStatusListChanged();
}

// The four listed states have an entry even at zero and keep their order: two participants who
// have read and one who has received give 2, 1, 0, 0.
QVariantList ChatMessageCore::getImdnStatusAsSingletons() const {
    QVariantList singletons;
    for (const State state : DeliveryStates)
        singletons.append(
            QVariantMap{{QStringLiteral("state"), QVariant::fromValue(state)}, {QStringLiteral("count"), 0}});
    for (const auto &status : mImdnStatusList) {
        bool counted = false;
        for (auto &entry : singletons) {
            QVariantMap map = entry.toMap();
            if (map.value(QStringLiteral("state")).value<State>() != status.state)
                continue;
            map[QStringLiteral("count")] = map.value(QStringLiteral("count")).toInt() + 1;
            // toMap returned a copy, so the raised count has to be written back into the entry.
            entry = map;
            counted = true;
            break;
        }
        // A state outside the four gets an entry of its own at the end, and only for a row that
        // has an address.
        if (!counted && !status.address.isEmpty())
            singletons.append(QVariantMap{{QStringLiteral("state"), QVariant::fromValue(status.state)},
                                          {QStringLiteral("count"), 1}});
    }
    return singletons;
}

QStringList ChatMessageCore::getImdnStatusListAsString() const {
    QStringList labels;
    for (const auto &entry : getImdnStatusAsSingletons()) {
        const QVariantMap map = entry.toMap();
        labels.append(QStringLiteral("%1 %2").arg(
            ParlovoxEnums::chatMessageStateToString(map.value(QStringLiteral("state")).value<State>()),
            QString::number(map.value(QStringLiteral("count")).toInt())));
    }
    return labels;
}

// The user's own reaction has no signal of its own here: it is announced like a change of the
// list, which also recounts the summary.
void ChatMessageCore::setOwnReaction(const QString &reaction) {
    if (mOwnReaction == reaction)
        return;
    mOwnReaction = reaction;
    reactionsChanged();
}

void ChatMessageCore::setReactions(const QList<Reaction> &reactions) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // Replaces the whole list and notifies even when nothing differs.
    mReactions = reactions;
    reactionsChanged();
}

void ChatMessageCore::removeReaction(const QString &address) {
    bool removed = false;
    // The position advances only past an entry that is kept: after a removal the next entry has
    // moved into the same place. Removing a from x, a, a, y therefore looks at position 1 three
    // times.
    for (qsizetype i = 0; i < mReactions.size();) {
        if (mReactions[i].address != address) {
            ++i;
            continue;
        }
        // Copied first, as the entry it belongs to is gone after the next line.
        const QString body = mReactions[i].body;
        mReactions.removeAt(i);
        removed = true;
        if (summaryHasBody(mReactionsSingletonMap, body))
            reactionsChanged();
    }
    if (removed)
        reactionsChanged();
}

// The summary is rebuilt ahead of the change's own listeners, as a connection made first would; called rather than
// connected, which spares each loaded message a connection.
void ChatMessageCore::reactionsChanged() {
    if (mChatMessageModel)
        resetReactionsSingleton();
    emit messageReactionChanged();
}

// Counted again from nothing, since countReaction can add to a summary but not take away. The
// order follows the last use of each text, as explained there.
void ChatMessageCore::resetReactionsSingleton() {
    mReactionsSingletonMap.clear();
    for (const auto &reaction : mReactions)
        countReaction(mReactionsSingletonMap, reaction.body);
    emit singletonReactionMapChanged();
}

QStringList ChatMessageCore::getReactionsSingletonAsStrings() const {
    QStringList labels;
    int total = 0;
    for (const auto &entry : mReactionsSingletonMap) {
        const QVariantMap map = entry.toMap();
        const int count = map.value(QStringLiteral("count")).toInt();
        total += count;
        // Both places are filled in one call, so a reaction text that itself contains %2 is left
        // as it is; with two chained calls the count would land inside it.
        labels.append(
            QStringLiteral("%1 %2").arg(map.value(QStringLiteral("body")).toString(), QString::number(count)));
    }
    // The total is known only after the loop, hence put in front at the end. A summary of B 1 and
    // A 2 gives the total label with 3, then "B 1", "A 2"; without reactions the total alone
    // remains, with 0. Position 0 is thus the total, and the texts start at 1.
    labels.prepend(QStringLiteral("%1 %2").arg(getTotalReactionsLabel(), QString::number(total)));
    return labels;
}

// Translated on each read rather than kept: the same label for every message.
QString ChatMessageCore::getTotalReactionsLabel() const {
    return tr("all_reactions_label");
}

// Makes a new wrapper on each call, also for a message without a recording, where it is built on a
// null content: a result that is not null does not prove that there is one.
ChatMessageContentGui *ChatMessageCore::getVoiceRecordingContent() const {
    return new ChatMessageContentGui(mVoiceRecordingContent);
}

// The kind must be the number of a FilterContentType value. The matches keep the message's order,
// and each call makes new wrappers for them.
QVariantList ChatMessageCore::getContentsOfKind(int kind) const {
    QVariantList contents;
    for (const auto &content : mChatMessageContentList)
        if (content &&
            ChatMessageContentProxy::isOfKind(*content, static_cast<ChatMessageContentProxy::FilterContentType>(kind)))
            contents.append(QVariant::fromValue(new ChatMessageContentGui(content)));
    return contents;
}
