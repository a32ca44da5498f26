/*
 * Runs the QML component tests offscreen, with a setup object that loads the resources and then
 * gives each engine it is handed the peers and accounts the tests reach by name.
 */
#include "CallPeer.hpp"
#include "LoopbackPeer.hpp"
#include "ProgramAccounts.hpp"
#include "QmlTestEnvironment.hpp"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Qt Quick Test finds these slots by name through the meta-object, so renaming one still compiles
// but its setup is silently skipped.
class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { qmltest::loadResources(); }
    void qmlEngineAvailable(QQmlEngine *engine) {
        qmltest::prepareEngine(engine, qmltest::ImageFallback::None);
        engine->rootContext()->setContextProperty(QStringLiteral("callPeer"), new CallPeer(engine));
        // The program's own calls, messages and accounts, for the components that show them.
        engine->rootContext()->setContextProperty(QStringLiteral("loopbackPeer"),
                                                  new LoopbackPeer(qmltest::programSipPort(), engine));
        engine->rootContext()->setContextProperty(QStringLiteral("programAccounts"), new ProgramAccounts(engine));
    }
};

int main(int argc, char *argv[]) {
    // Lives on main's stack, so it outlasts the run that is given its address.
    Setup setup;
    return qmltest::runQuickTestsInApp(argc, argv, "tst_qml", QUICK_TEST_SOURCE_DIR, &setup, "offscreen");
}

#include "tst_qml.moc"
