#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// The expressions that find links (IRIs and "www." addresses) and participant mentions in a text,
// and the routine that cuts a text into the pieces that match them and the pieces between.
class UriTools {
public:
    struct Part {
        bool matched = false;
        QString text;

        bool operator==(const Part &other) const = default;
    };

    UriTools();

    // Consecutive pieces whose texts, joined, give the text back; never two unmatched pieces in a row.
    static QList<Part> split(const QString &text, QRegularExpression expression);
    static QList<Part> splitUris(const QString &text);
    static QList<Part> splitMentions(const QString &text);

    static QRegularExpression getLinkExpression();
    static QRegularExpression getMentionExpression();

    void buildRegularExpressions();

private:
    QRegularExpression mLinkExpression;
    QRegularExpression mMentionExpression;
};
