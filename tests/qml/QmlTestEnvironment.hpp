#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>

class QQmlEngine;

// The QML components' test set-up: the program's fonts, texts, types and image provider, installed in an engine as the
// application installs them. Suites that read the settings or the application run inside the real App, which brings
// its own types.
namespace qmltest {

// The debug lines of the QML console, for tests of what the style logs.
class ConsoleLog : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Starts recording (again, if the test framework replaced the handler since); returns the lines so far.
    Q_INVOKABLE void record();
    Q_INVOKABLE int count(const QString &line) const;
    // Lets the QML warnings that match pattern pass for the rest of the running test function.
    Q_INVOKABLE void allowQmlWarnings(const QString &pattern);
};

// None: a missing picture fails to load, so tests see it; Warning: the program's warning picture stands in.
enum class ImageFallback { None, Warning };

// Loads the fonts of ":/data/font" and the interface's English texts.
void loadResources();
// loadResources, then the native types the components use, as the application registers them, for suites without an
// App.
void prepareApplication();
// The import path of the module, the program's "internal" image provider, its utilities (UtilsCpp) and the console
// log as context properties.
void prepareEngine(QQmlEngine *engine, ImageFallback fallback);
// Every object at or under object, through its children and its child items, each once: a repeater's copies and a
// loader's item are child items only.
void collectObjects(QObject *object, QSet<QObject *> &seen);
// QTest::qExec, failing each test function on a QML warning it did not expect.
int exec(QObject *suite, int argc, char *argv[]);

// The UDP port on which the App of runQuickTestsInApp listens for SIP, for the peers that call it.
int programSipPort();
// Runs a QtQuickTest suite inside the real App, on a private profile whose theme is QUILBEX7_TEST_THEME's, so that the
// components read the real settings and application; the App registers the native types. A "-platform" argument
// is the App's display, else platform.
int runQuickTestsInApp(int argc, char *argv[], const char *name, const char *sourceDir, QObject *setup,
                       const QByteArray &platform);

} // namespace qmltest
