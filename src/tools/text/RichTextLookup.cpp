#include "RichTextLookup.hpp"

#include "models/text/MessageRichText.hpp"
#include "tools/address/EngineLookup.hpp"

VariantObject *RichTextLookup::encode(const QString &text, const QString &textPartToBold, const QVariantMap &options) {
    return requestEngineLookup(QStringLiteral("encodeTextToQmlRichFormat"), QVariant(),
                               [text, textPartToBold, options]() {
                                   return QVariant(MessageRichText::encode(text, textPartToBold, options, {}));
                               });
}
