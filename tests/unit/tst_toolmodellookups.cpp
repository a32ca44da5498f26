/*
 * Runs the static helpers of Utils, ToolModel and Constants under Qt Test with a live SDK core
 * behind them. Pure text helpers are compared directly, from tables. Look-ups that need the core
 * hand back a VariantObject, whose value is read at once for the interim answer and then again
 * under a timed wait for the final one. Tests touch the core by passing lambdas to inSdkThread,
 * which gives back their result. The core and its friend list are shared by all tests, so what one
 * leaves there is seen by those after it.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "Thread.hpp"
#include "VariantObject.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Constants.hpp"
#include "tools/Utils.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

// The look-ups QML asks of UtilsCpp, answered in the SDK thread, and the helpers beside them.
namespace {
// Upper limit of each timed wait. The QTRY macros stop waiting as soon as their condition holds,
// so a larger value slows failing runs only.
constexpr int EventTimeoutMs = 20000;

// Asks the singleton afresh at each call, so no test keeps a core pointer. Each use in these tests
// is inside a lambda given to inSdkThread; keep new uses there too.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

std::shared_ptr<parlovox::Address> address(const std::string &text) {
    return parlovox::Factory::get()->createAddress(text);
}
} // namespace

// Qt Test runs the slots in the order they are declared. A slot ending in _data fills the table
// for the slot of the same name, which then runs once for each row.
class ToolModelLookupsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the other tests; if the core does not come on in time, Qt Test runs none of
    // them.
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([]() { return engine()->getGlobalState() == parlovox::GlobalState::On; }),
                                 EventTimeoutMs);
    }

    // The result is the time, an underscore, the first text, an underscore and the second text.
    // Underscores inside the texts are dropped, so bob_smith-2 becomes bobsmith2, while the
    // separating one stays even before an empty second text.
    void namesTimestampedFiles_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user name, no second text") << "bob_smith-2"
                                                   << ""
                                                   << "2024-03-05_14-07-09_bobsmith2_";
        QTest::newRow("every refused character goes") << "a<b>c:d\"e/f\\g|h?i*j+k"
                                                      << "x__y--z"
                                                      << "2024-03-05_14-07-09_abcdefghijk_xyz";
        QTest::newRow("dots and letters stay") << "Ann.Lee"
                                               << "rec1"
                                               << "2024-03-05_14-07-09_Ann.Lee_rec1";
    }
    void namesTimestampedFiles() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        // Month, day, minute and second have one digit, so the expected 2024-03-05_14-07-09 also
        // proves the padding with zeros.
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
        QCOMPARE(Utils::makeTimestampedFileName(first, second, when), expected);
    }

    // The rows settle two rules: each "sip:" is removed wherever it stands, and the text is cut at
    // its last at sign. So sip:alice@host turns into alice@host and then alice.
    void takesTheUserPartOfAnAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare name") << "alice"
                                   << "alice";
        QTest::newRow("sip address") << "sip:alice@host"
                                     << "alice";
        QTest::newRow("every sip: goes") << "sip:sip:x"
                                         << "x";
        QTest::newRow("cut at the last at") << "a@b@c"
                                            << "a@b";
        // In "sips:" an s stands between the p and the colon, so "sip:" does not occur in it and
        // the scheme survives the cut.
        QTest::newRow("sips keeps its scheme") << "sips:bob@host"
                                               << "sips:bob";
    }
    void takesTheUserPartOfAnAddress() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Utils::getUsername(text), expected);
    }

    // Escapes are decoded only where they form a whole UTF-8 sequence beyond ASCII: %C3%BC gives
    // ü, while a lone %C3 before the at sign is left alone.
    void showsAnAddressAsItIsRead_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters beyond ASCII") << "sip:M%C3%BCller@host"
                                              << "sip:Müller@host";
        QTest::newRow("lower-case escapes") << "sip:%c3%a9mile@host"
                                            << "sip:émile@host";
        QTest::newRow("escaped ASCII stays, lest it pass for another address") << "sip:eve%40bank.test@host"
                                                                               << "sip:eve%40bank.test@host";
        QTest::newRow("a broken sequence stays as it came") << "sip:%C3@host"
                                                            << "sip:%C3@host";
        QTest::newRow("a cut escape") << "sip:bob%C"
                                      << "sip:bob%C";
    }
    void showsAnAddressAsItIsRead() {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(Utils::getReadableAddress(address), shown);
    }

    // A scheme and angle brackets around the name are accepted. A host, a space or an empty text
    // makes the answer false.
    void recognisesUserNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("bracketed sips name") << "<sips:john.doe-1>" << true;
        QTest::newRow("plain name") << "bob_2+x" << true;
        QTest::newRow("with a host") << "john@host" << false;
        QTest::newRow("with a space") << "john doe" << false;
        QTest::newRow("empty") << "" << false;
    }
    void recognisesUserNames() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(Utils::isUsername(text), expected);
    }

    // The second argument picks an entry by its label; the third is the answer when no entry fits,
    // as with an empty list.
    void picksTheAddressToDisplay() {
        const QVariantList list{Utils::createFriendAddressVariant("work", "sip:bob@h"),
                                Utils::createFriendAddressVariant("home", "sip:robert@home")};
        QCOMPARE(Utils::getAddressToDisplay({}, {}, "sip:default@h"), QStringLiteral("sip:default@h"));
        QCOMPARE(Utils::getAddressToDisplay(list, "home", "sip:default@h"), QStringLiteral("sip:robert@home"));
        // Bob is no label in the list, and its likeness to the user part of sip:bob@h does not
        // count, so the default comes back.
        QCOMPARE(Utils::getAddressToDisplay(list, "Bob", "sip:default@h"), QStringLiteral("sip:default@h"));
        QCOMPARE(Utils::createDialPlanVariant("🇫🇷", "+33"),
                 QVariantMap({{"flag", QStringLiteral("🇫🇷")}, {"text", QStringLiteral("+33")}}));
    }

    // Both keys carry the driver and the device name joined by a colon. A null device still gives
    // both keys, with an empty id and a stand-by name, so readers of the map need no special case.
    // The device is built by hand, so no sound hardware is needed.
    void describesAudioDevices() {
        const auto device = std::make_shared<parlovox::AudioDevice>(
            "PulseAudio", "Desk speakers", static_cast<int>(parlovox::AudioDevice::Capabilities::Play));
        QCOMPARE(ToolModel::createAudioDeviceMap(device),
                 QVariantMap({{"id", QStringLiteral("PulseAudio: Desk speakers")},
                              {"display_name", QStringLiteral("PulseAudio: Desk speakers")}}));
        QCOMPARE(ToolModel::createAudioDeviceMap(nullptr),
                 QVariantMap({{"id", QString()}, {"display_name", QStringLiteral("Unknown device name")}}));
    }

    // A full address is completed at once without the engine; a bare name waits for the engine's answer.
    void interpretsAddressesForQml() {
        std::unique_ptr<VariantObject> full(Utils::interpretUrl("bob@host"));
        QCOMPARE(full->getValue().toString(), QStringLiteral("sip:bob@host"));
        // The default account lends its domain to bare names, which is why bob is later expected
        // at the domain of ann. Registration is off, so the account works without a server. The
        // account is returned so that the test can remove it.
        const auto account = inSdkThread([]() {
            auto params = engine()->createAccountParams();
            params->setIdentityAddress(address("sip:ann@quilbex7.test"));
            params->enableRegister(false);
            auto created = engine()->createAccount(params);
            engine()->addAccount(created);
            engine()->setDefaultAccount(created);
            return created;
        });
        std::unique_ptr<VariantObject> bare(Utils::interpretUrl("bob"));
        // Has to come before the timed wait: that wait runs the event loop, through which the
        // engine's answer can replace the interim text.
        QCOMPARE(bare->getValue().toString(), QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(bare->getValue().toString(), QStringLiteral("sip:bob@quilbex7.test"), EventTimeoutMs);
        // tellsWhetherAnyAccountExists expects a core without accounts at its start, so this one
        // must not outlive the test.
        inSdkThread([account]() {
            engine()->removeAccount(account);
            return true;
        });
    }

    void namesAnAddressAtOnceThenFromTheEngine() {
        // The contact is in the list before the name is asked for. It stays there for the rest of
        // the run, so other tests need addresses of their own.
        inSdkThread([]() {
            auto contact = engine()->createFriend();
            contact->setName("Gina Contact");
            contact->setAddress(address("sip:gina@quilbex7.test"));
            ToolModel::getAppFriendList()->addFriend(contact);
            return true;
        });
        std::unique_ptr<VariantObject> name(Utils::getDisplayName("sip:gina@quilbex7.test"));
        QCOMPARE(name->getValue().toString(), QStringLiteral("gina"));
        QTRY_COMPARE_WITH_TIMEOUT(name->getValue().toString(), QStringLiteral("Gina Contact"), EventTimeoutMs);
        // Without a scheme and with a port, the interim name is still just the user part.
        std::unique_ptr<VariantObject> port(Utils::getDisplayName("alice@host:5060"));
        QCOMPARE(port->getValue().toString(), QStringLiteral("alice"));
        // A text with nothing to name gives a null pointer instead of an object, so callers have
        // to check for it.
        QVERIFY(!Utils::getDisplayName("sip"));
    }

    // The picture follows the contact: empty before it exists, its photo once it is created.
    void followsTheAvatarOfAContact() {
        std::unique_ptr<VariantObject> avatar(Utils::findAvatarByAddress("sip:hugo@quilbex7.test"));
        // An invalid value means no answer yet, a valid empty string means answered without a
        // picture. Waiting for validity keeps the next check from passing too early.
        QTRY_VERIFY_WITH_TIMEOUT(avatar->getValue().isValid(), EventTimeoutMs);
        QCOMPARE(avatar->getValue().toString(), QString());
        // Attached after the first answer, so that answer is not counted and the single change
        // expected at the end is the arrival of the photo.
        QSignalSpy changed(avatar.get(), &VariantObject::valueChanged);
        // Name, address and photo are set before the contact is added and announced, so whoever
        // reacts to the signal finds it complete.
        inSdkThread([]() {
            auto contact = engine()->createFriend();
            contact->setName("Hugo");
            contact->setAddress(address("sip:hugo@quilbex7.test"));
            contact->setPhoto("file:///avatars/hugo.png");
            ToolModel::getAppFriendList()->addFriend(contact);
            // As the contacts subsystem announces the contacts it creates.
            emit CoreModel::getInstance()->friendCreated(contact);
            return true;
        });
        QTRY_COMPARE_WITH_TIMEOUT(avatar->getValue().toString(), QStringLiteral("file:///avatars/hugo.png"),
                                  EventTimeoutMs);
        QCOMPARE(changed.count(), 1);
    }

    // One object is watched through adding and removing an account, so it must update itself
    // without being asked again. The account is not made the default: its presence alone counts.
    void tellsWhetherAnyAccountExists() {
        std::unique_ptr<VariantObject> any(Utils::haveAccount());
        // Compared as a QVariant, since an unanswered, invalid value would also turn into false
        // through toBool.
        QTRY_COMPARE_WITH_TIMEOUT(any->getValue(), QVariant(false), EventTimeoutMs);
        const auto account = inSdkThread([]() {
            auto params = engine()->createAccountParams();
            params->setIdentityAddress(address("sip:ivy@quilbex7.test"));
            params->enableRegister(false);
            auto created = engine()->createAccount(params);
            engine()->addAccount(created);
            return created;
        });
        QTRY_COMPARE_WITH_TIMEOUT(any->getValue(), QVariant(true), EventTimeoutMs);
        inSdkThread([account]() {
            engine()->removeAccount(account);
            return true;
        });
        QTRY_COMPARE_WITH_TIMEOUT(any->getValue(), QVariant(false), EventTimeoutMs);
    }

    // What a QML item binds to: nothing at first, the rich text once the SDK thread has made it.
    void encodesMessageTextsForQml_data() {
        // This column holds QML source that is pasted between the brackets of the call, so quotes
        // and backslashes are escaped once for C++ and once more for QML.
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("expected");
        // U+2063 has no visible form, so it is named by its code; the result carries it between
        // the letter and the escaped bracket.
        const QString sep(QChar(0x2063));
        const QString link = "<a style=\"color:#4aa8ff;\" href=\"";
        QTest::newRow("empty") << "\"\""
                               << "";
        QTest::newRow("markup and line feed escaped") << "\"a<b> & \\\"c\\\"\\nd\""
                                                      << "a" + sep + "&lt;b&gt; &amp; &quot;c&quot;<br>d";
        // A link that ends the text is followed by an added space; in the next row the space
        // before "now" is already there and is not doubled.
        QTest::newRow("address ends the text") << "\"see https://example.org\""
                                               << "see " + link + "https://example.org\">https://example.org</a> ";
        QTest::newRow("www gets a scheme")
            << "\"www.example.org now\"" << link + "http://www.example.org\">www.example.org</a> now";
        QTest::newRow("WWW keeps its text as target")
            << "\"WWW.example.org\"" << link + "WWW.example.org\">WWW.example.org</a> ";
        QTest::newRow("no link") << "\"see https://example.org\\nbye\", \"\", {\"noLink\": true}"
                                 << "see https://example.org<br>bye";
        // Both matches take the spelling of the search text, so Hello and hello each come out as
        // HELLO in bold.
        QTest::newRow("searched part in the caller's case") << "\"Hello hello\", \"HELLO\""
                                                            << "<b>HELLO</b> <b>HELLO</b>";
        QTest::newRow("mention without a conversation") << "\"hi @bob\""
                                                        << "hi @bob";
    }

    // The call goes through a real QML binding, so the type registration and the change
    // notification of the value are tested along with the text.
    void encodesMessageTextsForQml() {
        QFETCH(QString, arguments);
        QFETCH(QString, expected);
        // The program registers its QML types when it makes its interface, soon after its core is on.
        QTRY_VERIFY_WITH_TIMEOUT(qmlTypeId("UtilsCpp", 1, 0, "UtilsCpp") >= 0, EventTimeoutMs);
        QQmlEngine qml;
        QQmlComponent component(&qml);
        component.setData(QStringLiteral("import QtQml\nimport UtilsCpp\nQtObject {\n"
                                         "    property var encoded: UtilsCpp.encodeTextToQmlRichFormat(%1)\n"
                                         "    property var value: encoded.value\n}\n")
                              .arg(arguments)
                              .toUtf8(),
                          QUrl());
        // Declared after the engine and the component, so it is destroyed before them.
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        // Nothing has run the event loop since the item was created, so the value must still be
        // undefined.
        QVERIFY(!item->property("value").isValid());
        QTRY_VERIFY_WITH_TIMEOUT(item->property("value").isValid(), EventTimeoutMs);
        QCOMPARE(item->property("value").toString(), expected);
    }

    // Emoji are compared as code points because one reaction may need several: the first is a
    // heart, 0x2764, followed by the selector 0xFE0F that asks for its colour form.
    void offersSixReactions() {
        const QStringList reactions = Constants::getReactionsList();
        QCOMPARE(reactions.size(), 6);
        QCOMPARE(reactions.first().toUcs4(), QList<uint>({0x2764, 0xFE0F}));
        const QList<uint> others{0x1F44D, 0x1F602, 0x1F62E, 0x1F622, 0x1F620};
        // The list of others starts at the second reaction, hence the shift by one.
        for (int i = 1; i < reactions.size(); ++i)
            QCOMPARE(reactions[i].toUcs4(), QList<uint>({others[i - 1]}));
        // Read by property name through the meta-object, the way QML reaches it, and expected to
        // match the static function.
        Constants constants;
        QCOMPARE(constants.property("reactionsList").toStringList(), reactions);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<ToolModelLookupsTest>(argc, argv);
}

#include "tst_toolmodellookups.moc"
