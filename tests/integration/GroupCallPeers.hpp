/*
 * Gives a group call test its own conference server and an account that uses it. FocusProgram
 * starts the server on a free loopback port and hands out its factory address; FactoryAccount puts
 * that address into the engine's default account and removes the account when it is destroyed.
 */
#pragma once

#include "SdkThread.hpp"
#include "models/core/CoreModel.hpp"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/wait.hh>

// The headless conference server, calling the members straight at their addresses, with the media encryption it
// offers them ("none", "srtp", "dtls", "zrtp"; its own default, SRTP, when empty).
class FocusProgram {
public:
    // Waits up to 20 seconds for "ready " in the program's output. Running out of time throws
    // nothing here, so a test has to check ready() and can print log() to see why.
    explicit FocusProgram(const std::string &mediaEncryption = {}) : mFolder("focus"), mPort(testpeers::freePort()) {
        const auto config = mFolder.path() / "focus.conf";
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the program starts.
        std::ofstream(config) << "[focus]\nbind_address=127.0.0.1\nsip_port=" << mPort << "\n"
                              << (mediaEncryption.empty() ? "" : "media_encryption=" + mediaEncryption + "\n");
        testpeers::Process::Options options;
        options.command = {FOCUS_PROGRAM, "--config", config.string()};
        options.logFile = mFolder.path() / "output.log";
        mProcess = std::make_unique<testpeers::Process>(options);
        mReady = testpeers::waitUntil([this]() { return mProcess->log().find("ready ") != std::string::npos; },
                                      std::chrono::seconds(20));
    }
    bool ready() const { return mReady; }
    std::string log() const { return mProcess->log(); }
    std::string factory() const { return "sip:conference-factory@127.0.0.1:" + std::to_string(mPort); }

private:
    // Declared before mProcess and so destroyed after it: the folder with the configuration and
    // the log outlasts the process object.
    testpeers::TempDir mFolder;
    int mPort;
    std::unique_ptr<testpeers::Process> mProcess;
    bool mReady = false;
};

// The program's default account, alice, for the time of a test: reached straight at its port, with the focus's factory.
class FactoryAccount {
public:
    FactoryAccount(const std::string &factory, int programPort) {
        mAccount = inSdkThread([factory, programPort]() {
            auto core = CoreModel::getInstance()->getCore();
            auto params = core->createAccountParams();
            params->setIdentityAddress(
                parlovox::Factory::get()->createAddress("sip:alice@127.0.0.1:" + std::to_string(programPort)));
            // Nothing registers, so the identity itself carries the port at which alice is
            // reached.
            params->enableRegister(false);
            params->setAudioVideoConferenceFactoryAddress(parlovox::Factory::get()->createAddress(factory));
            auto account = core->createAccount(params);
            core->addAccount(account);
            core->setDefaultAccount(account);
            return account;
        });
    }
    ~FactoryAccount() {
        inSdkThread([account = mAccount]() { CoreModel::getInstance()->getCore()->removeAccount(account); });
    }

private:
    std::shared_ptr<parlovox::Account> mAccount;
};
