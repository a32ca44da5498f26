#pragma once

#include "SdkThread.hpp"
#include "models/core/CoreModel.hpp"

#include <memory>
#include <vector>

#include <parlovox/call.hh>
#include <parlovox/core.hh>

// The program's engine core and its calls, read in the SDK thread.
inline std::shared_ptr<parlovox::Core> engine() {
    return CoreModel::getInstance()->getCore();
}

inline std::vector<std::shared_ptr<parlovox::Call>> calls() {
    return inSdkThread([]() {
        const auto list = engine()->getCalls();
        return std::vector<std::shared_ptr<parlovox::Call>>(list.begin(), list.end());
    });
}

inline parlovox::Call::State stateOf(const std::shared_ptr<parlovox::Call> &call) {
    return inSdkThread([call]() { return call->getState(); });
}
