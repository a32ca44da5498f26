#include "RichTextLookup.hpp"

#include "models/chat/ChatModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/address/EngineLookup.hpp"

VariantObject *RichTextLookup::encode(const QString &text, const QString &textPartToBold, const QVariantMap &options,
                                      std::shared_ptr<ChatModel> chat) {
    return requestEngineLookup(QStringLiteral("encodeTextToQmlRichFormat"), QVariant(),
                               [text, textPartToBold, options, chat]() {
                                   return QVariant(ToolModel::encodeTextToQmlRichFormat(
                                       text, textPartToBold, options, chat ? chat->getMonitor() : nullptr));
                               });
}
