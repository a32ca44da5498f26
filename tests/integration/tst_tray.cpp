/*
 * Starts the real program twice on a virtual X display and drives its tray icon over D-Bus, in the
 * role of a desktop panel. initTestCase builds the surroundings in order: the display, a private
 * bus, then the mocked watcher on that bus. Both tests start the program with environment(), find
 * its bus name in the watcher's log of registration calls, ask that name for its menu path, and
 * then read and click the menu. The display, bus, home folder and watcher log are shared, so
 * registrations pile up from one test to the next.
 */
#include <testpeers/xvfb.hh>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Longer than WaitMs because it covers the start of the process, its registration on the bus and
// its first window, not just one answer.
constexpr int StartTimeoutMs = 30000;
constexpr int WaitMs = 10000;
constexpr int CloseAttempts = 3;
constexpr auto MockInterface = "org.freedesktop.DBus.Mock";
constexpr auto Watcher = "org.kde.StatusNotifierWatcher";
constexpr auto WatcherPath = "/StatusNotifierWatcher";
// Debian's interpreter, which carries python3-dbusmock.
constexpr auto Python = "/usr/bin/python3";

// One row of the menu, flattened out of the layout tree. The id is what a click has to send back;
// the label is empty when the node has no such property.
struct MenuEntry {
    int id = 0;
    QString label;
    bool separator = false;
};

// One com.canonical.dbusmenu layout node: (id, properties, children as variants of nodes).
void readChildren(const QDBusArgument &node, QList<MenuEntry> &entries, bool top) {
    int id = 0;
    QVariantMap properties;
    // The argument is read forward only: fields come out in wire order, and every begin needs its
    // matching end, or the following reads start at the wrong place.
    node.beginStructure();
    node >> id >> properties;
    // The root node is the menu itself and not a row of it, so only the nodes below it are added.
    if (!top)
        entries << MenuEntry{id, properties.value("label").toString(),
                             properties.value("type").toString() == QStringLiteral("separator")};
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        // Rows are added depth first: the rows of a submenu would follow their parent directly, in
        // the same flat list.
        readChildren(child.variant().value<QDBusArgument>(), entries, false);
    }
    node.endArray();
    node.endStructure();
}
} // namespace

// The program started for real on a virtual display, with a status-notifier watcher mocked on a private session
// bus: the tray icon registers there, and its menu is read and used over D-Bus as a desktop panel would.
class TrayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpeers::Xvfb> mDisplay;
    // One home for both runs of the program, so settings written by the first run are there for
    // the second.
    QTemporaryDir mHome;
    QProcess mBusDaemon;
    QProcess mWatcher;
    // Empty until initTestCase has read it from the daemon; environment() passes it on, so no
    // program may be started before that.
    QString mBusAddress;

    // Looks the connection up by its name. It is usable only between connectToBus in initTestCase
    // and disconnectFromBus in cleanupTestCase.
    QDBusConnection bus() const { return QDBusConnection(QStringLiteral("tray")); }

    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments) {
        auto message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        // Blocks for at most WaitMs. A failure or a timeout comes back as an error message, which
        // is why callers look at the type before they touch the arguments.
        return bus().call(message, QDBus::Block, WaitMs);
    }

    QVariant property(const QString &service, const QString &path, const QString &interface, const QString &name) {
        const auto answer = call(service, path, "org.freedesktop.DBus.Properties", "Get", {interface, name});
        // The reply holds the value wrapped in a D-Bus variant, so it is unwrapped once here. An
        // error gives an invalid QVariant, which the callers then see as an empty string or path.
        return answer.type() == QDBusMessage::ReplyMessage ? answer.arguments().first().value<QDBusVariant>().variant()
                                                           : QVariant();
    }

    // The services that registered an item with the watcher, in order.
    QStringList registeredItems() {
        // The mock keeps a log of the calls it received; its answer is an array of pairs of a time
        // and the list of arguments. The log is not shortened when a program ends, so an item that
        // has gone is still listed.
        const auto answer = call(Watcher, WatcherPath, MockInterface, "GetMethodCalls", {"RegisterStatusNotifierItem"});
        QStringList items;
        if (answer.type() != QDBusMessage::ReplyMessage)
            return items;
        const auto calls = answer.arguments().first().value<QDBusArgument>();
        calls.beginArray();
        while (!calls.atEnd()) {
            quint64 time = 0;
            QVariantList arguments;
            calls.beginStructure();
            calls >> time >> arguments;
            calls.endStructure();
            items << arguments.value(0).toString();
        }
        calls.endArray();
        return items;
    }

    // The entries of the item's menu, as a panel reads them.
    QList<MenuEntry> menuEntries(const QString &item, const QString &menuPath) {
        QList<MenuEntry> entries;
        // Asks for the children of node 0, the root, to full depth (-1) and without a filter on
        // properties. The reply carries a revision number first, so the layout is argument 1.
        const auto layout = call(item, menuPath, "com.canonical.dbusmenu", "GetLayout", {0, -1, QStringList()});
        if (layout.type() == QDBusMessage::ReplyMessage)
            readChildren(layout.arguments().at(1).value<QDBusArgument>(), entries, true);
        return entries;
    }

    bool clickEntry(const QString &item, const QString &menuPath, const MenuEntry &entry) {
        // The types must match the method's signature: a signed id, a string, a variant and an
        // unsigned time, hence 0u and the explicit QDBusVariant. True means the program answered
        // the event, not that its effect is already visible.
        return call(item, menuPath, "com.canonical.dbusmenu", "Event",
                    {entry.id, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u})
                   .type() == QDBusMessage::ReplyMessage;
    }

    // xwininfo's answer for the program's main window, empty while there is none.
    QString windowInfo() const {
        QProcess xwininfo;
        xwininfo.setProcessEnvironment(environment());
        xwininfo.start("xwininfo", {"-name", "Quilbex7"});
        // A non-zero exit is the ordinary case while no window has that name, so it gives an empty
        // answer that pollers can simply ask for again.
        if (!xwininfo.waitForFinished(5000) || xwininfo.exitCode() != 0)
            return {};
        return QString::fromUtf8(xwininfo.readAllStandardOutput());
    }

    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        // The display's variables go over the inherited ones, and the private folders and bus
        // addresses below go over both. mDisplay must exist by now.
        for (const auto &[name, value] : mDisplay->environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        env.insert("HOME", mHome.path());
        env.insert("XDG_CONFIG_HOME", mHome.filePath("config"));
        env.insert("XDG_DATA_HOME", mHome.filePath("data"));
        env.insert("TMPDIR", mHome.path());
        env.insert("XDG_RUNTIME_DIR", mHome.path());
        env.insert("DBUS_SESSION_BUS_ADDRESS", mBusAddress);
        // The system bus is also pointed at the private daemon, so that the program does not reach
        // the machine's own.
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", mBusAddress);
        env.remove("XDG_CURRENT_DESKTOP");
        return env;
    }

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        try {
            testpeers::Xvfb::Options options;
            // The window manager turns a close key into the window's close request, as on a desktop.
            options.windowManager = true;
            mDisplay = std::make_unique<testpeers::Xvfb>(options);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        // Without forking, the daemon stays the direct child that cleanupTestCase terminates; the
        // address is printed on descriptor 1, its standard output.
        mBusDaemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(mBusDaemon.waitForStarted(WaitMs));
        // A started process has not necessarily printed yet. Waiting for a whole line keeps the
        // address from being read empty or cut short.
        QTRY_VERIFY_WITH_TIMEOUT(mBusDaemon.canReadLine(), WaitMs);
        mBusAddress = QString::fromUtf8(mBusDaemon.readLine()).trimmed();
        QVERIFY(QDBusConnection::connectToBus(mBusAddress, "tray").isConnected());

        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", mBusAddress);
        mWatcher.setProcessEnvironment(env);
        mWatcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mWatcher.start(Python, {"-m", "dbusmock", Watcher, WatcherPath, Watcher});
        QVERIFY(mWatcher.waitForStarted(WaitMs));
        // The process runs before it owns its bus name, and the calls below would fail until then.
        QTRY_VERIFY_WITH_TIMEOUT(bus().interface()->isServiceRegistered(Watcher).value(), WaitMs);
        // These values are fixed answers. The first one tells the program that a panel is present
        // to show its icon; the list of items does not grow when one registers, so the tests read
        // the call log instead.
        for (const auto &[name, value] :
             {std::pair{"IsStatusNotifierHostRegistered", QVariant(true)}, std::pair{"ProtocolVersion", QVariant(0)},
              std::pair{"RegisteredStatusNotifierItems", QVariant(QStringList{"none"})}})
            QCOMPARE(call(Watcher, WatcherPath, MockInterface, "AddProperty",
                          {Watcher, name, QVariant::fromValue(QDBusVariant(value))})
                         .type(),
                     QDBusMessage::ReplyMessage);
        // Each method takes one string. Calling it leaves an entry in the log that
        // registeredItems() reads.
        for (const auto &method : {"RegisterStatusNotifierItem", "RegisterStatusNotifierHost"})
            QCOMPARE(call(Watcher, WatcherPath, MockInterface, "AddMethod", {Watcher, method, "s", "", ""}).type(),
                     QDBusMessage::ReplyMessage);
    }

    void cleanupTestCase() {
        // Taken down in the reverse order of the set-up: the watcher leaves while its bus still
        // runs, and the display goes last.
        mWatcher.terminate();
        mWatcher.waitForFinished(5000);
        QDBusConnection::disconnectFromBus("tray");
        mBusDaemon.terminate();
        mBusDaemon.waitForFinished(5000);
        mDisplay.reset();
    }

    // The watcher sees one item with the program's tool tip and menu; the menu's "Quit" ends the program with 0.
    void watcherSeesTheIconAndQuitEndsTheProgram() {
        // A local process: if a check below returns early, its destructor kills the program, so it
        // does not linger into the next test.
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QUILBEX7_BINARY, {});
        QVERIFY2(program.waitForStarted(StartTimeoutMs), qPrintable(program.errorString()));

        // Expects exactly one entry in the whole log, so this test has to run before any other
        // that starts the program; Qt Test runs the slots in the order they are declared.
        QTRY_COMPARE_WITH_TIMEOUT(registeredItems().size(), 1, StartTimeoutMs);
        const QString item = registeredItems().first();
        QVERIFY(!item.isEmpty());
        const QString itemPath = "/StatusNotifierItem";
        const QString itemInterface = "org.kde.StatusNotifierItem";
        QCOMPARE(property(item, itemPath, itemInterface, "Status").toString(), QStringLiteral("Active"));
        const auto toolTip = property(item, itemPath, itemInterface, "ToolTip").value<QDBusArgument>();
        QString iconName;
        QString title;
        QString text;
        toolTip.beginStructure();
        toolTip >> iconName;
        // The icon's pixmaps lie between its name and the title. They are not checked, but have to
        // be read through to reach the title.
        toolTip.beginArray();
        while (!toolTip.atEnd()) {
            int width = 0;
            int height = 0;
            QByteArray pixels;
            toolTip.beginStructure();
            toolTip >> width >> height >> pixels;
            toolTip.endStructure();
        }
        toolTip.endArray();
        toolTip >> title >> text;
        toolTip.endStructure();
        QCOMPARE(title, QStringLiteral("Quilbex7"));

        const QString menuPath = property(item, itemPath, itemInterface, "Menu").value<QDBusObjectPath>().path();
        QVERIFY(!menuPath.isEmpty());
        QList<MenuEntry> entries;
        // The lambda is called inside the macro's expression, so each poll fetches the layout anew
        // until all five rows are there.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                const auto layout = call(item, menuPath, "com.canonical.dbusmenu", "GetLayout", {0, -1, QStringList()});
                if (layout.type() != QDBusMessage::ReplyMessage)
                    return false;
                // readChildren appends. Without this, a poll that found 3 rows followed by one
                // that found 5 would leave 8, and the check would never pass.
                entries.clear();
                readChildren(layout.arguments().at(1).value<QDBusArgument>(), entries, true);
                return entries.size() == 5;
            }(),
            WaitMs);
        // Closing the window only hides it by default: the menu offers to hide it, and the window is shown.
        QStringList labels;
        for (const auto &entry : entries)
            labels << (entry.separator ? QStringLiteral("--") : entry.label);
        QCOMPARE(labels, (QStringList{"Hide", "--", "Mark all as read", "Check for update", "Quit"}));

        // The comparison above has shown that the last row is "Quit".
        QCOMPARE(call(item, menuPath, "com.canonical.dbusmenu", "Event",
                      {entries.last().id, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u})
                     .type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY2(program.waitForFinished(WaitMs), program.readAll().constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // With the tray on, closing the main window as a user does hides it and the program stays: the menu then offers
    // to show it again, which brings it back, and "Quit" still ends the program.
    void closingTheWindowKeepsTheProgramInTheTray() {
        // The log still holds earlier registrations. After the first test this is 1, so the
        // program started here makes it 2 and is the last entry.
        const auto before = registeredItems().size();
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QUILBEX7_BINARY, {});
        QVERIFY2(program.waitForStarted(StartTimeoutMs), qPrintable(program.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(registeredItems().size() > before, StartTimeoutMs);
        const QString item = registeredItems().last();
        const QString menuPath =
            property(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Menu").value<QDBusObjectPath>().path();
        QVERIFY(!menuPath.isEmpty());
        // Reads the menu again at each call. An unanswered request gives an empty string, which
        // matches neither "Hide" nor "Show", so polling goes on.
        const auto firstLabel = [&]() {
            const auto entries = menuEntries(item, menuPath);
            return entries.isEmpty() ? QString() : entries.first().label;
        };
        QString info;
        // The answer is stored while polling, so the id below is taken from the very answer that
        // showed the window as viewable.
        QTRY_VERIFY_WITH_TIMEOUT((info = windowInfo()).contains("IsViewable"), StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(firstLabel(), QStringLiteral("Hide"), WaitMs);
        const auto id = QRegularExpression("Window id: (0x[0-9a-f]+)").match(info).captured(1);
        QVERIFY2(!id.isEmpty(), qPrintable(info));

        // A loaded desktop can drop a key press; like a user, press again. A window already hidden cannot be
        // activated, so a late first press never closes it twice.
        bool hidden = false;
        for (int attempt = 0; attempt < CloseAttempts && !hidden; ++attempt) {
            QProcess close;
            close.setProcessEnvironment(environment());
            // Waits until the window is active before the key is sent, so that the key goes to
            // this window. The menu's label, not xdotool's exit code, decides whether it worked.
            close.start("xdotool", {"windowactivate", "--sync", id, "key", "--clearmodifiers", "alt+F4"});
            QVERIFY(close.waitForFinished(WaitMs));
            // Returns as soon as the label changes; only a lost key press costs the full wait
            // before the next attempt.
            hidden = QTest::qWaitFor([&]() { return firstLabel() == QStringLiteral("Show"); }, WaitMs);
        }
        QVERIFY2(hidden, program.readAll().constData());
        // Holds both for a window that is unmapped and for one that xwininfo no longer finds.
        QVERIFY(!windowInfo().contains("IsViewable"));
        QCOMPARE(program.state(), QProcess::Running);

        // The first row reads "Show" now, as the loop has just seen; its id comes from a freshly
        // read layout.
        QVERIFY(clickEntry(item, menuPath, menuEntries(item, menuPath).first()));
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo().contains("IsViewable"), WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(firstLabel(), QStringLiteral("Hide"), WaitMs);
        QCOMPARE(program.state(), QProcess::Running);

        QVERIFY(clickEntry(item, menuPath, menuEntries(item, menuPath).last()));
        QVERIFY2(program.waitForFinished(WaitMs), program.readAll().constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

// The test process needs only an event loop, for its processes and the bus. The display does not
// exist until initTestCase, and only child processes use it.
QTEST_GUILESS_MAIN(TrayTest)
#include "tst_tray.moc"
