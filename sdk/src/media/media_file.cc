/*
 * Sends each media file to one of two back ends: the WAV classes, or an FFmpeg module loaded with
 * dlopen when a file first needs it. The writer picks by format, while the reader and the duration
 * probe try WAV first and fall back to the module. The other methods ask whichever back end is
 * open. Writer calls are serialised by a mutex; the reader has none, so one reader must not be
 * used from two threads at once.
 */
#include "media/media_file.hh"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "logging/log.hh"
#include "media/log_domain.hh"
#include "media/media_file_module.hh"
#include "media/wav_file.hh"
#include "media/wav_source.hh"

namespace parlovox::media {

namespace {

// Only text is put in lower case, so suffix must be given in lower case: "REC.WAV" matches ".wav".
bool endsWith(const std::string &text, const std::string &suffix) {
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

struct LoadedModule {
    const MediaFileModule *module = nullptr;
    std::string error;
};

// Loaded at the first encoded file and kept for the life of the process: FFmpeg is not made to be unloaded.
const LoadedModule &loadedModule() {
    // The static initialiser runs once even when threads race for it. A failed load is kept too:
    // it is not tried again, and later callers get the same error.
    static const LoadedModule loaded = [] {
        LoadedModule result;
        result.module = loadMediaFileModule(mediaFileModulePath(), result.error);
        if (!result.module)
            log(LogLevel::Error, LogDomain, "Encoded media files cannot be read or written: " + result.error);
        return result;
    }();
    return loaded;
}

const MediaFileModule *moduleFor(const std::string &path) {
    std::string error;
    const auto *module = mediaFileModule(&error);
    if (!module)
        log(LogLevel::Error, LogDomain, "Cannot use " + path + " without the media-file module: " + error);
    return module;
}

} // namespace

// Asks the dynamic linker which binary holds this very function, so the module is sought beside it
// rather than in the working directory. The bare name is left to dlopen's own search.
std::string mediaFileModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&mediaFileModulePath), &info) == 0 || !info.dli_fname)
        return MediaFileModuleName;
    return (std::filesystem::path(info.dli_fname).parent_path() / MediaFileModuleName).string();
}

const MediaFileModule *loadMediaFileModule(const std::string &path, std::string &error) {
    // RTLD_NOW makes a module with unresolved symbols fail here, with a reason to report, rather
    // than at a later call. On success the handle stays open, since the returned table belongs to
    // the module.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        error = reason ? reason : path + ": not loadable";
        return nullptr;
    }
    using Entry = const MediaFileModule *(*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, MediaFileModuleEntry));
    const MediaFileModule *module = entry ? entry() : nullptr;
    // The version is compared before the function pointers, so these are not read from a table
    // that may have another layout.
    if (!module) {
        error = path + " is not a media-file module";
    } else if (module->version != MediaFileModuleVersion || !module->createWriter || !module->createReader ||
               !module->probeAudioDurationMs) {
        error = path + " is a media-file module of another version (" + std::to_string(module->version) +
                ", expected " + std::to_string(MediaFileModuleVersion) + ")";
        module = nullptr;
    }
    // Closing comes last: the message above still reads the version from the module's memory.
    if (!module)
        dlclose(handle);
    return module;
}

// error may be null; it is set to an empty string when the module is there.
const MediaFileModule *mediaFileModule(std::string *error) {
    const auto &loaded = loadedModule();
    if (error)
        *error = loaded.error;
    return loaded.module;
}

// ---- writer

struct AudioFileWriter::Private {
    // write() and writeVideo() come from the audio and the video threads.
    mutable std::mutex mutex;
    // At most one of wav and encoded is open at a time, as open() closes the previous file before
    // choosing.
    WavWriter wav;
    std::unique_ptr<EncodedFileWriter> encoded;
    int inputRate = 0;
    // Counted at the input rate, whatever the codec uses, and kept by close(), so durationMs()
    // still answers for a finished file: 72000 frames at 48000 Hz give 1500 ms.
    int64_t inputFrames = 0;
};

AudioFileWriter::AudioFileWriter() : d(std::make_unique<Private>()) {}
AudioFileWriter::~AudioFileWriter() {
    close();
}

bool AudioFileWriter::isOpen() const {
    std::lock_guard lock(d->mutex);
    return d->wav.isOpen() || d->encoded != nullptr;
}

bool AudioFileWriter::hasVideoTrack() const {
    std::lock_guard lock(d->mutex);
    return d->encoded && d->encoded->hasVideoTrack();
}

int64_t AudioFileWriter::durationMs() const {
    std::lock_guard lock(d->mutex);
    return d->inputRate > 0 ? d->inputFrames * 1000 / d->inputRate : 0;
}

bool AudioFileWriter::open(const std::string &path, MediaFileFormat format, int sampleRate,
                           std::optional<VideoTrack> video) {
    // close() takes the same mutex, which is not recursive, so it has to come before the lock.
    close();
    std::lock_guard lock(d->mutex);
    d->inputRate = sampleRate;
    d->inputFrames = 0;
    if (format == MediaFileFormat::Unknown)
        format = endsWith(path, ".wav") ? MediaFileFormat::Wav : MediaFileFormat::Matroska;
    // WAV is ours: only encoded files need the module.
    if (format == MediaFileFormat::Wav)
        return d->wav.open(path, sampleRate, 1);
    const auto *module = moduleFor(path);
    if (!module)
        return false;
    auto encoded = module->createWriter();
    if (!encoded->open(path, sampleRate, video))
        return false;
    // Stored only once it has opened, because isOpen() takes a non-null pointer for an open file.
    d->encoded = std::move(encoded);
    return true;
}

bool AudioFileWriter::write(const int16_t *samples, size_t frames) {
    std::lock_guard lock(d->mutex);
    if (d->wav.isOpen()) {
        d->wav.write(samples, frames);
        d->inputFrames += static_cast<int64_t>(frames);
        return true;
    }
    if (!d->encoded)
        return false;
    d->inputFrames += static_cast<int64_t>(frames);
    return d->encoded->write(samples, frames);
}

bool AudioFileWriter::writeVideo(const uint8_t *frame, size_t size, bool keyFrame) {
    std::lock_guard lock(d->mutex);
    return d->encoded && d->encoded->writeVideo(frame, size, keyFrame);
}

void AudioFileWriter::close() {
    std::lock_guard lock(d->mutex);
    if (d->wav.isOpen()) {
        d->wav.close();
        return;
    }
    if (!d->encoded)
        return;
    d->encoded->close();
    d->encoded.reset();
}

// ---- reader

struct AudioFileReader::Private {
    // WAV is ours, as for the writer: only encoded files need the module.
    std::unique_ptr<WavSource> wav;
    std::unique_ptr<EncodedFileReader> encoded;
    int outputRate = 48000;
};

AudioFileReader::AudioFileReader() : d(std::make_unique<Private>()) {}
AudioFileReader::~AudioFileReader() {
    close();
}

void AudioFileReader::close() {
    d->wav.reset();
    d->encoded.reset();
}

bool AudioFileReader::open(const std::string &path, int outputRate) {
    close();
    // Set before anything is opened, so outputRate() gives the last rate asked for even when
    // open() fails.
    d->outputRate = outputRate;
    // A WAV file in another coding (float, A-law...) goes to the module.
    auto wav = std::make_unique<WavSource>();
    if (wav->open(path, outputRate)) {
        d->wav = std::move(wav);
        return true;
    }
    const auto *module = moduleFor(path);
    if (!module)
        return false;
    auto encoded = module->createReader();
    if (!encoded->open(path, outputRate))
        return false;
    d->encoded = std::move(encoded);
    return true;
}

int64_t AudioFileReader::durationMs() const {
    if (d->wav)
        return d->wav->durationMs();
    return d->encoded ? d->encoded->durationMs() : 0;
}

bool AudioFileReader::hasVideo() const {
    return d->encoded && d->encoded->hasVideo();
}

int AudioFileReader::outputRate() const {
    return d->outputRate;
}

bool AudioFileReader::seek(int64_t timeMs) {
    if (d->wav)
        return d->wav->seek(timeMs);
    return d->encoded && d->encoded->seek(timeMs);
}

size_t AudioFileReader::read(int16_t *samples, size_t frames) {
    if (d->wav)
        return d->wav->read(samples, frames);
    return d->encoded ? d->encoded->read(samples, frames) : 0;
}

int64_t probeAudioDurationMs(const std::string &path) {
    // A negative result sends the file on to the module; a WAV duration of 0 ms is an answer and
    // stops here.
    if (const int64_t wav = wavDurationMs(path); wav >= 0)
        return wav;
    const auto *module = moduleFor(path);
    return module ? module->probeAudioDurationMs(path) : -1;
}

} // namespace parlovox::media
