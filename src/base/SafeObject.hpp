#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QVariant>
#include <atomic>

// One half of a VariantObject; the halves live in different threads and talk only through their SafeConnection.
class SafeObject : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(SafeObject)

public:
    SafeObject();
    explicit SafeObject(const QVariant &value);

    QVariant getValue() const;
    // Stores and announces the value only when it differs from the one held.
    void onSetValue(const QVariant &value);
    void setDefaultValue(const QVariant &value);

    // Set when the owning VariantObject is gone; posted steps test it before touching the half.
    bool isDeleted() const;
    void setDeleted();

signals:
    void requestValue();
    void setValue(const QVariant &value);
    void valueChanged(const QVariant &value);

private:
    std::atomic<bool> mDeleted{false};
    QVariant mValue;
};
