#include "SafeConnection.hpp"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QTest>

#include <cstring>
#include <optional>
#include <thread>

namespace {
constexpr const char *ChildArgument = "--exit-with-a-reply-waiting";

// A program whose worker replies after the event loop has ended, so that the reply is still queued when the
// application is taken down.
int exitWithAReplyWaiting(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QObject receiver;
    std::optional reply(CrossThread::replyTo(&receiver, [](int) {}));
    std::thread worker([&reply]() {
        (*reply)(1);
        // The queued event now holds the only reference to the relay.
        reply.reset();
    });
    worker.join();
    return 0;
}
} // namespace

class ReplyAtExitTest : public QObject {
    Q_OBJECT

private slots:
    // The program ends although a reply was never delivered.
    void anUndeliveredReplyLetsTheProgramEnd() {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildArgument)});
        QVERIFY(child.waitForStarted(10000));
        const bool ended = child.waitForFinished(20000);
        if (!ended)
            child.kill();
        QVERIFY2(ended, "the program hung while it was taken down");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char *argv[]) {
    if (argc > 1 && std::strcmp(argv[1], ChildArgument) == 0)
        return exitWithAReplyWaiting(argc, argv);
    QCoreApplication app(argc, argv);
    ReplyAtExitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replyatexit.moc"
