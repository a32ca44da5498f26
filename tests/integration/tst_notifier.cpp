#include "InProcessApp.hpp"
#include "NotificationPixels.hpp"
#include "SdkThread.hpp"
#include "ToneFiles.hpp"
#include "app/ResourceUrlCache.hpp"
#include "cores/setting/SettingsCore.hpp"
#include "models/account/AccountModel.hpp"
#include "models/contact/FriendLists.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "tools/AccessibilityHelper.hpp"
#include "tools/Notifier.hpp"

#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>
#include <testpeers/xvfb.hh>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call.hh>
#include <parlovox/call_log.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

// The desktop notification windows of the running program on a virtual display with a window manager: where they
// go, how they pile up, when they are refused and how each is deleted once.
namespace {
constexpr int StartTimeoutMs = 60000;
constexpr int EventTimeoutMs = 20000;

testpeers::Xvfb *gDisplay = nullptr;
int gSipPort = 0;

// A caller straight to the engine's own port.
testpeers::Sipp::Options caller(const char *scenario) {
    testpeers::Sipp::Options options;
    options.scenario = scenario;
    options.target = "127.0.0.1:" + std::to_string(gSipPort);
    options.service = "alice";
    options.timeout = std::chrono::seconds(20);
    options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
    return options;
}

constexpr auto AccountDomain = "quilbex7.test";

// A MESSAGE to the account from a sender whose display name and text the test chooses.
testpeers::Sipp::Options messageFrom(const char *display, const char *text, std::uint16_t localPort = 0) {
    testpeers::Sipp::Options options;
    options.localPort = localPort;
    options.scenario = "direct-message-from.xml";
    options.target = "127.0.0.1:" + std::to_string(gSipPort);
    options.service = "alice";
    options.keys = {{"domain", AccountDomain}, {"display", display}, {"text", text}};
    options.timeout = std::chrono::seconds(20);
    return options;
}

// The share of a sound's power at its notes, taken over stretches of 50 ms: notes that come in turn, and a sound
// that starts again, all count.
double shareOfNotes(const std::vector<int16_t> &samples, int rate, std::initializer_list<double> notes) {
    const size_t stretch = size_t(rate) / 20;
    double atNotes = 0, total = 0;
    for (size_t at = 0; stretch > 0 && at + stretch <= samples.size(); at += stretch) {
        const std::vector<int16_t> part(samples.begin() + at, samples.begin() + at + stretch);
        double power = 0;
        for (const int16_t sample : part)
            power += double(sample) * sample;
        for (const double note : notes)
            atNotes += power * tonefiles::toneShare(part, rate, note);
        total += power;
    }
    return total > 0 ? atNotes / total : 0;
}

// Whatever the notifier was to do for what the engine received so far has been posted and run by now.
void settle() {
    inSdkThread([]() { return true; });
    QCoreApplication::processEvents();
    QTest::qWait(0);
}

void setNotificationsAllowed(bool allowed) {
    inSdkThread([allowed]() {
        AccountModel::create(CoreModel::getInstance()->getCore()->getDefaultAccount())
            ->setNotificationsAllowed(allowed);
        return true;
    });
}

// Mutes the conversation with a peer, or opens it again; false when there is none.
bool setMuted(const QString &peer, bool muted) {
    return inSdkThread([peer, muted]() {
        const auto core = CoreModel::getInstance()->getCore();
        const auto local = core->getDefaultAccount()->getParams()->getIdentityAddress();
        const auto room =
            core->searchChatRoom(nullptr, local, parlovox::Factory::get()->createAddress(peer.toStdString()), {});
        if (room)
            room->setMuted(muted);
        return bool(room);
    });
}

void setPreviews(bool shown) {
    inSdkThread([shown]() {
        SettingsModel::getInstance()->setDisplayNotificationContent(shown);
        return true;
    });
}

QList<parlovox::Call::State> callStates() {
    return inSdkThread([]() {
        QList<parlovox::Call::State> states;
        for (const auto &call : CoreModel::getInstance()->getCore()->getCalls())
            states.append(call->getState());
        return states;
    });
}

int callLogCount() {
    return inSdkThread([]() { return int(CoreModel::getInstance()->getCore()->getCallLogs().size()); });
}

parlovox::Call::Status lastCallStatus() {
    return inSdkThread([]() {
        const auto logs = CoreModel::getInstance()->getCore()->getCallLogs();
        return logs.empty() ? parlovox::Call::Status::Aborted : logs.front()->getStatus();
    });
}

// As the switch of the interface sets it: the engine and the settings core both hold it on return.
[[nodiscard]] bool setDoNotDisturb(bool on) {
    const auto settings = App::getInstance()->getSettings();
    if (!settings)
        return false;
    emit settings->lEnableDnd(on);
    return QTest::qWaitFor([&settings, on]() { return settings->getDnd() == on; }, EventTimeoutMs);
}

// Only the engine's stored switch, behind the interface's back.
void setStoredDoNotDisturb(bool on) {
    inSdkThread([on]() {
        CoreModel::getInstance()->getCore()->getConfig()->setBool("ui", "do_not_disturb", on);
        return true;
    });
}

// Clicks an item of a notification card where the user would.
bool click(QQuickWindow *window, const char *name) {
    auto item = window->findChild<QQuickItem *>(QLatin1String(name));
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

QVariantMap message(const QString &room, const QString &text) {
    return {{"message", text},      {"remoteAddress", QStringLiteral("<b>Eve</b> & co")},
            {"chatRoomName", room}, {"chatRoomAddress", QStringLiteral("sip:team@example.org")},
            {"avatarUri", room},    {"isGroupChat", true}};
}

// Pixels of the card's light content (avatar, names, texts) in a rectangle of the screen.
int lightPixels(const QImage &image, const QRect &area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor colour = image.pixelColor(x, y);
                colour.red() > 200 && colour.green() > 200 && colour.blue() > 200)
                ++count;
    return count;
}
} // namespace

class NotifierTest : public QObject {
    Q_OBJECT

    Notifier *notifier() const { return App::getInstance()->getNotifier(); }

    static QList<QQuickWindow *> windows() {
        QList<QQuickWindow *> found;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (auto quick = qobject_cast<QQuickWindow *>(window);
                quick && quick->objectName() == QLatin1String("__internalWindow") &&
                !quick->property("__valid").isValid())
                found.append(quick);
        return found;
    }

    // The windows of one more request, once the engine has made and shown them.
    QList<QQuickWindow *> request(int type, const QVariantMap &data) {
        const auto before = windows();
        if (!notifier()->createNotification(type, data))
            return {};
        QList<QQuickWindow *> added;
        // The caller compares what came; a short list tells what was missing.
        (void)QTest::qWaitFor(
            [&]() {
                added.clear();
                for (auto window : windows())
                    if (!before.contains(window) && window->isVisible())
                        added.append(window);
                return added.size() == QGuiApplication::screens().size();
            },
            EventTimeoutMs);
        return added;
    }

    // What the program last told assistive technology on its main window; cleared by each call.
    static QString takeAnnouncement() {
        auto window = App::getInstance()->getMainWindow();
        auto announcer = window ? window->contentItem()->findChild<QQuickItem *>(
                                      QLatin1String(AccessibilityHelper::AnnouncerName), Qt::FindDirectChildrenOnly)
                                : nullptr;
        if (!announcer)
            return {};
        const QString message = announcer->property("message").toString();
        announcer->setProperty("message", QString());
        return message;
    }

    void deleteAll() {
        for (auto window : windows())
            window->close();
        QTRY_COMPARE_WITH_TIMEOUT(notifier()->getInstanceCount(), 0, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(windows().isEmpty(), EventTimeoutMs);
    }

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getMainWindow(), StartTimeoutMs);
        QVERIFY(notifier());
        // Out of the way of the screenshots.
        App::getInstance()->getMainWindow()->showMinimized();
    }

    void cleanup() {
        deleteAll();
        QVERIFY(setDoNotDisturb(false));
        setStoredDoNotDisturb(false);
        setNotificationsAllowed(true);
        setPreviews(true);
        QTRY_VERIFY_WITH_TIMEOUT(callStates().isEmpty(), EventTimeoutMs);
    }

    // The windows are compiled by the time compileWindows returns: nothing is left to the engine's loader thread,
    // which could still be compiling them when the engine is taken down at exit.
    void theWindowsAreCompiledAtOnce() {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        auto fresh = new Notifier(&engine);
        fresh->compileWindows();
        const auto components = fresh->findChildren<QQmlComponent *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(components.size(), 2);
        for (const auto component : components)
            QCOMPARE(component->status(), QQmlComponent::Ready);
    }

    // Every URL the interface resolves goes through the one cache of the selectors' answers: a load of a window
    // (the main window's, done by now) leaves no selector of the engine's own behind it, looking each URL up again.
    void theEngineResolvesUrlsThroughOneCache() {
        const auto engine = qmlEngine(App::getInstance()->getMainWindow());
        QVERIFY(engine);
        const auto interceptors = engine->urlInterceptors();
        QCOMPARE(interceptors.size(), 1);
        QVERIFY(dynamic_cast<ResourceUrlCache *>(interceptors.first()));
    }

    // A ringing call shows its card; the answer goes on the wire and the card goes once the call stops ringing.
    void theCallCardAnswersOnTheWire_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("callsWindow");
        QTest::newRow("accept") << "direct-answered.xml"
                                << "acceptButton" << int(parlovox::Call::Status::Success) << true;
        QTest::newRow("decline") << "direct-declined.xml"
                                 << "declineButton" << int(parlovox::Call::Status::Declined) << false;
    }

    void theCallCardAnswersOnTheWire() {
        QFETCH(QString, scenario);
        QFETCH(QString, button);
        QFETCH(int, status);
        QFETCH(bool, callsWindow);
        testpeers::Sipp peer(caller(qPrintable(scenario)));
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        QQuickWindow *card = windows().first();
        QPointer<QQuickWindow> guarded(card);
        QCOMPARE(card->property("notificationData").toMap().value("displayName").toString(),
                 QStringLiteral("Sipp Caller"));
        QTRY_VERIFY_WITH_TIMEOUT(card->findChild<QQuickItem *>("acceptButton") &&
                                     card->findChild<QQuickItem *>("acceptButton")->isVisible(),
                                 EventTimeoutMs);
        const QString shot = QStringLiteral("notification-incoming-call-") + QTest::currentDataTag();
        const QRect inside = card->geometry().adjusted(10, 10, -10, -10);
        QTRY_VERIFY_WITH_TIMEOUT(cardPixels(QImage(displayScreenshot(*gDisplay, shot)), inside) >
                                     inside.width() * inside.height() / 3,
                                 EventTimeoutMs);
        const QPointer<QObject> handle = card->property("notificationData").toMap().value("call").value<QObject *>();
        QVERIFY(click(card, qPrintable(button)));
        // The first answer disables both buttons.
        QVERIFY(!card->findChild<QQuickItem *>("acceptButton")->isEnabled());
        QVERIFY(!card->findChild<QQuickItem *>("declineButton")->isEnabled());
        // Accepting shows the program's calls window on this very call; declining opens nothing.
        if (callsWindow) {
            QTRY_VERIFY_WITH_TIMEOUT(App::getInstance()->getCallsWindow() &&
                                         App::getInstance()->getCallsWindow()->isVisible(),
                                     EventTimeoutMs);
            QVERIFY(handle);
            QCOMPARE(App::getInstance()->getCallsWindow()->property("call").value<QObject *>(), handle.data());
        } else {
            const auto window = App::getInstance()->getCallsWindow();
            QVERIFY(!window || window->property("call").value<QObject *>() != handle.data());
        }
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(callStates().isEmpty(), EventTimeoutMs);
        QCOMPARE(int(lastCallStatus()), status);
    }

    // The caller gives up: the card goes at once, long before its time is over, and nothing is answered.
    void theCallCardGoesWhenTheCallerHangsUp() {
        auto options = caller("direct-cancelled-later.xml");
        options.keys = {{"domain", AccountDomain}};
        testpeers::Sipp peer(options);
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        QPointer<QQuickWindow> card = windows().first();
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(card.isNull(), EventTimeoutMs);
        QCOMPARE(notifier()->getInstanceCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(callStates().isEmpty(), EventTimeoutMs);
        QCOMPARE(int(lastCallStatus()), int(parlovox::Call::Status::Missed));
    }

    // A call that stopped ringing while the interface was too busy to make its card gets none: a card left on
    // screen would answer nothing, and the card of the next call would come behind it.
    void aCallOverBeforeItsCardIsMadeShowsNoCard() {
        const int logsBefore = callLogCount();
        auto options = caller("direct-cancelled.xml");
        options.keys = {{"domain", AccountDomain}};
        testpeers::Sipp peer(options);
        // The interface's thread takes no event until the engine has rung and released the call.
        QDeadlineTimer deadline(EventTimeoutMs);
        while (!(callLogCount() > logsBefore && callStates().isEmpty()) && !deadline.hasExpired()) {
        }
        QVERIFY(callLogCount() > logsBefore && callStates().isEmpty());
        QCOMPARE(int(lastCallStatus()), int(parlovox::Call::Status::Missed));
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        // The card is made now, for a call that is over; it goes without being shown.
        auto engine = qobject_cast<QQmlApplicationEngine *>(notifier()->parent());
        QVERIFY(engine);
        QPointer<QQuickWindow> card;
        const auto shown = std::make_shared<bool>(false);
        const auto made = connect(engine, &QQmlApplicationEngine::objectCreated, this, [&](QObject *object) {
            card = qobject_cast<QQuickWindow *>(object);
            if (card)
                connect(card, &QWindow::visibleChanged, card, [shown](bool visible) { *shown = *shown || visible; });
        });
        const auto disconnect = qScopeGuard([made]() { QObject::disconnect(made); });
        QTRY_VERIFY_WITH_TIMEOUT(card, EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(card.isNull(), EventTimeoutMs);
        QVERIFY(!*shown);
        QCOMPARE(notifier()->getInstanceCount(), 0);
    }

    // A ringing call is heard on the ringer with the chosen ringtone, until the caller gives up; do-not-disturb
    // keeps it silent.
    void aRingingCallRingsUnlessDoNotDisturb_data() {
        QTest::addColumn<bool>("doNotDisturb");
        QTest::newRow("rings") << false;
        QTest::newRow("do not disturb") << true;
    }

    void aRingingCallRingsUnlessDoNotDisturb() {
        QFETCH(bool, doNotDisturb);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString ringer = folder.filePath(QStringLiteral("ringer.wav"));
        const QString before = inSdkThread([]() { return SettingsModel::getInstance()->getRingtone(); });
        const auto useRinger = [](const QString &out, const QString &ringtone, bool dnd) {
            inSdkThread([out, ringtone, dnd]() {
                auto config = CoreModel::getInstance()->getCore()->getConfig();
                config->setString("sound", "file_card_playback", out.toStdString());
                config->setString("sound", "ringer_dev_id", out.isEmpty() ? "Null: null" : "File: file");
                SettingsModel::getInstance()->setRingtone(ringtone);
                SettingsModel::getInstance()->enableDnd(dnd);
                return true;
            });
        };
        useRinger(ringer, QStringLiteral(QUILBEX7_SOUNDS_DIR "/ring.wav"), doNotDisturb);
        const auto restore = qScopeGuard([&]() { useRinger(QString(), before, false); });
        auto options = caller("direct-cancelled-later.xml");
        options.keys = {{"domain", AccountDomain}};
        testpeers::Sipp peer(options);
        // The call's card shows while it rings (none under do-not-disturb), and goes once the caller gave up.
        if (!doNotDisturb)
            QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(callStates().isEmpty(), EventTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(windows().isEmpty(), EventTimeoutMs);
        if (doNotDisturb) {
            QVERIFY(!QFile::exists(ringer));
            return;
        }
        int rate = 0;
        const auto heard = tonefiles::readWav(ringer, &rate);
        QVERIFY(rate > 0);
        // The caller lets it ring five seconds.
        QVERIFY2(heard.size() > size_t(rate) * 4, qPrintable(QString::number(double(heard.size()) / rate)));
        // The ringtone's two notes, in turn, and the file started again.
        const double ring = shareOfNotes(heard, rate, {1000, 1250});
        QVERIFY2(ring > 0.8, qPrintable(QString::number(ring)));
    }

    // An invitation tells of itself; a call from that meeting is then announced by the meeting's subject.
    void aMeetingCallShowsTheMeetingSubject() {
        const auto callerPort = testpeers::freePort();
        const std::string conference = "sip:caller@127.0.0.1:" + std::to_string(callerPort);
        testpeers::Sipp::Options invitation;
        invitation.scenario = "direct-invitation.xml";
        invitation.target = "127.0.0.1:" + std::to_string(gSipPort);
        invitation.service = "alice";
        invitation.keys = {{"domain", AccountDomain}, {"subject", "Weekly review"}, {"conference", conference}};
        invitation.timeout = std::chrono::seconds(20);
        const auto invited = testpeers::Sipp::run(invitation);
        QVERIFY2(invited.success, invited.describe().c_str());
        // The invitation itself is a message, told as such.
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        QCOMPARE(windows().first()->property("notificationData").toMap().value("message").toString(),
                 QStringLiteral("Conference invitation received !"));
        deleteAll();
        QTRY_VERIFY_WITH_TIMEOUT(inSdkThread([conference]() {
                                     return bool(CoreModel::getInstance()->getCore()->findConferenceInformationFromUri(
                                         parlovox::Factory::get()->createAddress(conference)));
                                 }),
                                 EventTimeoutMs);

        auto options = caller("direct-declined.xml");
        options.localPort = callerPort;
        testpeers::Sipp peer(options);
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        QQuickWindow *card = windows().first();
        QCOMPARE(card->property("notificationData").toMap().value("displayName").toString(),
                 QStringLiteral("Weekly review"));
        QTRY_VERIFY_WITH_TIMEOUT(card->findChild<QQuickItem *>("displayName") &&
                                     card->findChild<QQuickItem *>("displayName")->isVisible(),
                                 EventTimeoutMs);
        QCOMPARE(card->findChild<QQuickItem *>("displayName")->property("text").toString(),
                 QStringLiteral("Weekly review"));
        QVERIFY(click(card, "declineButton"));
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }

    // An account with its notifications off shows nothing for a call; when it forwards to its voicemail, the caller
    // is sent there instead of ringing.
    void aCallToAnAccountWithoutNotificationsGoesToItsVoicemail() {
        inSdkThread([]() {
            const auto core = CoreModel::getInstance()->getCore();
            const auto model = AccountModel::create(core->getDefaultAccount());
            model->setNotificationsAllowed(false);
            model->setVoicemailAddress(QStringLiteral("sip:voicemail@quilbex7.test"));
            core->getConfig()->setBool("proxy_0", "forward_to_voicemail_in_dnd_presence", true);
            return true;
        });
        takeAnnouncement();
        auto options = caller("direct-redirected.xml");
        options.keys = {{"domain", AccountDomain}};
        const auto result = testpeers::Sipp::run(options);
        inSdkThread([]() {
            CoreModel::getInstance()->getCore()->getConfig()->setBool("proxy_0", "forward_to_voicemail_in_dnd_presence",
                                                                      false);
            return true;
        });
        QVERIFY2(result.success, result.describe().c_str());
        QVERIFY2(
            QString::fromStdString(result.messages).contains(QLatin1String("Contact: <sip:voicemail@quilbex7.test>")),
            result.messages.c_str());
        settle();
        QCOMPARE(notifier()->getInstanceCount(), 0);
        QVERIFY(windows().isEmpty());
        QCOMPARE(takeAnnouncement(), QString());
    }

    void doNotDisturbShowsNoCallCard() {
        QVERIFY(setDoNotDisturb(true));
        takeAnnouncement();
        testpeers::Sipp peer(caller("direct-declined.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(callStates(), QList<parlovox::Call::State>{parlovox::Call::State::IncomingReceived},
                                  EventTimeoutMs);
        // Whatever the notifier was to do for this call is posted by now.
        settle();
        QCOMPARE(notifier()->getInstanceCount(), 0);
        QVERIFY(windows().isEmpty());
        // The screen reader still hears of it.
        QCOMPARE(takeAnnouncement(), QStringLiteral("New call from Sipp Caller"));
        inSdkThread([]() {
            for (const auto &call : CoreModel::getInstance()->getCore()->getCalls())
                call->decline(parlovox::Reason::Declined);
            return true;
        });
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }

    // The card follows the switch the interface shows, not what the engine has stored.
    void theCallCardFollowsTheSwitchTheInterfaceShows_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("cards");
        QTest::newRow("on in the interface only") << true << false << 0;
        QTest::newRow("on in the engine only") << false << true << 1;
    }

    void theCallCardFollowsTheSwitchTheInterfaceShows() {
        QFETCH(bool, shown);
        QFETCH(bool, stored);
        QFETCH(int, cards);
        QVERIFY(setDoNotDisturb(shown));
        QCOMPARE(App::getInstance()->getSettings()->getDnd(), shown);
        setStoredDoNotDisturb(stored);
        testpeers::Sipp peer(caller("direct-declined.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(callStates(), QList<parlovox::Call::State>{parlovox::Call::State::IncomingReceived},
                                  EventTimeoutMs);
        settle();
        if (cards > 0)
            QTRY_COMPARE_WITH_TIMEOUT(windows().size(), cards, EventTimeoutMs);
        QCOMPARE(notifier()->getInstanceCount(), cards);
        inSdkThread([]() {
            for (const auto &call : CoreModel::getInstance()->getCore()->getCalls())
                call->decline(parlovox::Reason::Declined);
            return true;
        });
        const auto result = peer.wait();
        QVERIFY2(result.success, result.describe().c_str());
    }

    // A MESSAGE from the wire shows its card: the conversation, the text, and the sender's name as it was written,
    // never read as markup. A click brings the main window back and closes the card.
    void aMessageShowsItsCardWithTheSenderAsWritten() {
        const auto sent = testpeers::Sipp::run(messageFrom("<b>Eve</b> & co", "Lunch at noon?"));
        QVERIFY2(sent.success, sent.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        QQuickWindow *card = windows().first();
        QPointer<QQuickWindow> guarded(card);
        QCOMPARE(card->property("__timer").value<QTimer *>()->interval(), 10000);
        const QVariantMap data = card->property("notificationData").toMap();
        // A one-to-one conversation is named after its peer's address, the message after its sender.
        QCOMPARE(data.value("chatRoomName").toString(), QStringLiteral("sender"));
        QCOMPARE(data.value("remoteAddress").toString(), QStringLiteral("<b>Eve</b> & co"));
        QVERIFY2(data.value("remoteSipAddress").toString().startsWith(QLatin1String("sip:sender@127.0.0.1")),
                 qPrintable(data.value("remoteSipAddress").toString()));
        // The scenario's body ends with its line break.
        QCOMPARE(data.value("message").toString(), QStringLiteral("Lunch at noon?\r\n"));
        QCOMPARE(data.value("isGroupChat").toBool(), false);
        QTRY_VERIFY_WITH_TIMEOUT(card->findChild<QQuickItem *>("chatRoomName") &&
                                     card->findChild<QQuickItem *>("chatRoomName")->isVisible(),
                                 EventTimeoutMs);
        QCOMPARE(card->findChild<QQuickItem *>("chatRoomName")->property("text").toString(), QStringLiteral("sender"));
        QCOMPARE(card->findChild<QQuickItem *>("preview")->property("text").toString(),
                 QStringLiteral("Lunch at noon?\r\n"));
        // The sender's name is a line of plain text, and a one-to-one conversation does not show it apart.
        auto senderLine = card->findChild<QQuickItem *>("sender");
        QCOMPARE(senderLine->property("text").toString(), QStringLiteral("<b>Eve</b> & co"));
        QCOMPARE(senderLine->property("textFormat").toInt(), 0); // Text.PlainText
        QVERIFY(!senderLine->isVisible());
        // Drawn where its window is: the grey card with the avatar and the texts on it.
        const QRect inside = card->geometry().adjusted(10, 10, -10, -10);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                const QImage shot(displayScreenshot(*gDisplay, QStringLiteral("notification-message")));
                return cardPixels(shot, inside) > inside.width() * inside.height() / 3 &&
                       lightPixels(shot, inside) > 1000;
            }(),
            EventTimeoutMs);

        QVERIFY(click(card, "mousearea"));
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), EventTimeoutMs);
        QCOMPARE(notifier()->getInstanceCount(), 0);
        auto mainWindow = App::getInstance()->getMainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow->isVisible() && !(mainWindow->windowStates() & Qt::WindowMinimized),
                                 EventTimeoutMs);
        mainWindow->showMinimized();
    }

    // What holds a message back holds back its window; the same conversation shows again once the switch is back.
    void aMessageIsHeldBack_data() {
        QTest::addColumn<QString>("reason");
        // Do-not-disturb keeps the window and the sound only: the screen reader still hears of the message.
        QTest::addColumn<QString>("announcement");
        QTest::newRow("do not disturb") << "dnd"
                                        << "New message on chatroom sender";
        QTest::newRow("notifications off for the account") << "account"
                                                           << "";
        QTest::newRow("muted conversation") << "muted"
                                            << "";
    }

    void aMessageIsHeldBack() {
        QFETCH(QString, reason);
        QFETCH(QString, announcement);
        // One sender, one conversation, for the whole case.
        const auto port = testpeers::freePort();
        auto sent = testpeers::Sipp::run(messageFrom("Held Back", "Hello", port));
        QVERIFY2(sent.success, sent.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        const QString peer =
            windows().first()->property("notificationData").toMap().value("remoteSipAddress").toString();
        deleteAll();
        const auto hold = [&](bool on) {
            if (reason == QLatin1String("dnd"))
                QVERIFY(setDoNotDisturb(on));
            else if (reason == QLatin1String("account"))
                setNotificationsAllowed(!on);
            else
                QVERIFY(setMuted(peer, on));
        };

        hold(true);
        takeAnnouncement();
        sent = testpeers::Sipp::run(messageFrom("Held Back", "Not now", port));
        QVERIFY2(sent.success, sent.describe().c_str());
        settle();
        QCOMPARE(notifier()->getInstanceCount(), 0);
        QVERIFY(windows().isEmpty());
        QCOMPARE(takeAnnouncement(), announcement);

        hold(false);
        sent = testpeers::Sipp::run(messageFrom("Held Back", "Now", port));
        QVERIFY2(sent.success, sent.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        QCOMPARE(windows().first()->property("notificationData").toMap().value("message").toString(),
                 QStringLiteral("Now\r\n"));
        QCOMPARE(takeAnnouncement(), QStringLiteral("New message on chatroom sender"));
    }

    // A message that shows its card is also heard: the shipped chat sound plays on the ringer.
    void aShownMessagePlaysTheChatSound() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString sound = QStringLiteral(QUILBEX7_SOUNDS_DIR "/incoming_chat.wav");
        const QString ringer = folder.filePath(QStringLiteral("ringer.wav"));
        const auto useRinger = [](const QString &out, const QString &chatSound) {
            inSdkThread([out, chatSound]() {
                auto config = CoreModel::getInstance()->getCore()->getConfig();
                config->setString("sound", "file_card_playback", out.toStdString());
                config->setString("sound", "ringer_dev_id", out.isEmpty() ? "Null: null" : "File: file");
                SettingsModel::getInstance()->setChatNotificationSoundPath(chatSound);
                return true;
            });
        };
        const QString before =
            inSdkThread([]() { return SettingsModel::getInstance()->getChatNotificationSoundPath(); });
        useRinger(ringer, sound);
        const auto restore = qScopeGuard([&]() { useRinger(QString(), before); });
        const auto sent = testpeers::Sipp::run(messageFrom("Loud Sender", "Ding"));
        QVERIFY2(sent.success, sent.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        // The chime's two notes, once it has played out on the card.
        int rate = 0;
        std::vector<int16_t> heard;
        const auto playedOut = [&]() {
            heard = tonefiles::readWav(ringer, &rate);
            return rate > 0 && heard.size() > size_t(rate) * 35 / 100;
        };
        QTRY_VERIFY_WITH_TIMEOUT(playedOut(), EventTimeoutMs);
        const double chime = shareOfNotes(heard, rate, {1568, 2093});
        QVERIFY2(chime > 0.8, qPrintable(QString::number(chime)));
        QVERIFY(shareOfNotes(heard, rate, {440, 1000}) < 0.05);
    }

    // The card's avatar finds the sender's contact by the sender's address; a display name that reads like a
    // contact's address finds nobody.
    void theMessageCardFindsTheContactByAddressNotByName_data() {
        QTest::addColumn<QString>("contactAddress");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("found");
        QTest::newRow("the sender is the contact") << "sip:sender@127.0.0.1:%1"
                                                   << "Someone" << true;
        QTest::newRow("the sender's name reads as the contact's address") << "sip:bob@quilbex7.test"
                                                                          << "sip:bob@quilbex7.test" << false;
    }

    void theMessageCardFindsTheContactByAddressNotByName() {
        QFETCH(QString, contactAddress);
        QFETCH(QString, display);
        QFETCH(bool, found);
        const auto port = testpeers::freePort();
        const std::string address = contactAddress.arg(port).toStdString();
        const auto contact = inSdkThread([address]() {
            auto contact = CoreModel::getInstance()->getCore()->createFriend();
            contact->setName("Known Contact");
            contact->setAddress(parlovox::Factory::get()->createAddress(address));
            FriendLists::appList()->addFriend(contact);
            return contact;
        });
        const auto forget = qScopeGuard(
            [contact]() { inSdkThread([contact]() { return FriendLists::appList()->removeFriend(contact); }); });
        const auto sent = testpeers::Sipp::run(messageFrom(qPrintable(display), "Hi", port));
        QVERIFY2(sent.success, sent.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        // The card may run out its time while the test waits.
        const QPointer<QQuickItem> avatar = windows().first()->findChild<QQuickItem *>(QStringLiteral("avatarCell"));
        QVERIFY(avatar);
        if (found) {
            QTRY_VERIFY_WITH_TIMEOUT(avatar && avatar->property("contact").value<QObject *>(), EventTimeoutMs);
        } else {
            // The look-up has come back by the time the engine and the interface have both had their turn.
            settle();
            settle();
            QVERIFY(avatar);
            QVERIFY(!avatar->property("contact").value<QObject *>());
        }
    }

    // With previews off the card tells only that a message came, and still from whom.
    void previewsOffHideTheText() {
        setPreviews(false);
        const auto sent = testpeers::Sipp::run(messageFrom("Private Sender", "Secret plans"));
        QVERIFY2(sent.success, sent.describe().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(windows().size() == 1 && windows().first()->isVisible(), EventTimeoutMs);
        const QVariantMap data = windows().first()->property("notificationData").toMap();
        QCOMPARE(data.value("message").toString(), QStringLiteral("New message received!"));
        QCOMPARE(data.value("remoteAddress").toString(), QStringLiteral("Private Sender"));
    }

    // A card that comes while the user types or drags in the main window leaves the keyboard and the pointer's grab
    // where they were: it shows without being made the active window.
    void aCardLeavesTheMainWindowActive() {
        auto mainWindow = App::getInstance()->getMainWindow();
        mainWindow->showNormal();
        mainWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow, EventTimeoutMs));
        const auto added = request(Notifier::ReceivedMessage, message(QStringLiteral("Team"), QStringLiteral("Hi")));
        QCOMPARE(added.size(), 1);
        // The window manager has mapped and drawn the card by the time its pixels are on the display.
        const QRect inside = added.first()->geometry().adjusted(10, 10, -10, -10);
        QTRY_VERIFY_WITH_TIMEOUT(
            cardPixels(QImage(displayScreenshot(*gDisplay, "notification-over-active")), inside) >
                inside.width() * inside.height() / 2,
            EventTimeoutMs);
        settle();
        QVERIFY(!added.first()->isActive());
        QVERIFY(mainWindow->isActive());
        QCOMPARE(QGuiApplication::focusWindow(), mainWindow);
        mainWindow->showMinimized();
    }

    void messagesPileUpwardsFromTheLowerRightCorner() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QList<QQuickWindow *> pile;
        for (const auto &text : {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}) {
            const auto added = request(Notifier::ReceivedMessage, message(QStringLiteral("Team"), text));
            QCOMPARE(added.size(), 1);
            pile.append(added.first());
        }
        QCOMPARE(notifier()->getInstanceCount(), 3);
        int bottom = area.y() + area.height();
        for (auto window : pile) {
            QCOMPARE(window->flags(), Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
            QCOMPARE(window->x() + window->width(), area.x() + area.width());
            QCOMPARE(window->y() + window->height(), bottom);
            QVERIFY(!window->transientParent());
            bottom = window->y();
        }
        const QVariantMap data = pile.first()->property("notificationData").toMap();
        QCOMPARE(data.value("message").toString(), QStringLiteral("First"));
        QCOMPARE(pile.first()->property("__timer").value<QTimer *>()->interval(), 10000);
        // Each card is drawn where its window is, mostly in its grey.
        for (auto window : pile) {
            const QRect inside = window->geometry().adjusted(10, 10, -10, -10);
            QTRY_VERIFY_WITH_TIMEOUT(cardPixels(QImage(displayScreenshot(*gDisplay, "notifications-three-messages")),
                                                inside) > inside.width() * inside.height() / 2,
                                     EventTimeoutMs);
        }
    }

    void theLimitRefusesMessagesButNeverACall() {
        int top = 0;
        for (int i = 0; i < Notifier::MaxNotificationsNumber; ++i) {
            const auto added = request(Notifier::ReceivedMessage, message(QStringLiteral("Room %1").arg(i), "Hi"));
            QCOMPARE(added.size(), 1);
            top = added.first()->y();
        }
        QTest::ignoreMessage(QtWarningMsg, "Unable to create another notification.");
        QVERIFY(!notifier()->createNotification(Notifier::ReceivedMessage, message(QStringLiteral("Late"), "Hi")));
        QCOMPARE(notifier()->getInstanceCount(), 5);
        const auto call = request(Notifier::ReceivedCall, {{"displayName", QStringLiteral("Bob Caller")}});
        QCOMPARE(call.size(), 1);
        QCOMPARE(notifier()->getInstanceCount(), 6);
        QCOMPARE(call.first()->property("__timer").value<QTimer *>()->interval(), 30000);
        QCOMPARE(call.first()->property("notificationData").toMap().value("displayName").toString(),
                 QStringLiteral("Bob Caller"));
        // Above the five messages.
        QCOMPARE(call.first()->y() + call.first()->height(), top);
        QTRY_VERIFY_WITH_TIMEOUT(call.first()->findChild<QQuickItem *>("displayName") &&
                                     call.first()->findChild<QQuickItem *>("displayName")->isVisible(),
                                 EventTimeoutMs);
        const QRect inside = call.first()->geometry().adjusted(10, 10, -10, -10);
        QTRY_VERIFY_WITH_TIMEOUT(
            cardPixels(QImage(displayScreenshot(*gDisplay, QStringLiteral("notifications-limit-and-call"))), inside) >
                inside.width() * inside.height() / 3,
            EventTimeoutMs);
    }

    void aDeletedWindowLeavesItsGapUntilThePileIsEmpty() {
        const auto a = request(Notifier::ReceivedMessage, message("A", "a")).value(0);
        const auto b = request(Notifier::ReceivedMessage, message("B", "b")).value(0);
        const auto c = request(Notifier::ReceivedMessage, message("C", "c")).value(0);
        QVERIFY(a && b && c);
        const int bottomOfA = a->y() + a->height();
        b->close();
        QTRY_COMPARE_WITH_TIMEOUT(notifier()->getInstanceCount(), 2, EventTimeoutMs);
        QCOMPARE(a->y() + a->height(), bottomOfA);
        const auto d = request(Notifier::ReceivedMessage, message("D", "d")).value(0);
        QVERIFY(d);
        QCOMPARE(d->y() + d->height(), c->y());
        deleteAll();
        const auto e = request(Notifier::ReceivedMessage, message("E", "e")).value(0);
        QVERIFY(e);
        QCOMPARE(e->y() + e->height(), bottomOfA);
    }

    // Its own request, its closing and its timer may all come: the window goes once and the count drops once.
    void aWindowIsDeletedOnce() {
        const auto window = request(Notifier::ReceivedMessage, message("Once", "x")).value(0);
        const auto other = request(Notifier::ReceivedMessage, message("Other", "y")).value(0);
        QVERIFY(window && other);
        QPointer<QQuickWindow> guarded(window);
        QMetaObject::invokeMethod(window, "deleteNotificationSlot");
        window->close();
        notifier()->deleteNotificationOnTimeout(QVariant::fromValue<QObject *>(window));
        QCOMPARE(notifier()->getInstanceCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), EventTimeoutMs);
        QVERIFY(other->isVisible());
    }

    void aWindowGoesWhenItsTimeIsOver() {
        const auto window = request(Notifier::ReceivedMessage, message("Timer", "z")).value(0);
        QVERIFY(window);
        QPointer<QQuickWindow> guarded(window);
        auto timer = window->property("__timer").value<QTimer *>();
        QVERIFY(timer && timer->isActive());
        // The same timer, run short.
        timer->start(10);
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), EventTimeoutMs);
        QCOMPARE(notifier()->getInstanceCount(), 0);
    }

    void anUnlockRaisesTheWindowsAgainAndKeepsTheirTime() {
        const auto window = request(Notifier::ReceivedMessage, message("Unlock", "u")).value(0);
        QVERIFY(window);
        auto timer = window->property("__timer").value<QTimer *>();
        const int remaining = timer->remainingTime();
        int hidden = 0;
        const auto watch =
            connect(window, &QWindow::visibleChanged, this, [&hidden](bool visible) { hidden += visible ? 0 : 1; });
        emit App::getInstance()->sessionUnlocked();
        disconnect(watch);
        QCOMPARE(hidden, 1);
        QVERIFY(window->isVisible());
        QVERIFY(timer->isActive());
        QVERIFY(timer->remainingTime() <= remaining);
    }
};

int main(int argc, char *argv[]) {
    std::unique_ptr<testpeers::Xvfb> display;
    try {
        testpeers::Xvfb::Options options;
        options.windowManager = true;
        display = std::make_unique<testpeers::Xvfb>(options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "No virtual display: %s\n", error.what());
        return 1;
    }
    display->exportEnvironment();
    gDisplay = display.get();
    qputenv("LANGUAGE", "en");
    inprocess::Options options;
    options.platform = "xcb";
    gSipPort = testpeers::freePort();
    // An account the messages are addressed to; it never registers.
    options.beforeCore = [](const QTemporaryDir &) {
        return inprocess::writeDirectPeerConfigWithUnregisteredAccount(
            gSipPort, QStringLiteral("sip:alice@%1").arg(QLatin1String(AccountDomain)), testpeers::freePort());
    };
    return inprocess::run<NotifierTest>(argc, argv, options);
}

#include "tst_notifier.moc"
