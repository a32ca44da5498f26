#include "InProcessApp.hpp"
#include "SdkThread.hpp"
#include "cores/payloadtype/PayloadTypeCore.hpp"
#include "cores/payloadtype/PayloadTypeGui.hpp"
#include "models/core/CoreModel.hpp"

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

namespace {
constexpr int EventTimeoutMs = 5000;

std::shared_ptr<parlovox::PayloadType> audioType(const std::string &mime) {
    return inSdkThread([mime]() {
        for (const auto &type : CoreModel::getInstance()->getCore()->getAudioPayloadTypes())
            if (type->getMimeType() == mime)
                return type;
        return std::shared_ptr<parlovox::PayloadType>();
    });
}

bool engineEnabled(const std::shared_ptr<parlovox::PayloadType> &type) {
    return inSdkThread([type]() { return type->enabled(); });
}
} // namespace

// A codec's switch as the settings page uses it: edits stay in the core until save() applies them in the engine.
class PayloadTypeTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheEnginesCodec() {
        auto type = audioType("opus");
        QVERIFY(type);
        auto core = inSdkThread([type]() { return PayloadTypeCore::create(PayloadTypeCore::Audio, type); });
        QCOMPARE(core->thread(), QThread::currentThread());
        QCOMPARE(core->getFamily(), PayloadTypeCore::Audio);
        QCOMPARE(core->property("mimeType").toString(), QStringLiteral("opus"));
        QCOMPARE(core->property("clockRate").toInt(), 48000);
        QCOMPARE(core->property("recvFmtp").toString(), QString::fromStdString(type->getRecvFmtp()));
        QCOMPARE(core->property("enabled").toBool(), true);
        QVERIFY(!core->getDownloadable());
        PayloadTypeGui gui(core);
        QCOMPARE(gui.getCore(), core.get());
    }

    void anEditReachesTheEngineOnlyOnSave() {
        auto type = audioType("PCMA");
        QVERIFY(type);
        auto core = inSdkThread([type]() { return PayloadTypeCore::create(PayloadTypeCore::Audio, type); });
        QSignalSpy changed(core.get(), &PayloadTypeCore::changed);
        QSignalSpy enabledChanged(core.get(), &PayloadTypeCore::enabledChanged);

        QVERIFY(core->setProperty("enabled", false));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(core->getEnabled(), false);
        QVERIFY(engineEnabled(type));

        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(!engineEnabled(type), EventTimeoutMs);
        // The engine now holds what the core shows: nothing to report back.
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QCOMPARE(enabledChanged.size(), 0);

        // Writing the earlier value back is another edit, applied by the next save.
        QVERIFY(core->setProperty("enabled", true));
        QCOMPARE(changed.size(), 2);
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(engineEnabled(type), EventTimeoutMs);
    }

    // Switched off and on again before saving: two edits, and the engine keeps its codec on.
    void anEditUndoneBeforeSaveLeavesTheEngineAsItWas() {
        auto type = audioType("PCMU");
        QVERIFY(type);
        auto core = inSdkThread([type]() { return PayloadTypeCore::create(PayloadTypeCore::Audio, type); });
        QSignalSpy changed(core.get(), &PayloadTypeCore::changed);
        QSignalSpy enabledChanged(core.get(), &PayloadTypeCore::enabledChanged);
        QVERIFY(core->setProperty("enabled", false));
        QVERIFY(core->setProperty("enabled", true));
        QVERIFY(core->setProperty("enabled", true));
        QCOMPARE(changed.size(), 2);
        core->save();
        inSdkThread([]() {});
        QCoreApplication::processEvents();
        QVERIFY(engineEnabled(type));
        QCOMPARE(enabledChanged.size(), 0);
        QCOMPARE(core->getEnabled(), true);
    }

    // Every save of the settings writes an edited codec again: what changed the codec in the engine since is
    // overwritten by what the row shows.
    void aSaveAfterAnEditWritesTheSwitchAgain() {
        auto type = audioType("opus");
        QVERIFY(type);
        auto core = inSdkThread([type]() { return PayloadTypeCore::create(PayloadTypeCore::Audio, type); });
        QVERIFY(core->setProperty("enabled", false));
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(!engineEnabled(type), EventTimeoutMs);
        inSdkThread([type]() { type->enable(true); });
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(!engineEnabled(type), EventTimeoutMs);
        QCOMPARE(core->getEnabled(), false);
        inSdkThread([type]() { type->enable(true); });
    }

    // The user switches again right after a save: the engine's report of the save arrives after the new edit, and
    // the switch shows what the engine applied.
    void theEnginesReportOfASaveWinsOverALaterEdit() {
        auto type = audioType("PCMU");
        QVERIFY(type);
        auto core = inSdkThread([type]() { return PayloadTypeCore::create(PayloadTypeCore::Audio, type); });
        QSignalSpy changed(core.get(), &PayloadTypeCore::changed);
        QSignalSpy enabledChanged(core.get(), &PayloadTypeCore::enabledChanged);
        QVERIFY(core->setProperty("enabled", false));
        core->save();
        // The engine has it and its report waits in this thread's queue.
        inSdkThread([]() {});
        QVERIFY(!engineEnabled(type));
        QVERIFY(core->setProperty("enabled", true));
        QCOMPARE(changed.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(enabledChanged.size(), 1, EventTimeoutMs);
        QCOMPARE(core->getEnabled(), false);
        // Still an edited codec: the next save writes the switch as it now is.
        inSdkThread([type]() { type->enable(true); });
        core->save();
        QTRY_VERIFY_WITH_TIMEOUT(!engineEnabled(type), EventTimeoutMs);
        inSdkThread([type]() { type->enable(true); });
    }

    void aCoreWithoutModelSavesNothing() {
        PayloadTypeCore core;
        QSignalSpy changed(&core, &PayloadTypeCore::changed);
        QVERIFY(core.setProperty("enabled", true));
        core.save();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(core.getEnabled(), false);
    }
};

int main(int argc, char *argv[]) {
    return inprocess::run<PayloadTypeTest>(argc, argv);
}

#include "tst_payloadtype.moc"
