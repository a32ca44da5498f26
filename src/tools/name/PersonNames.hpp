#pragma once

#include <QString>

// What the interface shows of a person's name.
namespace PersonNames {
// The first letter of the first and, with letterCount above 1, the second word, in upper case; an emoji alone.
QString initials(const QString &username, int letterCount);
// The first word of the full name, and the rest.
QString givenName(const QString &fullName);
QString familyName(const QString &fullName);
} // namespace PersonNames
