/*
 * Checks the codec lists of the settings against the running engine: what each filter shows, what
 * triggers a rebuild, and whether a saved switch outlives the engine. A list fills asynchronously
 * and announces each build with modelReset, so most tests get their proxy from makeProxy, which
 * waits for the first one. Engine objects are reached through inSdkThread. An empty inSdkThread
 * call followed by processEvents lets queued work and its reports through before a test asserts
 * that nothing happened. The tests share one engine, so a changed switch is put back and the
 * lasting change comes last.
 */
#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/payloadtype/PayloadTypeCore.hpp"
#include "cores/payloadtype/PayloadTypeGui.hpp"
#include "cores/payloadtype/PayloadTypeList.hpp"
#include "cores/payloadtype/PayloadTypeProxy.hpp"
#include "models/core/CoreModel.hpp"
#include "models/payloadtype/DownloadedCodecs.hpp"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <list>
#include <memory>

#include <parlovox/core.hh>
#include <parlovox/factory.hh>
#include <parlovox/payload_type.hh>

namespace {
// An upper limit and not a delay: each wait ends as soon as its condition holds.
constexpr int EventTimeoutMs = 20000;
using Types = std::list<std::shared_ptr<parlovox::PayloadType>>;

// Takes a pointer to one of the engine's list getters, so the same code serves audio, video and
// text. The names are copied to strings inside the SDK thread, and the caller handles no engine
// objects.
QStringList mimeTypes(Types (parlovox::Core::*list)() const) {
    return inSdkThread([list]() {
        QStringList names;
        // The unary star binds tighter than .*, so the shared pointer is dereferenced first and
        // the chosen getter is then called on the engine itself.
        for (const auto &type : (*CoreModel::getInstance()->getCore().*list)())
            names << QString::fromStdString(type->getMimeType());
        return names;
    });
}

// Returns the MIME types in row order, so comparisons with it check the order as well as the
// content.
QStringList shown(const PayloadTypeProxy &proxy) {
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        // getAt() hands out a handle that belongs to the caller, hence the delete below. A row
        // without a usable handle becomes "?", so it shows up in the comparison and is not
        // silently skipped.
        auto gui = qobject_cast<PayloadTypeGui *>(proxy.getAt(row).value<QObject *>());
        names << (gui ? gui->getCore()->getMimeType() : QStringLiteral("?"));
        delete gui;
    }
    return names;
}

// The list under a proxy's filter.
QAbstractItemModel *listOf(const PayloadTypeProxy &proxy) {
    // The proxy's source is itself a proxy that does the filtering, and the list is one level
    // further down. Resets are watched there.
    return qobject_cast<QAbstractProxyModel *>(proxy.sourceModel())->sourceModel();
}

// A proxy whose first build has arrived.
std::unique_ptr<PayloadTypeProxy> makeProxy(int filterType) {
    auto proxy = std::make_unique<PayloadTypeProxy>();
    proxy->setFilterType(filterType);
    // The spy is connected before the wait starts the event loop, so a build delivered through
    // that loop is not missed.
    QSignalSpy reset(listOf(*proxy), &QAbstractItemModel::modelReset);
    // QVERIFY cannot be used in a function that returns a value, so a timeout is reported as null
    // and callers have to check the result.
    if (!QTest::qWaitFor([&reset]() { return !reset.isEmpty(); }, EventTimeoutMs))
        return nullptr;
    return proxy;
}

// Raises the signal of CoreModel from the SDK thread, so a test can play out a remote
// configuration without fetching one.
void emitConfiguringStatus(parlovox::ConfiguringState status) {
    inSdkThread([status]() {
        auto coreModel = CoreModel::getInstance();
        emit coreModel->configuringStatus(coreModel->getCore(), status, std::string());
    });
}
} // namespace

// The codec lists of the settings over the running engine. This suite's build offers the H.264 plug-in for download,
// whose library the last test installs.
class PayloadTypeProxyTest : public QObject {
    Q_OBJECT

private slots:
    // The event loop does not run between construction and the check, so no build can have been
    // delivered through it yet.
    void showsNothingBeforeTheFirstBuild() {
        PayloadTypeProxy proxy;
        proxy.setFilterType(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
        QCOMPARE(proxy.rowCount(), 0);
    }

    void filtersOnOneFamilyAndOneAvailability_data() {
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QStringList>("rows");
        // The expected rows are read from the engine and not written down, so the test follows
        // whichever codecs the engine was built with.
        const QStringList audio = mimeTypes(&parlovox::Core::getAudioPayloadTypes);
        const QStringList video = mimeTypes(&parlovox::Core::getVideoPayloadTypes);
        const QStringList text = mimeTypes(&parlovox::Core::getTextPayloadTypes);
        // Guards the rows below: with empty lists, a filter that shows nothing would pass as
        // correct. H264 must also be absent from the engine, since it is expected as downloadable.
        QVERIFY(audio.size() > 1 && !video.isEmpty());
        QVERIFY(!video.contains("H264"));
        QTest::newRow("audio codecs") << (PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable) << audio;
        QTest::newRow("video codecs") << (PayloadTypeProxy::Video | PayloadTypeProxy::NotDownloadable) << video;
        QTest::newRow("downloadable video codecs")
            << (PayloadTypeProxy::Video | PayloadTypeProxy::Downloadable) << QStringList({"H264"});
        QTest::newRow("text") << (PayloadTypeProxy::Text | PayloadTypeProxy::NotDownloadable) << text;
        // From here on the filters lack exactly one family and one availability, and must show
        // nothing. A single enumerator is cast because the column accepts only int, while
        // combining two with | already gives one.
        QTest::newRow("a family alone") << int(PayloadTypeProxy::Audio) << QStringList();
        QTest::newRow("an availability alone") << int(PayloadTypeProxy::NotDownloadable) << QStringList();
        QTest::newRow("all") << int(PayloadTypeProxy::All) << QStringList();
        QTest::newRow("two families") << (PayloadTypeProxy::Audio | PayloadTypeProxy::Video |
                                          PayloadTypeProxy::NotDownloadable)
                                      << QStringList();
    }

    void filtersOnOneFamilyAndOneAvailability() {
        QFETCH(int, filterType);
        QFETCH(QStringList, rows);
        // Waits for a build even when no rows are expected, so an empty result comes from the
        // filter and not from a list that is still unfilled.
        auto proxy = makeProxy(filterType);
        QVERIFY(proxy);
        QCOMPARE(shown(*proxy), rows);
    }

    void eachRowIsANewHandle() {
        auto proxy = makeProxy(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
        QVERIFY(proxy);
        auto *list = listOf(*proxy);
        const QModelIndex first = list->index(0, 0);
        // Each data() call creates a new object owned by the caller, so both are held in unique
        // pointers. The two handles differ but lead to the same core, so an edit through one is
        // seen through the other.
        std::unique_ptr<QObject> one(list->data(first, 0).value<QObject *>());
        std::unique_ptr<QObject> two(list->data(first, 0).value<QObject *>());
        QVERIFY(one && two && one != two);
        QCOMPARE(qobject_cast<PayloadTypeGui *>(one.get())->getCore(),
                 qobject_cast<PayloadTypeGui *>(two.get())->getCore());
        // Role 0 is the display role and the only one tried here that yields a handle. Another
        // role, or the row just past the end, gives an invalid value.
        QVERIFY(!list->data(first, Qt::UserRole).isValid());
        QVERIFY(!list->data(list->index(list->rowCount(), 0), 0).isValid());
    }

    // Only a successful remote configuration rebuilds, and then every list; reload rebuilds its own list alone.
    void rebuildsAfterASuccessfulConfigurationOrOnReload() {
        auto audio = makeProxy(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
        auto video = makeProxy(PayloadTypeProxy::Video | PayloadTypeProxy::NotDownloadable);
        QVERIFY(audio && video);
        // The spies start after the first builds, so their counts begin at zero and include only
        // the rebuilds caused below.
        QSignalSpy audioResets(listOf(*audio), &QAbstractItemModel::modelReset);
        QSignalSpy videoResets(listOf(*video), &QAbstractItemModel::modelReset);
        emitConfiguringStatus(parlovox::ConfiguringState::Failed);
        // Gives a wrongly started rebuild the chance to arrive before the count is checked;
        // without it the zero would prove little.
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QCOMPARE(audioResets.size() + videoResets.size(), 0);
        emitConfiguringStatus(parlovox::ConfiguringState::Successful);
        QTRY_COMPARE_WITH_TIMEOUT(audioResets.size(), 1, EventTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(videoResets.size(), 1, EventTimeoutMs);
        audio->reload();
        QTRY_COMPARE_WITH_TIMEOUT(audioResets.size(), 2, EventTimeoutMs);
        // The audio list has been reset twice by now. Pending work is let through once more to
        // show that the video list stays at one reset.
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QCOMPARE(videoResets.size(), 1);
    }

    // A switch saved from a row reaches the engine, which keeps it in its configuration for the next start.
    void aSavedSwitchSurvivesARestart() {
        auto proxy = makeProxy(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
        QVERIFY(proxy);
        // The core is borrowed from the handle, which row keeps until the end of the test, past
        // the reload below.
        std::unique_ptr<QObject> row(proxy->getAt(1).value<QObject *>());
        PayloadTypeCore *core = qobject_cast<PayloadTypeGui *>(row.get())->getCore();
        const std::string mime = core->getMimeType().toStdString();
        // Looks the codec up by name, because the second engine has its own codec objects. A codec
        // that is not found counts as enabled, so a missing one cannot pass for a saved
        // switch-off.
        const auto engineEnabled = [mime](const std::shared_ptr<parlovox::Core> &engine) {
            for (const auto &type : engine->getAudioPayloadTypes())
                if (type->getMimeType() == mime)
                    return type->enabled();
            return true;
        };
        QVERIFY(core->getEnabled());
        QVERIFY(core->setProperty("enabled", false));
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(
            !inSdkThread([engineEnabled]() { return engineEnabled(CoreModel::getInstance()->getCore()); }),
            EventTimeoutMs);
        QSignalSpy enabledChanged(core, &PayloadTypeCore::enabledChanged);
        // Saving again while the engine already holds the value must bring no report back and
        // leave the switch as it is.
        core->save();
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QCOMPARE(enabledChanged.size(), 0);
        QCOMPARE(core->getEnabled(), false);

        // Another engine on the same configuration files, as the next start makes it.
        const bool enabledAfterRestart = inSdkThread([engineEnabled]() {
            auto running = CoreModel::getInstance()->getCore();
            // Writes the settings to disk first, since the second engine reads the same files and
            // would otherwise see the old state.
            running->getConfig()->sync();
            auto next = parlovox::Factory::get()->createCore(Paths::getConfigFilePath(QString(), true).toStdString(),
                                                             Paths::getFactoryConfigFilePath().toStdString(), nullptr);
            return engineEnabled(next);
        });
        QVERIFY(!enabledAfterRestart);

        // The rebuilt list shows the engine's state.
        proxy->reload();
        // The rebuild arrives later, so the condition is evaluated repeatedly. The row count is
        // tested before getAt(1) is used, and each attempt frees its own handle.
        QTRY_VERIFY_WITH_TIMEOUT(
            proxy->rowCount() > 1 &&
                !std::unique_ptr<PayloadTypeGui>(qobject_cast<PayloadTypeGui *>(proxy->getAt(1).value<QObject *>()))
                     ->getCore()
                     ->getEnabled(),
            EventTimeoutMs);
        // The core taken before the reload still reaches the engine. Switching the codec back on
        // restores the shared engine for the tests that follow.
        QVERIFY(core->setProperty("enabled", true));
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(
            inSdkThread([engineEnabled]() { return engineEnabled(CoreModel::getInstance()->getCore()); }),
            EventTimeoutMs);
    }

    // Last: once the plug-in is in the process the engine offers H264 for good.
    void anInstalledPluginLeavesTheDownloadableList() {
        const QString library = Paths::getCodecsDirPath() + QStringLiteral("libnfh264.so");
        // QFile::copy does not overwrite, so this fails if the library is already in the folder.
        QVERIFY(QFile::copy(QStringLiteral(QUILBEX7_TEST_PLUGIN), library));
        QVERIFY(DownloadedCodecs::trust(library));
        // Both proxies are created after the installation, so their first builds already take the
        // plug-in into account: H264 is gone from the downloadable list and appears among the
        // video codecs.
        auto downloadable = makeProxy(PayloadTypeProxy::Video | PayloadTypeProxy::Downloadable);
        auto video = makeProxy(PayloadTypeProxy::Video | PayloadTypeProxy::NotDownloadable);
        QVERIFY(downloadable && video);
        QCOMPARE(shown(*downloadable), QStringList());
        QVERIFY(shown(*video).contains("H264"));
        // Removes the copied library from disk; this does not unload it from the process.
        QDir(Paths::getCodecsDirPath()).removeRecursively();
    }
};

// The suite's result becomes the exit code of the process.
int main(int argc, char *argv[]) {
    return inprocess::run<PayloadTypeProxyTest>(argc, argv);
}

#include "tst_payloadtypeproxy.moc"
