/*
 * Shows the participants of a chat as rows, using the participant cores that the chat core already
 * holds. Setting a chat moves the signal connection from the old core to the new one and fills the
 * rows at once; each later participantsChanged empties and refills them.
 */
#include "ParticipantInfoList.hpp"

#include "App.hpp"
#include "ParticipantCore.hpp"
#include "ParticipantGui.hpp"
#include "Thread.hpp"
#include "cores/chat/ChatCore.hpp"

#include <QDebug>
#include <QJSEngine>

QSharedPointer<ParticipantInfoList> ParticipantInfoList::create() {
    QSharedPointer<ParticipantInfoList> list(new ParticipantInfoList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    return list;
}

QSharedPointer<ParticipantInfoList> ParticipantInfoList::create(const QSharedPointer<ChatCore> &chatCore) {
    auto list = create();
    list->setChatCore(chatCore);
    return list;
}

ParticipantInfoList::ParticipantInfoList(QObject *parent) : ListProxy(parent) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void ParticipantInfoList::setChatCore(const QSharedPointer<ChatCore> &chatCore) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // Without this the former chat would go on triggering rebuilds, now filled from the new one.
    if (mChatCore)
        disconnect(mChatCore.get(), &ChatCore::participantsChanged, this, &ParticipantInfoList::rebuild);
    mChatCore = chatCore;
    qDebug() << "[ParticipantInfoList] : set Chat " << mChatCore.get();
    clearData();
    // With no chat the list stays empty and nothing is connected.
    if (!mChatCore)
        return;
    connect(mChatCore.get(), &ChatCore::participantsChanged, this, &ParticipantInfoList::rebuild);
    rebuild();
}

// Needs a non-null mChatCore: it is reached only after the check in setChatCore or through a
// signal of the current core.
void ParticipantInfoList::rebuild() {
    const auto participants = mChatCore->getParticipants();
    resetData();
    for (const auto &participant : participants) {
        const int row = rowCount();
        // Rows go straight into mList, so views must be told before and after each append. Three
        // participants are announced as rows 0, 1 and 2 in turn.
        beginInsertRows(QModelIndex(), row, row);
        mList.append(participant.objectCast<QObject>());
        endInsertRows();
    }
}

QVariant ParticipantInfoList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || role != Qt::DisplayRole)
        return QVariant();
    return QVariant::fromValue(new ParticipantGui(qSharedPointerObjectCast<ParticipantCore>(mList.at(index.row()))));
}
