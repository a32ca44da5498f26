#pragma once

#include <QString>
#include <QVariantMap>

#include <list>
#include <memory>

namespace parlovox {
class Address;
} // namespace parlovox

// Message text shown as rich text. SDK thread.
namespace MessageRichText {
// Escaped, links and mentions of the given participants made clickable, the searched part in bold.
QString encode(const QString &text, const QString &textPartToBold, const QVariantMap &options,
               const std::list<std::shared_ptr<const parlovox::Address>> &participants);
QString boldPart(const QString &text, const QString &term);
} // namespace MessageRichText
