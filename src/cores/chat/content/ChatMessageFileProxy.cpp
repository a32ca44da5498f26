/*
 * Filters the rows of a ChatMessageFileList by the kind of file their path names. The conversation
 * is stored in the list alone: the property setter passes it on, and the list's own signal is
 * relayed as the property's change.
 */
#include "ChatMessageFileProxy.hpp"

#include "ChatMessageContentCore.hpp"
#include "ChatMessageFileList.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "tools/Utils.hpp"

ChatMessageFileProxy::SortFilterList::SortFilterList(ChatMessageFileList *list) : SortFilterProxy(list), mList(list) {}

bool ChatMessageFileProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    const int type = getFilterType();
    if (type == static_cast<int>(FilterContentType::All))
        return true;
    auto content = qSharedPointerObjectCast<ChatMessageContentCore>(mList->getAt(sourceRow));
    if (!content)
        return false;
    const QString path = content->getFilePath();
    const bool isMedia = Utils::isVideo(path) || Utils::isImage(path) || Utils::isAnimatedImage(path);
    // The type here is not All. Medias keeps videos and images, animated or not; any other value
    // keeps the rest, so a PDF is refused for 1 and kept for 2.
    return type == static_cast<int>(FilterContentType::Medias) ? isMedia : !isMedia;
}

ChatMessageFileProxy::ChatMessageFileProxy(QObject *parent) : LimitProxy(parent) {
    mList = ChatMessageFileList::create();
    connect(mList.get(), &ChatMessageFileList::chatChanged, this, &ChatMessageFileProxy::chatGuiChanged);
    connect(this, &LimitProxy::filterTypeChanged, this, [this]() { invalidate(); });
    setFilterProxy(new SortFilterList(mList.get()));
}

ChatMessageFileProxy::~ChatMessageFileProxy() {
    // The filter has a raw pointer to the list, so it is let go while mList still holds the list.
    setFilterProxy(nullptr);
}

ChatGui *ChatMessageFileProxy::getChatGui() const {
    auto chat = mList->getChatCore();
    return chat ? new ChatGui(chat) : nullptr;
}

void ChatMessageFileProxy::setChatGui(ChatGui *chat) {
    mList->setChatCore(chat ? chat->getSharedCore() : nullptr);
}
