/*
 * Runs QML windows and C++ models of the application against a live SDK core, a Kamailio registrar
 * and a local HTTP server. main() writes the core's configuration before the core exists,
 * initTestCase() then starts the HTTP server and waits until the core is on, and init() empties
 * the codec directory before every test. The tests act as the user would, with clicks, keys and
 * property writes, and poll for the outcome, because the core answers asynchronously. They reach
 * the core through inSdkThread() and share that one core, so accounts added by one test must be
 * removed before the next, and the codec test needs a core that has not yet listed H264.
 */
#include "InProcessApp.hpp"
#include "Paths.hpp"
#include "SdkThread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountGui.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"
#include "cores/phonenumber/PhoneNumberProxy.hpp"
#include "models/core/CoreModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/providers/ImageProvider.hpp"
#include "tools/providers/TintedImageProvider.hpp"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/core.hh>
#include <parlovox/dial_plan.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/kamailio.hh>

using ParlovoxEnums::RegistrationState;

namespace {
// Upper bound for the waits that name it. The polling stops as soon as the condition holds, so the
// full 20 seconds are spent only when a test fails.
constexpr int EventTimeoutMs = 20000;

// Callers wrap this in inSdkThread() and copy plain results out, such as a bool, a size or
// strings, so that no object of the core is used from the test's own thread.
std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

// Asks the core itself and not a model of the interface, so the codec counts as present only once
// the core offers it. The type name is compared exactly, upper case included.
bool engineListsH264() {
    return inSdkThread([]() {
        for (const auto &type : engine()->getVideoPayloadTypes())
            if (type->getMimeType() == "H264")
                return true;
        return false;
    });
}

// Each sign-in the service starts loads the account preset first, and says so.
int gSignIns = 0;
// Filled when loginFormSignsInOnceAndTellsTheFailure() installs countSignIns. While it is null,
// messages are counted but not passed on.
QtMessageHandler gPreviousHandler = nullptr;

// Recognises a sign-in by a piece of the log text, so rewording that log line would leave the
// count at 0. Messages are still handed to the handler that was there before, which keeps them in
// the test's output.
void countSignIns(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QLatin1String("Set config on assistant")))
        ++gSignIns;
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}

// A file that cannot be opened gives an empty string and no error of its own. For the digest, the
// length check in initTestCase() turns that into a failure.
QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// Controls of the interface bound to the real engine: a settings row that re-registers an account against
// kamailio, and the codec installer offer against a plain HTTP server on loopback.
class ControlsEngineTest : public QObject {
    Q_OBJECT

    QQmlEngine mQml;
    // Declared before mServer and so destroyed after it: the directory outlives the process that
    // serves it.
    QTemporaryDir mServed;
    QProcess mServer;
    // Ends with a slash, so a file name can be appended as it stands. It is empty until the server
    // has printed its port.
    QString mBaseUrl;
    QString mArchiveName;
    // The archive's digest exactly as its side file holds it. Nothing is trimmed, so a line end in
    // that file would make 65 characters and stop the tests in initTestCase().
    QString mDigest;

    // The caller owns the returned root object, and the window goes away with the test's pointer.
    // A QML error is printed as a warning and gives null, so each test checks the result before
    // using it.
    std::unique_ptr<QObject> create(const char *file) {
        QQmlComponent component(&mQml, QUrl::fromLocalFile(QStringLiteral(CONTROLS_QML_DIR "/") + file));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

    // Made in the SDK's thread, with the two strings captured by value. The caller has to keep the
    // returned pointer for as long as the window works with the codec, because the window's
    // property receives only the bare pointer.
    QSharedPointer<DownloadablePayloadTypeCore> makeCodec(const QString &url, const QString &checksum) {
        return inSdkThread([url, checksum]() {
            return DownloadablePayloadTypeCore::create(PayloadTypeCore::Video, QStringLiteral("h264"),
                                                       QStringLiteral("H.264 decoder"), url,
                                                       QStringLiteral("libnfh264.so"), checksum);
        });
    }

    // The window's own record of the dialogs it was asked for, oldest first. Each entry joins a
    // dialog's fields with "|", as in "loading|Download in progress…|false".
    static QStringList shown(QObject *window) { return window->property("shown").toStringList(); }

    // The engine's dial plans, in its own order: country and calling code.
    static QList<QPair<QString, QString>> dialPlans() {
        // The plans are turned into strings inside the SDK's thread, so the returned list no
        // longer depends on the core's objects.
        return inSdkThread([]() {
            QList<QPair<QString, QString>> plans;
            for (const auto &plan : parlovox::Factory::get()->getDialPlans())
                plans.append({QString::fromStdString(plan->getCountry()),
                              QString::fromStdString(plan->getCountryCallingCode())});
            return plans;
        });
    }

    // Several countries can share a calling code, as with 1, so the order of dialPlans() decides.
    // A code without a plan gives an empty string, which the selector test rejects as an
    // expectation.
    static QString firstCountryWithCode(const QString &code) {
        for (const auto &plan : dialPlans())
            if (plan.second == code)
                return plan.first;
        return {};
    }

    static QString firstCountryByName() {
        QStringList countries;
        for (const auto &plan : dialPlans())
            countries.append(plan.first);
        // Compares code units and ignores the locale, the order that
        // dialPlanFilterIsLiteralAndCaseInsensitive() demands of the proxy. A locale-aware sort
        // could put an accented name first and change the expected country.
        std::sort(countries.begin(), countries.end(),
                  [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
        // value(0) gives an empty string when there are no plans, where indexing an empty list
        // would be invalid.
        return countries.value(0);
    }

    // Goes through properties and the meta-object because the selector and its model are known
    // here only as QObject. Wait until currentIndex is 0 or more before calling: a negative index
    // names no row. A row that holds no object gives null.
    static QObject *currentCountry(QObject *selector) {
        QVariant row;
        auto model = selector->property("model").value<QObject *>();
        QMetaObject::invokeMethod(model, "getAt", Q_RETURN_ARG(QVariant, row),
                                  Q_ARG(int, selector->property("currentIndex").toInt()));
        return row.value<QObject *>();
    }

private slots:
    void initTestCase() {
        mQml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The engine takes ownership of both providers, so they are not deleted here.
        mQml.addImageProvider(ImageProvider::ProviderId, new ImageProvider());
        mQml.addImageProvider(TintedImageProvider::ProviderId, new TintedImageProvider(&mQml));
        QVERIFY(mServed.isValid());
        const QString archive = QStringLiteral(NFH264_ARCHIVE);
        mArchiveName = QFileInfo(archive).fileName();
        // A copy is served, not the archive's own directory, so a request for any other name, such
        // as missing.so.bz2, gets a 404.
        QVERIFY(QFile::copy(archive, mServed.filePath(mArchiveName)));
        mDigest = readAll(archive + QStringLiteral(".sha256"));
        QCOMPARE(mDigest.size(), 64);
        // "-u" turns off Python's output buffering: into a pipe, the line naming the port would
        // otherwise stay in the buffer and the wait below would run out. Port 0 lets the system
        // pick a free port, so parallel runs do not collide.
        mServer.start(QStringLiteral("python3"),
                      {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", mServed.path()});
        QVERIFY(mServer.waitForStarted());
        static const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += QString::fromUtf8(mServer.readAllStandardOutput()), serving.match(said).hasMatch()),
            EventTimeoutMs);
        mBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(serving.match(said).captured(1));
        // The tests use the core straight away, adding accounts and reading lists, so none may
        // start before it is on.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getGlobalState(); }), parlovox::GlobalState::On,
                                  EventTimeoutMs);
    }

    void cleanupTestCase() {
        // Ends the process and waits for it, so that mServer is not destroyed while its process
        // still runs.
        mServer.terminate();
        mServer.waitForFinished();
    }

    // Called before each test and before each row of its data, so a library installed earlier
    // cannot be mistaken for the result of the current download. The directory is removed as well,
    // and an install has to create it again.
    void init() { QDir(Paths::getCodecsDirPath()).removeRecursively(); }

    // Off unregisters, on registers again: each click of the user goes to the registrar.
    void registerRowReRegistersOnTheWire() {
        // Declared outside the try block so that the registrar lives until the end of the test. A
        // failed start throws, and the catch turns that into a test failure with the reason.
        std::unique_ptr<testpeers::Kamailio> kamailio;
        try {
            testpeers::Kamailio::Options options;
            options.users = {{"rita", "rita-Secret-5"}};
            options.transports = {testpeers::Transport::Udp};
            kamailio = std::make_unique<testpeers::Kamailio>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        const bool added = inSdkThread([&]() {
            // The credentials go in before the account, so they are in place when the account
            // first registers.
            engine()->addAuthInfo(
                parlovox::Factory::get()->createAuthInfo("rita", "", "rita-Secret-5", "", "", kamailio->domain()));
            auto params = engine()->createAccountParams();
            // The identity carries the registrar's domain, while the server address below says
            // where requests are sent. The two are set apart so that the domain's name need not
            // lead to the test's socket.
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:rita@" + kamailio->domain()));
            params->setServerAddress(
                parlovox::Factory::get()->createAddress("sip:" + kamailio->address(testpeers::Transport::Udp)));
            return engine()->addAccount(engine()->createAccount(params)) == 0;
        });
        QVERIFY(added);
        // The application may already hold a list, for instance from an earlier test. Replacing it
        // would leave its other users with a different list from the one searched here.
        if (!App::getInstance()->getAccountList())
            App::getInstance()->setAccountList(AccountList::create());
        QSharedPointer<AccountCore> core;
        // The list learns of the new account some time after the core has added it, so the lookup
        // gives null at first. Each poll assigns core, which therefore holds the account once the
        // wait succeeds.
        QVERIFY(QTest::qWaitFor(
            [&]() {
                return (core = App::getInstance()->getAccountList()->findAccountByAddress(
                            QStringLiteral("sip:rita@") + QString::fromStdString(kamailio->domain()))) != nullptr;
            },
            EventTimeoutMs));
        // The registrar's log serves as the failure message, because the account's state alone
        // does not say why a registration failed.
        QTRY_VERIFY2_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::Ok, kamailio->log().c_str(),
                                  EventTimeoutMs);

        auto window = create("RegisterRowWindow.qml");
        QVERIFY(window);
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        auto row = window->property("row").value<QObject *>();
        row->setProperty("propertyOwnerGui", QVariant::fromValue(new AccountGui(core)));
        // The account has just registered, so the switch has to start in the on position. The
        // first click below therefore means off.
        QVERIFY(window->property("control").toBool());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow, EventTimeoutMs));
        auto control = row->findChild<QQuickItem *>(QStringLiteral("switch"));
        QVERIFY(control);
        // Scene coordinates are those of the window's content, which is what mouseClick() expects.
        // The point is used for both clicks.
        const QPoint centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint();

        // The account takes the write as a request: its value follows once the engine has it.
        QTest::mouseClick(quickWindow, Qt::LeftButton, {}, centre);
        QVERIFY(!window->property("control").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!core->getRegisterEnabled(), EventTimeoutMs);
        // Either state counts as unregistered.
        QTRY_VERIFY_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::None ||
                                     core->getRegistrationState() == RegistrationState::Cleared,
                                 EventTimeoutMs);
        // Reads the setting from the core too, since the account object could show a value that
        // never reached it. It relies on this account standing first in the core's list.
        QVERIFY(!inSdkThread([]() { return engine()->getAccountList().front()->getParams()->registerEnabled(); }));

        QTest::mouseClick(quickWindow, Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(core->getRegisterEnabled(), EventTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(core->getRegistrationState() == RegistrationState::Ok, kamailio->log().c_str(),
                                  EventTimeoutMs);
        QVERIFY(window->property("control").toBool());
        // The core outlives this test. An account left behind would break the login test, which
        // ends by expecting none, and the accounts prototype test, which expects exactly one row.
        inSdkThread([]() {
            for (const auto &account : engine()->getAccountList())
                engine()->removeAccount(account);
        });
    }

    // The selection waits for the dial plans, then takes the code's first plan in the engine's order, or the first
    // country by name.
    void countrySelectorPicksTheDefaultCodeOnceRowsArrive_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("country");
        // The expected names are looked up in the core's own dial plans while the data is built,
        // so the rows stay right when the SDK's table changes.
        QTest::newRow("33") << "33" << firstCountryWithCode(QStringLiteral("33"));
        QTest::newRow("shared code 1: the engine's first") << "1" << firstCountryWithCode(QStringLiteral("1"));
        QTest::newRow("unknown code") << "999" << firstCountryByName();
        QTest::newRow("no code") << "" << firstCountryByName();
    }

    void countrySelectorPicksTheDefaultCodeOnceRowsArrive() {
        QFETCH(QString, code);
        QFETCH(QString, country);
        // Stops a row whose expectation could not be worked out, for example when the core has no
        // plans, before it is compared with a selector that shows nothing either.
        QVERIFY(!country.isEmpty());
        auto window = create("CountryWindow.qml");
        QVERIFY(window);
        auto selector = window->property("selector").value<QObject *>();
        // Set after the window has been built, so the selector must respond to the change itself,
        // whether its rows have arrived or not.
        selector->setProperty("defaultCallingCode", code);
        // A negative index means that nothing has been chosen yet.
        QTRY_VERIFY_WITH_TIMEOUT(selector->property("currentIndex").toInt() >= 0, EventTimeoutMs);
        auto current = currentCountry(selector);
        QVERIFY(current);
        QCOMPARE(current->property("country").toString(), country);
        const QString digits = current->property("countryCallingCode").toString();
        QCOMPARE(selector->property("text").toString(), digits);
        // With 999 or no code the selector falls back to another country and shows that country's
        // calling code, so only the other rows can compare it with the code asked for. For "1" the
        // text is "1" and the label beside it "+1".
        if (!code.isEmpty() && code != QStringLiteral("999"))
            QCOMPARE(digits, code);
        auto codeText = selector->findChild<QQuickItem *>(QStringLiteral("code"));
        QVERIFY(codeText);
        QCOMPARE(codeText->property("text").toString(), QStringLiteral("+") + digits);
        auto flag = selector->findChild<QQuickItem *>(QStringLiteral("flag"));
        QCOMPARE(flag->property("text").toString(), current->property("flag").toString());
    }

    // Typed one letter at a time, each filter text shows every plan whose country or calling code holds it, and
    // no plan where it would run from the country into the code.
    void dialPlanFilterTypedLetterByLetter_data() {
        // "found" speaks of the complete text only. The shorter beginnings are held against the
        // computed list alone.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        // Tried as "f", "fR", "fRA" and "fRAN", so case must not matter at any length.
        QTest::newRow("country") << "fRAN" << true;
        QTest::newRow("accented country") << "RÉUN" << true;
        QTest::newRow("calling code") << "354" << true;
        // "nce" still finds France by its name. "nce3" must not, as neither "France" nor "33"
        // holds it, although the two written together, "France33", would.
        QTest::newRow("country into its code") << "nce33" << false;
    }

    void dialPlanFilterTypedLetterByLetter() {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        PhoneNumberProxy proxy;
        // The rows are loaded asynchronously. Filtering an empty proxy would compare nothing with
        // a full list of expected plans.
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 0, EventTimeoutMs);
        const auto plans = dialPlans();
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const QString text = typed.left(length);
            proxy.setFilterText(text);
            QStringList expected;
            for (const auto &plan : plans)
                if (plan.first.contains(text, Qt::CaseInsensitive) || plan.second.contains(text))
                    expected << plan.first + QLatin1Char('+') + plan.second;
            QStringList shown;
            for (int row = 0; row < proxy.getCount(); ++row) {
                auto plan = proxy.getAt(row).value<QObject *>();
                shown << plan->property("country").toString() + QLatin1Char('+') +
                             plan->property("countryCallingCode").toString();
            }
            // The core's order and the proxy's order by country differ, so both lists are sorted
            // before they are compared. Repeated entries stay in, so a plan shown twice or dropped
            // once is noticed.
            expected.sort();
            shown.sort();
            QCOMPARE(shown, expected);
            if (length == typed.size())
                QCOMPARE(!shown.isEmpty(), found);
        }
    }

    void dialPlanFilterIsLiteralAndCaseInsensitive() {
        PhoneNumberProxy proxy;
        // The proxy was made on the line above and has no rows yet: the lookup must answer -1, not
        // fail.
        QCOMPARE(proxy.findIndexByCountryCallingCode(QStringLiteral("33")), -1);
        QTRY_VERIFY_WITH_TIMEOUT(proxy.getCount() > 0, EventTimeoutMs);
        const int all = proxy.getCount();
        QCOMPARE(all, dialPlans().size());
        // The lookup takes the bare digits only. Empty text, a leading plus or a leading space
        // finds no plan, even though "33" itself has one.
        QCOMPARE(proxy.findIndexByCountryCallingCode(QString()), -1);
        QCOMPARE(proxy.findIndexByCountryCallingCode(QStringLiteral("+33")), -1);
        QCOMPARE(proxy.findIndexByCountryCallingCode(QStringLiteral(" 33")), -1);
        // A lone "*" means no filter, so all rows stay.
        proxy.setFilterText(QStringLiteral("*"));
        QCOMPARE(proxy.getCount(), all);
        // "(" is no pattern: exactly the names that hold one are shown.
        int withParenthesis = 0;
        for (const auto &plan : dialPlans())
            withParenthesis += plan.first.contains(QLatin1Char('(')) ? 1 : 0;
        proxy.setFilterText(QStringLiteral("("));
        QCOMPARE(proxy.getCount(), withParenthesis);
        proxy.setFilterText(QStringLiteral("fRaN"));
        QVERIFY(proxy.getCount() > 0);
        for (int row = 0; row < proxy.getCount(); ++row) {
            auto plan = proxy.getAt(row).value<QObject *>();
            QVERIFY(plan->property("country").toString().contains(QStringLiteral("fran"), Qt::CaseInsensitive) ||
                    plan->property("countryCallingCode").toString().contains(QStringLiteral("fran")));
        }
        // Clearing the text must bring back the rows that the filters above had hidden.
        proxy.setFilterText(QString());
        QCOMPARE(proxy.getCount(), all);
        // Sorted by country, by exact code units.
        for (int row = 1; row < proxy.getCount(); ++row)
            QVERIFY(QString::compare(proxy.getAt(row - 1).value<QObject *>()->property("country").toString(),
                                     proxy.getAt(row).value<QObject *>()->property("country").toString(),
                                     Qt::CaseSensitive) <= 0);
    }

    // A click of the user on a row of the list holds, whatever default comes later.
    void aClickFreezesTheChoice() {
        auto window = create("CountryWindow.qml");
        QVERIFY(window);
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow, EventTimeoutMs));
        auto selector = window->property("selector").value<QObject *>();
        // Gives the selector a default choice first, so that the click below has something to
        // override.
        selector->setProperty("defaultCallingCode", QStringLiteral("33"));
        QTRY_VERIFY_WITH_TIMEOUT(selector->property("currentIndex").toInt() >= 0, EventTimeoutMs);
        auto selectorItem = qobject_cast<QQuickItem *>(selector);
        // Opens the list as a user does, 20 pixels in from the left edge and halfway down the
        // selector.
        QTest::mouseClick(quickWindow, Qt::LeftButton, {},
                          selectorItem->mapToScene(QPointF(20, selectorItem->height() / 2)).toPoint());
        auto popup = selector->property("popup").value<QObject *>();
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), EventTimeoutMs);
        auto list = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        // The popup can count as opened before its list has its rows.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 0, EventTimeoutMs);
        // The chosen country stands in the list's middle, highlighted.
        QCOMPARE(list->property("currentIndex").toInt(), selector->property("currentIndex").toInt());
        // The row after the default one: with the default at index 75, it is 76. It differs from
        // the default, so the click must change something, and it lies next to the current row,
        // where the list is likely to have built its item.
        const int chosen = selector->property("currentIndex").toInt() + 1;
        QQuickItem *row = nullptr;
        // A list view builds items only around its visible part, and itemAtIndex() gives null for
        // the rest. Waiting for a visible item with a height also keeps the click from landing on
        // a row that is not laid out yet.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, chosen));
                return row && row->isVisible() && row->height() > 0;
            }(),
            EventTimeoutMs);
        QTest::mouseClick(quickWindow, Qt::LeftButton, {},
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), EventTimeoutMs);
        QCOMPARE(selector->property("currentIndex").toInt(), chosen);
        const QString chosenCode = selector->property("text").toString();
        // Without the click this new default would move the selection. Index and text are compared
        // at once, as both must stay as the user left them.
        selector->setProperty("defaultCallingCode", QStringLiteral("1"));
        QCOMPARE(selector->property("currentIndex").toInt(), chosen);
        QCOMPARE(selector->property("text").toString(), chosenCode);
    }

    // Only digits enter the number, typed or pasted; the calling code beside it is the selector's.
    void phoneInputTakesOnlyDigits() {
        auto window = create("PhoneWindow.qml");
        QVERIFY(window);
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow, EventTimeoutMs));
        auto input = window->property("input").value<QObject *>();
        auto field = input->findChild<QQuickItem *>(QStringLiteral("textField"));
        QVERIFY(field);
        // Key events go to the window's focused item, so typing before the field has the focus
        // would lose the first keys.
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        // Seven keys, of which the letters, the hyphen and the space must be dropped: "123"
        // remains.
        for (const char key : {'1', 'a', '2', '-', 'B', ' ', '3'})
            QTest::keyClick(quickWindow, key);
        QCOMPARE(input->property("phoneNumber").toString(), QStringLiteral("123"));

        auto clipboard = QGuiApplication::clipboard();
        // One wrong character refuses the whole paste. If the "x" were merely dropped, the number
        // would read "123456" and not "123".
        clipboard->setText(QStringLiteral("45x6"));
        QTest::keyClick(quickWindow, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->property("phoneNumber").toString(), QStringLiteral("123"));
        // A number copied with its plus and a space is refused in the same way. Its digits must
        // not slip into the number behind the calling code.
        clipboard->setText(QStringLiteral("+33 6"));
        QTest::keyClick(quickWindow, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->property("phoneNumber").toString(), QStringLiteral("123"));
        // Digits alone are accepted and land at the cursor, behind the 3.
        clipboard->setText(QStringLiteral("456"));
        QTest::keyClick(quickWindow, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->property("phoneNumber").toString(), QStringLiteral("123456"));
        // The calling code can arrive later than the typed number, since the selector first needs
        // its dial plans.
        QTRY_COMPARE_WITH_TIMEOUT(input->property("countryCode").toString(), QStringLiteral("33"), EventTimeoutMs);
    }

    // A sign-in from the form: the button is busy until the service answers, a second Enter meanwhile starts
    // nothing, and the service's failure is told under the password field.
    void loginFormSignsInOnceAndTellsTheFailure() {
        auto window = create("LoginWindow.qml");
        QVERIFY(window);
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow, EventTimeoutMs));
        auto item = [&](const char *name) { return window->findChild<QQuickItem *>(QString::fromLatin1(name)); };
        // Types key by key, so the field's own input handling runs as it does for a user.
        // keyClick() takes a char, which limits the text to Latin-1.
        const auto typeInto = [&](const char *field, const QString &text) {
            item(field)->forceActiveFocus();
            QTRY_VERIFY(item(field)->hasActiveFocus());
            for (const QChar c : text)
                QTest::keyClick(quickWindow, c.toLatin1());
        };
        typeInto("usernameEdit", QStringLiteral("alice"));
        typeInto("passwordEdit", QStringLiteral("secret"));
        QCOMPARE(item("usernameEdit")->property("text").toString(), QStringLiteral("alice"));
        QCOMPARE(item("passwordEdit")->property("text").toString(), QStringLiteral("secret"));
        // Reset just before the handler goes in, so only the sign-ins started by the two triggers
        // below are counted.
        gSignIns = 0;
        const auto previous = qInstallMessageHandler(countSignIns);
        gPreviousHandler = previous;
        // Enter and the button both run the button's trigger; two in a row, with nothing in between that could let
        // the service answer, as a user's quick second Enter.
        auto button = item("connectionButton");
        QVERIFY(QMetaObject::invokeMethod(button, "trigger"));
        // Read at once, before an event loop can deliver the answer. Index 1 is the busy content
        // and 0 the idle one. The result is kept and checked later, because a failed check here
        // would return with countSignIns still installed.
        const bool busy =
            !button->isEnabled() && item("connectionButtonContent")->property("currentIndex").toInt() == 1;
        QVERIFY(QMetaObject::invokeMethod(button, "trigger"));
        // The button becomes usable again once the service has answered, which marks the end of
        // the attempt.
        QTRY_VERIFY_WITH_TIMEOUT(item("connectionButton")->isEnabled(), EventTimeoutMs);
        qInstallMessageHandler(previous);
        QVERIFY(busy);
        QCOMPARE(gSignIns, 1);
        QCOMPARE(item("connectionButtonContent")->property("currentIndex").toInt(), 0);
        // The service's message, on the form's own line: the rows' own messages stay empty.
        QQuickItem *errorText = nullptr;
        // More than one item is named "errorText", and each form row may have its own, so the
        // search keeps the one that has text. It is polled because the text may appear after the
        // button is enabled again.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (auto text : window->findChildren<QQuickItem *>(QStringLiteral("errorText")))
                    if (!text->property("text").toString().isEmpty())
                        errorText = text;
                return errorText != nullptr;
            }(),
            EventTimeoutMs);
        QCOMPARE(errorText->property("text").toString(), QStringLiteral("Error during connection"));
        QCOMPARE(item("username")->property("errorMessage").toString(), QString());
        QCOMPARE(item("password")->property("errorMessage").toString(), QString());
        // Under the password field, and both fields hold text: both look wrong.
        const QQuickItem *password = item("passwordEdit");
        // Compares positions in the scene: with the password field at y 200 and 49 high, the
        // message must start at 249 or lower.
        QVERIFY(errorText->mapToScene(QPointF(0, 0)).y() >= password->mapToScene(QPointF(0, password->height())).y());
        QVERIFY(item("usernameEdit")->property("isError").toBool());
        QVERIFY(item("passwordEdit")->property("isError").toBool());
        // The account of the failed sign-in must not stay in the core. Its removal may come after
        // the message, hence the wait. size_t(0) gives both sides of the comparison the same type.
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getAccountList().size(); }), size_t(0),
                                  EventTimeoutMs);
    }

#ifdef QUILBEX7_DEVELOPER_WINDOWS
    // Made by its type name, it lists the dial plans and logs the one clicked.
    void phoneNumberPrototypeLogsTheClickedPlan() {
        // The QML is given as text, so the type has to be found through its module import. The
        // alias makes the list inside the window readable as a property.
        QQmlComponent component(&mQml);
        component.setData("import QtQuick\nimport Parlovox\nWindow { width: 300; height: 200; visible: true;"
                          " property alias list: list; PhoneNumberPrototype { id: list; anchors.fill: parent } }\n",
                          QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow, EventTimeoutMs));
        auto list = window->property("list").value<QQuickItem *>();
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 0, EventTimeoutMs);
        QVariant first;
        // Reads the plan of row 0 from the model to build the expected line, so no country has to
        // be written into the test.
        QMetaObject::invokeMethod(list->property("model").value<QObject *>(), "getAt", Q_RETURN_ARG(QVariant, first),
                                  Q_ARG(int, 0));
        auto plan = first.value<QObject *>();
        QVERIFY(plan);
        const QString line =
            QStringLiteral("[ProtoPhoneNumber] Phone number Select: %1 / %2 / %3 / %4 / %5 / %6")
                .arg(plan->property("flag").toString(), plan->property("nationalNumberLength").toString(),
                     plan->property("countryCallingCode").toString(), plan->property("isoCountryCode").toString(),
                     plan->property("internationalCallPrefix").toString(), plan->property("country").toString());
        // ignoreMessage() also demands the message: the test fails if it never comes. It has to be
        // set up before the click that causes the log line.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        // Close to the top left corner of an unscrolled list, and so on row 0, the row whose
        // values make up the expected line.
        QTest::mouseClick(quickWindow, Qt::LeftButton, {}, QPoint(20, 10));
    }

    // With no call and no account the band and the square are red; "Call" logs and places the typed name at the
    // window's domain and turns the cycling item's red square pink.
    void callPrototypeShowsNoCallAndPlacesTheTypedOne() {
        // Shortens the wait for a registered account, which never comes in this test. The same 200
        // appears in the warning expected below, so the two must change together.
        ToolModel::setCallWaitTimeout(std::chrono::milliseconds(200));
        QQmlComponent component(&mQml);
        component.setData("import QtQuick\nimport Parlovox\nCallPrototype { callDomain: \"quilbex7.test\" }\n", QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow, EventTimeoutMs));
        auto item = [&](const char *name) { return window->findChild<QQuickItem *>(QString::fromLatin1(name)); };
        QCOMPARE(item("stateText")->property("text").toString(), QStringLiteral("State:None"));
        QCOMPARE(item("stateBand")->property("color").value<QColor>(), QColor("red"));
        QCOMPARE(item("accountStatus")->property("color").value<QColor>(), QColor("red"));

        auto field = item("usernameToCall");
        field->forceActiveFocus();
        for (const char key : {'b', 'o', 'b'})
            QTest::keyClick(quickWindow, key);
        // Both messages are announced before the click. The first joins the typed "bob" with the
        // window's callDomain, and the second follows when the wait for an account has run out.
        QTest::ignoreMessage(QtDebugMsg, "Calling bob@quilbex7.test");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No registered account after 200 ms, the call to "));
        auto button = item("callButton");
        QTest::mouseClick(quickWindow, Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        // Takes the component itself and builds one instance of it, so the test need not wait for
        // the cycling item to come round to it.
        auto first = item("proto")->property("component1").value<QQmlComponent *>();
        QVERIFY(first);
        // Made where the window declared it, as the prototype's stack makes it.
        std::unique_ptr<QObject> shown(first->create(first->creationContext()));
        QVERIFY2(shown, qPrintable(first->errorString()));
        QCOMPARE(shown->property("color").value<QColor>(), QColor("pink"));
        // The call is given up after its 200 ms. Waiting for that lets the expected warning arrive
        // and leaves no pending call to the next test.
        QTRY_VERIFY_WITH_TIMEOUT(!inSdkThread([]() { return ToolModel::hasWaitingCall(); }), EventTimeoutMs);
    }

    // Each row looks its account's name up and logs it; a click sets the account's picture and logs the account.
    void accountsPrototypeLogsItsAccounts() {
        const bool added = inSdkThread([]() {
            auto params = engine()->createAccountParams();
            params->setIdentityAddress(parlovox::Factory::get()->createAddress("sip:tess@quilbex7.test"));
            params->setServerAddress(parlovox::Factory::get()->createAddress("sip:127.0.0.1:9"));
            // With registration off nothing is sent to the server address, which is there to
            // complete the account.
            params->enableRegister(false);
            return engine()->addAccount(engine()->createAccount(params)) == 0;
        });
        QVERIFY(added);
        if (!App::getInstance()->getAccountList())
            App::getInstance()->setAccountList(AccountList::create());
        QSharedPointer<AccountCore> core;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                return (core = App::getInstance()->getAccountList()->findAccountByAddress(
                            QStringLiteral("sip:tess@quilbex7.test"))) != nullptr;
            },
            EventTimeoutMs));
        // Announced before the window is made, because the row looks the name up and logs it
        // without any click.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral(
                                 "^\\[ProtoAccounts\\] Async account displayName: sip:tess@quilbex7.test => .+")));
        QQmlComponent component(&mQml);
        component.setData("import QtQuick\nimport Parlovox\nWindow { width: 300; height: 200; visible: true;"
                          " property alias list: list; AccountsPrototype { id: list; anchors.fill: parent } }\n",
                          QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto quickWindow = qobject_cast<QQuickWindow *>(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(quickWindow, EventTimeoutMs));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("identityAddress: sip:tess@quilbex7.test")));
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral(
                                 "^\\[ProtoAccounts\\] Account Select: .* / sip:tess@quilbex7.test / .* / 0$")));
        auto list = window->property("list").value<QQuickItem *>();
        // Exactly one row, which holds only if the tests before this one have removed their
        // accounts.
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 1, EventTimeoutMs);
        QQuickItem *row = nullptr;
        // The comma expression first lets the call write into row and then tests it, so the lookup
        // is repeated until the list has built the item.
        QTRY_VERIFY_WITH_TIMEOUT(
            (QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0)), row),
            EventTimeoutMs);
        QTest::mouseClick(quickWindow, Qt::LeftButton, {},
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(core->getPictureUri().contains(QStringLiteral("eye")), EventTimeoutMs);
        // Leaves the shared core without accounts, as the other account tests do.
        inSdkThread([]() {
            for (const auto &account : engine()->getAccountList())
                engine()->removeAccount(account);
        });
    }
#endif

    void aGoodArchiveInstallsAndListsTheCodec() {
        // Shows that the codec is absent first, or finding it at the end would prove nothing. Qt
        // Test runs the slots in the order they are declared, so no test placed above this one may
        // install it.
        QVERIFY(!engineListsH264());
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + mArchiveName, mDigest);
        // Cast to QObject* so that the variant holds a type QML can use. The shared pointer keeps
        // the ownership.
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("successes").toInt(), 1, EventTimeoutMs);
        // The whole sequence is compared, so an extra, missing or misplaced dialog fails too. The
        // codec was made as "h264", yet the question must show "H264". The flag at the end of the
        // last entry is true for success and false for failure.
        QCOMPARE(shown(window.get()),
                 QStringList({"confirm||Codec installation|Download codec H264 (H.264 decoder) ?",
                              "loading|Download in progress…|false", "closeLoading",
                              "information|Success|The codec has been successfully installed.|true"}));
        QCOMPARE(window->property("errors").toInt(), 0);
        QVERIFY(engineListsH264());
        // The directory and the name are joined without a separator, so getCodecsDirPath() has to
        // end with a slash.
        QVERIFY(QFile::exists(Paths::getCodecsDirPath() + QStringLiteral("libnfh264.so")));
    }

    // A digest that differs and an archive the server does not have fail alike, and leave nothing installed.
    void aFailedDownloadShowsTheFailureAndInstallsNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("rightDigest");
        // A row without a file name asks for the real archive, so the download itself works and
        // only the digest is wrong. The other row has the right digest but a name the server
        // answers with 404.
        QTest::newRow("digest mismatch") << QString() << false;
        QTest::newRow("404") << QStringLiteral("missing.so.bz2") << true;
    }

    void aFailedDownloadShowsTheFailureAndInstallsNothing() {
        QFETCH(QString, file);
        QFETCH(bool, rightDigest);
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + (file.isEmpty() ? mArchiveName : file),
                               rightDigest ? mDigest : QString(64, QLatin1Char('0')));
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 1, EventTimeoutMs);
        // mid(2) skips the question and the progress dialog, which come before either outcome. The
        // progress dialog must be closed before the error is shown.
        QCOMPARE(shown(window.get()).mid(2), QStringList({"closeLoading", "information|Error|The codec could not be "
                                                                          "downloaded.|false"}));
        QCOMPARE(window->property("successes").toInt(), 0);
        // No file may remain, not even a partial download. A directory that was never created
        // gives an empty list as well.
        QCOMPARE(QDir(Paths::getCodecsDirPath()).entryList(QDir::Files), QStringList());
    }

    void aRefusalCallsOnlyTheCancel() {
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + mArchiveName, mDigest);
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        // An answer of 0 is the refusal. It has to be set before the offer is made, which asks at
        // once.
        window->setProperty("answer", 0);
        QMetaObject::invokeMethod(window.get(), "offer");
        // Checked without waiting, since the refusal is handled within the call above. The single
        // entry in the list is the question: no progress and no outcome follow.
        QCOMPARE(window->property("cancels").toInt(), 1);
        QCOMPARE(shown(window.get()).size(), 1);
    }

    // After a failure the user accepts again on the same codec: the second outcome is reported once.
    void aSecondAcceptanceReportsOnce() {
        auto window = create("CodecOfferWindow.qml");
        QVERIFY(window);
        auto codec = makeCodec(mBaseUrl + QStringLiteral("missing.so.bz2"), mDigest);
        window->setProperty("codec", QVariant::fromValue(static_cast<QObject *>(codec.get())));
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 1, EventTimeoutMs);
        // The same window and codec are used again, so anything still connected from the first
        // attempt would report along with the second.
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 2, EventTimeoutMs);
        // Time for a duplicate report to arrive, bounded by another full attempt's outcome.
        QMetaObject::invokeMethod(window.get(), "offer");
        QTRY_COMPARE_WITH_TIMEOUT(window->property("errors").toInt(), 3, EventTimeoutMs);
        // Three attempts, three outcome dialogs. If each attempt left a connection behind, there
        // would be 1 + 2 + 3 = 6.
        QCOMPARE(shown(window.get()).filter(QStringLiteral("information|")).size(), 3);
    }
};

int main(int argc, char *argv[]) {
    inprocess::Options options;
    // The service's own names lead to loopback, where nothing answers: a sign-in from the form fails at once and
    // never leaves the machine.
    options.beforeCore = [](const QTemporaryDir &home) {
        // Placed in the run's temporary home, so no file of the machine is touched.
        QFile hosts(home.filePath(QStringLiteral("hosts")));
        QFile config(Paths::getConfigFilePath(QString(), true));
        // If either file cannot be written, the hook reports failure, since a core without this
        // configuration would look the service's names up elsewhere.
        if (!hosts.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly))
            return false;
        hosts.write("127.0.0.1 service.quilbex7.test stun.quilbex7.test\n");
        // Points the core's own name lookup at the file written above, so the redirection holds
        // for this core and not for the whole system.
        config.write(QStringLiteral("[sip]\nhosts_file=%1\n").arg(hosts.fileName()).toUtf8());
        // Both files are closed, and so written out, when the hook returns, and the core finds
        // them complete.
        return true;
    };
    return inprocess::run<ControlsEngineTest>(argc, argv, options);
}

#include "tst_controlsengine.moc"
