#pragma once

#include <QString>
#include <QVariantMap>

class VariantObject;

namespace RichTextLookup {
// A message text as rich text (links, escaping, the searched part in bold), computed in the SDK thread.
// options: "noLink" true keeps addresses as plain text. GUI thread.
VariantObject *encode(const QString &text, const QString &textPartToBold, const QVariantMap &options);
} // namespace RichTextLookup
