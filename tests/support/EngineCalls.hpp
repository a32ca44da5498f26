#pragma once

#include "SdkThread.hpp"
#include "models/core/CoreModel.hpp"

#include <memory>
#include <string>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/call.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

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

// Adds an account of the given identity at the given registrar to the program's engine and makes it the default one:
// false when the engine refuses it.
inline bool addDefaultAccount(const std::string &identity, const std::string &registrarAddress) {
    return inSdkThread([identity, registrarAddress]() {
        auto params = engine()->createAccountParams();
        params->setIdentityAddress(parlovox::Factory::get()->createAddress(identity));
        params->setServerAddress(parlovox::Factory::get()->createAddress(registrarAddress));
        auto account = engine()->createAccount(params);
        if (engine()->addAccount(account) != 0)
            return false;
        engine()->setDefaultAccount(account);
        return true;
    });
}
