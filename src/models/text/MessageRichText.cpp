/*
 * Supplies RichTextEncoder with the one thing it cannot know, who a mentioned name is: a lookup
 * over the participants that also asks ContactFinder for a contact. Escaping, links and bold are
 * left to the encoder.
 */
#include "MessageRichText.hpp"

#include "RichTextEncoder.hpp"
#include "TextBridge.hpp"
#include "models/contact/ContactFinder.hpp"

#include <parlovox/address.hh>
#include <parlovox/friend.hh>

namespace MessageRichText {

QString encode(const QString &text, const QString &textPartToBold, const QVariantMap &options,
               const std::list<std::shared_ptr<const parlovox::Address>> &participants) {
    RichTextEncoder::MentionLookup lookup;
    // With no participants the lookup stays empty, and the encoder then skips the search for
    // mentions.
    if (!participants.empty()) {
        lookup = [&participants](const QString &username) -> std::optional<RichTextEncoder::Mention> {
            for (const auto &address : participants) {
                // The user name must match exactly, case included; the first participant that has
                // it wins.
                if (!address || TextBridge::toQString(address->getUsername()) != username)
                    continue;
                // As long as contactName stays unset, the encoder shows the mention as it was
                // typed.
                RichTextEncoder::Mention mention{TextBridge::toQString(address->asStringUriOnly()), std::nullopt};
                if (auto contact = ContactFinder::findFriend(address)) {
                    // The contact's own name stands in when its address carries no display name.
                    const auto contactAddress = contact->getAddress();
                    QString name = contactAddress ? TextBridge::toQString(contactAddress->getDisplayName()) : QString();
                    if (name.isEmpty())
                        name = TextBridge::toQString(contact->getName());
                    if (!name.isEmpty())
                        mention.contactName = name;
                }
                return mention;
            }
            return std::nullopt;
        };
    }
    return RichTextEncoder::encode(text, textPartToBold, options, lookup);
}

QString boldPart(const QString &text, const QString &term) {
    return RichTextEncoder::boldPart(text, term);
}

} // namespace MessageRichText
