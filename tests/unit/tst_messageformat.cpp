/*
 * Checks the HTML that MessageRichText::encode makes of a message text: escaping, links, mentions
 * and highlighted terms. initTestCase first puts two contacts into the application's friend list,
 * on which the mention rows depend. Each data row then passes through formatsMessageText, which
 * builds the participants and encodes the text inside the SDK thread, brings the result back and
 * compares the whole string.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/MessageRichText.hpp"
#include "models/tool/ToolModel.hpp"

#include <QTemporaryDir>
#include <QTest>

#include <list>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

namespace {
// Takes both a bare "sip:" address and the form with a quoted display name. Its callers here run
// inside the SDK thread.
std::shared_ptr<const parlovox::Address> address(const std::string &text) {
    return parlovox::Factory::get()->createAddress(text);
}

// U+2063 is an invisible separator. It is expected right before each "<" escaped as "&lt;", but
// not before "&amp;" or "&gt;". It does not show in printed output, so two strings that look alike
// may still differ by it.
const QString Sep = QString(QChar(0x2063));
// Stops inside the open href attribute; each row appends the target, the closing quote and
// bracket, the label and the end tag.
const QString Link = QStringLiteral("<a style=\"color:#4aa8ff;\" href=\"");
} // namespace

// What a message text becomes in the SDK thread, with the participants of its conversation.
class MessageFormatTest : public QObject {
    Q_OBJECT

private slots:
    // Carol is a contact whose address has a display name, Erin one whose address has none; Dave is in the
    // conversation without being a contact.
    void initTestCase() {
        // The check stays outside the lambda, which only returns a bool. If it fails, Qt Test runs
        // none of the test functions.
        QVERIFY(inSdkThread([]() {
            auto engine = CoreModel::getInstance()->getCore();
            auto list = ToolModel::getAppFriendList();
            auto carol = engine->createFriend();
            carol->setName("Carol Contact");
            // The display name differs from the contact's name, so the mention row shows which one
            // is used, and its angle brackets show that a name is escaped as well.
            carol->setAddress(address("\"Carol <C>\" <sip:carol@quilbex7.test>"));
            auto erin = engine->createFriend();
            erin->setName("Erin Contact");
            erin->setAddress(address("sip:erin@quilbex7.test"));
            return list->addFriend(carol) == parlovox::FriendList::Status::OK &&
                   list->addFriend(erin) == parlovox::FriendList::Status::OK;
        }));
    }

    void formatsMessageText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bold");
        QTest::addColumn<bool>("noLink");
        QTest::addColumn<bool>("inConversation");
        QTest::addColumn<QString>("expected");

        QTest::newRow("markup characters") << "a < b & c > d"
                                           << "" << false << false << "a " + Sep + "&lt; b &amp; c &gt; d";
        QTest::newRow("quotes and line feeds") << "say \"hi\"\nbye"
                                               << "" << false << false << "say &quot;hi&quot;<br>bye";
        // The ampersand is escaped even where the text already looks like an entity, so the reader
        // sees the characters that were typed.
        QTest::newRow("typed entity stays visible") << "&lt;"
                                                    << "" << false << false << "&amp;lt;";
        // Only the target gets the scheme; the label stays as typed.
        QTest::newRow("www gets http and the text ends with a space")
            << "see www.x.org"
            << "" << false << false << "see " + Link + "http://www.x.org\">www.x.org</a> ";
        // The link ends at the quote, so the quoted 2 falls outside it and a space is inserted
        // between them. The ampersand is escaped in both the target and the label.
        QTest::newRow("query of a link stays in its attribute")
            << "go https://x.org/a?b=1&c=\"2\" now"
            << "" << false << false
            << "go " + Link + "https://x.org/a?b=1&amp;c=\">https://x.org/a?b=1&amp;c=</a> &quot;2&quot; now";
        QTest::newRow("text glued after a link gets a space")
            << "https://x.org<b"
            << "" << false << false << Link + "https://x.org\">https://x.org</a> " + Sep + "&lt;b";
        QTest::newRow("no link still escapes")
            << "<b>www.x.org</b>"
            << "" << true << false << Sep + "&lt;b&gt;www.x.org" + Sep + "&lt;/b&gt;";
        // Carol appears under her address's display name, Dave under the user part of his address
        // because he is no contact, and zed stays plain text because no participant matches.
        QTest::newRow("mentions of contact, participant and stranger")
            << "hi @carol, @dave and @zed"
            << "" << false << true
            << "hi " + Link + "mention:sip:carol@quilbex7.test\">@Carol " + Sep + "&lt;C&gt;</a>, " + Link +
                   "mention:sip:dave@quilbex7.test\">@dave</a> and @zed";
        // Here the contact's own name is the label. Unlike a web link, a mention at the end of the
        // text gets no space after it.
        QTest::newRow("mention of a contact whose address has no name")
            << "@erin"
            << "" << false << true << Link + "mention:sip:erin@quilbex7.test\">@Erin Contact</a>";
        QTest::newRow("mentions need a conversation") << "hi @carol"
                                                      << "" << false << false << "hi @carol";
        // The search ignores case and the output takes the term's spelling, so "Hello" becomes
        // "HELLO", while the href keeps "hello.org".
        QTest::newRow("highlight in the term's capitals, never in an attribute")
            << "Hello www.hello.org"
            << "HELLO" << false << false << "<b>HELLO</b> " + Link + "http://www.hello.org\">www.<b>HELLO</b>.org</a> ";
        QTest::newRow("highlight never splits an entity") << "a & b"
                                                          << "amp" << false << false << "a &amp; b";
        // The term is compared with the typed character, and the separator and the entity are
        // wrapped together as one unit.
        QTest::newRow("highlight of a typed markup character") << "1 < 2"
                                                               << "<" << false << false << "1 <b>" + Sep + "&lt;</b> 2";
        QTest::newRow("highlight never matches a tag name")
            << "@dave"
            << "href" << false << true << Link + "mention:sip:dave@quilbex7.test\">@dave</a>";
    }
    void formatsMessageText() {
        QFETCH(QString, text);
        QFETCH(QString, bold);
        QFETCH(bool, noLink);
        QFETCH(bool, inConversation);
        QFETCH(QString, expected);
        // The lambda copies the row's values and creates the addresses itself, so the SDK objects
        // are made and used in the SDK thread and just the finished string comes out.
        const QString encoded = inSdkThread([=]() {
            std::list<std::shared_ptr<const parlovox::Address>> participants;
            if (inConversation)
                participants = {address("sip:carol@quilbex7.test"), address("sip:dave@quilbex7.test"),
                                address("sip:erin@quilbex7.test")};
            return MessageRichText::encode(text, bold, {{QStringLiteral("noLink"), noLink}}, participants);
        });
        QCOMPARE(encoded, expected);
    }
};

// Takes the place of Qt Test's usual main macro; the result of the run becomes the exit code of
// the process.
int main(int argc, char *argv[]) {
    return inprocess::run<MessageFormatTest>(argc, argv);
}

#include "tst_messageformat.moc"
