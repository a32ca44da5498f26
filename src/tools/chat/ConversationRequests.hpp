#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class CallGui;
class ChatGui;
class ChatMessageGui;
class RecorderGui;
class VariantObject;

// The conversation actions of the interface that reach beyond one conversation core: finding or creating a
// conversation, forwarding, replying and voice messages, bringing a conversation up in the main window, opening the
// contact of an address. GUI thread; the engine's part runs in the SDK thread, and a VariantObject's value fills in
// once it is done (invalid when there is no result).
namespace ConversationRequests {
// A new handle on the one-to-one conversation of the default account with the address, found or created.
VariantObject *getChatForAddress(const QString &address);
// The conversation with the other side of the call, found, or created for a call outside any meeting. Null
// without a call.
VariantObject *getCurrentCallChat(CallGui *call);
// A new group conversation with this subject; addresses that read as none are left out.
VariantObject *createGroupChat(const QString &subject, const QStringList &participantAddresses);
// A voice message of the recorder's file in the conversation, not sent.
VariantObject *createVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat);
void forwardMessageTo(ChatMessageGui *message, ChatGui *chat);
// files: ChatMessageContentGui handles; other entries are skipped.
void sendReplyMessage(ChatMessageGui *message, ChatGui *chat, const QString &text, const QVariantList &files);
void sendVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat);
// Brings the main window to the front, also without a conversation; the conversation's account becomes the default
// one first when it is another, and the main window then opens it.
void openChat(ChatGui *chat);
// The contact page of the address, or the contact creation page filled with it when no contact has it.
void openContactAtAddress(const QString &address);
} // namespace ConversationRequests
