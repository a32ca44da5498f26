#pragma once

#include "AbstractObject.hpp"
#include "EmojiList.hpp"
#include "LimitProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The reactions to one message for its reaction panel, all of them or those whose text holds one emoji: QML writes
// the message's whole reaction list and the emoji of the chosen tab. Rows keep the list's order; no paging.
class EmojiProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(EmojiProxy)
    Q_PROPERTY(QList<Reaction> reactions READ getReactions WRITE setReactions NOTIFY reactionsChanged FINAL)
    Q_PROPERTY(QString filter READ getFilter WRITE setFilter NOTIFY filterChanged FINAL)

public:
    explicit EmojiProxy(QObject *parent = nullptr);

    QList<Reaction> getReactions() const;
    void setReactions(const QList<Reaction> &reactions);

    QString getFilter() const;
    void setFilter(const QString &filter);

    // A reaction whose text contains the filter: the plain thumbs-up also keeps its toned forms.
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

signals:
    void reactionsChanged();
    void filterChanged();

private:
    QString mFilter;
    QSharedPointer<EmojiList> mList;
};
