/*
 * Turns the files shared in a conversation into model rows, crossing threads twice to do it.
 * Setting another conversation emits lUpdate, which leads to reload; reload takes the chat model,
 * builds the content cores in the SDK thread, then returns to the GUI thread to replace the rows.
 * Instances have to come from create, because setSelf makes the connection that carries both
 * crossings.
 */
#include "ChatMessageFileList.hpp"

#include "App.hpp"
#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "Thread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/core/CoreModel.hpp"

#include <QJSEngine>

#include <parlovox/content.hh>

QSharedPointer<ChatMessageFileList> ChatMessageFileList::create() {
    QSharedPointer<ChatMessageFileList> list(new ChatMessageFileList(nullptr), &QObject::deleteLater);
    list->setSelf(list);
    list->moveToThread(App::getInstance()->thread());
    return list;
}

ChatMessageFileList::ChatMessageFileList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ChatMessageFileList::~ChatMessageFileList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    beginResetModel();
    mList.clear();
    endResetModel();
    mModelConnection = nullptr;
    mChatCore = nullptr;
}

void ChatMessageFileList::setSelf(QSharedPointer<ChatMessageFileList> me) {
    mModelConnection = SafeConnection<ChatMessageFileList, CoreModel>::create(me, CoreModel::getInstance());
    mModelConnection->makeConnectToModel(&ChatMessageFileList::lUpdate, [this]() { reload(); });
}

void ChatMessageFileList::setChatCore(QSharedPointer<ChatCore> chatCore) {
    // Setting the conversation already shown neither reads its files again nor tells the view of a
    // change.
    if (mChatCore == chatCore)
        return;
    mChatCore = std::move(chatCore);
    emit lUpdate();
    emit chatChanged();
}

QSharedPointer<ChatCore> ChatMessageFileList::getChatCore() const {
    return mChatCore;
}

void ChatMessageFileList::reload() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    auto chatModel = mChatCore ? mChatCore->getModel() : nullptr;
    // With no conversation, or one without a model, there is nothing to read in the SDK thread, so
    // the rows are emptied at once.
    if (!chatModel) {
        resetData();
        return;
    }
    auto connection = mModelConnection.get();
    // The lambda holds its own reference to the chat model, so the model outlives a change of
    // conversation made while the files are being read.
    connection->invokeToModel([this, connection, chatModel]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        QList<QSharedPointer<QObject>> files;
        // Medias then documents, each in the engine's order; what a row shows is decided by its file alone.
        for (const auto &contents : {chatModel->getSharedMedias(), chatModel->getSharedDocuments()})
            for (const auto &content : contents)
                if (content && !content->isVoiceRecording())
                    files.append(ChatMessageContentCore::create(content, nullptr).template objectCast<QObject>());
        connection->invokeToCore([this, files]() { resetData(files); });
    });
}

QVariant ChatMessageFileList::data(const QModelIndex &index, int role) const {
    // A row that hasElement refuses gives a null content and so an invalid variant; otherwise each
    // read makes a new handle.
    auto content =
        qSharedPointerObjectCast<ChatMessageContentCore>(hasElement(index, role) ? mList.at(index.row()) : nullptr);
    if (!content)
        return QVariant();
    return QVariant::fromValue(new ChatMessageContentGui(content));
}
