#include "App.hpp"
#include "Thread.hpp"
#include "VariantObject.hpp"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

// An SDK-thread object whose signal means "the looked-up value may have changed".
class ChangeNotifier : public QObject {
    Q_OBJECT
signals:
    void changed(int key);
};

namespace {
// Blocks the caller until the function has finished in the SDK thread, so lambdas passed here may
// capture locals by reference. Calling it from the SDK thread itself would deadlock.
template <typename Function> void runInSdkThread(Function function) {
    QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), function, Qt::BlockingQueuedConnection);
}

// Answers requests the way a look-up of the interface utilities does: computed in the SDK thread.
struct Producer {
    // Receives the number of answers given before this one, so the first request gets 0.
    std::function<QVariant(int)> compute;
    // Atomic, like the field below, because the SDK thread writes it while the test thread reads
    // it.
    std::atomic<int> answered{0};
    std::atomic<QThread *> computedIn{nullptr};
};

VariantObject *makeLookup(const QVariant &defaultValue, const std::shared_ptr<Producer> &producer) {
    auto lookup = new VariantObject(QStringLiteral("lookup"), defaultValue);
    SafeObject *model = lookup->mModelObject.get();
    // The lambda shares ownership of the producer, so a request handled late still finds it alive
    // after the test's own pointer has gone.
    lookup->mConnection->forwardToModel(&SafeObject::requestValue, [model, producer]() {
        if (model->isDeleted())
            return;
        // The thread is stored and the value set before the counter goes up, so a test that sees
        // the new count can rely on both.
        producer->computedIn = QThread::currentThread();
        emit model->setValue(producer->compute(producer->answered.load()));
        ++producer->answered;
    });
    return lookup;
}

// The GUI-side half, reached the way an owner does: a short lock of its side.
SafeObject *coreHalfOf(VariantObject &lookup) {
    auto &connection = *lookup.mConnection;
    QMutexLocker guard(&connection.mLocker);
    // A failed lock means there is no GUI-side half to reach, and the caller gets null.
    if (!connection.mCoreSide.lock())
        return nullptr;
    SafeObject *core = connection.mCoreSide.get();
    // The returned pointer is not protected once the lock is released: it is valid just as long as
    // the half itself lives.
    connection.mCoreSide.unlock();
    return core;
}
} // namespace

class VariantObjectTest : public QObject {
    Q_OBJECT

private slots:
    void namesItselfInLogLines() {
        VariantObject lookup(QStringLiteral("isMe"));
        SafeObject half;
        QCOMPARE(lookup.getClassName(), QStringLiteral("VariantObject"));
        QCOMPARE(half.log().arg(QString()), QStringLiteral("[SafeObject]: "));
        QCOMPARE(lookup.log().arg("text"), QStringLiteral("[VariantObject]: text"));
        // Listed after QObject, the mix-in is reachable through the meta-object cast.
        QCOMPARE(lookup.qt_metacast("AbstractObject"), static_cast<void *>(static_cast<AbstractObject *>(&lookup)));
    }

    void showsTheDefaultValueAtOnce_data() {
        QTest::addColumn<QVariant>("defaultValue");
        QTest::newRow("with a default") << QVariant(QStringLiteral("…"));
        QTest::newRow("without a default") << QVariant();
    }

    void showsTheDefaultValueAtOnce() {
        QFETCH(QVariant, defaultValue);
        auto producer = std::make_shared<Producer>();
        producer->compute = [](int) { return QVariant(QStringLiteral("Alice")); };
        std::unique_ptr<VariantObject> lookup(makeLookup(defaultValue, producer));
        lookup->requestValue();
        // No events run between the request and this check, so the default is still shown even if
        // the SDK thread has already answered.
        QCOMPARE(lookup->property("value"), defaultValue);
        QTRY_COMPARE(lookup->property("value"), QVariant(QStringLiteral("Alice")));
    }

    void deliversTheValueComputedInTheSdkThread() {
        auto producer = std::make_shared<Producer>();
        producer->compute = [](int) { return QVariant(42); };
        std::unique_ptr<VariantObject> lookup(makeLookup(QVariant(0), producer));
        QSignalSpy spy(lookup.get(), &VariantObject::valueChanged);
        lookup->requestValue();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0), QVariant(42));
        QCOMPARE(lookup->getValue(), QVariant(42));
        QCOMPARE(producer->computedIn.load(), static_cast<QThread *>(App::getParlovoxThread()));
    }

    void emitsOnlyWhenTheValueChanges_data() {
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariantList>("results");
        QTest::addColumn<int>("emissions");
        // Starting from 5, a result of 5 changes nothing, hence 0 emissions. In the rows below, 7,
        // 7 from an invalid value changes once, and 1, 1, 2 changes at the first 1 and at the 2.
        QTest::newRow("result equal to the default") << QVariant(5) << QVariantList{5} << 0;
        QTest::newRow("two identical results") << QVariant() << QVariantList{7, 7} << 1;
        QTest::newRow("changed, same, changed") << QVariant() << QVariantList{1, 1, 2} << 2;
    }

    void emitsOnlyWhenTheValueChanges() {
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariantList, results);
        QFETCH(int, emissions);
        auto producer = std::make_shared<Producer>();
        // The index is the count of earlier answers, so it stays within the list as long as there
        // is one request per result.
        producer->compute = [results](int index) { return results.at(index); };
        std::unique_ptr<VariantObject> lookup(makeLookup(defaultValue, producer));
        QSignalSpy spy(lookup.get(), &VariantObject::valueChanged);
        for (qsizetype i = 0; i < results.size(); ++i)
            lookup->requestValue();
        QTRY_COMPARE(producer->answered.load(), int(results.size()));
        // Every answer was posted before it was counted.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(spy.count(), emissions);
        QCOMPARE(lookup->getValue(), results.last());
    }

    void setDefaultValueChangesTheValueSilently() {
        VariantObject lookup(QStringLiteral("haveAccount"), false);
        QSignalSpy spy(&lookup, &VariantObject::valueChanged);
        lookup.setDefaultValue(true);
        QCOMPARE(lookup.getValue(), QVariant(true));
        // Delivers anything already queued, so that a posted notification would be counted by the
        // check below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(spy.count(), 0);
    }

    void makeUpdateAsksAgain_data() {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("requests");
        // Keys 1 to 4 are emitted: without a filter each one asks again, giving 4 requests, while
        // the filter lets through the even keys 2 and 4.
        QTest::newRow("on every emission") << false << 4;
        QTest::newRow("when the handler decides") << true << 2;
    }

    void makeUpdateAsksAgain() {
        QFETCH(bool, filtered);
        QFETCH(int, requests);
        auto producer = std::make_shared<Producer>();
        // First "a", then "b" for good: one change only after the first answer.
        producer->compute = [](int index) { return QVariant(index == 0 ? "a" : "b"); };
        std::unique_ptr<VariantObject> lookup(makeLookup(QVariant(), producer));
        auto notifier = std::make_unique<ChangeNotifier>();
        // Moved so that the notifier belongs to the thread that emits its signal, as an SDK object
        // would.
        notifier->moveToThread(App::getParlovoxThread());
        if (filtered)
            lookup->makeUpdate(notifier.get(), &ChangeNotifier::changed,
                               [requester = lookup->makeRequester()](int key) {
                                   if (key % 2 == 0)
                                       requester();
                               });
        else
            lookup->makeUpdate(notifier.get(), &ChangeNotifier::changed);

        QSignalSpy spy(lookup.get(), &VariantObject::valueChanged);
        lookup->requestValue();
        // The first answer must be in and announced before the notifier fires, so that "a" and "b"
        // count as two separate changes.
        QTRY_COMPARE(producer->answered.load(), 1);
        QTRY_COMPARE(spy.count(), 1);
        runInSdkThread([&notifier]() {
            for (int key = 1; key <= 4; ++key)
                emit notifier->changed(key);
        });
        // The first request plus the repeated ones: 5 answers unfiltered, 3 filtered. All the
        // later ones give "b", so the total of emissions is 2 in both rows.
        QTRY_COMPARE(producer->answered.load(), 1 + requests);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(lookup->getValue(), QVariant("b"));
        // Destroys the notifier in the thread it belongs to; the pointer is then null and the end
        // of the scope has nothing left to delete.
        runInSdkThread([&notifier]() { notifier.reset(); });
    }

    void resultArrivingAfterDestructionIsDropped() {
        auto producer = std::make_shared<Producer>();
        producer->compute = [](int) { return QVariant(QStringLiteral("late")); };
        // Held by a raw pointer because the test itself chooses the moment of deletion.
        auto lookup = makeLookup(QVariant(), producer);
        SafeObject *core = coreHalfOf(*lookup);
        QVERIFY(core);
        std::atomic<bool> coreGone{false};
        std::atomic<bool> modelGone{false};
        std::atomic<QThread *> modelGoneIn{nullptr};
        connect(core, &QObject::destroyed, [&coreGone]() { coreGone = true; });
        // Connected without a context object, the lambda runs directly in whichever thread
        // destroys the model half. The thread is stored before the flag, so waiting for the flag
        // is enough to read it.
        connect(lookup->mModelObject.get(), &QObject::destroyed, [&]() {
            modelGoneIn = QThread::currentThread();
            modelGone = true;
        });
        QSignalSpy coreSpy(core, &SafeObject::valueChanged);

        lookup->requestValue();
        // A round trip that processes no GUI event: the answer is now queued for the GUI thread, not yet run.
        runInSdkThread([]() {});
        QCOMPARE(producer->answered.load(), 1);
        delete lookup;
        // Deleting the lookup does not destroy its GUI-side half on the spot; that half goes once
        // GUI events are processed.
        QVERIFY(!coreGone);
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(coreGone);
        QTRY_VERIFY(modelGone);
        // Checked after both halves have gone, when the queued answer can no longer cause an
        // emission.
        QCOMPARE(coreSpy.count(), 0);
        QCOMPARE(modelGoneIn.load(), static_cast<QThread *>(App::getParlovoxThread()));
    }
};

int main(int argc, char *argv[]) {
    // App gets just the program name, leaving the command-line options to QTest. Both variables
    // must outlive app, since Qt application objects keep referring to them.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    VariantObjectTest test;
    const int result = QTest::qExec(&test, argc, argv);
    // Runs after the last test, as the tests need the SDK thread, and before app is destroyed on
    // return.
    app.clean();
    return result;
}

#include "tst_variantobject.moc"
