/*
 * Holds the reactions to one message as model rows, replaced as a whole by setReactions; create()
 * gives the list to the application's thread, where deleteLater then destroys it, as the
 * destructor's thread check requires.
 */
#include "EmojiList.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

QSharedPointer<EmojiList> EmojiList::create() {
    QSharedPointer<EmojiList> list(new EmojiList(), &QObject::deleteLater);
    if (auto app = App::getInstance())
        list->moveToThread(app->thread());
    return list;
}

EmojiList::EmojiList() : AbstractListProxy<Reaction>(nullptr) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

EmojiList::~EmojiList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void EmojiList::setReactions(const QList<Reaction> &reactions) {
    resetData(reactions);
}

QList<Reaction> EmojiList::getReactions() const {
    return mList;
}
