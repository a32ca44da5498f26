#pragma once

#include "App.hpp"
#include "Thread.hpp"

#include <QMetaObject>

#include <type_traits>

// Runs function in the SDK thread and returns its result once it has run there.
template <typename Function> auto inSdkThread(Function function) {
    if constexpr (std::is_void_v<decltype(function())>) {
        QMetaObject::invokeMethod(App::getParlovoxThread()->getContextObject(), function, Qt::BlockingQueuedConnection);
    } else {
        decltype(function()) result{};
        QMetaObject::invokeMethod(
            App::getParlovoxThread()->getContextObject(), [&]() { result = function(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}
