#pragma once

#include "AbstractObject.hpp"
#include "ImdnStatus.hpp"
#include "Reaction.hpp"
#include "SafeConnection.hpp"
#include "cores/chat/content/ChatMessageContentGui.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ChatMessageModel;

namespace parlovox {
class ChatMessage;
} // namespace parlovox

// One chat message as the interface sees it, in the GUI thread: built once from the engine's message in the SDK
// thread, then changed only by its model's events. Requests from QML are l-methods carried out by the model.
class ChatMessageCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageCore)

    Q_PROPERTY(QDateTime timestamp READ getTimestamp CONSTANT FINAL)
    Q_PROPERTY(QString text READ getText WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString utf8Text READ getUtf8Text CONSTANT FINAL)
    Q_PROPERTY(bool hasTextContent READ getHasTextContent CONSTANT FINAL)
    Q_PROPERTY(QString peerAddress READ getPeerAddress CONSTANT FINAL)
    Q_PROPERTY(QString fromAddress READ getFromAddress CONSTANT FINAL)
    Q_PROPERTY(QString toAddress READ getToAddress CONSTANT FINAL)
    Q_PROPERTY(QString peerName READ getPeerName CONSTANT FINAL)
    Q_PROPERTY(QString fromName READ getFromName CONSTANT FINAL)
    Q_PROPERTY(QString totalReactionsLabel READ getTotalReactionsLabel CONSTANT FINAL)
    Q_PROPERTY(ParlovoxEnums::ChatMessageState messageState READ getMessageState WRITE setMessageState NOTIFY
                   messageStateChanged FINAL)
    Q_PROPERTY(bool isRemoteMessage READ isRemoteMessage CONSTANT FINAL)
    Q_PROPERTY(bool isFromChatGroup READ isFromChatGroup CONSTANT FINAL)
    Q_PROPERTY(bool isEphemeral READ isEphemeral CONSTANT FINAL)
    Q_PROPERTY(int ephemeralDuration READ getEphemeralDuration WRITE setEphemeralDuration NOTIFY
                   ephemeralDurationChanged FINAL)
    Q_PROPERTY(bool isRead READ isRead WRITE setIsRead NOTIFY isReadChanged FINAL)
    Q_PROPERTY(QString ownReaction READ getOwnReaction WRITE setOwnReaction NOTIFY messageReactionChanged FINAL)
    Q_PROPERTY(QStringList imdnStatusListAsString READ getImdnStatusListAsString NOTIFY imdnStatusListChanged FINAL)
    Q_PROPERTY(QList<ImdnStatus> imdnStatusList READ getImdnStatusList NOTIFY imdnStatusListChanged FINAL)
    Q_PROPERTY(QVariantList imdnStatusAsSingletons READ getImdnStatusAsSingletons NOTIFY imdnStatusListChanged FINAL)
    Q_PROPERTY(QList<Reaction> reactions READ getReactions WRITE setReactions NOTIFY messageReactionChanged FINAL)
    Q_PROPERTY(QList<QVariant> reactionsSingleton READ getReactionsSingleton NOTIFY singletonReactionMapChanged FINAL)
    Q_PROPERTY(QStringList reactionsSingletonAsStrings READ getReactionsSingletonAsStrings NOTIFY
                   singletonReactionMapChanged FINAL)
    Q_PROPERTY(bool isForward READ isForward CONSTANT FINAL)
    Q_PROPERTY(bool isReply READ isReply CONSTANT FINAL)
    Q_PROPERTY(QString replyText READ getReplyText CONSTANT FINAL)
    Q_PROPERTY(QString repliedToName READ getRepliedToName CONSTANT FINAL)
    Q_PROPERTY(bool hasFileContent READ hasFileContent CONSTANT FINAL)
    Q_PROPERTY(bool isVoiceRecording READ isVoiceRecording CONSTANT FINAL)
    Q_PROPERTY(bool isCalendarInvite READ isCalendarInvite CONSTANT FINAL)

public:
    // SDK thread: builds the core and its model, wires them and moves the core to the GUI thread.
    static QSharedPointer<ChatMessageCore> create(const std::shared_ptr<parlovox::ChatMessage> &chatmessage);

    explicit ChatMessageCore(const std::shared_ptr<parlovox::ChatMessage> &chatmessage);
    ~ChatMessageCore() override;

    void setSelf(QSharedPointer<ChatMessageCore> me);
    // Used in the SDK thread only.
    std::shared_ptr<ChatMessageModel> getModel() const { return mChatMessageModel; }

    QDateTime getTimestamp() const { return mTimestamp; }
    QString getText() const { return mText; }
    void setText(const QString &text);
    QString getUtf8Text() const { return mUtf8Text; }
    bool getHasTextContent() const { return mHasTextContent; }
    QString getPeerAddress() const { return mPeerAddress; }
    QString getFromAddress() const { return mFromAddress; }
    QString getToAddress() const { return mToAddress; }
    QString getPeerName() const { return mPeerName; }
    QString getFromName() const { return mFromName; }
    QString getTotalReactionsLabel() const;

    ParlovoxEnums::ChatMessageState getMessageState() const { return mMessageState; }
    void setMessageState(ParlovoxEnums::ChatMessageState state);
    bool isRemoteMessage() const { return mIsRemoteMessage; }
    bool isFromChatGroup() const { return mIsFromChatGroup; }
    bool isEphemeral() const { return mIsEphemeral; }
    int getEphemeralDuration() const { return mEphemeralDuration; }
    void setEphemeralDuration(int duration);
    bool isRead() const { return mIsRead; }
    void setIsRead(bool read);
    bool isForward() const { return mIsForward; }
    bool isReply() const { return mIsReply; }
    QString getReplyText() const { return mReplyText; }
    QString getRepliedToName() const { return mRepliedToName; }
    bool hasFileContent() const { return mHasFileContent; }
    bool isVoiceRecording() const { return mIsVoiceRecording; }
    bool isCalendarInvite() const { return mIsCalendarInvite; }

    // Delivery state per participant. SDK thread: read the engine's lists, grouped read, received, sent, failed.
    QList<ImdnStatus> computeDeliveryStatus(const std::shared_ptr<parlovox::ChatMessage> &message) const;
    QList<ImdnStatus> getImdnStatusList() const { return mImdnStatusList; }
    void setImdnStatusList(const QList<ImdnStatus> &list);
    // One {state, count} per delivery state, the four of them always first and in the same order.
    QVariantList getImdnStatusAsSingletons() const;
    // One "state count" label per entry of getImdnStatusAsSingletons(), in its order.
    QStringList getImdnStatusListAsString() const;

    QString getOwnReaction() const { return mOwnReaction; }
    void setOwnReaction(const QString &reaction);
    QList<Reaction> getReactions() const { return mReactions; }
    void setReactions(const QList<Reaction> &reactions);
    void removeReaction(const QString &address);
    // One {body, count} per distinct reaction text.
    QList<QVariant> getReactionsSingleton() const { return mReactionsSingletonMap; }
    // The total label with the count of all reactions, then one "body count" label per summary entry.
    QStringList getReactionsSingletonAsStrings() const;
    void resetReactionsSingleton();

    QList<QSharedPointer<ChatMessageContentCore>> getChatMessageContentList() const { return mChatMessageContentList; }
    // A new handle at each call, over no core when the message holds no voice recording.
    Q_INVOKABLE ChatMessageContentGui *getVoiceRecordingContent() const;
    // New handles over the contents of one kind (a ChatMessageContentProxy::FilterContentType), in the message's
    // order. The contents of a message never change, nor does the kind of a text, voice or invitation content: a
    // bubble lists those once rather than filtering a model of its own.
    Q_INVOKABLE QVariantList getContentsOfKind(int kind) const;

signals:
    void textChanged(QString text);
    void utf8TextChanged(QString text);
    void isReadChanged(bool read);
    void isRemoteMessageChanged(bool isRemote);
    void messageStateChanged();
    void imdnStatusListChanged();
    void messageReactionChanged();
    void singletonReactionMapChanged();
    void ephemeralDurationChanged(int duration);

    void lDelete();
    void deleted();
    void lMarkAsRead();
    void readChanged();
    void lSendReaction(const QString &reaction);
    void lRemoveReaction();
    void lSend();

private:
    void connectFileTransfers();
    void reactionsChanged();
    void markAsReadWhenActive();
    void applyFileTransfer(int contentIndex, bool terminated, quint64 offset);

    QString mText;
    QString mUtf8Text;
    bool mHasTextContent = false;
    QString mPeerAddress;
    QString mFromAddress;
    QString mToAddress;
    QString mFromName;
    QString mPeerName;
    QString mOwnReaction;
    QList<Reaction> mReactions;
    QList<ImdnStatus> mImdnStatusList;
    QList<QVariant> mReactionsSingletonMap;
    QDateTime mTimestamp;
    bool mIsRemoteMessage = false;
    bool mIsFromChatGroup = false;
    bool mIsRead = false;
    bool mIsForward = false;
    bool mIsReply = false;
    QString mReplyText;
    QString mRepliedToName;
    bool mHasFileContent = false;
    bool mIsCalendarInvite = false;
    bool mIsVoiceRecording = false;
    bool mIsEphemeral = false;
    int mEphemeralDuration = 0;
    ParlovoxEnums::ChatMessageState mMessageState = ParlovoxEnums::ChatMessageState::StateIdle;
    QList<QSharedPointer<ChatMessageContentCore>> mChatMessageContentList;
    QSharedPointer<ChatMessageContentCore> mVoiceRecordingContent;
    std::shared_ptr<ChatMessageModel> mChatMessageModel;
    QSharedPointer<SafeConnection<ChatMessageCore, ChatMessageModel>> mChatModelConnection;
};
