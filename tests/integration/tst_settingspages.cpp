/*
 * Drives the settings, account and help pages with mouse and key events and compares what the form
 * shows, what the cores hold and what the engine uses. Some tests also ask an outside witness:
 * kamailio's log, a SIPp caller or a small upload server. Items are found by object name in the
 * visible tree, mostly within form(), and click() scrolls to them first. Edits to saved settings
 * stay in the cores until the save button commits them. The tests share one window and one
 * configuration, so each begins on the page the previous one left and should not leave an edit
 * pending.
 */
#include "AccountProfile.hpp"
#include "EngineCalls.hpp"
#include "ItemSearch.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "WindowSuiteMain.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/sipp.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/wait.hh>

using namespace std::chrono_literals;

// The settings pages of the real main window, driven with the mouse and the keyboard on a virtual display, with an
// account on kamailio.
namespace {
constexpr int StartTimeoutMs = 30000;
constexpr int EventTimeoutMs = 20000;
constexpr auto AlicePassword = "alice-Settings-7q2";

// Globals because writeAccount is a plain function that receives neither. main hands both to
// runWithKamailio, and the server must exist by the time the hook runs, since the hook
// dereferences it.
std::unique_ptr<testpeers::Kamailio> gKamailio;
int gSipPort = 0;

// Runs before the engine's core starts, so the account and the extra [ui] section are already in
// the configuration when it is first read. The password is the one main gives kamailio for alice.
bool writeAccount(const QTemporaryDir &) {
    return writeAliceProfile(*gKamailio, gSipPort, QString::fromLatin1(AlicePassword),
                             QStringLiteral("[ui]\nlogs_enabled=1\n"));
}

// The Expires values of alice's REGISTERs as kamailio logged them, in order.
QList<int> registeredExpiries() {
    // Parses the whole log afresh at each call, so a polling caller sees new lines. The last
    // element belongs to the latest REGISTER logged; the list is empty before the first.
    QList<int> expiries;
    QRegularExpression line(QStringLiteral("register alice expires (\\d+)"));
    for (auto it = line.globalMatch(QString::fromStdString(gKamailio->log())); it.hasNext();)
        expiries << it.next().captured(1).toInt();
    return expiries;
}
} // namespace

class SettingsPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir mFiles;

    // Can be null early on; find() and initTestCase check for that, while the other helpers rely
    // on initTestCase having waited.
    QQuickWindow *window() const { return App::getInstance()->getMainWindow(); }

    // Searches the visual tree, where the delegates of views and repeaters are, the popups' overlay included.
    static QQuickItem *findIn(QQuickItem *item, const QString &name) {
        // An invisible item ends the search of its whole subtree, so a hidden page cannot supply
        // an item of the same name. It also means that "not found" covers "exists but is not
        // shown", which the checks for absent entries and hints use.
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        // Depth first in child order: with several items of one name, such as the "switch" in each
        // row, the first is returned. That is why toggle() searches inside a row.
        for (auto child : item->childItems())
            if (auto found = findIn(child, name))
                return found;
        return nullptr;
    }

    // A null "inside" means the whole window. find(name, form()) therefore searches everything
    // while no form is up, and waits that care test form() first.
    QQuickItem *find(const QString &name, QQuickItem *inside = nullptr) const {
        if (!window())
            return nullptr;
        return findIn(inside ? inside : window()->contentItem(), name);
    }

    // The object name of the page on top, or an empty string when the stack or its item is not
    // there, so it can be polled during a transition.
    QString stackTop() const {
        auto stack = find(QStringLiteral("mainStackView"));
        auto top = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return top ? top->objectName() : QString();
    }

    // The form in front of the open settings menu.
    QQuickItem *form() const {
        // The pages are tried in turn, and since find() skips hidden items the page on display is
        // the one that matches. Returns null when none of the three is open. The result should be
        // fetched again after changing entries, as another item may then be in front.
        auto page = find(QStringLiteral("settingsPage"));
        if (!page)
            page = find(QStringLiteral("accountSettingsPage"));
        if (!page)
            page = find(QStringLiteral("helpPage"));
        auto stack = page ? page->property("rightPanelStackView").value<QQuickItem *>() : nullptr;
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // Scrolls the form that holds target so that a user would see it.
    void scrollTo(QQuickItem *target) {
        // Climbs to the nearest flickable ancestor and moves just that one; a target without such
        // an ancestor, like a menu button, is left where it is.
        for (QQuickItem *item = target->parentItem(); item; item = item->parentItem()) {
            if (!item->inherits("QQuickFlickable"))
                continue;
            auto content = item->property("contentItem").value<QQuickItem *>();
            const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal most = qMax<qreal>(0, item->property("contentHeight").toReal() - item->height());
            // Puts the target a third of the way down the view, within the scroll range. In a 600
            // high view over 1200 of content, a target at 900 asks for 900 - 200 = 700 and gets
            // the maximum, 600; one at 100 asks for -100 and gets 0.
            item->setProperty("contentY", qBound<qreal>(0, top - item->height() / 3, most));
            return;
        }
    }

    // The checks return from this helper alone: after a failure here the test is marked failed,
    // but its calling function goes on with the next line.
    void click(QQuickItem *target) {
        QVERIFY(target);
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible() && target->width() > 0, EventTimeoutMs);
        // The layout has to be settled before the position is computed for scrolling, and again
        // afterwards, because the click below uses the target's place in the scene after the
        // scroll.
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        scrollTo(target);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // The toasts of earlier saves pile up over the right of the form, and one that came up under the pointer stays
    // until the pointer leaves it, which clicks without moves never do: close them, so that a click reaches the
    // row underneath.
    QList<QObject *> shownToasts() const {
        QList<QObject *> toasts;
        // Toasts are recognised by their closePopup(int) signal, not by name, and searched among
        // the window's object children. Those already hidden are left out, so an empty list means
        // that nothing covers the form.
        for (QObject *object : window()->findChildren<QObject *>())
            if (object->metaObject()->indexOfSignal("closePopup(int)") >= 0 && object->property("visible").toBool())
                toasts.append(object);
        return toasts;
    }

    void closeToasts() {
        for (QObject *toast : shownToasts())
            QMetaObject::invokeMethod(toast, "close");
        // Closing may take a moment, and a click sent meanwhile could still hit the toast.
        QTRY_VERIFY_WITH_TIMEOUT(shownToasts().isEmpty(), EventTimeoutMs);
    }

    // What the engine has reported so far has reached the window: a call the SDK thread posts behind those reports
    // has run.
    static void waitForEngineReports() {
        // Shared ownership, because the queued call may run after this function has given up on
        // its timeout; a local flag would be gone by then.
        auto arrived = std::make_shared<bool>(false);
        inSdkThread([arrived]() {
            // Queued on the application object, the call goes to the end of the GUI thread's event
            // queue, behind what the SDK thread posted there earlier.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [arrived]() { *arrived = true; }, Qt::QueuedConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(*arrived, EventTimeoutMs);
    }

    // The switch of a settings row.
    void toggle(const QString &row) {
        // The row is looked up in the current form, then its switch within the row. The click
        // changes the pending value; committing it is left to the caller.
        auto item = find(row, form());
        QVERIFY2(item, qPrintable(row));
        click(find(QStringLiteral("switch"), item));
    }

    // Types into the text field of a form's field, replacing its text, and presses Return.
    void type(const QString &field, const QString &text) {
        auto item = find(field, form());
        QVERIFY2(item, qPrintable(field));
        auto input = find(QStringLiteral("textField"), item);
        QVERIFY(input);
        // Another window (the notice of a refused call) may have taken the keyboard.
        window()->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(window()->isActive(), EventTimeoutMs);
        // A form just pushed may still be settling under the pointer: click again until the field has the focus.
        for (int attempt = 0; attempt < 20 && !input->hasActiveFocus(); ++attempt) {
            // Up to twenty clicks, each given one second to bring the focus. Keys sent without the
            // focus would go to another item.
            click(input);
            if (QTest::qWaitFor([input]() { return input->hasActiveFocus(); }, 1000))
                break;
        }
        if (!input->hasActiveFocus())
            screenshot("no-focus");
        // On failure the message names the item that holds the focus instead, by object name and
        // class.
        QVERIFY2(input->hasActiveFocus(), window()->activeFocusItem()
                                              ? qPrintable(window()->activeFocusItem()->objectName() + " " +
                                                           window()->activeFocusItem()->metaObject()->className())
                                              : "none");
        // Selects the old text and deletes it, so an empty "text" leaves an empty field that
        // Return then submits; the refusal of an empty expiry is tested that way.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        // Keys are sent as Latin-1 characters, so "text" has to stay within that set.
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
        QTest::keyClick(window(), Qt::Key_Return);
    }

    // A missing field gives "no field" instead of an empty string, so it cannot be mistaken for a
    // field without an error.
    QString errorText(const QString &field) {
        auto item = find(field, form());
        return item ? item->property("errorMessage").toString() : QStringLiteral("no field");
    }

    // Reads the descriptions from the popup layout's own list, whether or not a toast is covered.
    // Without a layout the result is empty, the same as with no toast.
    QStringList toastTexts() const {
        QStringList texts;
        auto list = window()->findChild<QQuickItem *>(QStringLiteral("popupLayout"));
        if (list)
            for (const auto &value : list->property("popupList").toList())
                if (auto popup = value.value<QObject *>())
                    texts << popup->property("description").toString();
        return texts;
    }

    // Does nothing when the page is already open, and then the form last chosen stays in front.
    // Tests that need a particular form call selectEntry() afterwards.
    void openSettings() {
        if (stackTop() == QStringLiteral("settingsPage"))
            return;
        click(find(QStringLiteral("settingsMenuButton")));
        click(find(QStringLiteral("settingsButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("settingsPage"), EventTimeoutMs);
    }

    // The number belongs to the entry and not to its place in the visible menu: with entry 4
    // hidden, 5 and 6 keep their names.
    void selectEntry(int index) {
        click(find(QStringLiteral("menuEntry%1").arg(index)));
        QTRY_VERIFY_WITH_TIMEOUT(form() && form()->isVisible(), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
    }

    // Also a check: a picture that cannot be written fails the test. Polishing first keeps a half
    // laid out form out of it.
    void screenshot(const QString &name) {
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        QVERIFY(window()->grabWindow().save(QStringLiteral(QUILBEX7_TEST_OUTPUT_DIR "/settings-%1.png").arg(name)));
    }

private slots:
    void initTestCase() {
        QVERIFY(mFiles.isValid());
        // The waits follow the order of the start: window on screen, then its menu button, then
        // the account registered. Later tests rely on the registration, both for the REGISTER they
        // look for in the log and for the incoming call.
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isExposed(), StartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("settingsMenuButton")), StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(inSdkThread([]() { return engine()->getDefaultAccount()->getState(); }),
                                  parlovox::RegistrationState::Ok, EventTimeoutMs);
    }

    // The menu lists its forms and opens on the calls form; a form's switch waits for save.
    void settingsMenuOpensOnTheCallsForm() {
        openSettings();
        // Conversations and meetings are listed while their features are on; the account has no meeting server.
        int shown = 0;
        // Each entry found adds one, so seven candidates less the hidden meetings entry give the 6
        // expected below.
        for (int i = 0; i < 7; ++i)
            shown += find(QStringLiteral("menuEntry%1").arg(i)) != nullptr;
        QVERIFY(SettingsCore::getInstance()->getDisableMeetingsFeature());
        QCOMPARE(shown, 6);
        QVERIFY(!find(QStringLiteral("menuEntry4")));
        QTRY_VERIFY_WITH_TIMEOUT(form() && find(QStringLiteral("echoCancellerSwitch"), form()), EventTimeoutMs);
        QVERIFY(!find(QStringLiteral("backButton"), form()));
        screenshot("calls");

        const bool echo = SettingsCore::getInstance()->getEchoCancellationEnabled();
        toggle(QStringLiteral("echoCancellerSwitch"));
        QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getEchoCancellationEnabled(), !echo, EventTimeoutMs);
        QVERIFY(!SettingsCore::getInstance()->getIsSaved());
        // The edit is in the GUI's core but not in the engine's settings: starting from true, the
        // core now says false and the model still true. After saving, both say false.
        QCOMPARE(inSdkThread([]() { return SettingsModel::getInstance()->getEchoCancellationEnabled(); }), echo);
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        QCOMPARE(inSdkThread([]() { return SettingsModel::getInstance()->getEchoCancellationEnabled(); }), !echo);
    }

    // The calls form's devices are the calls window's device form with the ringer and without its pane; a device
    // chosen there waits for save like every other edit.
    void callsFormChoosesTheRingerDeviceOnSave() {
        openSettings();
        selectEntry(0);
        auto devices = find(QStringLiteral("callDevicesSettings"), form());
        QVERIFY(devices);
        for (const char *name : {"ringerGroup", "outputAudioDeviceCBox", "inputAudioDeviceCBox", "audioTestSlider"})
            QVERIFY2(find(QLatin1String(name), devices), name);
        // Asks the engine at each call, so the same lambda serves for the state before the choice,
        // after it and after saving.
        const auto ringer = []() { return inSdkThread([]() { return engine()->getRingerDevice(); }); };
        const std::string before = ringer();
        QVariantMap target;
        // Keeps the last device whose id differs from the current one. The test needs such a
        // second device, since choosing the current one would leave nothing to save.
        for (const auto &entry : SettingsCore::getInstance()->getRingerDevices())
            if (entry.toMap().value(QStringLiteral("id")).toString().toStdString() != before)
                target = entry.toMap();
        QVERIFY(!target.isEmpty());

        auto combo = find(QStringLiteral("ringerDeviceCBox"), devices);
        click(combo);
        auto popup = combo->property("popup").value<QObject *>();
        QVERIFY(popup);
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), EventTimeoutMs);
        const QString name = target.value(QStringLiteral("display_name")).toString();
        QQuickItem *entry = nullptr;
        // The entries are matched by the text they show. A std::function is used because the
        // lambda calls itself.
        const std::function<QQuickItem *(QQuickItem *)> findEntry = [&](QQuickItem *item) -> QQuickItem * {
            if (item->isVisible() && item->property("text").toString() == name)
                return item;
            for (auto child : item->childItems())
                if (auto found = findEntry(child))
                    return found;
            return nullptr;
        };
        // The assignment inside the condition keeps the entry found by the last poll; the popup's
        // delegates may not exist at the first one.
        QTRY_VERIFY_WITH_TIMEOUT((entry = findEntry(popup->property("contentItem").value<QQuickItem *>())),
                                 EventTimeoutMs);
        screenshot("calls-ringer-choice");
        // Sent directly and not through click(), so nothing is scrolled while the popup is open.
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getRingerDevice().value(QStringLiteral("id")),
                                  target.value(QStringLiteral("id")), EventTimeoutMs);
        QVERIFY(!SettingsCore::getInstance()->getIsSaved());
        // The core already shows the new device while the engine still rings on the old one; the
        // difference must last until Save.
        QCOMPARE(ringer(), before);
        closeToasts();
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(ringer()), target.value(QStringLiteral("id")).toString(),
                                  EventTimeoutMs);
    }

    // The ringtone button opens a file dialog listing the WAV files; the one opened there becomes the ringtone.
    void callsFormChoosesTheRingtoneInAFileDialog() {
        QTemporaryDir folder;
        const QString bell = folder.filePath(QStringLiteral("bell.wav"));
        QVERIFY(tonefiles::writeWav(bell, 8000, tonefiles::tone(440, 8000, 100)));
        // The counterpart to the bell: a file in the same folder that the dialog's filter has to
        // hide. Without it the check of the filter would prove nothing.
        QFile notSound(folder.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notSound.open(QIODevice::WriteOnly) && notSound.write("not a ringtone") > 0);
        notSound.close();

        openSettings();
        selectEntry(0);
        click(find(QStringLiteral("ringtoneButton"), form()));
        // The dialog is an object of the form, not an item of the visual tree, so findChild() is
        // used where find() would not see it.
        auto dialog = form()->findChild<QObject *>(QStringLiteral("ringtoneDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("visible").toBool(), EventTimeoutMs);
        // As a user who went to the folder: the filter shows the sound and not the text file.
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path())));
        QQuickItem *entry = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((entry = findText(window()->contentItem(), QStringLiteral("bell.wav"))),
                                 EventTimeoutMs);
        QVERIFY(!findText(window()->contentItem(), QStringLiteral("notes.txt")));
        click(entry);
        screenshot("calls-ringtone-dialog");
        // The dialog is drawn inside the main window, so its button can be found by text and
        // clicked like other items.
        click(findText(window()->contentItem(), QStringLiteral("Open")));

        QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getRingtonePath(), bell, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(find(QStringLiteral("ringtoneName"), form())->property("text").toString(),
                                  QStringLiteral("bell.wav"), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), EventTimeoutMs);
        screenshot("calls-ringtone-chosen");
        // Saves just when something is pending, so that the next test starts clean and its way
        // back is not stopped by the question about unsaved edits.
        if (!SettingsCore::getInstance()->getIsSaved()) {
            closeToasts();
            click(find(QStringLiteral("saveButton"), form()));
            QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        }
    }

    // Leaving with a pending edit asks first; "Do not save" drops the edit.
    void leavingWithAnEditAsks() {
        openSettings();
        selectEntry(5);
        // Remembered before the toggle: the core must show the opposite while the edit is pending,
        // and this value again once the edit is dropped.
        const bool ipv6 = SettingsCore::getInstance()->getIpv6Enabled();
        toggle(QStringLiteral("ipv6Switch"));
        QTRY_VERIFY_WITH_TIMEOUT(!SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        click(find(QStringLiteral("backButton")));
        QQuickItem *dialog = nullptr;
        // The question has appeared once its first button is visible; that button is the one that
        // leaves without saving.
        QTRY_VERIFY_WITH_TIMEOUT((dialog = find(QStringLiteral("firstButton"))) != nullptr, EventTimeoutMs);
        screenshot("leave-question");
        click(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("mainStackLayout"), EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getIpv6Enabled(), ipv6, EventTimeoutMs);
    }

    // A refused call forward, an empty or wrong expiry, a voicemail server ending with a dot: the form says so and
    // nothing is written.
    void wrongInputIsRefused() {
        openSettings();
        selectEntry(1);
        toggle(QStringLiteral("forwardSwitch"));
        // Switching forwarding on fills in "voicemail" first. The test has to move away from it to
        // reach the state without an address.
        QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getCallForwardToAddress(), QStringLiteral("voicemail"),
                                  EventTimeoutMs);
        auto destination = find(QStringLiteral("forwardDestination"), form());
        QVERIFY(destination);
        click(destination);
        auto choices = destination->property("listView").value<QQuickItem *>();
        QVERIFY(choices);
        QQuickItem *second = nullptr;
        // itemAtIndex gives null until the list has created the row, so the call is repeated in
        // the condition until the second choice exists.
        QTRY_VERIFY_WITH_TIMEOUT(
            choices->isVisible() &&
                (QMetaObject::invokeMethod(choices, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, second), Q_ARG(int, 1)),
                 second),
            EventTimeoutMs);
        click(second);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("sipInputField"), form()), EventTimeoutMs);
        // The second choice clears the address and shows a field for it. Saving with that field
        // empty is the case to be refused.
        QTRY_COMPARE_WITH_TIMEOUT(SettingsCore::getInstance()->getCallForwardToAddress(), QString(), EventTimeoutMs);
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("A number or SIP address is mandatory")),
                                 EventTimeoutMs);
        screenshot("forward-refused");
        // The message closes by itself when the pointer is not on it.
        QTest::mouseMove(window(), QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().isEmpty(), EventTimeoutMs);
        // The model was not touched by the refused save.
        QCOMPARE(inSdkThread([]() { return SettingsModel::getInstance()->getCallForwardToAddress(); }), QString());
        // Cleans up after the refusal: the switch goes off and the remaining edit is undone. With
        // an edit pending, the back button would ask a question and the main page would not come
        // up.
        toggle(QStringLiteral("forwardSwitch"));
        SettingsCore::getInstance()->undo(true);
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        click(find(QStringLiteral("backButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("mainStackLayout"), EventTimeoutMs);

        // No provisioning address typed: nothing is fetched.
        openSettings();
        selectEntry(6);
        click(find(QStringLiteral("applyProvisioningButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("Invalid url format")), EventTimeoutMs);
        QCOMPARE(stackTop(), QStringLiteral("settingsPage"));
        QTest::mouseMove(window(), QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().isEmpty(), EventTimeoutMs);

        openAccountParameters();
        struct Case {
            QString field;
            QString text;
            QString error;
        };
        // Three inputs and the message each must bring: a word where a number belongs, nothing at
        // all, and an address whose final dot makes it invalid. type() ends with Return, which
        // submits the text to the form.
        for (const Case &c :
             {Case{"expireField", "soon", "Unknown format"}, Case{"expireField", "", "can not be empty"},
              Case{"mwiServerAddressField", "sip:mwi@example.org.", "Unknown format"}}) {
            type(c.field, c.text);
            QTRY_COMPARE_WITH_TIMEOUT(errorText(c.field), c.error, EventTimeoutMs);
        }
        screenshot("account-refused");
        auto account = App::getInstance()->getAccountList()->getDefaultAccountCore();
        QVERIFY(account);
        // The refused texts reached neither property. 3600 is still the expiry from before the
        // edits, and the account has nothing to save.
        QCOMPARE(account->property("expire").toInt(), 3600);
        QVERIFY(account->property("mwiServerAddress").toString().isEmpty());
        QVERIFY(account->getIsSaved());
    }

    // The account's expiry changed in its parameters form reaches the registrar with the next REGISTER.
    void expiryReachesTheRegistrar() {
        openAccountParameters();
        type(QStringLiteral("expireField"), QStringLiteral("1234"));
        auto account = App::getInstance()->getAccountList()->getDefaultAccountCore();
        QTRY_COMPARE_WITH_TIMEOUT(account->property("expire").toInt(), 1234, EventTimeoutMs);
        // At this point 1234 is in the account's core alone; Save then takes it to the engine's
        // parameters and on to the registrar, and the checks below follow in that order.
        QVERIFY(!account->getIsSaved());
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(account->getIsSaved(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("Changes saved")), EventTimeoutMs);
        QCOMPARE(inSdkThread([]() { return engine()->getDefaultAccount()->getParams()->getExpires(); }), 1234);
        screenshot("account-saved");
        // Just the last entry counts, since earlier REGISTERs carried the old expiry. On a timeout
        // the message shows the last 2000 characters of the server's log.
        QTRY_VERIFY2_WITH_TIMEOUT(!registeredExpiries().isEmpty() && registeredExpiries().last() == 1234,
                                  qPrintable(QString::fromStdString(gKamailio->log()).right(2000)), EventTimeoutMs);
        click(find(QStringLiteral("backButton")));
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("mainStackLayout"), EventTimeoutMs);
    }

    // With no server to take them, the traces cannot be shared, and the page says why.
    void debugPageSaysThatNoServerTakesTheTraces() {
        // Set in the model on the SDK thread, without passing through a form. The page is expected
        // to follow, which is why the hint is waited for.
        inSdkThread([]() {
            SettingsModel::getInstance()->setLogsUploadUrl(QString());
            return true;
        });
        // An earlier run may have left the help page open; the menu is used just when it is not on
        // top.
        if (stackTop() != QStringLiteral("helpPage")) {
            click(find(QStringLiteral("settingsMenuButton")));
            click(find(QStringLiteral("helpButton")));
            QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("helpPage"), EventTimeoutMs);
        }
        click(find(QStringLiteral("troubleshootingButton")));
        QTRY_VERIFY_WITH_TIMEOUT(form() && find(QStringLiteral("shareLogsHint"), form()), EventTimeoutMs);
        auto hint = find(QStringLiteral("shareLogsHint"), form());
        QCOMPARE(hint->property("text").toString(), QStringLiteral("No server is configured to receive the traces."));
        QVERIFY(!find(QStringLiteral("shareLogsButton"), form())->isEnabled());
        screenshot("debug-no-server");
    }

    // The two answers of the upload server: 200 leads to a link that can be copied, 500 to a
    // message naming the local folder.
    void debugPageUploadsTheTraces_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("stored") << 200;
        QTest::newRow("server error") << 500;
    }

    // The troubleshooting form of the help page: its upload gives a link to copy, or the folder of the traces.
    void debugPageUploadsTheTraces() {
        QFETCH(int, status);
        // Each row has its own server, port and certificate, so the engine must be told of the new
        // authority and address every time.
        const testpeers::TestCa ca(mFiles.filePath("ca").toStdString());
        const quint16 port = testpeers::freePort();
        const QString script = mFiles.filePath("upload.py");
        {
            // The inner scope closes the file, and so flushes it, before the Python process reads
            // it.
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A one-handler HTTPS server. It reads the whole body before answering; with status
            // 200 the answer is the link to the stored file, with another status the words "disk
            // full".
            file.write("import http.server, ssl, sys\n"
                       "port, status, cert, key = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]\n"
                       "class Handler(http.server.BaseHTTPRequestHandler):\n"
                       "    def do_POST(self):\n"
                       "        self.rfile.read(int(self.headers['Content-Length']))\n"
                       "        answer = (f'https://127.0.0.1:{port}/uploads/traces.gz' if status == 200\n"
                       "                  else 'disk full').encode()\n"
                       "        self.send_response(status)\n"
                       "        self.send_header('Content-Length', str(len(answer)))\n"
                       "        self.end_headers()\n"
                       "        self.wfile.write(answer)\n"
                       "server = http.server.HTTPServer(('127.0.0.1', port), Handler)\n"
                       "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
                       "context.load_cert_chain(cert, key)\n"
                       "server.socket = context.wrap_socket(server.socket, server_side=True)\n"
                       "server.serve_forever()\n");
        }
        testpeers::Process server(
            {.command = {"python3", script.toStdString(), std::to_string(port), std::to_string(status),
                         ca.server().certificate.string(), ca.server().privateKey.string()},
             .logFile = mFiles.filePath("upload.log").toStdString()});
        // Python needs time to start and bind. An upload begun earlier would be refused and look
        // like the server error case.
        QVERIFY(testpeers::waitUntil([&] { return testpeers::portBound(testpeers::Transport::Tcp, port); }, 30s));
        const std::string caFile = ca.caCertificate().string();
        const QString url = QStringLiteral("https://127.0.0.1:%1/upload").arg(port);
        inSdkThread([caFile, url]() {
            // The server's certificate comes from the test authority, so the engine has to know
            // that authority before the TLS connection of the upload is made.
            engine()->setRootCa(caFile);
            SettingsModel::getInstance()->setLogsUploadUrl(url);
            return true;
        });

        if (stackTop() != QStringLiteral("helpPage")) {
            click(find(QStringLiteral("settingsMenuButton")));
            click(find(QStringLiteral("helpButton")));
            QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("helpPage"), EventTimeoutMs);
        }
        click(find(QStringLiteral("troubleshootingButton")));
        QTRY_VERIFY_WITH_TIMEOUT(form() && find(QStringLiteral("shareLogsButton"), form()), EventTimeoutMs);
        auto share = find(QStringLiteral("shareLogsButton"), form());
        // The button follows the new address with a delay; a click while it is still disabled
        // would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT(share->isEnabled(), EventTimeoutMs);
        QVERIFY2(!find(QStringLiteral("shareLogsHint"), form()), "no hint while a server takes the traces");
        click(share);
        if (status == 200) {
            QQuickItem *clipboard = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((clipboard = find(QStringLiteral("clipboardButton"))) != nullptr, EventTimeoutMs);
            screenshot("debug-uploaded");
            click(clipboard);
            // The link is built with this row's port, so a link left in the clipboard from
            // elsewhere would not match.
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(),
                                      QStringLiteral("https://127.0.0.1:%1/uploads/traces.gz").arg(port),
                                      EventTimeoutMs);
        } else {
            // The expected message is put together from the folder the settings report, which
            // keeps the test free of a fixed path.
            const QString folder = SettingsCore::getInstance()->getLogsFolder();
            const QString expected = QStringLiteral("Uploading traces failed. You can share trace files directly "
                                                    "from the following directory: %1")
                                         .arg(folder);
            QTRY_VERIFY2_WITH_TIMEOUT(toastTexts().contains(expected), qPrintable(toastTexts().join(" | ")),
                                      EventTimeoutMs);
            screenshot("debug-failed");
        }
    }

    // The advanced form lists the engine's codecs in its order; a switch waits for Save, is kept while another form
    // is shown, and reaches the engine once saved.
    void codecSwitchesWaitForSaveAcrossForms() {
        openSettings();
        selectEntry(6);
        const QString row = QStringLiteral("codec_PCMU_8000");
        QTRY_VERIFY_WITH_TIMEOUT(find(row, form()), EventTimeoutMs);
        // Builds the row names from the engine's own lists, as in codec_PCMU_8000 for a type PCMU
        // at 8000 Hz. Comparing the lists then checks content and order together.
        const auto engineCodecs = [](bool video) {
            return inSdkThread([video]() {
                QStringList rows;
                for (const auto &type : video ? engine()->getVideoPayloadTypes() : engine()->getAudioPayloadTypes())
                    rows << QStringLiteral("codec_%1_%2")
                                .arg(QString::fromStdString(type->getMimeType()))
                                .arg(type->getClockRate());
                return rows;
            });
        };
        for (const bool video : {false, true}) {
            auto list = find(QLatin1String(video ? "videoCodecList" : "audioCodecList"), form());
            QVERIFY(list);
            QStringList shown;
            for (int index = 0; index < list->property("count").toInt(); ++index) {
                QQuickItem *item = nullptr;
                // A row the view has not created gives a null item and so an empty name, which
                // makes the comparison fail at that position.
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
                shown << (item ? item->objectName() : QString());
            }
            QCOMPARE(shown, engineCodecs(video));
        }
        const auto pcmuEnabled = []() {
            return inSdkThread([]() {
                for (const auto &type : engine()->getAudioPayloadTypes())
                    if (type->getMimeType() == "PCMU")
                        return type->enabled();
                return false;
            });
        };
        // Two preconditions: the codec has to be on, or the toggle below would switch it on
        // instead, and nothing may be pending, or the unsaved state would not come from this edit.
        QVERIFY(pcmuEnabled());
        QVERIFY(SettingsCore::getInstance()->getIsSaved());

        // The rows stand above the corner where toasts appear.
        const auto showCodecs = [this]() {
            scrollTo(find(QStringLiteral("audioCodecList"), form()));
            return QQuickTest::qWaitForPolish(window());
        };
        QVERIFY(showCodecs());
        toggle(row);
        // The row shows the codec off and the settings count as unsaved, while the engine must
        // still have it on.
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("switch"), find(row, form()))->property("checked").toBool(),
                                 EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        QVERIFY(pcmuEnabled());
        screenshot("advanced-codecs");
        scrollTo(find(QStringLiteral("videoCodecList"), form()));
        screenshot("advanced-video-codecs");

        // Goes to another form and back. The switch must come back off although nothing was saved,
        // so the edit cannot live in the form alone.
        selectEntry(5);
        selectEntry(6);
        QTRY_VERIFY_WITH_TIMEOUT(find(row, form()), EventTimeoutMs);
        QVERIFY(!find(QStringLiteral("switch"), find(row, form()))->property("checked").toBool());
        QVERIFY(pcmuEnabled());
        QVERIFY(showCodecs());
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!pcmuEnabled(), EventTimeoutMs);
        // The engine's report of the save shows on the row, over an edit made before it arrives.
        waitForEngineReports();

        // Switches the codec back on through the form and saves, which checks the other direction
        // and restores the engine for the tests that follow.
        toggle(row);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("switch"), find(row, form()))->property("checked").toBool(),
                                 EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(pcmuEnabled(), EventTimeoutMs);
    }

    // "Save" in the question asked on leaving commits the codec edits too, although the page is gone before the
    // settings report they are saved.
    void leavingWithSaveCommitsTheCodecEdits() {
        const auto opusEnabled = []() {
            return inSdkThread([]() {
                for (const auto &type : engine()->getAudioPayloadTypes())
                    if (type->getMimeType() == "opus")
                        return type->enabled();
                return false;
            });
        };
        // The toggle is meant to switch the codec off, so it has to be on at the start.
        QVERIFY(opusEnabled());
        openSettings();
        selectEntry(6);
        const QString row = QStringLiteral("codec_opus_48000");
        QTRY_VERIFY_WITH_TIMEOUT(find(row, form()), EventTimeoutMs);
        scrollTo(find(QStringLiteral("audioCodecList"), form()));
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        toggle(row);
        QTRY_VERIFY_WITH_TIMEOUT(!SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        click(find(QStringLiteral("backButton")));
        QQuickItem *save = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((save = find(QStringLiteral("secondButton"))) != nullptr, EventTimeoutMs);
        QCOMPARE(save->property("text").toString(), QStringLiteral("Save"));
        click(save);
        QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("mainStackLayout"), EventTimeoutMs);
        // The page is already gone here, so the engine itself is asked whether the edit arrived,
        // and it may arrive after the page has left.
        QTRY_VERIFY_WITH_TIMEOUT(!opusEnabled(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        // Restores the codec straight in the engine, without another round through the form and
        // its save.
        inSdkThread([]() {
            for (const auto &type : engine()->getAudioPayloadTypes())
                if (type->getMimeType() == "opus")
                    type->enable(true);
        });
    }

    // With mandatory encryption saved from the advanced form, an incoming call offering plain RTP is refused.
    void mandatoryEncryptionRefusesAPlainCall() {
        openSettings();
        selectEntry(6);
        // The switch must start off, since toggle() reverses whatever it finds.
        QVERIFY(!SettingsCore::getInstance()->getMediaEncryptionMandatory());
        // The codec lists fill in after the form opens and move the rows below them: click once they are in.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("codec_opus_48000"), form()), EventTimeoutMs);
        QVERIFY(QQuickTest::qWaitForPolish(window()));
        closeToasts();
        toggle(QStringLiteral("mandatoryEncryptionSwitch"));
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getMediaEncryptionMandatory(), EventTimeoutMs);
        click(find(QStringLiteral("saveButton"), form()));
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getIsSaved(), EventTimeoutMs);
        QVERIFY(inSdkThread([]() { return engine()->isMediaEncryptionMandatory(); }));
        screenshot("advanced");

        // Do not disturb keeps the call's notice off the screen; the refusal does not depend on it.
        QVERIFY(SettingsCore::getInstance()->setProperty("dnd", true));
        // Do not disturb is polled without pressing Save: unlike the form's edits, it takes effect
        // by itself.
        QTRY_VERIFY_WITH_TIMEOUT(SettingsCore::getInstance()->getDnd(), EventTimeoutMs);
        // A single call to alice at kamailio's port. The scenario decides what counts as success,
        // so a call that is not refused as it expects makes the result fail.
        testpeers::Sipp::Options options;
        options.scenario = "direct-refused.xml";
        options.target = "127.0.0.1:" + std::to_string(gSipPort);
        options.service = "alice";
        options.calls = 1;
        // Gives SIPp a media port of its own, so it does not collide with one already in use on
        // this machine.
        options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
        testpeers::Sipp caller(options);
        const auto result = caller.wait();
        QVERIFY2(result.success, result.describe().c_str());
        // Do not disturb is switched off again, but mandatory encryption stays saved: a test added
        // after this one would start with it on.
        QVERIFY(SettingsCore::getInstance()->setProperty("dnd", false));
        QTRY_VERIFY_WITH_TIMEOUT(!SettingsCore::getInstance()->getDnd(), EventTimeoutMs);
    }

private:
    // Kept outside the slots, so Qt Test does not run it as a test. It skips the menu when the
    // account page is already open, then chooses the parameters entry and waits for its expiry
    // field, as the callers type into it at once.
    void openAccountParameters() {
        if (stackTop() != QStringLiteral("accountSettingsPage")) {
            click(find(QStringLiteral("settingsMenuButton")));
            click(find(QStringLiteral("accountButton")));
            QTRY_COMPARE_WITH_TIMEOUT(stackTop(), QStringLiteral("accountSettingsPage"), EventTimeoutMs);
        }
        selectEntry(1);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("expireField"), form()), EventTimeoutMs);
    }
};

int main(int argc, char *argv[]) {
    windowsuite::Peers peers;
    // The same constant goes into the profile written by writeAccount, so the account can register
    // with the server.
    peers.users = {{"alice", AlicePassword}};
    peers.beforeCore = writeAccount;
    return windowsuite::runWithKamailio<SettingsPagesTest>(argc, argv, gKamailio, gSipPort, peers);
}

#include "tst_settingspages.moc"
