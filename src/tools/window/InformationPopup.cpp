#include "InformationPopup.hpp"

#include "App.hpp"
#include "SafeConnection.hpp"

#include <QPointer>
#include <QQuickWindow>

void InformationPopup::show(const QString &title, const QString &description, bool isSuccess, QQuickWindow *window) {
    auto app = App::getInstance();
    if (!app)
        return;
    // The window pointers belong to the GUI thread: they are read there only.
    CrossThread::post(
        app, [title, description, isSuccess, given = window != nullptr, target = QPointer<QQuickWindow>(window)]() {
            QQuickWindow *shown =
                given ? target.data() : (App::getInstance() ? App::getInstance()->getMainWindow() : nullptr);
            if (!shown)
                return;
            QMetaObject::invokeMethod(shown, "showInformationPopup", Qt::AutoConnection, Q_ARG(QVariant, title),
                                      Q_ARG(QVariant, description), Q_ARG(QVariant, isSuccess));
        });
}
