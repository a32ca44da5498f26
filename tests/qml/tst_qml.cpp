#include "QmlTestEnvironment.hpp"

#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { qmltest::prepareApplication(); }
    void qmlEngineAvailable(QQmlEngine *engine) { qmltest::prepareEngine(engine, qmltest::ImageFallback::None); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml, Setup)
#include "tst_qml.moc"
