#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>

#include "media/codec_registry.hh"
#include "media/event_sink.hh"
#include "media/sound_card_manager.hh"
#include "video/renderers.hh"

// The C types of nuvaflux2.h are these C++ classes; the C functions are thin wrappers (nf_api.cc).

struct nf_snd_card {
    std::shared_ptr<parlovox::media::SoundCard> card;
    nf_factory *factory = nullptr;
};

struct nf_snd_card_manager {
    nf_factory *factory = nullptr;
};

// One node of a graph. Samples are 16-bit and interleaved; what a filter writes on an output pin waits in the
// linked filter's input queue until its next run, on the same tick.
struct nf_filter {
    nf_filter(nf_factory *factory, int inputs, int outputs);
    virtual ~nf_filter();
    nf_filter(const nf_filter &) = delete;
    nf_filter &operator=(const nf_filter &) = delete;

    // On the ticker's thread: before the first run, each run, and (on the detaching thread, once the ticker let
    // go) after the last.
    virtual void preprocess() {}
    virtual void process() = 0;
    virtual void postprocess() {}
    // -1 for a method the filter does not have. May come from another thread than process().
    virtual int callMethod(unsigned int method, void *arg);

    void addNotifyCallback(nf_filter_notify_func fn, void *userData, bool synchronous);
    // From the ticker's thread.
    void notify(unsigned int event);

    struct Pin {
        nf_filter *peer = nullptr;
        int peerPin = 0;
    };
    std::vector<Pin> inputs;
    std::vector<Pin> outputs;
    std::vector<std::vector<int16_t>> queues;
    bool preprocessed = false;

protected:
    void push(int pin, const int16_t *samples, size_t count);
    std::vector<int16_t> take(int pin);

private:
    struct Callback {
        nf_filter_notify_func fn;
        void *userData;
        bool synchronous;
    };
    // Shared with events still queued for the core's thread, which drop out once the filter is gone.
    struct Callbacks {
        std::mutex mutex;
        std::vector<Callback> list;
    };
    nf_factory *mFactory;
    std::shared_ptr<Callbacks> mCallbacks = std::make_shared<Callbacks>();
};

struct nf_factory {
    nf_factory(std::shared_ptr<parlovox::media::SoundCardManager> cards,
               std::shared_ptr<parlovox::media::EventSink> events);

    nf_snd_card *card(const std::string &id);

    std::shared_ptr<parlovox::media::SoundCardManager> cards;
    std::shared_ptr<parlovox::media::EventSink> events;
    nf_snd_card_manager manager;
    parlovox::media::CodecRegistry codecs;
    parlovox::video::RendererRegistry renderers;

private:
    std::mutex mMutex;
    // Handed out once per id and kept, so that a pointer stays good for the factory's life.
    std::map<std::string, std::unique_ptr<nf_snd_card>> mCards;
};

struct nf_ticker {
    nf_ticker();
    ~nf_ticker();
    nf_ticker(const nf_ticker &) = delete;
    nf_ticker &operator=(const nf_ticker &) = delete;

    void attach(nf_filter *f);
    void detach(nf_filter *f);

private:
    void run();
    void order();

    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    std::vector<nf_filter *> mRoots;
    // Every filter of the attached graphs, sources first.
    std::vector<nf_filter *> mOrder;
    std::thread mThread;
};

namespace parlovox::media::nf {

// The graph's whole component around f: everything linked to it, either way, directly or not.
std::vector<nf_filter *> component(nf_filter *f);

// The filters (nf_filters.cc).
nf_filter *createCardReader(nf_snd_card *card);
nf_filter *createCardWriter(nf_snd_card *card);
nf_filter *createResampler(nf_factory *factory);
nf_filter *createVolume(nf_factory *factory);

} // namespace parlovox::media::nf
