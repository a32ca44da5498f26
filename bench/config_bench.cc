// Loading and reading a configuration the size of a busy profile: ~2000 keys over 40 sections.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <parlovox/config.hh>
#include <parlovox/factory.hh>

namespace {

constexpr int Sections = 40;
constexpr int KeysPerSection = 50;

// Holds the texts exactly as written to the file, any "/readonly" suffix included.
struct Key {
    std::string section;
    std::string key;
};

// Writes the sample file once and removes it at exit.
class SampleFile {
public:
    SampleFile() {
        const char *base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp overwrites the six X characters in place, so
        // the pattern must be a writable string.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/parlovox-bench-XXXXXX";
        if (::mkdtemp(pattern.data()))
            mFolder = pattern;
        mPath = mFolder + "/parlovoxrc";
        // The stream is local, so it is flushed and closed when the constructor returns, before a
        // caller can get the path.
        std::ofstream out(mPath);
        for (int s = 0; s < Sections; ++s) {
            const std::string section =
                s % 2 ? "proxy_" + std::to_string(s) : "ui_sip:user" + std::to_string(s) + "@example.org";
            out << "[" << section << "]\n";
            for (int k = 0; k < KeysPerSection; ++k) {
                const std::string key = "key_" + std::to_string(k) + (k % 5 == 0 ? "/readonly" : "");
                // Multiples of 3 get a number, the rest a text: "key_6=222", "key_7=value number
                // 7", "key_15/readonly=555".
                out << key << "=" << (k % 3 == 0 ? std::to_string(k * 37) : "value number " + std::to_string(k))
                    << "\n";
                mKeys.push_back({section, key});
            }
        }
    }
    ~SampleFile() {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the destructor, which would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    const std::string &path() const { return mPath; }
    const std::vector<Key> &keys() const { return mKeys; }

private:
    std::string mFolder;
    std::string mPath;
    std::vector<Key> mKeys;
};

const SampleFile &sample() {
    // Built by the first benchmark that calls this and shared by the later ones. They call it
    // ahead of their loops, so writing the file is not timed.
    static const SampleFile file;
    return file;
}

void loadConfig(benchmark::State &state) {
    const auto &file = sample();
    for (auto _ : state) {
        // The handle is released at the end of each pass, so that is timed along with the load.
        auto config = parlovox::Factory::get()->createConfig(file.path());
        benchmark::DoNotOptimize(config);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(file.keys().size()));
}
BENCHMARK(loadConfig)->Unit(benchmark::kMicrosecond);

void getStringOfEveryKey(benchmark::State &state) {
    const auto &file = sample();
    // Loaded once outside the loop, which leaves only the lookups in the measured time.
    const auto config = parlovox::Factory::get()->createConfig(file.path());
    for (auto _ : state) {
        for (const auto &key : file.keys())
            benchmark::DoNotOptimize(config->getString(key.section, key.key, ""));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(file.keys().size()));
}
BENCHMARK(getStringOfEveryKey)->Unit(benchmark::kMicrosecond);

void getIntAndHasEntryOfMissingKeys(benchmark::State &state) {
    const auto &file = sample();
    const auto config = parlovox::Factory::get()->createConfig(file.path());
    for (auto _ : state) {
        for (const auto &key : file.keys()) {
            // No written key ends in "_missing", so these lookups miss the sample's entries.
            // Building the longer name is part of the time.
            benchmark::DoNotOptimize(config->getInt(key.section, key.key + "_missing", 0));
            benchmark::DoNotOptimize(config->hasEntry(key.section, key.key + "_missing"));
        }
    }
    // Two lookups a key: 4000 items a pass.
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(file.keys().size()));
}
BENCHMARK(getIntAndHasEntryOfMissingKeys)->Unit(benchmark::kMicrosecond);

void setStringAndSync(benchmark::State &state) {
    const auto &file = sample();
    const auto config = parlovox::Factory::get()->createConfig(file.path());
    int round = 0;
    for (auto _ : state) {
        // The counter gives each iteration a value different from the previous one's.
        config->setString(file.keys().front().section, "bench_counter", std::to_string(++round));
        benchmark::DoNotOptimize(config->sync());
    }
}
BENCHMARK(setStringAndSync)->Unit(benchmark::kMicrosecond);

} // namespace
