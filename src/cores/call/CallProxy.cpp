/*
 * Presents the call list to one view, filtered and sorted by remote address. setSourceModel links
 * the proxy to a CallList; the list's changes of current call and of call presence come back
 * queued, and the proxy's merge request is passed on to it. The filter and the order read the call
 * cores from the list by source row. The handle of the current call is fetched on first read and
 * cached until the list reports another one.
 */
#include "CallProxy.hpp"

#include "CallCore.hpp"
#include "CallGui.hpp"
#include "CallList.hpp"

#include <QJSEngine>
#include <QRegularExpression>

CallProxy::CallProxy() = default;

CallProxy::~CallProxy() = default;

CallList *CallProxy::callList() const {
    return qobject_cast<CallList *>(sourceModel());
}

void CallProxy::setSourceModel(QAbstractItemModel *model) {
    if (auto old = callList())
        disconnect(this, nullptr, old, nullptr);
    if (auto list = qobject_cast<CallList *>(model)) {
        connect(list, &CallList::currentCallChanged, this, &CallProxy::resetCurrentCall, Qt::QueuedConnection);
        connect(list, &CallList::haveCallChanged, this, &CallProxy::haveCallChanged, Qt::QueuedConnection);
        connect(this, &CallProxy::lMergeAll, list, &CallList::lMergeAll);
    }
    SortFilterProxy::setSourceModel(model);
}

// The handle is created on demand and cached. Making the proxy its parent and C++ its owner ties
// its life to resetCurrentCall or the proxy's end.
CallGui *CallProxy::getCurrentCall() {
    if (!mCurrentCall) {
        if (auto list = callList()) {
            if (auto call = list->getCurrentCall()) {
                QJSEngine::setObjectOwnership(call, QJSEngine::CppOwnership);
                call->setParent(this);
                mCurrentCall = call;
            }
        }
    }
    return mCurrentCall;
}

// The cached handle is left as it is here; it is replaced once the list announces the change.
void CallProxy::setCurrentCall(CallGui *call) {
    if (auto list = callList())
        list->setCurrentCall(call);
}

bool CallProxy::getHaveCall() const {
    auto list = callList();
    return list && list->getHaveCall();
}

void CallProxy::setShowCurrentCall(bool show) {
    if (mShowCurrentCall == show)
        return;
    mShowCurrentCall = show;
    invalidateRowsFilter();
    emit showCurrentCallChanged();
}

// deleteLater lets bindings that still use the old handle finish in this turn. The cache is
// emptied before the signal, so a reader of the new value fetches a fresh handle.
void CallProxy::resetCurrentCall() {
    if (mCurrentCall)
        mCurrentCall->deleteLater();
    mCurrentCall = nullptr;
    // Which row is left out follows the current call.
    if (!mShowCurrentCall)
        invalidateRowsFilter();
    emit currentCallChanged();
}

// The current call is tested before the text, so it stays hidden even for "*". A row without a
// core passes when everything is shown but cannot match a search.
bool CallProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    auto list = callList();
    if (!list)
        return false;
    const QString text = getFilterText();
    const bool showAll = text.isEmpty() || text == QStringLiteral("*");
    auto core = qSharedPointerObjectCast<CallCore>(list->getAt(sourceRow));
    if (!mShowCurrentCall && core && core == list->getCurrentCallCore())
        return false;
    if (showAll)
        return true;
    // Escaping makes the text literal: "a.b" finds "xa.b@host" but not "axb@host".
    const QRegularExpression search(QRegularExpression::escape(text),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption);
    return core && search.match(core->getRemoteAddress()).hasMatch();
}

// Rows lacking a core compare as neither smaller nor larger. Addresses are ordered by character
// code, so capitals come before small letters.
bool CallProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    auto list = callList();
    if (!list)
        return false;
    auto leftCore = qSharedPointerObjectCast<CallCore>(list->getAt(left.row()));
    auto rightCore = qSharedPointerObjectCast<CallCore>(list->getAt(right.row()));
    if (!leftCore || !rightCore)
        return false;
    return leftCore->getRemoteAddress() < rightCore->getRemoteAddress();
}
