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
} // namespace MessageText
