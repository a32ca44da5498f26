#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class ChatModel;
class VariantObject;

namespace RichTextLookup {
// A message text as rich text (links, escaping, mentions of the conversation's participants, the searched part in
// bold), computed in the SDK thread. options: "noLink" true keeps addresses as plain text. No conversation: no
// mentions. GUI thread.
VariantObject *encode(const QString &text, const QString &textPartToBold, const QVariantMap &options,
                      std::shared_ptr<ChatModel> chat);
} // namespace RichTextLookup
