/*
 * Drives the global Listener template through fakes and checks when it registers its listener with
 * the SDK object, when it takes it back, and in which thread. FakeModel runs its steps inside
 * runInSdkThread, the resulting addListener and removeListener calls land in a shared Journal, and
 * the test thread compares the journal afterwards. Attaching needs both a monitor and a listener;
 * replacing or dropping either has to detach first. The SDK thread is obtained through App, which
 * main creates before the tests run.
 */
#include "AbstractObject.hpp"
#include "App.hpp"
#include "Listener.hpp"
#include "SdkGate.hpp"
#include "Thread.hpp"

#include <parlovox/listener.hh>

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

// A listener interface and an SDK object shaped like the engine's: the object holds its listeners strongly
// while they are registered, and removing an unknown listener is harmless.
class FakeListener : public parlovox::Listener {
public:
    virtual void onPinged() {}
};

// Every SDK call, in order, with the thread it was made in.
struct Journal {
    // Both lists grow under one lock, so the call and the thread at the same position belong
    // together.
    void record(const QString &call) {
        QMutexLocker guard(&mutex);
        calls << call;
        threads.push_back(QThread::currentThread());
    }
    QStringList getCalls() const {
        QMutexLocker guard(&mutex);
        return calls;
    }
    bool allIn(QThread *thread) const {
        QMutexLocker guard(&mutex);
        return std::all_of(threads.begin(), threads.end(), [thread](QThread *t) { return t == thread; });
    }

    mutable QMutex mutex;
    QStringList calls;
    std::vector<QThread *> threads;
};

class FakeSdkObject {
public:
    FakeSdkObject(QString name, std::shared_ptr<Journal> journal)
        : mName(std::move(name)), mJournal(std::move(journal)) {}

    void addListener(std::shared_ptr<FakeListener> listener) {
        mJournal->record("add:" + mName);
        mListeners.push_back(std::move(listener));
    }
    // Journals the call even when the listener is unknown, so a superfluous detach shows up in the
    // comparison.
    void removeListener(std::shared_ptr<FakeListener> listener) {
        mJournal->record("remove:" + mName);
        std::erase(mListeners, listener);
    }

private:
    QString mName;
    std::shared_ptr<Journal> mJournal;
    std::vector<std::shared_ptr<FakeListener>> mListeners;
};

// Model and listener in one, so a test can register a model with its own monitor. Inside the class
// a bare Listener would also find parlovox::Listener through FakeListener, hence the leading
// colons.
class FakeModel : public ::Listener<FakeSdkObject, FakeListener>, public FakeListener, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(FakeModel)

public:
    using ::Listener<FakeSdkObject, FakeListener>::Listener;
};

namespace {
// Waits until the function has run, so lambdas may capture locals by reference. Calling it from
// the SDK thread itself would deadlock.
template <typename Function> void runInSdkThread(Function function) {
    QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), function, Qt::BlockingQueuedConnection);
}

} // namespace

class ListenerTest : public QObject {
    Q_OBJECT

private slots:
    void registersExactlyWhileBothAreSet_data() {
        QTest::addColumn<QString>("initialMonitor");
        // The step listen sets a listener, unlisten clears it, and monitor:X switches to a new
        // object named X, where a dash stands for none.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("calls");
        // Every row ends with the model's destruction.
        QTest::newRow("never listened") << "A" << QStringList{"monitor:B"} << QStringList{};
        QTest::newRow("listened, then destroyed") << "A" << QStringList{"listen"} << QStringList{"add:A", "remove:A"};
        QTest::newRow("moved while attached")
            << "A" << QStringList{"listen", "monitor:B"} << QStringList{"add:A", "remove:A", "add:B", "remove:B"};
        // Setting the listener again is no shortcut: the old registration is removed and a new one
        // made.
        QTest::newRow("same listener set again")
            << "A" << QStringList{"listen", "listen"} << QStringList{"add:A", "remove:A", "add:A", "remove:A"};
        QTest::newRow("monitor dropped while attached")
            << "A" << QStringList{"listen", "monitor:-"} << QStringList{"add:A", "remove:A"};
        QTest::newRow("listener cleared")
            << "A" << QStringList{"listen", "unlisten"} << QStringList{"add:A", "remove:A"};
        QTest::newRow("listener before monitor")
            << "-" << QStringList{"listen", "monitor:A"} << QStringList{"add:A", "remove:A"};
    }

    void registersExactlyWhileBothAreSet() {
        QFETCH(QString, initialMonitor);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, calls);
        auto journal = std::make_shared<Journal>();
        auto sdkObject = [journal](const QString &name) {
            return name == "-" ? nullptr : std::make_shared<FakeSdkObject>(name, journal);
        };
        // Model and listener are locals of the lambda, so the destructor's detach is in the
        // journal before this call returns.
        runInSdkThread([&]() {
            auto listener = std::make_shared<FakeListener>();
            auto model = std::make_unique<FakeModel>(sdkObject(initialMonitor));
            for (const auto &step : steps) {
                if (step == "listen")
                    model->setListener(listener);
                else if (step == "unlisten")
                    model->setListener(nullptr);
                else
                    model->setMonitor(sdkObject(step.section(':', 1)));
            }
        });
        QCOMPARE(journal->getCalls(), calls);
        QVERIFY(journal->allIn(App::getParlovoxThread()));
    }

    void removeListenerDetachesInTheSdkThreadOnce() {
        auto journal = std::make_shared<Journal>();
        auto sdk = std::make_shared<FakeSdkObject>("A", journal);
        std::shared_ptr<FakeModel> model;
        std::atomic<bool> destroyed{false};
        std::atomic<QThread *> destroyedIn{nullptr};
        // As a model's owner does: the model's own pointer, deleted later in its thread, registered as listener.
        runInSdkThread([&]() {
            model = std::shared_ptr<FakeModel>(new FakeModel(sdk), [](FakeModel *m) { m->deleteLater(); });
            // Without a context object the lambda runs in whichever thread destroys the model. The
            // thread is stored before the flag, so a reader that sees the flag set finds the
            // thread as well.
            QObject::connect(model.get(), &QObject::destroyed, [&]() {
                destroyedIn = QThread::currentThread();
                destroyed = true;
            });
            // The SDK object now co-owns the model, so the later reset can free it only after the
            // detach has run.
            model->setListener(model);
        });
        QCOMPARE(journal->getCalls(), QStringList{"add:A"});

        {
            // While the gate is closed both requests must return without a detach having happened;
            // it follows once the gate goes out of scope.
            SdkGate gate;
            QVERIFY(gate.isClosed());
            model->removeListener();
            model->removeListener();
            QCOMPARE(journal->getCalls(), QStringList{"add:A"});
        }
        QTRY_COMPARE(journal->getCalls(), (QStringList{"add:A", "remove:A"}));
        // The owner lets the model go; the second detach and the destructor find nothing to remove.
        model.reset();
        QTRY_VERIFY(destroyed);
        QCOMPARE(destroyedIn.load(), static_cast<QThread *>(App::getParlovoxThread()));
        QCOMPARE(journal->getCalls(), (QStringList{"add:A", "remove:A"}));
        QVERIFY(journal->allIn(App::getParlovoxThread()));
    }

    void modelIsNamedAndReachableAsAbstractObject() {
        std::unique_ptr<FakeModel> model;
        runInSdkThread([&]() { model = std::make_unique<FakeModel>(nullptr); });
        QCOMPARE(model->getClassName(), QStringLiteral("FakeModel"));
        QCOMPARE(model->log().arg(QString()), QStringLiteral("[FakeModel]: "));
        QCOMPARE(model->qt_metacast("AbstractObject"), static_cast<void *>(static_cast<AbstractObject *>(model.get())));
        // Destroyed over there because the destructor goes through the setters, whose thread
        // guards would report a critical message here.
        runInSdkThread([&]() { model.reset(); });
    }

    // An expected message that does not arrive fails the test. The constructor has to report
    // setMonitor; the destructor, at the end of the scope, reports setListener and setMonitor, so
    // those two are announced after the model exists.
    void guardsAgainstUseOutsideTheSdkThread() {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^\\[Thread\\] Not processing in Parlovox thread from "
                                                               "\\[Listener\\]: .*setMonitor"));
        FakeModel model(nullptr);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^\\[Thread\\] .*setListener"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^\\[Thread\\] .*setMonitor"));
    }
};

int main(int argc, char *argv[]) {
    // App gets the program name alone; the test options go only to qExec.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    App app(appArgc, appArgv);
    ListenerTest test;
    const int result = QTest::qExec(&test, argc, argv);
    app.clean();
    return result;
}

#include "tst_listener.moc"
