#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A yes-or-no question that native code hands to a QML dialog; the answer comes back through `result`.
class RequestDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    Q_PROPERTY(QString message READ getMessage WRITE setMessage NOTIFY messageChanged FINAL)
    Q_PROPERTY(QString details READ getDetails WRITE setDetails NOTIFY detailsChanged FINAL)

public:
    RequestDialog(const QString &message, const QString &details, QObject *parent = nullptr);

    // A dialog whose first answer runs the continuation in the context's thread and then releases the dialog;
    // a second answer finds nobody listening.
    static RequestDialog *create(const QString &message, const QString &details, QObject *context,
                                 std::function<void(int)> onResult);

    QString getMessage() const;
    void setMessage(const QString &message);
    QString getDetails() const;
    void setDetails(const QString &details);

signals:
    void messageChanged();
    void detailsChanged();
    void result(int data);

private:
    QString mMessage;
    QString mDetails;
};
