/*
 * Checks how message text becomes rich-text markup, and the small text helpers around it. The
 * tests are table-driven: a slot whose name ends in _data declares typed columns and fills rows,
 * and Qt Test runs the slot of the same name once per row, where QFETCH reads the columns by name
 * and type. The encoder is tested from two sides, by comparing its markup character for character
 * and by loading that markup into a QTextDocument to see what a reader would show. The remaining
 * tests call Utils and MessageText directly with small inputs.
 */
#include "models/text/RichTextEncoder.hpp"
#include "tools/Utils.hpp"
#include "tools/text/MessageText.hpp"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// Message texts as rich text: one table of plain inputs and the exact markup they give, hostile ones included.
namespace {
// U+2063 is the invisible separator, which draws nothing. It stays in the encoded text, so the
// read-back test strips it before comparing.
const QString Sep(QChar(0x2063)); // written before every escaped "<"
// The start of a generated link up to the opening quote of its target; an expected string
// continues with the target, the closing of the tag, the shown text and the end tag.
const QString Link = "<a style=\"color:#4aa8ff;\" href=\"";

// "user|address" or "user|address|contact name", in the order of the conversation's participants.
RichTextEncoder::MentionLookup participants(const QStringList &rows) {
    // The rows are captured by value, so the lookup stays usable after the list it was built from
    // is gone.
    return [rows](const QString &username) -> std::optional<RichTextEncoder::Mention> {
        for (const QString &row : rows) {
            const QStringList fields = row.split('|');
            // A plain comparison, so case counts, and the rows are tried in order: with two rows
            // for "bob" the first one answers.
            if (fields[0] != username)
                continue;
            // Reads the second field unconditionally, so a row needs at least one "|".
            RichTextEncoder::Mention mention{fields[1], std::nullopt};
            // Without a third field the name stays unset, which is how "no contact" differs from a
            // contact with an empty name.
            if (fields.size() > 2)
                mention.contactName = fields[2];
            return mention;
        }
        return std::nullopt;
    };
}
} // namespace

class RichTextTest : public QObject {
    Q_OBJECT

private slots:
    // A row with "inConversation" false gets a default-constructed lookup, even if "members" is
    // filled. "noLink" becomes an entry of the options map.
    void encodesMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bold");
        QTest::addColumn<bool>("noLink");
        QTest::addColumn<bool>("inConversation");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("expected");
        const QStringList bob = {"bob|sip:bob@x.org"};

        QTest::newRow("empty") << ""
                               << "" << false << false << QStringList() << "";
        QTest::newRow("plain") << "hello"
                               << "" << false << false << QStringList() << "hello";
        // The characters "<", ">", "&" and the double quote turn into entities and the line feed
        // into a br element, while the apostrophe passes unchanged.
        QTest::newRow("markup characters, line feed, quotes")
            << "a<b>&\"c'\nd"
            << "" << false << false << QStringList() << "a" + Sep + "&lt;b&gt;&amp;&quot;c'<br>d";
        QTest::newRow("script element is inert")
            << "<script>alert(1)</script>"
            << "" << false << false << QStringList() << Sep + "&lt;script&gt;alert(1)" + Sep + "&lt;/script&gt;";
        // The typed ampersand is itself escaped, so "&lt;" becomes "&amp;lt;" and a reader shows
        // the four characters that were typed, not a "<".
        QTest::newRow("typed entity stays text") << "&lt;b&gt;"
                                                 << "" << false << false << QStringList() << "&amp;lt;b&amp;gt;";
        // The encoder adds a space after the closing tag of an address link. This row and the next
        // two fix when: at the end of the text and before a line feed it is added, but a space
        // already typed there is not doubled.
        QTest::newRow("link at the end gets a space")
            << "see https://example.org"
            << "" << false << false << QStringList()
            << "see " + Link + "https://example.org\">https://example.org</a> ";
        QTest::newRow("link before a line feed")
            << "https://example.org\nbye"
            << "" << false << false << QStringList() << Link + "https://example.org\">https://example.org</a> <br>bye";
        QTest::newRow("link before a space keeps one space")
            << "https://example.org bye"
            << "" << false << false << QStringList() << Link + "https://example.org\">https://example.org</a> bye";
        // The scheme goes into the target alone; the shown text stays as typed.
        QTest::newRow("www gets a scheme")
            << "www.example.org"
            << "" << false << false << QStringList() << Link + "http://www.example.org\">www.example.org</a> ";
        QTest::newRow("capital WWW keeps its text as target")
            << "WWW.EXAMPLE.ORG"
            << "" << false << false << QStringList() << Link + "WWW.EXAMPLE.ORG\">WWW.EXAMPLE.ORG</a> ";
        // The ampersand is escaped in the target as well as in the shown text; a reader turns it
        // back into a plain "&" when it takes the attribute's value.
        QTest::newRow("ampersand of a query is escaped in the target")
            << "https://x.org/?a=1&b=2"
            << "" << false << false << QStringList()
            << Link + "https://x.org/?a=1&amp;b=2\">https://x.org/?a=1&amp;b=2</a> ";
        // The address ends at the typed quote, so the target is closed by our own quote, and the
        // rest follows the link as escaped text.
        QTest::newRow("quote cannot leave the attribute")
            << "https://x.org/\"onmouseover=\"alert(1)"
            << "" << false << false << QStringList()
            << Link + "https://x.org/\">https://x.org/</a> &quot;onmouseover=&quot;alert(1)";
        // The typed tag is escaped around the link. The address begins after the first typed quote
        // and ends at the second, which is why a space stands before the second "&quot;".
        QTest::newRow("javascript link inside typed markup")
            << "<a href=\"javascript:alert(1)\">x</a>"
            << "" << false << false << QStringList()
            << Sep + "&lt;a href=&quot;" + Link + "javascript:alert(1)\">javascript:alert(1)</a> &quot;&gt;x" + Sep +
                   "&lt;/a&gt;";
        // The address stays plain text, and without a link no space is added after it, so the br
        // element follows directly.
        QTest::newRow("no link: escaped, line feeds kept")
            << "see https://example.org\n<b>"
            << "" << true << false << QStringList() << "see https://example.org<br>" + Sep + "&lt;b&gt;";
        // The participant would match, but no lookup is passed, so the text stays plain.
        QTest::newRow("mention outside a conversation") << "hi @bob"
                                                        << "" << false << false << bob << "hi @bob";
        QTest::newRow("mention of nobody in the conversation")
            << "hi @bob"
            << "" << false << true << QStringList{"alice|sip:alice@x.org"} << "hi @bob";
        // The user name ends before the "!", and unlike an address link a mention gets no space
        // after it.
        QTest::newRow("mention of a participant without contact")
            << "hi @bob!"
            << "" << false << true << bob << "hi " + Link + "mention:sip:bob@x.org\">@bob</a>!";
        // The contact's name replaces the user name after the "@", while the target keeps the
        // address. The name is escaped as typed text is, with the separator before its "<".
        QTest::newRow("mention shows the contact's name, escaped")
            << "@bob"
            << "" << false << true << QStringList{"bob|sip:bob@x.org|Bob <B> \"O\""}
            << Link + "mention:sip:bob@x.org\">@Bob " + Sep + "&lt;B&gt; &quot;O&quot;</a>";
        // The address is written inside a quoted attribute: left raw, its quote would end the
        // target early and the rest would be read as markup.
        QTest::newRow("mention address is escaped in the target")
            << "@bob"
            << "" << false << true << QStringList{"bob|sip:bob@x.org?a=\"><i>"}
            << Link + "mention:sip:bob@x.org?a=&quot;&gt;" + Sep + "&lt;i&gt;\">@bob</a>";
        QTest::newRow("user names compare with their case")
            << "@bob"
            << "" << false << true << QStringList{"Bob|sip:bob@x.org"} << "@bob";
        QTest::newRow("first matching participant")
            << "@bob"
            << "" << false << true << QStringList{"bob|sip:bob@a.org", "bob|sip:bob@b.org"}
            << Link + "mention:sip:bob@a.org\">@bob</a>";
        // A second link made here would nest one anchor inside another, so the address is taken as
        // a whole.
        QTest::newRow("mention inside a link stays in the link")
            << "https://x.org/@bob"
            << "" << false << true << bob << Link + "https://x.org/@bob\">https://x.org/@bob</a> ";
        // The noLink option holds back links for addresses, not for mentions.
        QTest::newRow("mention in a text without links")
            << "@bob hi"
            << "" << true << true << bob << Link + "mention:sip:bob@x.org\">@bob</a> hi";
        // The search ignores case, but the marked text is the caller's: "world" in the message
        // comes out as "WORLD".
        QTest::newRow("bold in the caller's case")
            << "Hello world"
            << "WORLD" << false << false << QStringList() << "Hello <b>WORLD</b>";
        // The word occurs in the target too, where inserted tags would break the address; just the
        // shown occurrence is marked.
        QTest::newRow("bold never inside a tag")
            << "see https://example.org"
            << "example" << false << false << QStringList()
            << "see " + Link + "https://example.org\">https://<b>example</b>.org</a> ";
        // The letters "amp" exist in the encoded "&amp;" but not in the typed text, so nothing is
        // marked.
        QTest::newRow("bold never splits an entity") << "a & b"
                                                     << "amp" << false << false << QStringList() << "a &amp; b";
        // A typed character counts as one unit with its encoding: the separator and the whole
        // entity land inside the b element.
        QTest::newRow("bold finds an escaped character")
            << "a<b"
            << "<" << false << false << QStringList() << "a<b>" + Sep + "&lt;</b>b";
        // The "br" of the generated line break is no match, whereas the typed one after it is.
        QTest::newRow("bold leaves line breaks alone") << "a\nbr"
                                                       << "br" << false << false << QStringList() << "a<br><b>br</b>";
        QTest::newRow("bold at both ends") << "abXab"
                                           << "ab" << false << false << QStringList() << "<b>ab</b>X<b>ab</b>";
        QTest::newRow("bold of an absent part") << "abc"
                                                << "x" << false << false << QStringList() << "abc";
        QTest::newRow("bold of a mention's shown text")
            << "@bob"
            << "bo" << false << true << bob << Link + "mention:sip:bob@x.org\">@<b>bo</b>b</a>";
    }

    void encodesMessages() {
        QFETCH(QString, text);
        QFETCH(QString, bold);
        QFETCH(bool, noLink);
        QFETCH(bool, inConversation);
        QFETCH(QStringList, members);
        QFETCH(QString, expected);
        const QVariantMap options = noLink ? QVariantMap{{"noLink", true}} : QVariantMap();
        const auto lookup = inConversation ? participants(members) : RichTextEncoder::MentionLookup();
        // An exact comparison, so a changed attribute order or an extra space fails the row even
        // if it would look the same.
        QCOMPARE(RichTextEncoder::encode(text, bold, options, lookup), expected);
    }

    // Read back by Qt's own rich-text reader, the encoded text shows everything that was typed and holds no
    // element but the links we made: no tag of the input comes alive, no attribute is left.
    void hostileInputsShowAsTyped_data() {
        QTest::addColumn<QString>("text");
        // The targets a reader finds after decoding, in order of first appearance.
        QTest::addColumn<QStringList>("links");
        QTest::newRow("script") << "<script>alert(1)</script>" << QStringList();
        QTest::newRow("formatting tags") << "<b>bold</b> <i>it</i> <br> <p>p</p><hr>" << QStringList();
        QTest::newRow("image with handler") << "<img src=x onerror=alert(1)>" << QStringList();
        QTest::newRow("closing an attribute") << "\"'><svg/onload=alert(1)>" << QStringList();
        QTest::newRow("javascript link in markup")
            << "<a href=\"javascript:alert(1)\">x</a>" << QStringList{"javascript:alert(1)"};
        QTest::newRow("quote after a link")
            << "https://x.org/\"onmouseover=\"alert(1)" << QStringList{"https://x.org/"};
        // The address stops before the "<" but keeps the comma, so the script element stays
        // outside the link as text.
        QTest::newRow("data link before markup")
            << "data:text/html,<script>alert(1)</script>" << QStringList{"data:text/html,"};
        QTest::newRow("typed entities") << "&lt;b&gt; &amp; &#60;i&#62; &quot;" << QStringList();
        QTest::newRow("www before markup") << "www.x.org/<b>" << QStringList{"http://www.x.org/"};
    }

    void hostileInputsShowAsTyped() {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QTextDocument document;
        // Encodes with the text alone, without bold part, options or lookup, so the links found
        // can come from addresses only.
        document.setHtml(RichTextEncoder::encode(text));
        QStringList anchors;
        // A fragment is a run of text with one format, so a live element of the input would show
        // up as a format of its own.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                QVERIFY(!format.isImageFormat());
                // A typed b or i element that came alive would change the weight or the slant
                // here.
                QCOMPARE(format.fontWeight(), int(QFont::Normal));
                QVERIFY(!format.fontItalic());
                if (format.isAnchor())
                    anchors.append(format.anchorHref());
            }
        }
        // One link may be split over several fragments, each reporting the same target.
        anchors.removeDuplicates();
        QCOMPARE(anchors, links);
        // A live p or hr element would start another block.
        QCOMPARE(document.blockCount(), 1);
        QString shown = document.toPlainText();
        // The encoder adds separators and a space after links, and HTML reading collapses runs of
        // spaces, so both are left out of the comparison on both sides.
        shown.remove(Sep).remove(' ');
        QCOMPARE(shown, QString(text).remove(' '));
    }

    // A link shows without the marks that reorder text, so that it reads as the address it opens; the address keeps
    // them, and a click on it asks first.
    void linksShowWithoutReorderingMarks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("right-to-left override")
            << QStringLiteral("https://127.0.0.1:8443/\u202Egnp.exe") << "https://127.0.0.1:8443/gnp.exe";
        QTest::newRow("isolates and embeddings")
            << QStringLiteral("https://x.test/\u2067a\u2069\u202Bb\u202C\u2066c\u2068d\u202Ae\u202Df")
            << "https://x.test/abcdef";
        QTest::newRow("marks") << QStringLiteral("sip:bob\u200F\u200E\u061C@x.test") << "sip:bob@x.test";
    }
    void linksShowWithoutReorderingMarks() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QTextDocument document;
        document.setHtml(RichTextEncoder::encode(text));
        QString anchorText;
        QString href;
        // Walking the first block is enough, since no row holds a line feed.
        for (auto fragment = document.begin().begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor()) {
                anchorText += fragment.fragment().text();
                href = fragment.fragment().charFormat().anchorHref();
            }
        QCOMPARE(anchorText, shown);
        // The target must still hold the marks that the shown text lost, as it equals the raw
        // input.
        QCOMPARE(href, text);
        QCOMPARE(Utils::getLinkAction(href), Utils::LinkAction::Confirm);
    }

    // This helper escapes plain text without the separator that the message encoder writes: "<"
    // gives just "&lt;".
    void boldsPartsOfPlainText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caller's case") << "Hello World"
                                       << "world"
                                       << "Hello <b>world</b>";
        QTest::newRow("both ends") << "abXab"
                                   << "AB"
                                   << "<b>AB</b>X<b>AB</b>";
        QTest::newRow("empty part still escapes") << "a<b"
                                                  << ""
                                                  << "a&lt;b";
        QTest::newRow("absent part still escapes") << "a<b"
                                                   << "x"
                                                   << "a&lt;b";
        // The part is compared as typed and escaped when written, so "<i>" is found and its
        // entities stand inside the b element.
        QTest::newRow("markup in text and part") << "<i>x</i>"
                                                 << "<i>"
                                                 << "<b>&lt;i&gt;</b>x&lt;/i&gt;";
        QTest::newRow("part is text, not a pattern") << "a.b"
                                                     << "."
                                                     << "a<b>.</b>b";
        QTest::newRow("a dot matches only a dot") << "aXb"
                                                  << "."
                                                  << "aXb";
    }

    void boldsPartsOfPlainText() {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QFETCH(QString, expected);
        QCOMPARE(Utils::boldTextPart(text, part), expected);
    }

    void recognisesEmojiOnlyTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        // White space alone passes, while the empty text above does not.
        QTest::newRow("spaces") << "   " << true;
        QTest::newRow("one emoji") << QString::fromUcs4(U"\U0001F600") << true;
        QTest::newRow("emoji, tab and line feed") << QString::fromUcs4(U"\t\U0001F600 \U0001F680\n") << true;
        QTest::newRow("sun") << QString::fromUcs4(U"\u2600") << true;
        QTest::newRow("skin tone") << QString::fromUcs4(U"\U0001F44D\U0001F3FD") << true;
        QTest::newRow("with a letter") << QString::fromUcs4(U"\U0001F600a") << false;
        // This row and the next two contain code points that the check does not accept: the
        // variation selector, the joiner and the regional indicators. One such code point makes
        // the whole text fail.
        QTest::newRow("variation selector") << QString::fromUcs4(U"\u2764\uFE0F") << false;
        QTest::newRow("zero-width joiner") << QString::fromUcs4(U"\U0001F468\u200D\U0001F469") << false;
        QTest::newRow("flag") << QString::fromUcs4(U"\U0001F1EB\U0001F1F7") << false;
    }

    void recognisesEmojiOnlyTexts() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(Utils::isOnlyEmojis(text), expected);
    }

    // A bubble lays out at most a bounded start of a text, as it shows: emoji weigh more than letters, a sequence
    // of several code points stays whole, and a cut text ends with an ellipsis.
    void showsABoundedStartOfALongText_data() {
        const QString grin = QStringLiteral("\U0001F600");
        // Three emoji held together by two joiners: five code points, but one visible sign that
        // must be kept or dropped as a whole.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        // Integer division rounds down, so this is the number of whole emoji that fit.
        const int emojiShown = MessageText::ShownTextBudget / MessageText::EmojiCost;
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("budget");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "hello 😀" << MessageText::ShownTextBudget << "hello 😀";
        QTest::newRow("letters up to the budget")
            << QString(MessageText::ShownTextBudget, QLatin1Char('a')) << MessageText::ShownTextBudget
            << QString(MessageText::ShownTextBudget, QLatin1Char('a'));
        // The ellipsis comes on top of the budget: as many letters as the budget allows are kept,
        // then one more character is added.
        QTest::newRow("letters past it") << QString(65536, QLatin1Char('a')) << MessageText::ShownTextBudget
                                         << QString(MessageText::ShownTextBudget, QLatin1Char('a')) + QChar(0x2026);
        // Each of these emoji takes four bytes in UTF-8, so 16384 of them make 65536 bytes, the
        // same size as the letters of the row above.
        QTest::newRow("the largest message of emoji")
            << grin.repeated(16384) << MessageText::ShownTextBudget << grin.repeated(emojiShown) + QChar(0x2026);
        // Its first emoji and joiner would still fit.
        QTest::newRow("a sequence is not split")
            << QString(MessageText::PreviewBudget - MessageText::EmojiCost - 1, QLatin1Char('b')) + family + "tail"
            << MessageText::PreviewBudget
            << QString(MessageText::PreviewBudget - MessageText::EmojiCost - 1, QLatin1Char('b')) + QChar(0x2026);
        QTest::newRow("a preview") << grin.repeated(1000) << MessageText::PreviewBudget
                                   << grin.repeated(MessageText::PreviewBudget / MessageText::EmojiCost) +
                                          QChar(0x2026);
    }
    void showsABoundedStartOfALongText() {
        QFETCH(QString, text);
        QFETCH(int, budget);
        QFETCH(QString, shown);
        QCOMPARE(MessageText::shownPart(text, budget), shown);
    }

    void testsMessageTexts() {
        QVERIFY(Utils::isEmptyMessage(""));
        QVERIFY(Utils::isEmptyMessage(" \n\t"));
        QVERIFY(!Utils::isEmptyMessage(" a "));

        QVERIFY(Utils::isInteger("0123"));
        QVERIFY(!Utils::isInteger(""));
        QVERIFY(!Utils::isInteger("-1"));
        QVERIFY(!Utils::isInteger("+1"));
        QVERIFY(!Utils::isInteger("12a"));
        // Arabic-Indic digits are digits to Unicode, yet they are refused.
        QVERIFY(!Utils::isInteger(QString::fromUcs4(U"\u0661\u0662\u0663")));

        QVERIFY(Utils::isValidURL("https://example.org/a?b#c"));
        QVERIFY(Utils::isValidURL("sip:alice@example.org"));
        QVERIFY(!Utils::isValidURL(""));
        // The bracket of the IPv6 host is not closed, so the address does not parse.
        QVERIFY(!Utils::isValidURL("http://[::1"));

        // The pattern may match anywhere in the text unless it is anchored, as the next line
        // shows.
        QVERIFY(Utils::stringMatchFormat("abc", QRegularExpression("b")));
        QVERIFY(!Utils::stringMatchFormat("abc", QRegularExpression("^b")));
        QVERIFY(Utils::stringMatchFormat("", QRegularExpression("")));
        // An invalid pattern matches nothing, in contrast to the empty but valid one above.
        QVERIFY(!Utils::stringMatchFormat("", QRegularExpression("(")));

        // Neither the tags nor the emoji are touched: the text comes back exactly as given.
        const QString body = QString::fromUcs4(U"<b>\U0001F600</b>");
        QCOMPARE(Utils::encodeEmojiToQmlRichFormat(body), body);
    }
};

// QTextDocument works with fonts, which need a GUI application object; this macro creates one,
// unlike the guiless variant.
QTEST_MAIN(RichTextTest)
#include "tst_richtext.moc"
