#pragma once

#include "AbstractObject.hpp"

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include <parlovox/call.hh>
#include <parlovox/core.hh>

// Ctrl+Shift+A answers and Ctrl+Shift+D declines the first ringing call while any window of the program has the
// focus. One instance, made once the main window is up; the keys work as long as that window exists.
// Read from the application's key events: a QShortcut on a Qt Quick window never matches under QApplication,
// whose shortcut context only knows widget windows.
class KeyboardShortcuts : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(KeyboardShortcuts)

public:
    // The first call makes the instance on its window; later calls return it and ignore their window.
    static std::shared_ptr<KeyboardShortcuts> getInstance(QObject *window);

    explicit KeyboardShortcuts(QObject *window);
    ~KeyboardShortcuts() override;

    QObject *getWindow() const;
    static const QKeySequence AcceptSequence;
    static const QKeySequence DeclineSequence;

    // SDK thread: the first call of the core, in its order, that rings here; null when none.
    static std::shared_ptr<parlovox::Call> getFirstIncomingCall(const std::shared_ptr<parlovox::Core> &core);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onAcceptActivated();
    void onDeclineActivated();
    // Posts the action to the SDK thread, where it runs on the first ringing call, if there is one.
    void withFirstIncomingCall(
        std::function<void(const std::shared_ptr<parlovox::Core> &, const std::shared_ptr<parlovox::Call> &)> action);

    QPointer<QObject> mWindow;

    static std::shared_ptr<KeyboardShortcuts> gInstance;
};
