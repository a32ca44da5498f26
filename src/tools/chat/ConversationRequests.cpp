/*
 * Carries what the interface asks of conversations to the SDK thread and brings the outcome back.
 * Look-ups return a VariantObject that is filled later; the send functions post their work and
 * return. In both cases the models are taken out of the QML handles in the calling thread, and the
 * work holds those models and not the handles. Failures appear as popups, and replies also report
 * through their ChatCore. Opening a conversation goes to the SDK thread to find its account and
 * make it the default, then back to the GUI thread to tell the main window.
 */
#include "ConversationRequests.hpp"

#include "App.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "VariantObject.hpp"
#include "cores/call/CallCore.hpp"
#include "cores/call/CallGui.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "cores/recorder/RecorderCore.hpp"
#include "cores/recorder/RecorderGui.hpp"
#include "models/call/CallModel.hpp"
#include "models/chat/ChatMessageContentModel.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/core/CoreModel.hpp"
#include "models/recorder/RecorderModel.hpp"
#include "models/text/TextBridge.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/address/EngineLookup.hpp"
#include "tools/window/InformationPopup.hpp"
#include "tools/window/Windows.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QQuickWindow>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>

namespace ConversationRequests {

namespace {
// Shared by the three look-ups whose value is a conversation.
constexpr auto LookupLabel = "lookupCurrentCallChat";

// The ids belong to the "Utils" translation context; one without a translation is shown as the id
// itself.
QString text(const char *id) {
    return QCoreApplication::translate("Utils", id);
}

void guard(const char *function) {
    Thread::mustBeInParlovoxThread(QStringLiteral("[Utils]: %1").arg(QLatin1String(function)));
}

// No room gives an invalid value, so callers can pass on the result of a failed look-up or
// creation as it is. Each call with a room makes a new handle.
QVariant chatValue(const std::shared_ptr<parlovox::ChatRoom> &room) {
    return room ? QVariant::fromValue<QObject *>(new ChatGui(ChatCore::create(room))) : QVariant();
}

// A failure told on the main window.
void showError(const char *title, const QString &description) {
    InformationPopup::show(text(title), description, false, nullptr);
}

// A missing handle and a handle without a core both end as null, so the caller has one pointer to
// test. The shared pointer keeps the model alive for posted work even if QML destroys the handle
// first. The two functions below work the same way.
std::shared_ptr<ChatModel> chatModel(ChatGui *chat) {
    ChatCore *core = chat ? chat->getCore() : nullptr;
    return core ? core->getModel() : nullptr;
}

std::shared_ptr<ChatMessageModel> messageModel(ChatMessageGui *message) {
    ChatMessageCore *core = message ? message->getCore() : nullptr;
    return core ? core->getModel() : nullptr;
}

std::shared_ptr<RecorderModel> recorderModel(RecorderGui *recorder) {
    RecorderCore *core = recorder ? recorder->getCore() : nullptr;
    return core ? core->getModel() : nullptr;
}

// Work for the engine host, in the SDK thread.
template <typename Work> void postToEngine(Work &&work) {
    // Without a CoreModel the work is dropped and the caller is not told.
    if (const auto coreModel = CoreModel::getInstance())
        CrossThread::post(coreModel.get(), std::forward<Work>(work));
}

// A failure found in the SDK thread, told on the main window from the GUI thread.
void postError(const char *title, const char *description) {
    // The lambda keeps the two pointers, not copies of the texts, so pass string literals: they
    // must still be there when the queued call runs. The translation happens in that call, too.
    if (auto app = App::getInstance())
        CrossThread::post(app, [title, description]() { showError(title, text(description)); });
}

// Queued to the GUI thread, on a new handle: QML may have let go of the one it clicked (its notification cards are
// gone by then), while the conversation itself is held here.
void callOpenChat(const QSharedPointer<ChatCore> &chat) {
    auto app = App::getInstance();
    if (!app)
        return;
    CrossThread::post(app, [chat]() {
        // Looked up when the queued call runs, since the main window may have appeared or gone
        // since it was posted.
        auto window = Windows::mainWindow();
        if (!window || !chat)
            return;
        QMetaObject::invokeMethod(window, "openChat", Qt::AutoConnection,
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(new ChatGui(chat))));
    });
}
} // namespace

VariantObject *getChatForAddress(const QString &address) {
    return requestEngineLookup(QLatin1String(LookupLabel), QVariant(), [address]() -> QVariant {
        const auto interpreted = ToolModel::interpretUrl(address);
        if (!interpreted)
            return QVariant();
        // Cleaned first, so that the search, the creation and the address in the messages all use
        // the same form.
        interpreted->clean();
        if (const auto room = ToolModel::lookupChatForAddress(interpreted))
            return chatValue(room);
        qInfo().noquote() << "[Utils] Did not find existing chat room, create one";
        // Taken as text now: the popup is built in the GUI thread, which gets this copy and not
        // the SDK's address.
        const QString uri = TextBridge::toQString(interpreted->asStringUriOnly());
        if (const auto room = ToolModel::createChat(interpreted)) {
            qInfo().noquote() << "[Utils] Chatroom created with" << uri;
            return chatValue(room);
        }
        qWarning().noquote() << "[Utils] Failed to create 1-1 conversation with" << uri << "!";
        if (auto app = App::getInstance())
            CrossThread::post(app, [uri]() {
                InformationPopup::show(text("information_popup_error_title"),
                                       text("information_popup_chatroom_creation_error_message").arg(uri), false,
                                       Windows::getOrCreateCallsWindow(nullptr));
            });
        return QVariant();
    });
}

VariantObject *getCurrentCallChat(CallGui *call) {
    CallCore *core = call ? call->getCore() : nullptr;
    if (!core)
        return nullptr;
    // Taken before the request: the work then needs only the model, not the handle, which QML may
    // have destroyed by the time it runs.
    const auto model = core->getModel();
    return requestEngineLookup(QLatin1String(LookupLabel), QVariant(), [model]() -> QVariant {
        if (!model)
            return QVariant();
        auto room = ToolModel::lookupCurrentCallChat(model);
        if (room)
            return chatValue(room);
        // A meeting has its own conversation; none is made for it here.
        if (!model->getConference()) {
            qInfo().noquote() << "[Utils] Did not find existing chat room, create one";
            room = ToolModel::createCurrentCallChat(model);
        }
        // Only the log uses this text, so an empty one will do for a call without a remote
        // address.
        const auto remote = model->getRemoteAddress();
        const QString uri = remote ? TextBridge::toQString(remote->asStringUriOnly()) : QString();
        // Still null for a meeting without a conversation, as none was made for it above, and
        // after a failed creation; both end in the warning and an invalid value.
        if (room) {
            qInfo().noquote() << "[Utils] Chatroom created with" << uri;
            return chatValue(room);
        }
        qWarning().noquote() << "[Utils] Failed to create 1-1 conversation with" << uri << "!";
        return QVariant();
    });
}

VariantObject *createGroupChat(const QString &subject, const QStringList &participantAddresses) {
    return requestEngineLookup(QLatin1String(LookupLabel), QVariant(), [subject, participantAddresses]() {
        std::list<std::shared_ptr<parlovox::Address>> addresses;
        // An address that cannot be read is logged and left out, and the group is still requested
        // with the others: of three participants with one unreadable, two are passed on.
        for (const QString &participant : participantAddresses) {
            if (auto address = ToolModel::interpretUrl(participant))
                addresses.push_back(address);
            else
                qWarning().noquote() << "Could not interpret address" << participant;
        }
        return chatValue(ToolModel::createGroupChat(subject, addresses));
    });
}

// The message is only created and handed to the interface; sendVoiceRecordingMessage() creates and
// sends in one go. A missing recorder or conversation still gives a look-up, with an invalid
// value, whereas getCurrentCallChat() returns null for a missing call.
VariantObject *createVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat) {
    const auto recording = recorderModel(recorder);
    const auto conversation = chatModel(chat);
    return requestEngineLookup(
        QStringLiteral("createVoiceRecordingMessage"), QVariant(), [recording, conversation]() -> QVariant {
            if (!recording || !conversation)
                return QVariant();
            const auto message = conversation->createVoiceRecordingMessage(recording->getRecorder());
            if (!message)
                return QVariant();
            return QVariant::fromValue<QObject *>(new ChatMessageGui(ChatMessageCore::create(message)));
        });
}

void forwardMessageTo(ChatMessageGui *message, ChatGui *chat) {
    const auto conversation = chatModel(chat);
    const auto forwarded = messageModel(message);
    if (!conversation || !forwarded) {
        // If both are missing, only the message's error is told.
        const QString reason = !forwarded ? text("chat_message_forward_error") : text("chat_error");
        showError("info_popup_error_title", text("info_popup_forward_message_error").arg(reason));
        return;
    }
    postToEngine([conversation, forwarded]() {
        guard("forwardMessageTo");
        // The creation can fail after the checks above have passed; as this runs in the SDK
        // thread, the popup goes through postError().
        if (const auto created = conversation->createForwardMessage(forwarded->getMonitor()))
            created->send();
        else
            postError("info_popup_error_title", "info_popup_send_forward_message_error_message");
    });
}

void sendReplyMessage(ChatMessageGui *message, ChatGui *chat, const QString &replyText, const QVariantList &files) {
    // The posted work reports its outcome through this object, possibly after QML has let go of
    // the chat handle, so it is held by shared pointer.
    const QSharedPointer<ChatCore> chatCore = chat ? chat->getSharedCore() : nullptr;
    const auto conversation = chatModel(chat);
    const auto repliedTo = messageModel(message);
    if (!conversation || !repliedTo) {
        const QString reason = !repliedTo ? text("chat_message_reply_error") : text("chat_error");
        const QString failure = text("info_popup_reply_message_error").arg(reason);
        showError("info_popup_error_title", failure);
        // Besides the popup, the conversation itself learns of the failure, provided there is one
        // to tell.
        if (chatCore)
            emit chatCore->messageSendFailed(failure);
        return;
    }
    QList<std::shared_ptr<ChatMessageContentModel>> contents;
    // Entries that are not content handles, or that have no core, are skipped, so fewer contents
    // than files may result. The handles are read here and the posted work sees only the models.
    for (const QVariant &file : files) {
        auto handle = qobject_cast<ChatMessageContentGui *>(file.value<QObject *>());
        if (auto core = handle ? handle->getCore() : nullptr)
            contents.append(core->getContentModel());
    }
    // Each way out of this work calls reportSend() once: with an error text when nothing was sent,
    // with an empty text after the sending.
    postToEngine([chatCore, conversation, repliedTo, replyText, contents]() {
        guard("sendReplyMessage");
        // Checked before a message exists, so that a reply never goes out stripped of its files. A
        // reply of text alone passes without a file server.
        if (!contents.isEmpty() && !conversation->canSendFiles()) {
            qWarning().noquote() << "[Utils] No file-transfer server is set: the reply is not sent";
            chatCore->reportSend(QCoreApplication::translate("ChatCore", "chat_message_no_file_server_error"));
            return;
        }
        const auto reply = conversation->createReplyMessage(repliedTo->getMonitor());
        if (!reply) {
            chatCore->reportSend(text("info_popup_send_reply_message_error_message"));
            return;
        }
        reply->addUtf8TextContent(TextBridge::toStdString(replyText));
        // The files follow the text in the order given, and a null model is passed over. send()
        // comes after the loop because the message must be complete by then.
        for (const auto &content : contents)
            if (content)
                reply->addFileContent(content->getContent());
        reply->send();
        chatCore->reportSend(QString());
    });
}

void sendVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat) {
    const auto conversation = chatModel(chat);
    const auto recording = recorderModel(recorder);
    if (!conversation || !recording) {
        // The recorder's error comes first when both are missing.
        const QString reason = !recording ? text("recorder_error") : text("chat_error");
        showError("info_popup_error_title", text("info_popup_send_voice_message_error_message").arg(reason));
        return;
    }
    postToEngine([conversation, recording]() {
        guard("sendVoiceRecordingMessage");
        if (const auto message = conversation->createVoiceRecordingMessage(recording->getRecorder()))
            message->send();
        else
            InformationPopup::show(text("info_popup_error_title"),
                                   text("info_popup_send_voice_message_sending_error_message"), false, nullptr);
    });
}

void openChat(ChatGui *chat) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: openChat"));
    auto window = Windows::mainWindow();
    if (window) {
        // The user asked to see it: a minimized window comes back as it was before.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        Windows::smartShow(window);
    }
    ChatCore *core = chat ? chat->getCore() : nullptr;
    auto sdkThread = Thread::getParlovoxThread();
    QObject *context = sdkThread ? sdkThread->getContextObject() : nullptr;
    // The window has been shown by now even if there is no conversation to open; only the steps
    // below need all three.
    if (!window || !core || !context)
        return;
    emit core->messageOpen();
    // The account is looked up again by this text in the SDK thread, so the work needs neither the
    // handle nor an account object from here.
    const QString localAddress = core->getLocalAddress();
    const QSharedPointer<ChatCore> shared = chat->getSharedCore();
    CrossThread::post(context, [localAddress, shared]() {
        const auto account = ToolModel::findAccount(localAddress);
        // Without an account for that address it ends here: the window is in front, but no
        // conversation opens in it.
        if (!account)
            return;
        const auto coreModel = CoreModel::getInstance();
        const auto sdkCore = coreModel ? coreModel->getCore() : nullptr;
        const auto defaultAccount = sdkCore ? sdkCore->getDefaultAccount() : nullptr;
        // Opened at once if the account is already the default or there is no default. A missing
        // core counts as no default, so both coreModel and sdkCore are set from here on.
        if (!defaultAccount || defaultAccount == account) {
            callOpenChat(shared);
            return;
        }
        // Opened once the engine reports the switch, and only that once.
        QObject::connect(
            coreModel.get(), &CoreModel::defaultAccountChanged, coreModel.get(), [shared]() { callOpenChat(shared); },
            Qt::SingleShotConnection);
        // Comes after the connection: a change reported during this very call would otherwise be
        // missed and the conversation would not open.
        sdkCore->setDefaultAccount(account);
    });
}

void openContactAtAddress(const QString &address) {
    const auto coreModel = CoreModel::getInstance();
    auto app = App::getInstance();
    if (!coreModel || !app)
        return;
    // The App may be gone by the time the engine work runs; the pointer is then null and the
    // answer is dropped.
    QPointer<App> guardedApp(app);
    CrossThread::post(coreModel.get(), [address, guardedApp]() {
        // Only this yes or no goes back to the GUI thread; the contact found stays in the SDK
        // thread.
        const bool known = ToolModel::findFriendByAddress(address) != nullptr;
        if (!guardedApp)
            return;
        CrossThread::post(guardedApp.data(), [address, known]() {
            auto window = Windows::mainWindow();
            if (!window)
                return;
            // A known contact's page gets the address alone. The creation page gets two arguments,
            // an empty text and then the address, and their order must match the window's method.
            if (known)
                QMetaObject::invokeMethod(window, "displayContactPage", Q_ARG(QVariant, QVariant(address)));
            else
                QMetaObject::invokeMethod(window, "displayCreateContactPage", Q_ARG(QVariant, QVariant(QString())),
                                          Q_ARG(QVariant, QVariant(address)));
        });
    });
}

} // namespace ConversationRequests
