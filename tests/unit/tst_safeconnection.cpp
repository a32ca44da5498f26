/*
 * Tests the links between a core object living in the GUI thread and a model object living in the
 * SDK thread: counted locks, posted calls, forwarded signals, requests with answers, and the
 * reports of a destroyed connection. The test slots run in the GUI thread and reach the other
 * thread through the runInSdkThread helpers or through the connection under test. An SdkGate holds
 * the SDK thread back while a test queues several things, so that their order does not depend on
 * timing. Results come back through atomics, mutex-guarded lists or shared Lifetime records. The
 * SDK thread belongs to the App, so main creates that before any test runs.
 */
#include "App.hpp"
#include "SafeConnection.hpp"
#include "SdkGate.hpp"
#include "Thread.hpp"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <memory>
#include <vector>

// Records when and in which thread an object died.
struct Lifetime {
    // Atomic because the object may die in the SDK thread while the GUI thread polls.
    std::atomic<bool> destroyed{false};
    std::atomic<QThread *> thread{nullptr};
};

class TrackedObject : public QObject {
public:
    // The record is shared with the test, so it can still be read after the object has gone.
    explicit TrackedObject(std::shared_ptr<Lifetime> lifetime) : mLifetime(std::move(lifetime)) {}
    ~TrackedObject() override {
        // The thread is stored before the flag: a test that sees "destroyed" set can read the
        // thread without finding null. The other order would leave a gap between the two.
        mLifetime->thread.store(QThread::currentThread());
        mLifetime->destroyed.store(true);
    }

private:
    std::shared_ptr<Lifetime> mLifetime;
};

// Distinct types, since the destructor's report names them.
class CoreProbe : public TrackedObject {
public:
    using TrackedObject::TrackedObject;
};
class ModelProbe : public TrackedObject {
public:
    using TrackedObject::TrackedObject;
};
// The witness pair needs names of its own, because the last test takes its lines out of the
// collected reports by their text.
class WitnessCore : public TrackedObject {
public:
    using TrackedObject::TrackedObject;
};
class WitnessModel : public TrackedObject {
public:
    using TrackedObject::TrackedObject;
};

// A model that tells a number, for a handler that runs in its thread.
class SpeakingModel : public TrackedObject {
    Q_OBJECT
public:
    using TrackedObject::TrackedObject;
signals:
    void said(int number);
};

// The two ends of a forwarding connection, each with a signal of two values.
class TalkingCore : public QObject {
    Q_OBJECT
signals:
    // The text is passed by reference, so a queued delivery has to carry a copy of it.
    void asked(int number, const QString &text);
};
class TalkingModel : public QObject {
    Q_OBJECT
signals:
    void told(int number, const QString &text);
};

namespace {
// Functions invoked with this object as context run in the thread it lives in.
QObject *sdkContext() {
    return App::getParlovoxThread()->getContextObject();
}

// Blocks until the function has returned, so it may capture the caller's locals by reference.
// Called with an empty function it works as a barrier: what was posted earlier to that thread has
// run by then. Calling it from the SDK thread itself would deadlock, as Qt documents for blocking
// queued connections.
template <typename Function> void runInSdkThread(Function function) {
    QMetaObject::invokeMethod(sdkContext(), function, Qt::BlockingQueuedConnection);
}

// Returns before the function has run, so whatever it captures by reference must live until then.
// It is needed while a gate holds the SDK thread or when the function waits for the caller; the
// blocking form would then wait for a thread that is waiting for us.
template <typename Function> void runInSdkThreadAsync(Function function) {
    QMetaObject::invokeMethod(sdkContext(), function, Qt::QueuedConnection);
}

// The reports come from both threads, so they are collected here rather than through QTest::ignoreMessage.
class ReportCollector {
public:
    ReportCollector() {
        // Set before the handler is installed, since the handler finds its collector through this
        // pointer.
        gInstance = this;
        mPrevious = qInstallMessageHandler(&ReportCollector::handle);
    }
    ~ReportCollector() {
        // The previous handler comes back first, and the pointer is cleared after that.
        qInstallMessageHandler(mPrevious);
        gInstance = nullptr;
    }
    // Returns a copy taken under the mutex, as the other thread may be adding a line meanwhile.
    QStringList reports() const {
        QMutexLocker guard(&mMutex);
        return mReports;
    }

private:
    // Runs in whichever thread logs. Critical messages with the report's opening words are kept
    // here and swallowed; the others go on to the previous handler, so Qt Test still sees them.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (gInstance && type == QtCriticalMsg && text.startsWith(QStringLiteral("[SafeConnection] Destroyed"))) {
            QMutexLocker guard(&gInstance->mMutex);
            gInstance->mReports << text;
            return;
        }
        if (gInstance && gInstance->mPrevious)
            gInstance->mPrevious(type, context, text);
    }

    // Qt takes a plain function as message handler, which has no object of its own. One pointer
    // means one collector at a time.
    static inline ReportCollector *gInstance = nullptr;
    QtMessageHandler mPrevious = nullptr;
    mutable QMutex mMutex;
    QStringList mReports;
};

// Builds the expected line for one side, "Core" or "Model". How typeid spells a type name depends
// on the compiler, so the names are computed rather than written out.
template <typename Core, typename Model> QString report(const char *side) {
    return QStringLiteral("[SafeConnection] Destroyed 1s ago but a %1 is still in memory. Core: %2 Model: %3")
        .arg(QLatin1String(side), QLatin1String(typeid(Core).name()), QLatin1String(typeid(Model).name()));
}

// The deleter posts the deletion to the object's own thread. The last reference may thus be let go
// in the SDK thread while the core still dies in the GUI thread.
template <typename T> QSharedPointer<T> makeCore(std::shared_ptr<Lifetime> lifetime) {
    return QSharedPointer<T>(new T(std::move(lifetime)), &QObject::deleteLater);
}

// Models are held by std::shared_ptr and live in the SDK thread.
template <typename T> std::shared_ptr<T> makeModel(std::shared_ptr<Lifetime> lifetime) {
    // As with cores, the deleter defers to the object's thread, here the SDK thread once the
    // object has been moved.
    auto model = std::shared_ptr<T>(new T(std::move(lifetime)), [](T *object) { object->deleteLater(); });
    // An object can be moved away only from the thread it currently lives in, so models are made
    // in the GUI thread and moved right after.
    model->moveToThread(App::getParlovoxThread());
    return model;
}

// Returns the core's count first and the model's second. Both are read under the connection's
// mutex, so the pair belongs to one moment.
template <typename C> std::pair<int, int> lockCounts(C &connection) {
    QMutexLocker guard(&connection.mLocker);
    return {connection.mCoreSide.getLockCount(), connection.mModelSide.getLockCount()};
}

// True if at least one side still holds its object, which a count of zero alone would not show.
template <typename C> bool holdsStrongReferences(C &connection) {
    QMutexLocker guard(&connection.mLocker);
    return connection.mCoreSide.get() || connection.mModelSide.get();
}

using Pair = std::pair<int, int>;
using ProbeConnection = SafeConnection<CoreProbe, ModelProbe>;
using TalkingConnection = SafeConnection<TalkingCore, TalkingModel>;

struct Delivery {
    int number = 0;
    QString text;
    QThread *thread = nullptr;
    // The thread is part of the comparison, so a delivery with the right values in the wrong
    // thread does not match.
    bool operator==(const Delivery &other) const {
        return number == other.number && text == other.text && thread == other.thread;
    }
};

// Filled in the thread a handler runs in, read in the GUI thread once the expected count is in.
class Deliveries {
public:
    void add(int number, const QString &text) {
        QMutexLocker guard(&mMutex);
        // Notes the calling thread, which is the one the handler runs in.
        mList.push_back({number, text, QThread::currentThread()});
    }
    // Hands out a copy, so the caller can compare it without holding the mutex.
    std::vector<Delivery> list() const {
        QMutexLocker guard(&mMutex);
        return mList;
    }
    size_t size() const { return list().size(); }

private:
    mutable QMutex mMutex;
    std::vector<Delivery> mList;
};

QSharedPointer<TalkingCore> makeTalkingCore() {
    return QSharedPointer<TalkingCore>(new TalkingCore(), &QObject::deleteLater);
}

std::shared_ptr<TalkingModel> makeTalkingModel() {
    auto model = std::shared_ptr<TalkingModel>(new TalkingModel(), [](TalkingModel *object) { object->deleteLater(); });
    model->moveToThread(App::getParlovoxThread());
    return model;
}
} // namespace

class SafeConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void sideHolderLocksOnlyLiveObjects_data() {
        QTest::addColumn<bool>("qtPointer");
        QTest::addColumn<bool>("alive");
        QTest::newRow("QSharedPointer, alive") << true << true;
        QTest::newRow("QSharedPointer, gone") << true << false;
        QTest::newRow("std::shared_ptr, alive") << false << true;
        QTest::newRow("std::shared_ptr, gone") << false << false;
    }

    // The holder has one interface over two kinds of shared pointer. Without a lock it does not
    // keep its object alive; with one it does.
    void sideHolderLocksOnlyLiveObjects() {
        QFETCH(bool, qtPointer);
        QFETCH(bool, alive);
        auto qtObject = QSharedPointer<QObject>::create();
        auto stdObject = std::make_shared<QObject>();
        SafeSharedPointer<QObject> side =
            qtPointer ? SafeSharedPointer<QObject>(qtObject) : SafeSharedPointer<QObject>(stdObject);
        QObject *expected = qtPointer ? qtObject.get() : stdObject.get();
        // Both objects are released, although the holder was given just one of them; the other has
        // no part in the checks.
        if (!alive) {
            qtObject.reset();
            stdObject.reset();
        }
        // A lock on a gone object returns false and leaves the count at 0, so there is nothing to
        // unlock afterwards.
        QCOMPARE(side.lock(), alive);
        QCOMPARE(side.getLockCount(), alive ? 1 : 0);
        QCOMPARE(side.get(), alive ? expected : nullptr);
        if (alive) {
            // The lock alone keeps the object once every owner let it go.
            qtObject.reset();
            stdObject.reset();
            QCOMPARE(side.get(), expected);
            // The count goes from 1 to 0, the strong reference is let go and the object, having no
            // other owner, goes with it.
            side.unlock();
        }
        QCOMPARE(side.get(), nullptr);
    }

    void unlockingMoreThanLockedWarnsEachTime() {
        auto object = QSharedPointer<QObject>::create();
        SafeSharedPointer<QObject> side(object);
        QVERIFY(side.lock());
        side.unlock();
        // One expected message covers one occurrence, so two are announced for the two surplus
        // calls; one that did not come would fail the test.
        QTest::ignoreMessage(QtWarningMsg, "[SafeConnection] too much unlocking");
        QTest::ignoreMessage(QtWarningMsg, "[SafeConnection] too much unlocking");
        side.unlock();
        side.unlock();
        // The count stops at 0 instead of going down to -2, so the next lock brings it to 1 and
        // holds the object again.
        QCOMPARE(side.getLockCount(), 0);
        QVERIFY(side.lock());
        QCOMPARE(side.getLockCount(), 1);
        side.unlock();
    }

    void postsNothingOnceASideIsGone_data() {
        QTest::addColumn<bool>("dropCore");
        QTest::addColumn<bool>("toModel");
        QTest::newRow("model gone, to model") << false << true;
        QTest::newRow("model gone, to core") << false << false;
        QTest::newRow("core gone, to model") << true << true;
        QTest::newRow("core gone, to core") << true << false;
    }

    void postsNothingOnceASideIsGone() {
        QFETCH(bool, dropCore);
        QFETCH(bool, toModel);
        auto core = makeCore<CoreProbe>(std::make_shared<Lifetime>());
        auto model = makeModel<ModelProbe>(std::make_shared<Lifetime>());
        auto connection = ProbeConnection::create(core, model);
        // The weak references expire at once with the last owner, even though deleteLater leaves
        // the object itself in memory until its thread handles the deletion.
        if (dropCore)
            core.reset();
        else
            model.reset();

        std::atomic<bool> ran{false};
        // The call to the core is made from the SDK thread, since from the GUI thread it would run
        // directly instead of being posted.
        if (toModel)
            connection->invokeToModel([&ran]() { ran = true; });
        else
            runInSdkThread([&]() { connection->invokeToCore([&ran]() { ran = true; }); });
        // One side was still alive and could be locked, so zero on both shows that its lock was
        // given back when the other side failed.
        QCOMPARE(lockCounts(*connection), Pair(0, 0));
        QVERIFY(!holdsStrongReferences(*connection));
        // Anything posted would have run by now in either thread.
        runInSdkThread([]() {});
        // The line above emptied the SDK thread's queue of earlier calls; this does the same for
        // the GUI thread.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!ran);
    }

    void callInTheTargetThreadRunsAtOnce_data() {
        QTest::addColumn<bool>("toModel");
        QTest::newRow("to core from the GUI thread") << false;
        QTest::newRow("to model from the SDK thread") << true;
    }

    void callInTheTargetThreadRunsAtOnce() {
        QFETCH(bool, toModel);
        auto core = makeCore<CoreProbe>(std::make_shared<Lifetime>());
        auto model = makeModel<ModelProbe>(std::make_shared<Lifetime>());
        auto connection = ProbeConnection::create(core, model);
        QThread *ranIn = nullptr;
        Pair countsDuringCall;
        Pair countsAfterReturn;
        // Captures by reference, which works because in both cases the call has finished before
        // the test reads the results.
        auto call = [&]() {
            ranIn = QThread::currentThread();
            countsDuringCall = lockCounts(*connection);
        };
        if (toModel) {
            runInSdkThread([&]() {
                connection->invokeToModel(call);
                // Read in the same thread right after the call, so the locks must have been
                // released before it returned and not by some later event.
                countsAfterReturn = lockCounts(*connection);
            });
        } else {
            connection->invokeToCore(call);
            countsAfterReturn = lockCounts(*connection);
        }
        // The cast gives both branches of the conditional the same pointer type.
        QCOMPARE(ranIn, toModel ? static_cast<QThread *>(App::getParlovoxThread()) : QThread::currentThread());
        // A direct call locks both sides as well, so neither object can go while the function
        // runs.
        QCOMPARE(countsDuringCall, Pair(1, 1));
        QCOMPARE(countsAfterReturn, Pair(0, 0));
        QVERIFY(!holdsStrongReferences(*connection));
    }

    // Each posted call holds a lock of its own on both sides, and the strong references stay until
    // the last of those locks is released.
    void twoPendingCallsHoldTheSidesUntilTheLastHasRun() {
        auto core = makeCore<CoreProbe>(std::make_shared<Lifetime>());
        auto model = makeModel<ModelProbe>(std::make_shared<Lifetime>());
        auto connection = ProbeConnection::create(core, model);
        std::vector<std::pair<Pair, bool>> seen; // written in the SDK thread only
        std::atomic<int> ran{0};
        auto call = [&]() {
            seen.emplace_back(lockCounts(*connection), holdsStrongReferences(*connection));
            ++ran;
        };
        {
            // With the SDK thread held, neither call can run before the counts are read.
            SdkGate gate;
            QVERIFY(gate.isClosed());
            connection->invokeToModel(call);
            connection->invokeToModel(call);
            QCOMPARE(lockCounts(*connection), Pair(2, 2));
        }
        QTRY_COMPARE(ran.load(), 2);
        QCOMPARE(seen.size(), 2u);
        // The first call still sees 2 because its own lock is released after its function returns.
        // The second sees 1, its own, and the strong references are still there.
        QCOMPARE(seen[0].first, Pair(2, 2));
        QCOMPARE(seen[1].first, Pair(1, 1));
        QVERIFY(seen[1].second);
        // Waits, since the last unlock comes after the increment that ended the wait above and may
        // lag behind it.
        QTRY_COMPARE(lockCounts(*connection), Pair(0, 0));
        QVERIFY(!holdsStrongReferences(*connection));
    }

    void pendingCallKeepsADroppedSideAliveUntilItRan_data() {
        QTest::addColumn<bool>("dropCore");
        QTest::newRow("core dropped") << true;
        QTest::newRow("model dropped") << false;
    }

    void pendingCallKeepsADroppedSideAliveUntilItRan() {
        QFETCH(bool, dropCore);
        auto coreLifetime = std::make_shared<Lifetime>();
        auto modelLifetime = std::make_shared<Lifetime>();
        auto core = makeCore<CoreProbe>(coreLifetime);
        auto model = makeModel<ModelProbe>(modelLifetime);
        auto connection = ProbeConnection::create(core, model);
        auto dropped = dropCore ? coreLifetime : modelLifetime;
        // Where the dropped object has to die: the GUI thread for a core, the SDK thread for a
        // model.
        QThread *ownThread = dropCore ? QThread::currentThread() : App::getParlovoxThread();
        std::atomic<bool> ran{false};
        std::atomic<bool> aliveWhenRun{false};
        {
            SdkGate gate;
            QVERIFY(gate.isClosed());
            // The function captures locals by reference; the test waits for "ran" further down,
            // after the gate has opened.
            connection->invokeToModel([&]() {
                aliveWhenRun = !dropped->destroyed;
                ran = true;
            });
            if (dropCore)
                core.reset();
            else
                model.reset();
            // Deferred deletions of the GUI thread get their chance here.
            QTest::qWait(0);
            // The waiting call holds a strong reference, so dropping the owner's one does not even
            // start the deleter.
            QVERIFY(!dropped->destroyed);
        }
        QTRY_VERIFY(ran);
        QVERIFY(aliveWhenRun);
        QTRY_VERIFY(dropped->destroyed);
        // The last reference belonged to a call executed in the SDK thread, yet a core must be
        // destroyed in the GUI thread; the deferred deletion sees to that.
        QCOMPARE(dropped->thread.load(), ownThread);
    }

    void discardedCallGivesBackItsLocks() {
        auto coreLifetime = std::make_shared<Lifetime>();
        auto modelLifetime = std::make_shared<Lifetime>();
        auto core = makeCore<CoreProbe>(coreLifetime);
        auto model = makeModel<ModelProbe>(modelLifetime);
        // The raw pointer is needed after "model" has been reset. It stays valid because the
        // pending call's lock keeps the object alive.
        ModelProbe *target = model.get();
        auto connection = ProbeConnection::create(core, model);
        std::atomic<bool> ran{false};
        {
            SdkGate gate;
            QVERIFY(gate.isClosed());
            connection->invokeToModel([&ran]() { ran = true; });
            core.reset();
            model.reset();
            QCOMPARE(lockCounts(*connection), Pair(1, 1));
            // Removes the call from the queue and destroys it without running it. The locks must
            // therefore be tied to the life of the posted call and not to its execution: the
            // counts go from (1, 1) to (0, 0) right here.
            QCoreApplication::removePostedEvents(target, QEvent::MetaCall);
            QCOMPARE(lockCounts(*connection), Pair(0, 0));
            QVERIFY(!holdsStrongReferences(*connection));
        }
        // With the locks given back, both objects go as their owners did.
        QTRY_VERIFY(coreLifetime->destroyed);
        QTRY_VERIFY(modelLifetime->destroyed);
        // Had the call survived the removal, it would have run before this returns.
        runInSdkThread([]() {});
        QVERIFY(!ran);
    }

    // A signal of one side reaches the other side's thread with its values, in the order emitted, and the text
    // that the emitter changes right after emitting is the one it had at the emission.
    void forwardsSignalValuesIntoTheOtherThreadInOrder_data() {
        QTest::addColumn<bool>("toCore");
        QTest::newRow("model to core") << true;
        QTest::newRow("core to model") << false;
    }

    void forwardsSignalValuesIntoTheOtherThreadInOrder() {
        QFETCH(bool, toCore);
        auto core = makeTalkingCore();
        auto model = makeTalkingModel();
        auto connection = TalkingConnection::create(core, model);
        auto deliveries = std::make_shared<Deliveries>();
        // Owns the list through a shared pointer, so a late delivery would still have somewhere to
        // write.
        auto record = [deliveries](int number, const QString &text) { deliveries->add(number, text); };
        if (toCore)
            connection->forwardToCore(&TalkingModel::told, record);
        else
            connection->forwardToModel(&TalkingCore::asked, record);
        // Emits twice and changes the text in between. A forwarding that kept a reference would
        // deliver "second" both times.
        auto emitAll = [&]() {
            QString text = QStringLiteral("first");
            if (toCore) {
                emit model->told(1, text);
                text = QStringLiteral("second");
                emit model->told(2, text);
            } else {
                emit core->asked(1, text);
                text = QStringLiteral("second");
                emit core->asked(2, text);
            }
        };
        QThread *target = toCore ? QThread::currentThread() : App::getParlovoxThread();
        {
            // Held, so that both emissions are queued before either runs.
            SdkGate gate;
            QVERIFY(gate.isClosed());
            // A model emits in its own thread, which the gate is holding, so that emission can
            // only be queued. The core emits here at once and its deliveries wait behind the gate.
            if (toCore)
                runInSdkThreadAsync(emitAll);
            else
                emitAll();
            QCOMPARE(deliveries->size(), 0u);
        }
        QTRY_COMPARE(deliveries->size(), 2u);
        const std::vector<Delivery> expected{{1, QStringLiteral("first"), target},
                                             {2, QStringLiteral("second"), target}};
        // Compares order, values and receiving thread together.
        QVERIFY(deliveries->list() == expected);
    }

    // A handler that runs in the model's thread may read its core: the core, dropped meanwhile in its own thread,
    // lives until the handler returns, and one already gone gets no call.
    void directHandlerKeepsItsCoreAliveWhileItRuns() {
        // The test steps through a handler in the SDK thread with two semaphores: "started" tells
        // that it is running, "resume" lets it finish. The core is dropped between the two.
        auto coreLifetime = std::make_shared<Lifetime>();
        auto core = makeCore<CoreProbe>(coreLifetime);
        auto model = makeModel<SpeakingModel>(std::make_shared<Lifetime>());
        auto connection = SafeConnection<CoreProbe, SpeakingModel>::create(core, model);
        QSemaphore started;
        QSemaphore resume;
        std::atomic<int> calls{0};
        std::atomic<bool> aliveAtTheEnd{false};
        // It takes none of the signal's values, as a Qt slot may.
        connection->makeConnectToCore(&SpeakingModel::said, [&]() {
            ++calls;
            started.release();
            // The limit of ten seconds keeps a failed test from blocking the SDK thread for good;
            // on a timeout "aliveAtTheEnd" stays false.
            if (!resume.tryAcquire(1, 10000))
                return;
            aliveAtTheEnd = !coreLifetime->destroyed;
        });
        // Like a Qt connection, the handler outlives the object that made it.
        connection.reset();
        // Queued and not blocking, because the handler waits for a semaphore that is released
        // further down in this very thread.
        runInSdkThreadAsync([&]() { emit model->said(1); });
        QVERIFY(started.tryAcquire(1, 10000));
        // The owner lets go while the handler is in the middle of its run, so just the handler's
        // own hold keeps the core.
        core.reset();
        QTest::qWait(0);
        QVERIFY(!coreLifetime->destroyed);
        resume.release();
        QTRY_VERIFY(coreLifetime->destroyed);
        QVERIFY(aliveAtTheEnd);
        // The handler's hold ended in the SDK thread, but the deletion still took place in the GUI
        // thread.
        QCOMPARE(coreLifetime->thread.load(), QThread::currentThread());
        // The model is alive and emits again, but its core is gone, so the count of calls stays at
        // 1.
        runInSdkThread([&]() { emit model->said(2); });
        QCOMPARE(calls.load(), 1);
    }

    // A forwarding stops with the connection, and while either side is gone.
    void forwardingStopsWhenTheConnectionOrASideIsGone_data() {
        QTest::addColumn<QString>("gone");
        QTest::newRow("connection released") << QStringLiteral("connection");
        QTest::newRow("core dropped") << QStringLiteral("core");
    }

    // The emission comes after the cut, from a model that is still alive in both rows.
    void forwardingStopsWhenTheConnectionOrASideIsGone() {
        QFETCH(QString, gone);
        auto core = makeTalkingCore();
        auto model = makeTalkingModel();
        auto connection = TalkingConnection::create(core, model);
        auto deliveries = std::make_shared<Deliveries>();
        connection->forwardToCore(&TalkingModel::told,
                                  [deliveries](int number, const QString &text) { deliveries->add(number, text); });
        if (gone == QLatin1String("connection"))
            connection.reset();
        else
            core.reset();
        runInSdkThread([&]() { emit model->told(1, QStringLiteral("late")); });
        // A delivery would have been posted to the GUI thread by now; this runs it if there is
        // one.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(deliveries->size(), 0u);
    }

    // A model shared by many cores (the core model): cutting one core's sides leaves the others' links in place.
    void cuttingTheSidesLeavesTheOtherCoresOfASharedModel() {
        // Two connections share one model, so a cut that removed everything attached to the model
        // would silence the second core as well.
        auto model = makeTalkingModel();
        auto leaving = makeTalkingCore();
        auto staying = makeTalkingCore();
        auto leavingConnection = TalkingConnection::create(leaving, model);
        auto stayingConnection = TalkingConnection::create(staying, model);
        auto toLeaving = std::make_shared<Deliveries>();
        auto toStaying = std::make_shared<Deliveries>();
        auto toModel = std::make_shared<Deliveries>();
        leavingConnection->forwardToCore(
            &TalkingModel::told, [toLeaving](int number, const QString &text) { toLeaving->add(number, text); });
        stayingConnection->forwardToCore(
            &TalkingModel::told, [toStaying](int number, const QString &text) { toStaying->add(number, text); });
        leavingConnection->makeConnectToModel(
            &TalkingCore::asked, [toModel](int number, const QString &text) { toModel->add(number, text); });
        // The connection object stays alive, so what stops the deliveries is this call and not its
        // destruction.
        leavingConnection->disconnectSides();
        runInSdkThread([&]() { emit model->told(1, QStringLiteral("after")); });
        emit leaving->asked(2, QStringLiteral("after"));
        // Waiting for the staying core's delivery proves that the emission went through, which
        // gives the zero counts below their meaning.
        QTRY_COMPARE_WITH_TIMEOUT(toStaying->size(), 1u, 5000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(toLeaving->size(), 0u);
        QCOMPARE(toModel->size(), 0u);
    }

    // Work runs in the model's thread, its answer in the core's thread; a void work still answers.
    void requestRunsWorkOnTheModelAndAnswersOnTheCore_data() {
        QTest::addColumn<bool>("withResult");
        QTest::newRow("result") << true;
        QTest::newRow("no result") << false;
    }

    void requestRunsWorkOnTheModelAndAnswersOnTheCore() {
        QFETCH(bool, withResult);
        auto core = makeTalkingCore();
        auto model = makeTalkingModel();
        auto connection = TalkingConnection::create(core, model);
        // Written in the SDK thread and therefore atomic; the thread of the reply is written and
        // read in the GUI thread, so a plain pointer does.
        std::atomic<QThread *> workThread{nullptr};
        QThread *replyThread = nullptr;
        QString answer;
        if (withResult) {
            connection->requestFromModel(
                [&workThread]() {
                    workThread = QThread::currentThread();
                    return QStringLiteral("answer");
                },
                [&](const QString &value) {
                    replyThread = QThread::currentThread();
                    answer = value;
                });
        } else {
            // A work without a result calls a reply without parameters.
            connection->requestFromModel([&workThread]() { workThread = QThread::currentThread(); },
                                         [&]() { replyThread = QThread::currentThread(); });
        }
        // The reply follows the work, so once it is in, the work's thread has been recorded too.
        QTRY_VERIFY(replyThread);
        QCOMPARE(workThread.load(), static_cast<QThread *>(App::getParlovoxThread()));
        QCOMPARE(replyThread, QThread::currentThread());
        QCOMPARE(answer, withResult ? QStringLiteral("answer") : QString());
    }

    // Two requests in flight: the older answer, though it arrives first, is dropped once the newer request is made.
    void requestDropsTheAnswerOfAnOlderRequest() {
        auto core = makeTalkingCore();
        auto model = makeTalkingModel();
        auto connection = TalkingConnection::create(core, model);
        // Shared by the requests that replace one another: a newer request made with it outdates
        // the answers of the earlier ones.
        RequestGeneration generation;
        QStringList taken;
        // Counts the works and not the answers: the older work still runs, and what is dropped is
        // its answer.
        std::atomic<int> worked{0};
        {
            // Both requests are made before either work can start, so the older one is outdated by
            // the time it answers.
            SdkGate gate;
            QVERIFY(gate.isClosed());
            for (const QString &name : {QStringLiteral("older"), QStringLiteral("newer")})
                connection->requestFromModel(
                    generation,
                    [name, &worked]() {
                        ++worked;
                        return name;
                    },
                    [&taken](const QString &value) { taken << value; });
        }
        QTRY_COMPARE(worked.load(), 2);
        // The answer arrives through the event loop after the work has ended, hence another wait.
        QTRY_COMPARE(taken, QStringList{QStringLiteral("newer")});
        // A request made after both answered replaces them too.
        connection->requestFromModel(
            generation, []() { return QStringLiteral("last"); }, [&taken](const QString &value) { taken << value; });
        QTRY_COMPARE(taken.size(), 2);
        QCOMPARE(taken.last(), QStringLiteral("last"));
    }

    // Objects that no connection joins: the answer reaches a live receiver in its thread, never a destroyed one,
    // and never one that has made a newer request since.
    void crossThreadRequestAnswersOnlyALiveCurrentReceiver_data() {
        QTest::addColumn<QString>("receiverState");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("alive") << QStringLiteral("alive") << QStringList{QStringLiteral("first")};
        QTest::newRow("destroyed while the work runs") << QStringLiteral("destroyed") << QStringList{};
        QTest::newRow("moved on to a newer request")
            << QStringLiteral("moved on") << QStringList{QStringLiteral("second")};
    }

    void crossThreadRequestAnswersOnlyALiveCurrentReceiver() {
        QFETCH(QString, receiverState);
        QFETCH(QStringList, expected);
        // Held by a pointer so that one row can destroy it while its request is pending.
        auto receiver = std::make_unique<QObject>();
        RequestGeneration generation;
        QStringList taken;
        std::vector<QThread *> replyThreads;
        std::atomic<int> worked{0};
        // Makes one request under the shared generation; calling it twice makes the first one
        // outdated.
        auto ask = [&](const QString &name) {
            CrossThread::request(
                sdkContext(),
                [name, &worked]() {
                    ++worked;
                    return name;
                },
                CrossThread::ReplyGuard(receiver.get(), generation),
                [&](const QString &value) {
                    taken << value;
                    replyThreads.push_back(QThread::currentThread());
                });
        };
        {
            // Holds the work back until the receiver has been destroyed or has asked again.
            SdkGate gate;
            QVERIFY(gate.isClosed());
            ask(QStringLiteral("first"));
            if (receiverState == QLatin1String("moved on"))
                ask(QStringLiteral("second"));
            if (receiverState == QLatin1String("destroyed"))
                receiver.reset();
        }
        // The work is not cancelled with its receiver: it runs once in the "destroyed" row and
        // twice in the "moved on" row.
        QTRY_COMPARE(worked.load(), receiverState == QLatin1String("moved on") ? 2 : 1);
        // The answers were posted before the SDK thread went idle; whatever is wanted has arrived after these.
        runInSdkThread([]() {});
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE(taken, expected);
        // In the "destroyed" row this list is empty, and the loop checks nothing.
        for (QThread *thread : replyThreads)
            QCOMPARE(thread, QThread::currentThread());
    }

    // A reply function given to another thread keeps the order of its calls and copies their values.
    void replyFromAnotherThreadKeepsOrderAndValues() {
        // Lives in the GUI thread, so the replies have to arrive there although they are sent from
        // the SDK thread.
        QObject receiver;
        auto deliveries = std::make_shared<Deliveries>();
        auto reply = CrossThread::replyTo(
            &receiver, [deliveries](int number, const QString &text) { deliveries->add(number, text); });
        // The text grows after each call, so values kept by reference would not arrive as "a",
        // "aa" and "aaa".
        runInSdkThread([reply]() {
            QString text = QStringLiteral("a");
            for (int number = 1; number <= 3; ++number) {
                reply(number, text);
                text += QLatin1Char('a');
            }
        });
        QTRY_COMPARE(deliveries->size(), 3u);
        QThread *gui = QThread::currentThread();
        const std::vector<Delivery> expected{
            {1, QStringLiteral("a"), gui}, {2, QStringLiteral("aa"), gui}, {3, QStringLiteral("aaa"), gui}};
        QVERIFY(deliveries->list() == expected);
    }

    void destroyedConnectionReportsSidesStillLocked_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("keepModel");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("both sides still referenced")
            << true << true
            << QStringList{report<CoreProbe, ModelProbe>("Model"), report<CoreProbe, ModelProbe>("Core")};
        QTest::newRow("model side dropped by its owners")
            << true << false << QStringList{report<CoreProbe, ModelProbe>("Core")};
        QTest::newRow("nothing locked") << false << true << QStringList{};
    }

    void destroyedConnectionReportsSidesStillLocked() {
        QFETCH(bool, locked);
        QFETCH(bool, keepModel);
        QFETCH(QStringList, expected);
        // Installed before the connections exist, so that no report can slip past it.
        ReportCollector collector;
        auto modelLifetime = std::make_shared<Lifetime>();
        auto core = makeCore<CoreProbe>(std::make_shared<Lifetime>());
        auto model = makeModel<ModelProbe>(modelLifetime);
        auto connection = ProbeConnection::create(core, model);
        // The witness is destroyed right after and reports in both threads: once its lines are in, any line of
        // the connection under test, whose timers started first, is in too.
        auto witnessCore = makeCore<WitnessCore>(std::make_shared<Lifetime>());
        auto witnessModel = makeModel<WitnessModel>(std::make_shared<Lifetime>());
        auto witness = SafeConnection<WitnessCore, WitnessModel>::create(witnessCore, witnessModel);
        // Never unlocked, so the witness is certain to report both of its sides.
        QVERIFY(witness->tryLock());

        // An owner that locked the sides directly and never unlocked them.
        if (locked)
            QVERIFY(connection->tryLock());
        // If the connection was locked, its lock now holds the last strong reference to the model;
        // otherwise the model goes right away.
        if (!keepModel)
            model.reset();
        // Clears itself when the connection object is destroyed, so the test can wait for that
        // moment.
        QPointer<QObject> tested = connection.get();
        connection.reset();
        witness.reset();
        QTRY_VERIFY(tested.isNull());
        // The report speaks of one second after the destruction. The model has to be gone before
        // that, or a line about it would be expected, hence a limit of 900 ms.
        if (!keepModel)
            QTRY_VERIFY_WITH_TIMEOUT(modelLifetime->destroyed, 900);

        const QStringList witnessLines{report<WitnessCore, WitnessModel>("Model"),
                                       report<WitnessCore, WitnessModel>("Core")};
        QTRY_VERIFY_WITH_TIMEOUT(
            collector.reports().contains(witnessLines[0]) && collector.reports().contains(witnessLines[1]), 5000);
        QStringList lines = collector.reports();
        // Takes out the witness's own lines; what remains comes from the connection under test.
        for (const auto &line : witnessLines)
            lines.removeOne(line);
        // The lines come from two threads in no fixed order, so both lists are sorted before they
        // are compared.
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
    }
};

// Written out instead of using a Qt Test macro, because the tests need the App and its SDK thread.
int main(int argc, char *argv[]) {
    // The App gets the program name alone, so the options meant for Qt Test reach only qExec. Qt
    // keeps referring to these variables, so they must outlive the App.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    SafeConnectionTest test;
    const int result = QTest::qExec(&test, argc, argv);
    // Called while the App still exists and after the last test, since the tests use the SDK
    // thread up to their end.
    app.clean();
    return result;
}

#include "tst_safeconnection.moc"
