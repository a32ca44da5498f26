#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "cores/chat/content/ChatMessageContentCore.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "cores/conference/ParticipantCore.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>

class ChatModel;
class CoreModel;

namespace parlovox {
class ChatRoom;
class Friend;
} // namespace parlovox

// One conversation as the interface sees it, in the GUI thread. QML asks for work with the l-signals, which the
// conversation's model carries out in the SDK thread; the room's changes come back as property changes.
class ChatCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ChatCore)

    Q_PROPERTY(QString title READ getTitle WRITE setTitle NOTIFY titleChanged FINAL)
    // A group room's engine identifier names its server address once the server made it.
    Q_PROPERTY(QString identifier READ getIdentifier NOTIFY identifierChanged FINAL)
    // Set again once a one-to-one conference room tells who the other party is.
    Q_PROPERTY(QString peerAddress READ getPeerAddress NOTIFY peerAddressChanged FINAL)
    Q_PROPERTY(QString chatRoomAddress READ getChatRoomAddress CONSTANT FINAL)
    // The text from which the avatar draws its initials, not a picture.
    Q_PROPERTY(QString avatarUri READ getAvatarUri WRITE setAvatarUri NOTIFY avatarUriChanged FINAL)
    Q_PROPERTY(
        QDateTime lastUpdatedTime READ getLastUpdatedTime WRITE setLastUpdatedTime NOTIFY lastUpdatedTimeChanged FINAL)
    Q_PROPERTY(QString lastMessageText READ getLastMessageText NOTIFY lastMessageChanged FINAL)
    // A new handle at each read; null without a last message.
    Q_PROPERTY(ChatMessageGui *lastMessage READ getLastMessage NOTIFY lastMessageChanged FINAL)
    Q_PROPERTY(
        ParlovoxEnums::ChatMessageState lastMessageState READ getLastMessageState NOTIFY lastMessageChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::ChatRoomState state READ getChatRoomState NOTIFY chatRoomStateChanged FINAL)
    Q_PROPERTY(int unreadMessagesCount READ getUnreadMessagesCount WRITE setUnreadMessagesCount NOTIFY
                   unreadMessagesCountChanged FINAL)
    Q_PROPERTY(QString composingName READ getComposingName WRITE setComposingName NOTIFY composingUserChanged FINAL)
    Q_PROPERTY(
        QString composingAddress READ getComposingAddress WRITE setComposingAddress NOTIFY composingUserChanged FINAL)
    Q_PROPERTY(bool isGroupChat READ getIsGroupChat CONSTANT FINAL)
    Q_PROPERTY(bool isEncrypted READ getIsEncrypted CONSTANT FINAL)
    Q_PROPERTY(bool isReadOnly READ getIsReadOnly WRITE setIsReadOnly NOTIFY readOnlyChanged FINAL)
    Q_PROPERTY(bool isSecured READ getIsSecured WRITE setIsSecured NOTIFY isSecuredChanged FINAL)
    Q_PROPERTY(bool isBasic READ getIsBasic CONSTANT FINAL)
    // A basic room whose account sends plain bodies: receipts, reactions, replies and lifetimes do not travel in it.
    Q_PROPERTY(bool plainMessages READ getPlainMessages CONSTANT FINAL)
    // The composer's unsent draft.
    Q_PROPERTY(QString sendingText READ getSendingText WRITE setSendingText NOTIFY sendingTextChanged FINAL)
    Q_PROPERTY(bool ephemeralEnabled READ getEphemeralEnabled NOTIFY ephemeralEnabledChanged FINAL)
    // Writing one of these three asks the room; the property follows when the room has taken it.
    Q_PROPERTY(int ephemeralLifetime READ getEphemeralLifetime WRITE lSetEphemeralLifetime NOTIFY
                   ephemeralLifetimeChanged FINAL)
    Q_PROPERTY(bool muted READ getMuted WRITE lSetMuted NOTIFY mutedChanged FINAL)
    Q_PROPERTY(QStringList participantsAddresses READ getParticipantsAddresses WRITE lSetParticipantsAddresses NOTIFY
                   participantsChanged FINAL)
    Q_PROPERTY(bool meAdmin READ getMeAdmin WRITE setMeAdmin NOTIFY meAdminChanged FINAL)
    // New handles at each read, the local participant last.
    Q_PROPERTY(QVariantList participants READ getParticipantsGui NOTIFY participantsChanged FINAL)
    // Stays empty: the shared files have lists of their own.
    Q_PROPERTY(QList<QSharedPointer<ChatMessageContentCore>> fileList READ getFileList NOTIFY fileListChanged FINAL)

public:
    // SDK thread: builds the core and its model, wires them and moves the core to the GUI thread.
    static QSharedPointer<ChatCore> create(const std::shared_ptr<parlovox::ChatRoom> &chatRoom);

    explicit ChatCore(const std::shared_ptr<parlovox::ChatRoom> &chatRoom);
    ~ChatCore() override;

    void setSelf(QSharedPointer<ChatCore> me);
    // The model itself is used in the SDK thread only.
    std::shared_ptr<ChatModel> getModel() const;

    QString getTitle() const;
    QString getIdentifier() const;
    QString getPeerAddress() const;
    QString getChatRoomAddress() const;
    QString getAvatarUri() const;
    QDateTime getLastUpdatedTime() const;
    QString getLastMessageText() const;
    ChatMessageGui *getLastMessage() const;
    QSharedPointer<ChatMessageCore> getLastMessageCore() const;
    ParlovoxEnums::ChatMessageState getLastMessageState() const;
    ParlovoxEnums::ChatRoomState getChatRoomState() const;
    int getUnreadMessagesCount() const;
    QString getComposingName() const;
    QString getComposingAddress() const;
    bool getIsGroupChat() const;
    bool getIsEncrypted() const;
    bool getIsReadOnly() const;
    bool getIsSecured() const;
    bool getIsBasic() const;
    bool getPlainMessages() const;
    QString getSendingText() const;
    bool getEphemeralEnabled() const;
    int getEphemeralLifetime() const;
    bool getMuted() const;
    bool getMeAdmin() const;
    QVariantList getParticipantsGui() const;
    QStringList getParticipantsAddresses() const;
    QList<QSharedPointer<ChatMessageContentCore>> getFileList() const;
    QString getLocalAddress() const;
    QList<QSharedPointer<ParticipantCore>> getParticipants() const;

    void setTitle(const QString &title);
    void setAvatarUri(const QString &avatarUri);
    void setLastUpdatedTime(const QDateTime &time);
    void setUnreadMessagesCount(int count);
    void setComposingName(const QString &name);
    void setComposingAddress(const QString &address);
    void setIsReadOnly(bool readOnly);
    void setIsSecured(bool secured);
    void setMeAdmin(bool meAdmin);
    void setSendingText(const QString &text);
    void setChatRoomState(ParlovoxEnums::ChatRoomState state);
    void setIdentifier(const QString &identifier);
    void setLastMessage(QSharedPointer<ChatMessageCore> message);
    void setParticipants(QList<QSharedPointer<ParticipantCore>> participants);

    // SDK thread: the room's participants followed by the local one; new cores at every call.
    QList<QSharedPointer<ParticipantCore>> buildParticipants(const std::shared_ptr<parlovox::ChatRoom> &chatRoom) const;
    // SDK thread: the answer to a send request, told in the GUI thread: messageSent when a message went to the
    // engine, otherwise the failure's popup and messageSendFailed, so that the view keeps what was to be sent.
    void reportSend(const QString &failure);
    // SDK thread: title and avatar text again after a contact of the other party changed.
    void updateInfo(const std::shared_ptr<parlovox::Friend> &updatedFriend, bool isRemoval);

signals:
    void messageOpen();
    void lastUpdatedTimeChanged(QDateTime time);
    void lastMessageChanged();
    void titleChanged(QString title);
    void unreadMessagesCountChanged(int count);
    void eventListCleared();
    void eventsInserted(QList<QSharedPointer<EventLogCore>> list);
    void avatarUriChanged();
    // Emitted in the SDK thread when the room is deleted.
    void deleted();
    void composingUserChanged();
    void chatRoomStateChanged();
    void identifierChanged();
    void readOnlyChanged();
    void sendingTextChanged(QString text);
    void mutedChanged();
    void ephemeralEnabledChanged();
    void ephemeralLifetimeChanged();
    void meAdminChanged();
    void participantsChanged();
    void fileListChanged();
    void isSecuredChanged();
    void conferenceJoined();
    void participantAddressesChanged(bool success);
    void peerAddressChanged();
    void messageSent();
    void messageSendFailed(QString reason);

    void lDeleteMessage(ChatMessageGui *message);
    void lDelete();
    void lDeleteHistory();
    void lMarkAsRead();
    void lUpdateLastMessage();
    void lUpdateUnreadCount();
    void lUpdateLastUpdatedTime();
    void lSendTextMessage(QString message);
    void lSendMessage(QString message, QVariantList files);
    void lSendVoiceMessage();
    void lCompose();
    void lLeave();
    void lSetMuted(bool muted);
    void lSetEphemeralLifetime(int time);
    void lSetSubject(QString subject);
    void lRemoveParticipant(QString sipAddress);
    void lSetParticipantsAddresses(QStringList addresses);
    void lToggleParticipantAdminStatus(QString sipAddress);

private:
    bool computeIsSecured() const;
    void setPeerAddress(const QString &address);
    // Holds message and relays its state changes as changes of the last message.
    void relayLastMessage(QSharedPointer<ChatMessageCore> message);
    void markAsReadWhenActive();
    void wireMessageRequests();
    void wireManagementRequests();
    void wireModelUpdates();
    void wireContacts(const QSharedPointer<ChatCore> &me);

    QString mTitle;
    QString mIdentifier;
    QString mPeerAddress;
    // The peer address as the SDK thread last computed it, for the contact look-ups made there.
    QString mModelPeerAddress;
    QString mChatRoomAddress;
    QString mAvatarUri;
    QString mLocalAddress;
    QDateTime mLastUpdatedTime;
    ParlovoxEnums::ChatRoomState mChatRoomState = ParlovoxEnums::ChatRoomState::None;
    int mUnreadMessagesCount = 0;
    QString mComposingName;
    QString mComposingAddress;
    bool mIsGroupChat = false;
    bool mIsEncrypted = false;
    bool mIsReadOnly = false;
    bool mIsSecured = false;
    bool mIsBasic = false;
    bool mPlainMessages = false;
    QString mSendingText;
    bool mEphemeralEnabled = false;
    int mEphemeralLifetime = 0;
    bool mMuted = false;
    bool mMeAdmin = false;
    QList<QSharedPointer<ParticipantCore>> mParticipants;
    QList<QSharedPointer<ChatMessageContentCore>> mFileList;
    QSharedPointer<ChatMessageCore> mLastMessage;
    std::shared_ptr<ChatModel> mChatModel;
    QSharedPointer<SafeConnection<ChatCore, ChatModel>> mChatModelConnection;
    QSharedPointer<SafeConnection<ChatCore, CoreModel>> mCoreModelConnection;
};
