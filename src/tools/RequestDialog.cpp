/*
 * Holds a question's two texts and carries one numeric answer back to native code. The factory
 * wires the answer before handing the dialog out, so no reply can come too early.
 */
#include "RequestDialog.hpp"

RequestDialog::RequestDialog(const QString &message, const QString &details, QObject *parent)
    : QObject(parent), mMessage(message), mDetails(details) {}

RequestDialog *RequestDialog::create(const QString &message, const QString &details, QObject *context,
                                     std::function<void(int)> onResult) {
    auto dialog = new RequestDialog(message, details);
    connect(
        dialog, &RequestDialog::result, context,
        [dialog, onResult = std::move(onResult)](int data) {
            onResult(data);
            // The object has no parent, so this releases it; deferred because its own signal may
            // still be running.
            dialog->deleteLater();
        },
        Qt::SingleShotConnection);
    return dialog;
}

QString RequestDialog::getMessage() const {
    return mMessage;
}

void RequestDialog::setMessage(const QString &message) {
    if (mMessage == message)
        return;
    mMessage = message;
    emit messageChanged();
}

QString RequestDialog::getDetails() const {
    return mDetails;
}

void RequestDialog::setDetails(const QString &details) {
    if (mDetails == details)
        return;
    mDetails = details;
    emit detailsChanged();
}
