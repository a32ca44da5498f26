/*
 * Serves the core's calls, call log, media encryption and local sound requests. Most go straight
 * to the call manager, which holds the calls, their logs and sounds; the encryption and echo
 * settings are read from and written to the configuration at each use, with no copy kept here. The
 * same code settles where the database file lives and which areas share it. Tones and files are
 * played through one local player, made at first use, on cards taken from the core's devices.
 */
#include <filesystem>

#include <parlovox/call_params.hh>

#include "call/call_manager.hh"
#include "config/file_config.hh"
#include "core/core_devices.hh"
#include "core/core_impl.hh"
#include "storage/database.hh"

namespace parlovox::core {

call::CallManager &CoreImpl::calls() const {
    return *mCalls;
}

const call::CallSounds &CoreImpl::callSounds() const {
    return mCalls->sounds();
}

Config &CoreImpl::callConfig() {
    return *mConfig;
}

// The data folder wins over the configuration file's: /data gives /data/parlovox.db, and with no
// data folder a configuration at /home/u/app.conf gives /home/u/parlovox.db. With neither, the
// result is empty, and partFileFolder() passes that on as an empty folder.
std::string CoreImpl::databasePath() const {
    if (!mDataDir.empty())
        return (std::filesystem::path(mDataDir) / "parlovox.db").string();
    if (mConfig->path().empty())
        return {};
    return (std::filesystem::path(mConfig->path()).parent_path() / "parlovox.db").string();
}

// An area shares the core's database when that one is on disk and accepts the area's tables.
// Otherwise it gets an in-memory database of its own, so it still works but its data goes when
// that database is closed.
std::shared_ptr<storage::Database> CoreImpl::areaDatabase(const std::vector<storage::Schema> &schemas) const {
    if (!mDatabase->inMemory() && mDatabase->addSchemas(schemas))
        return mDatabase;
    return storage::Database::openInMemory(schemas);
}

std::string CoreImpl::partFileFolder() const {
    const std::string database = databasePath();
    return database.empty() ? std::string() : (std::filesystem::path(database).parent_path() / "part-files").string();
}

std::shared_ptr<CallParams> CoreImpl::createCallParams(std::shared_ptr<Call> call) {
    return mCalls->createParams(call);
}

std::shared_ptr<Call> CoreImpl::inviteAddressWithParams(std::shared_ptr<Address> address,
                                                        std::shared_ptr<CallParams> params) {
    // In any other state the request ends here with nullptr, before the call manager is asked.
    if (mState != GlobalState::On)
        return nullptr;
    return mCalls->invite(address, params);
}

std::list<std::shared_ptr<Call>> CoreImpl::getCalls() const {
    return mCalls->calls();
}

int CoreImpl::getCallsNb() const {
    return mCalls->ongoingCallCount();
}

std::shared_ptr<Call> CoreImpl::getCurrentCall() const {
    return mCalls->currentCall();
}

std::shared_ptr<Call> CoreImpl::getCallByRemoteAddress2(std::shared_ptr<const Address> remote) const {
    return mCalls->callByRemoteAddress(remote);
}

int CoreImpl::terminateAllCalls() {
    return mCalls->terminateAll();
}

MediaEncryption CoreImpl::getMediaEncryption() const {
    // A hand-edited value outside the enumeration means no encryption rather than an invalid enum.
    const int value = mConfig->getInt("sip", "media_encryption", 0);
    // A stored 7 or -1 reads as None. The setter writes its value unchecked, so an enumerator
    // above 3 would be stored but read back as None unless this bound is raised with it.
    return value >= 0 && value <= 3 ? static_cast<MediaEncryption>(value) : MediaEncryption::None;
}

void CoreImpl::setMediaEncryption(MediaEncryption encryption) {
    mConfig->setInt("sip", "media_encryption", static_cast<int>(encryption));
}

bool CoreImpl::isMediaEncryptionMandatory() const {
    return mConfig->getBool("sip", "media_encryption_mandatory", false);
}

void CoreImpl::setMediaEncryptionMandatory(bool mandatory) {
    mConfig->setBool("sip", "media_encryption_mandatory", mandatory);
}

bool CoreImpl::echoCancellationEnabled() const {
    return mConfig->getBool("sound", "echo_cancellation", true);
}

void CoreImpl::enableEchoCancellation(bool enable) {
    mConfig->setBool("sound", "echo_cancellation", enable);
}

std::list<std::shared_ptr<CallLog>> CoreImpl::getCallLogs() const {
    return mCalls->logs().all();
}

std::list<std::shared_ptr<CallLog>> CoreImpl::getCallHistory(std::shared_ptr<const Address> remote,
                                                             std::shared_ptr<const Address> local) const {
    return mCalls->logs().history(remote, local);
}

void CoreImpl::removeCallLog(std::shared_ptr<CallLog> log) {
    mCalls->logs().remove(log);
}

int CoreImpl::getMissedCallsCount() const {
    return mCalls->logs().missedCallsCount();
}

void CoreImpl::resetMissedCallsCount() {
    mCalls->logs().resetMissedCallsCount();
}

int CoreImpl::missedCallsTo(const std::shared_ptr<const Address> &identity) const {
    return mCalls->logs().missedCallsCount(identity);
}

std::list<std::shared_ptr<CallLog>> CoreImpl::callLogsOf(const std::shared_ptr<const Address> &identity) const {
    return mCalls->logs().forLocal(identity);
}

void CoreImpl::clearCallLogsOf(const std::shared_ptr<const Address> &identity) {
    mCalls->logs().removeAll(identity);
}

void CoreImpl::acknowledgeMissedCallsTo(const std::shared_ptr<const Address> &identity) {
    mCalls->logs().resetMissedCallsCount(identity);
}

media::LocalSound &CoreImpl::localSound() {
    if (!mLocalSound)
        mLocalSound = std::make_unique<media::LocalSound>();
    return *mLocalSound;
}

void CoreImpl::playDtmf(char dtmf, int durationMs) {
    double low = 0, high = 0;
    // A character without a frequency pair ends here, before CoreDevices::of() would make the
    // devices for nothing.
    if (!media::dtmfFrequencies(dtmf, low, high))
        return;
    auto &devices = CoreDevices::of(*this);
    // The file card as the configuration names it now, as calls take it.
    devices.applyFileCard();
    localSound().playTone(devices.playbackCard(), dtmf, durationMs);
}

// Tests the pointer instead of calling localSound(), so stopping when nothing was ever played
// makes no player. A file started by playLocal() is not what this stop asks for.
void CoreImpl::stopDtmf() {
    if (mLocalSound)
        mLocalSound->stop(media::LocalSound::Kind::Tone);
}

void CoreImpl::playLocal(const std::string &file) {
    auto &devices = CoreDevices::of(*this);
    devices.applyFileCard();
    // The file goes to the ringer's card, and to the playback card when no card has that id.
    auto card = devices.cards().find(getRingerDevice());
    if (!card)
        card = devices.playbackCard();
    localSound().playFile(card, file);
}

} // namespace parlovox::core
