#pragma once

#include <memory>
#include <utility>

// An object without parent, deleted by the event loop of its own thread once the last pointer goes.
template <typename T, typename... Args> std::shared_ptr<T> makeQObject_ptr(Args &&...args) {
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T *object) { object->deleteLater(); });
}
