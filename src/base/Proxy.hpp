#pragma once

#include <QAbstractListModel>
#include <QString>

// "[Class]: function", the context that the thread guards of a model report.
inline QString modelContext(const QObject *model, const char *function) {
    return QStringLiteral("[%1]: %2").arg(QLatin1String(model->metaObject()->className()), QLatin1String(function));
}

// One-column list model whose row count QML can read and watch.
class Proxy : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int length READ getCount NOTIFY countChanged FINAL)

public:
    explicit Proxy(QObject *parent = nullptr);

    Q_INVOKABLE virtual int getCount() const;
    Q_INVOKABLE virtual bool remove(QObject *itemToRemove);
    Q_INVOKABLE virtual void clearData();

signals:
    void countChanged();
};
