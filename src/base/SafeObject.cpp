/*
 * Holds one value with change detection, plus an atomic flag that other threads may read.
 */
#include "SafeObject.hpp"

SafeObject::SafeObject() : QObject(nullptr) {}

SafeObject::SafeObject(const QVariant &value) : QObject(nullptr), mValue(value) {}

QVariant SafeObject::getValue() const {
    return mValue;
}

void SafeObject::onSetValue(const QVariant &value) {
    if (value == mValue)
        return;
    mValue = value;
    emit valueChanged(mValue);
}

// Emits nothing, so a later onSetValue with this same value stays silent too.
void SafeObject::setDefaultValue(const QVariant &value) {
    mValue = value;
}

bool SafeObject::isDeleted() const {
    return mDeleted.load(std::memory_order_acquire);
}

void SafeObject::setDeleted() {
    mDeleted.store(true, std::memory_order_release);
}
