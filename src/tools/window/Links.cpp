/*
 * Sorts links by their scheme and carries out what each kind asks for. activate looks at action
 * first: anything but Confirm goes straight to open, the rest waits for a dialog whose yes calls
 * open again with confirmed set. open repeats the check itself, so a caller that skips activate
 * gets false and no page for a link that needs a confirmation.
 */
#include "Links.hpp"

#include "models/text/BidiControls.hpp"
#include "tools/RequestDialog.hpp"
#include "tools/call/CallRequests.hpp"
#include "tools/chat/ConversationRequests.hpp"
#include "tools/window/Windows.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QQuickWindow>
#include <QUrl>

namespace Links {

namespace {
Action schemeAction(const QString &link) {
    const QString scheme = QUrl(link.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("sip") || scheme == QLatin1String("sips"))
        return Action::Call;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return Action::Open;
    if (scheme == QLatin1String("mention"))
        return Action::Mention;
    return Action::Confirm;
}
} // namespace

Action action(const QString &link) {
    const Action byScheme = schemeAction(link);
    // Shown without its reordering marks, such a link reads otherwise than the address it opens.
    if (byScheme != Action::Mention && BidiControls::contains(link))
        return Action::Confirm;
    return byScheme;
}

bool open(const QString &link, bool confirmed) {
    if (action(link) == Action::Confirm && !confirmed)
        return false;
    // Goes by the scheme and not by action: a sip link with reordering marks is Confirm to action,
    // but once confirmed it still places a call.
    switch (schemeAction(link)) {
    case Action::Call:
        CallRequests::createCall(link.trimmed(), {}, 0, {}, {}, {});
        return true;
    case Action::Open:
    case Action::Confirm:
        return QDesktopServices::openUrl(QUrl(link.trimmed()));
    case Action::Mention:
        // "mention:" followed by the participant's address.
        ConversationRequests::openContactAtAddress(link.trimmed().mid(int(qstrlen("mention:"))));
        return true;
    }
    return false;
}

void activate(const QString &link, QQuickWindow *window) {
    if (action(link) != Action::Confirm) {
        open(link, false);
        return;
    }
    if (!window)
        window = Windows::mainWindow();
    // The link opens only on the user's yes; a window that cannot ask leaves it closed.
    if (!window) {
        qWarning().noquote() << QStringLiteral("[Utils] no window to confirm the link") << link.trimmed();
        return;
    }
    auto dialog = RequestDialog::create(QCoreApplication::translate("Utils", "open_link_confirmation_dialog"),
                                        BidiControls::shownVisibly(link.trimmed()), window, [link](int answer) {
                                            // The link is captured by value because the answer can
                                            // come after activate has returned.
                                            if (answer == 1)
                                                open(link, true);
                                        });
    // invokeMethod gives false when the window has no such method; nobody would then show the
    // dialog, so it is deleted here.
    if (!QMetaObject::invokeMethod(window, "showConfirmationPopup", Qt::DirectConnection,
                                   Q_ARG(QVariant, QVariant::fromValue<QObject *>(dialog)))) {
        qWarning().noquote() << QStringLiteral("[Utils] no window to confirm the link") << link.trimmed();
        dialog->deleteLater();
    }
}

} // namespace Links
