/*
 * Shows QML a filtered and limited view of one content list that it creates itself. Rows pass from
 * the list through SortFilterList, which keeps the chosen kind, and then through this proxy. Edits
 * go straight to the list, and the list's change of message is passed on as chatChanged.
 */
#include "ChatMessageContentProxy.hpp"

#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "ChatMessageContentList.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"

ChatMessageContentProxy::SortFilterList::SortFilterList(ChatMessageContentList *list)
    : SortFilterProxy(list), mList(list) {}

// A row without a content is refused under every filter, even All.
bool ChatMessageContentProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    auto content = qSharedPointerObjectCast<ChatMessageContentCore>(mList->getAt(sourceRow));
    return content && isOfKind(*content, static_cast<FilterContentType>(getFilterType()));
}

bool ChatMessageContentProxy::isOfKind(const ChatMessageContentCore &content, FilterContentType filterType) {
    switch (filterType) {
    case FilterContentType::File:
        // A voice recording can also be a file, so it is ruled out here and appears under Voice
        // but not under File.
        return !content.isVoiceRecording() && (content.isFile() || content.isFileTransfer());
    case FilterContentType::Text:
        return content.isText();
    case FilterContentType::Voice:
        return content.isVoiceRecording();
    case FilterContentType::Conference:
        return content.isCalendar();
    case FilterContentType::All:
        return true;
    case FilterContentType::Unknown:
        break;
    }
    // Reached by Unknown and by any number outside the enumeration, since the filter type is cast
    // from a plain value: such a filter shows nothing.
    return false;
}

ChatMessageContentProxy::ChatMessageContentProxy(QObject *parent) : LimitProxy(parent) {
    mList = ChatMessageContentList::create();
    setSourceModel(mList.get());
    connect(mList.get(), &ChatMessageContentList::chatMessageChanged, this, &ChatMessageContentProxy::chatChanged);
}

ChatMessageContentProxy::~ChatMessageContentProxy() {
    setFilterProxy(nullptr);
}

// Puts a new filter between the list and this proxy. Any model other than a content list is
// ignored and the current filter stays.
void ChatMessageContentProxy::setSourceModel(QAbstractItemModel *sourceModel) {
    auto list = qobject_cast<ChatMessageContentList *>(sourceModel);
    if (!list)
        return;
    setFilterProxy(new SortFilterList(list));
}

// The list returns a new handle at each call; without the one kept here, repeated reads would give
// QML different objects for the same message.
ChatMessageGui *ChatMessageContentProxy::getChatMessageGui() {
    // Made on the first read and kept while it stands for the list's message.
    if (!mChatMessageGui || mChatMessageGui->getCore() != mList->getChatMessageCore())
        mChatMessageGui = mList->getChatMessageGui();
    return mChatMessageGui;
}

void ChatMessageContentProxy::setChatMessageGui(ChatMessageGui *chatMessageGui) {
    mList->setChatMessageGui(chatMessageGui);
}

// Takes a row as the view shows it and maps it back twice, first to the filter and then to the
// list. If the list holds a voice recording and then a file, the File filter shows one row, and 0
// leads to list row 1. An index out of range gives null.
ChatMessageContentGui *ChatMessageContentProxy::getChatMessageContentAtIndex(int i) {
    const QModelIndex proxyIndex = index(i, 0);
    if (!proxyIndex.isValid())
        return nullptr;
    const QModelIndex filterIndex = mapToSource(proxyIndex);
    auto filter = qobject_cast<QSortFilterProxyModel *>(sourceModel());
    if (!filterIndex.isValid() || !filter)
        return nullptr;
    const QModelIndex listIndex = filter->mapToSource(filterIndex);
    if (!listIndex.isValid())
        return nullptr;
    auto content = qSharedPointerObjectCast<ChatMessageContentCore>(mList->getAt(listIndex.row()));
    return content ? new ChatMessageContentGui(content) : nullptr;
}

void ChatMessageContentProxy::addFiles(const QStringList &paths) {
    emit mList->lAddFiles(paths);
}

void ChatMessageContentProxy::removeContent(ChatMessageContentGui *contentGui) {
    // The content is passed, not the handle, so any handle over the same content removes it.
    if (contentGui)
        mList->remove(contentGui->getCore());
}

void ChatMessageContentProxy::clear() {
    mList->clearData();
}
