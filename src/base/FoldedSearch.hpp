#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// A filter text folded once and looked for, literally and ignoring case, in texts folded the same way: the rows'
// texts are folded once and kept, so a keystroke compares plain characters instead of folding every row again.
class FoldedSearch {
public:
    // As QString::toCaseFolded and a comparison that ignores case fold each character, one for one; ASCII without
    // a look-up in the character tables, and in place.
    static QString fold(QString text);
    static void fold(QChar *begin, QChar *end);

    FoldedSearch() = default;
    explicit FoldedSearch(const QString &text);

    bool isEmpty() const;
    bool foundIn(QStringView folded) const;
    // The rows' folded texts laid end to end, row r from starts[r] to starts[r + 1]: for each row, whether it holds
    // the search. One run over all of them skips ahead by the search's length where a row-by-row scan cannot.
    std::vector<bool> foundInEach(QStringView joined, const QList<qsizetype> &starts) const;
    // True when every text this search finds is also found by the other one.
    bool narrows(const FoldedSearch &other) const;

private:
    // Where the search is next found in a folded text from a place on, or -1.
    qsizetype indexIn(QStringView folded, qsizetype from) const;

    QString mText;
};
