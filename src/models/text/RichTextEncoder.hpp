#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Turns the plain text of a message into the small HTML subset that QML text items render: markup
// characters escaped, line feeds as "<br>", links for web and SIP addresses, links for mentions of
// participants, and a searched part in bold.
class RichTextEncoder {
public:
    struct Mention {
        QString address;                    // the participant's address, the target of the link
        std::optional<QString> contactName; // the display name of the contact found for that address
    };
    // The participant whose user name is the given name, or nothing.
    using MentionLookup = std::function<std::optional<Mention>(const QString &username)>;

    // Without a lookup (no conversation) mentions stay plain text.
    static QString encode(const QString &text, const QString &textPartToBold = QString(),
                          const QVariantMap &options = QVariantMap(), const MentionLookup &lookup = MentionLookup());

    static QString escape(const QString &text);
    // Puts every occurrence of the part in bold, matched case-insensitively against the visible text:
    // tags are left alone and entities are neither split nor matched by their spelling.
    static QString boldPart(const QString &richText, const QString &part);

    static QString linkColorName();
};
