#pragma once

#include <QRegularExpression>
#include <QString>

// The small tests and changes the interface makes on a message text it is writing or showing.
namespace MessageText {
// The part is plain text, not a pattern; both it and the text come out HTML-escaped.
QString boldTextPart(const QString &text, const QString &part);
bool isEmptyMessage(const QString &message);
bool isInteger(const QString &text);
bool isValidUrl(const QString &url);
bool matchesFormat(const QString &toMatch, const QRegularExpression &regExp);

// What one bubble lays out of a message text may cost at most this much: a character counts one, an emoji
// EmojiCost, for the font engine decodes an emoji's colour picture at every layout. A whole message of the largest
// size would hold the interface for seconds.
constexpr int ShownTextBudget = 4000;
// A preview on one line, in the conversation list or a notification, shows far less.
constexpr int PreviewBudget = 1000;
constexpr int EmojiCost = 200;
// The start of text within the budget, cut between two characters as they show (an emoji sequence stays whole),
// followed by an ellipsis when it was cut; the whole text when it fits.
QString shownPart(const QString &text, int budget = ShownTextBudget);
} // namespace MessageText
