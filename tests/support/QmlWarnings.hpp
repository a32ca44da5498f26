#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QThread>

#include <vector>

// Fails the running test on a warning of the QML engine: a binding loop, a value it could not assign, an error thrown
// by a binding or a handler, a type it could not load. Each is a fault of a page that a user of that page meets. A test
// that provokes one on purpose says so with QTest::ignoreMessage, as for any other message.
namespace qmlwarnings {

namespace detail {

inline QtMessageHandler &testFrameworkHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The engine's warnings begin with the place of the fault in a QML file; the type loader's cycle warning has none,
// nor has a view's or a script's making of an object from a component that failed, which leaves that piece out of
// its page.
inline bool isQmlWarning(const QString &message) {
    static const QRegularExpression engineWarning(
        QStringLiteral("^(?:(?:qrc|file):\\S*\\.qml|<Unknown File>)(?::\\d+){0,2}: |^Cyclic dependency detected|"
                       "^QQmlComponent: Component is not ready"));
    return engineWarning.match(message).hasMatch();
}

inline QString currentTest() {
    const char *tag = QTest::currentDataTag();
    return QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char('/') + QString::fromUtf8(tag ? tag : "");
}

struct Allowance {
    QString test;
    QRegularExpression pattern;
};

inline std::vector<Allowance> &allowances() {
    static std::vector<Allowance> list;
    return list;
}

// Warnings a test hands the page on purpose, each allowed by that test with its reason.
inline bool isAllowed(const QString &message) {
    for (const auto &allowance : allowances())
        if (allowance.test == currentTest() && allowance.pattern.match(message).hasMatch())
            return true;
    return false;
}

inline void failOnQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // The test framework's own handler then fails the test unless the test ignored that message.
    if (type == QtWarningMsg && QTest::currentTestFunction() && QThread::currentThread() == qApp->thread() &&
        isQmlWarning(message) && !isAllowed(message))
        QTest::failOnWarning(message.toUtf8().constData());
    testFrameworkHandler()(type, context, message);
}

} // namespace detail

// Lets the warnings that match pattern pass for the rest of the running test function and data row, for a test that
// hands a page something the page cannot read and says why.
inline void allowInThisTest(const QString &pattern) {
    detail::allowances().push_back({detail::currentTest(), QRegularExpression(pattern)});
}

// Chains the check in front of the test framework's handler: call it once the framework has installed that handler
// (after QTest::qInit, or from a QtQuickTest set-up slot). Calling it again changes nothing while it is in the chain.
inline void watch() {
    const auto current = qInstallMessageHandler(detail::failOnQmlWarning);
    if (current == detail::failOnQmlWarning)
        return;
    // Another handler chained in front of this check since: the check is still behind it.
    if (detail::testFrameworkHandler() && current != detail::testFrameworkHandler()) {
        qInstallMessageHandler(current);
        return;
    }
    detail::testFrameworkHandler() = current;
}

// QTest::qExec, with the check installed for every test function.
inline int exec(QObject *suite, int argc, char *argv[]) {
    QTest::qInit(suite, argc, argv);
    watch();
    const int result = QTest::qRun();
    QTest::qCleanup();
    return result;
}

} // namespace qmlwarnings
