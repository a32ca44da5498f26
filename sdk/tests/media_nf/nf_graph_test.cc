/*
 * Builds an audio graph from C filters, runs it on a ticker and checks levels, gains, format
 * events and refused calls. The file card stands in for the hardware: it reads microphone.wav and
 * writes loudspeaker.wav, so a test writes its input before starting the graph and inspects the
 * output afterwards. The graph runs on a thread of its own, while queued events reach the test
 * when it iterates the core. Tests therefore poll with a time limit instead of expecting a result
 * at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>
#include <parlovox/audio_device.hh>
#include <parlovox/core.hh>

#include "core/core_test_support.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

// An upper limit for polling, not a delay: the loops end as soon as their condition holds.
constexpr auto Wait = std::chrono::seconds(5);
constexpr const char *FileCard = "File: file";

// The microphone-test chain: card reader, level meter, resampler, volume, card writer, as the settings form builds it.
struct Chain {
    nf_factory *factory = nullptr;
    nf_filter *reader = nullptr;
    nf_filter *meter = nullptr;
    nf_filter *resampler = nullptr;
    nf_filter *volume = nullptr;
    nf_filter *writer = nullptr;
    nf_ticker *ticker = nullptr;
    bool attached = false;

    // Creates the filters and the ticker but neither links nor starts them. The factory belongs to
    // the core, so the tests declare the chain after the core, which destroys the chain first.
    Chain(const std::shared_ptr<Core> &core, const char *captureId, const char *playbackId) {
        factory = parlovox_core_get_nf_factory(core->getCHandle());
        auto *cards = nf_factory_get_snd_card_manager(factory);
        reader = nf_snd_card_create_reader(nf_snd_card_manager_get_card(cards, captureId));
        writer = nf_snd_card_create_writer(nf_snd_card_manager_get_card(cards, playbackId));
        meter = nf_factory_create_filter(factory, NF_VOLUME_ID);
        resampler = nf_factory_create_filter(factory, NF_RESAMPLE_ID);
        volume = nf_factory_create_filter(factory, NF_VOLUME_ID);
        ticker = nf_ticker_new();
    }
    ~Chain() {
        // The ticker has to let go of the graph before the filters are destroyed, or it could run
        // one that is gone. The flag avoids a second detach after stop().
        if (attached)
            nf_ticker_detach(ticker, reader);
        for (auto *filter : {volume, resampler, meter, writer, reader})
            nf_filter_destroy(filter);
        nf_ticker_destroy(ticker);
    }

    // The rates of both card filters onto the resampler.
    void matchRates() {
        // Carries the reader's rate to the resampler's input and the writer's to its output. It
        // has to be called again when the reader's rate changes, as the rates are copied once and
        // not followed. A failed ASSERT leaves just this helper, not the calling test.
        int rate = 0;
        ASSERT_EQ(nf_filter_call_method(reader, NF_FILTER_GET_SAMPLE_RATE, &rate), 0);
        ASSERT_EQ(nf_filter_call_method(resampler, NF_FILTER_SET_SAMPLE_RATE, &rate), 0);
        ASSERT_EQ(nf_filter_call_method(writer, NF_FILTER_GET_SAMPLE_RATE, &rate), 0);
        ASSERT_EQ(nf_filter_call_method(resampler, NF_FILTER_SET_OUTPUT_SAMPLE_RATE, &rate), 0);
    }
    // Samples flow from output pin 0 of each filter to input pin 0 of the next, so the meter sees
    // the sound before resampling and volume.
    void link() {
        ASSERT_EQ(nf_filter_link(reader, 0, meter, 0), 0);
        ASSERT_EQ(nf_filter_link(meter, 0, resampler, 0), 0);
        ASSERT_EQ(nf_filter_link(resampler, 0, volume, 0), 0);
        ASSERT_EQ(nf_filter_link(volume, 0, writer, 0), 0);
    }
    void start() {
        // Attaching the reader is enough for the whole chain, since the other filters are linked
        // behind it.
        nf_ticker_attach(ticker, reader);
        attached = true;
    }
    void stop() {
        nf_ticker_detach(ticker, reader);
        attached = false;
    }
    float levelDb() const {
        float db = 0;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(nf_filter_call_method(meter, NF_VOLUME_GET, &db), 0);
        return db;
    }
};

// Collects format-change events and the threads they arrive on. record has the shape of a C
// callback and gets its object through the user pointer, so an Events must outlive the filter it
// is registered with.
struct Events {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::atomic<int> count{0};
    static void record(void *self, nf_filter *, unsigned int event, void *) {
        // Other events are ignored, so a count of 1 means exactly one format change.
        if (event != NF_FILTER_OUTPUT_FMT_CHANGED)
            return;
        auto *events = static_cast<Events *>(self);
        std::lock_guard lock(events->mutex);
        events->threads.push_back(std::this_thread::get_id());
        // Raised after the thread id is stored: a test that polls the atomic count and sees 1 can
        // then read threads.front().
        ++events->count;
    }
};

// Half a second of silence, then half a second of 1 kHz, looped by the file card.
void writeToneThenSilence(const std::string &path, int rate) {
    // At 16000 Hz this is 8000 zero samples, with the tone appended behind them.
    std::vector<int16_t> samples(static_cast<size_t>(rate / 2), 0);
    const auto tone = makeTone(1000, rate, 0.5);
    samples.insert(samples.end(), tone.begin(), tone.end());
    ASSERT_TRUE(media::writeWavFile(path, rate, 1, samples));
}

class NfGraphTest : public ::testing::Test {
protected:
    // Declared first because the two paths below are built from it.
    TempFolder folder;
    std::string microphone = folder.file("microphone.wav");
    std::string loudspeaker = folder.file("loudspeaker.wav");

    std::shared_ptr<Core> makeFileCore() {
        return makeCore(folder,
                        "[sound]\nfile_card_capture=" + microphone + "\nfile_card_playback=" + loudspeaker + "\n");
    }
};

} // namespace

TEST_F(NfGraphTest, meterFollowsToneAndSilenceThroughARunningGraph) {
    writeToneThenSilence(microphone, 16000);
    auto core = makeFileCore();
    ASSERT_TRUE(core);
    Chain chain(core, FileCard, FileCard);
    ASSERT_TRUE(chain.reader && chain.writer && chain.meter && chain.resampler && chain.volume);
    chain.matchRates();
    chain.link();
    chain.start();

    bool heardTone = false;
    bool heardSilenceAfterTone = false;
    ASSERT_TRUE(iterateUntil(
        core,
        [&] {
            const float db = chain.levelDb();
            // heardTone stays set once the level has passed -20 dB. The file begins with silence,
            // so a low level counts just after the tone was heard.
            heardTone = heardTone || db > -20;
            heardSilenceAfterTone = heardTone && db <= -119;
            return heardSilenceAfterTone;
        },
        Wait));
    // Turns dB back into a power ratio: 1e-9 is -90 dB, and -119 dB gives about 1.3e-12.
    EXPECT_LT(std::pow(10.0f, chain.levelDb() / 10), 1e-9f);
}

// The card opens at the file's rate, says so, and the resampler, told in time, turns it into the writer's rate.
TEST_F(NfGraphTest, formatChangeReachesTheCoreThreadAndTheToneSurvivesResampling) {
    ASSERT_TRUE(media::writeWavFile(microphone, 16000, 1, makeTone(1000, 16000, 1.0)));
    auto core = makeFileCore();
    Chain chain(core, FileCard, FileCard);
    Events later;
    Events atOnce;
    // The last argument picks the delivery: 0 queues the event for the thread that iterates the
    // core, 1 calls back directly on the graph's thread.
    nf_filter_add_notify_callback(chain.reader, &Events::record, &later, 0);
    nf_filter_add_notify_callback(chain.reader, &Events::record, &atOnce, 1);
    chain.matchRates();
    chain.link();
    chain.start();

    const auto deadline = std::chrono::steady_clock::now() + Wait;
    // Yields without iterating the core, so the queued event must still be waiting when the direct
    // one has come.
    while (atOnce.count == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(atOnce.count, 1);
    EXPECT_NE(atOnce.threads.front(), std::this_thread::get_id());
    EXPECT_EQ(later.count, 0) << "delivered before the core was iterated";
    ASSERT_TRUE(iterateUntil(
        core, [&] { return later.count == 1; }, Wait));
    EXPECT_EQ(later.threads.front(), std::this_thread::get_id());

    int rate = 0;
    ASSERT_EQ(nf_filter_call_method(chain.reader, NF_FILTER_GET_SAMPLE_RATE, &rate), 0);
    EXPECT_EQ(rate, 16000);
    // The reader now reports the file's 16000 Hz, and the resampler learns of it here while the
    // graph runs.
    chain.matchRates();
    float unity = 1.0f;
    ASSERT_EQ(nf_filter_call_method(chain.volume, NF_VOLUME_SET_GAIN, &unity), 0);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return chain.levelDb() > -20; }, Wait));
    // Paced like a card, the writer takes 0.6 s for 0.6 s of sound, or longer on a busy machine: wait for the bytes.
    const std::uintmax_t enough = 44 + 2 * 48000 * 6 / 10;
    ASSERT_TRUE(iterateUntil(
        core,
        [&] {
            // The file may not exist yet; the error code turns that into another round of waiting
            // instead of an exception.
            std::error_code ignored;
            const auto size = std::filesystem::file_size(loudspeaker, ignored);
            return !ignored && size >= enough;
        },
        Wait));
    // Detached before the file is read, so that the graph no longer writes to it.
    chain.stop();

    int writtenRate = 0;
    int channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(loudspeaker, writtenRate, channels, heard));
    EXPECT_EQ(writtenRate, 48000);
    // More than 12000 samples, a quarter of a second, so that the second half is long enough to
    // judge the tone.
    ASSERT_GT(heard.size(), size_t(48000 / 4));
    // Skip what went through before the resampler knew the card's rate.
    EXPECT_GT(toneShare(heard, 1000, 48000, heard.size() / 2), 0.8);
}

TEST_F(NfGraphTest, captureGainActsOnTheSamplesTheMeterSees) {
    ASSERT_TRUE(media::writeWavFile(microphone, 48000, 1, makeTone(1000, 48000, 1.0)));
    auto core = makeFileCore();
    Chain chain(core, FileCard, "Null: null");
    chain.link();
    chain.start();
    ASSERT_TRUE(iterateUntil(
        core, [&] { return chain.levelDb() > -20; }, Wait));

    float gain = 0.0f;
    // The gain is set on the reader, and the meter behind it must fall to silence: the reader
    // scales the samples it hands on.
    ASSERT_EQ(nf_filter_call_method(chain.reader, NF_AUDIO_CAPTURE_SET_VOLUME_GAIN, &gain), 0);
    // Starts at a value that is no valid answer, so a call that leaves it untouched fails the
    // check.
    float readBack = -1;
    ASSERT_EQ(nf_filter_call_method(chain.reader, NF_AUDIO_CAPTURE_GET_VOLUME_GAIN, &readBack), 0);
    EXPECT_EQ(readBack, 0.0f);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return chain.levelDb() <= -119; }, Wait));

    gain = 0.5f;
    ASSERT_EQ(nf_filter_call_method(chain.writer, NF_AUDIO_PLAYBACK_SET_VOLUME_GAIN, &gain), 0);
    ASSERT_EQ(nf_filter_call_method(chain.writer, NF_AUDIO_PLAYBACK_GET_VOLUME_GAIN, &readBack), 0);
    EXPECT_EQ(readBack, 0.5f);
}

// An event still queued for the core's thread when its filter goes is dropped.
TEST_F(NfGraphTest, eventOfADestroyedFilterIsDropped) {
    ASSERT_TRUE(media::writeWavFile(microphone, 8000, 1, makeTone(1000, 8000, 0.2)));
    auto core = makeFileCore();
    // Both collectors stand outside the inner scope, so they outlive the chain whose filters point
    // to them.
    Events later;
    Events atOnce;
    {
        Chain chain(core, FileCard, FileCard);
        nf_filter_add_notify_callback(chain.reader, &Events::record, &later, 0);
        nf_filter_add_notify_callback(chain.reader, &Events::record, &atOnce, 1);
        chain.link();
        chain.start();
        const auto deadline = std::chrono::steady_clock::now() + Wait;
        while (atOnce.count == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // The direct callback proves that the event was raised. The core has not been iterated, so
        // the queued copy is still pending when the chain is destroyed.
        ASSERT_EQ(atOnce.count, 1);
    }
    // Gives the core time to deliver a pending event, so that a count of 0 means it was dropped.
    iterateFor(core, std::chrono::milliseconds(100));
    EXPECT_EQ(later.count, 0);
}

TEST_F(NfGraphTest, refusesWhatItDoesNotKnow) {
    auto core = makeFileCore();
    auto *factory = parlovox_core_get_nf_factory(core->getCHandle());
    ASSERT_TRUE(factory);
    auto *cards = nf_factory_get_snd_card_manager(factory);
    EXPECT_EQ(nf_snd_card_manager_get_card(cards, ""), nullptr);
    EXPECT_EQ(nf_snd_card_manager_get_card(cards, "File: nowhere"), nullptr);
    EXPECT_EQ(nf_factory_create_filter(factory, 7), nullptr);
    // The ids the core lists are the ones the card manager accepts, so an id can be passed from
    // one to the other.
    for (const auto &device : core->getExtendedAudioDevices())
        EXPECT_NE(nf_snd_card_manager_get_card(cards, device.get()->getId().c_str()), nullptr) << device->getId();

    Chain chain(core, FileCard, FileCard);
    EXPECT_EQ(nf_filter_call_method(chain.meter, 0x12345678u, nullptr), -1);
    // The method exists, but for the volume filter; a filter refuses methods of another kind.
    EXPECT_EQ(nf_filter_call_method(chain.reader, NF_VOLUME_SET_GAIN, nullptr), -1);
    ASSERT_EQ(nf_filter_link(chain.reader, 0, chain.meter, 0), 0);
    EXPECT_EQ(nf_filter_link(chain.reader, 0, chain.resampler, 0), -1) << "output already taken";
    EXPECT_EQ(nf_filter_link(chain.resampler, 0, chain.meter, 0), -1) << "input already taken";
    EXPECT_EQ(nf_filter_link(chain.meter, 1, chain.resampler, 0), -1) << "no such pin";
    EXPECT_EQ(nf_filter_unlink(chain.meter, 0, chain.resampler, 0), -1) << "not linked";
    EXPECT_EQ(nf_filter_unlink(chain.reader, 0, chain.meter, 0), 0);
    // The same link was refused above while the output was taken. Unlinking frees the pin, and the
    // refused calls have left nothing behind.
    EXPECT_EQ(nf_filter_link(chain.reader, 0, chain.resampler, 0), 0);
}
