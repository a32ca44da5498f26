/*
 * Builds a small audio graph that runs from a capture card to a playback card, to measure the
 * microphone level and adjust the gains of both cards. Sound passes through a capture volume
 * filter, a resampler and a muted playback volume filter. The constructor finds the cards and
 * links the graph; start and stop attach it to the ticker that drives it and detach it again.
 * Gains can be read and set only while it runs.
 */
#include "CaptureGraph.hpp"

#include "models/core/CoreModel.hpp"

#include <QtDebug>

#include <cmath>

CaptureGraph::CaptureGraph(const std::string &captureCardId, const std::string &playbackCardId)
    : mCaptureCardId(captureCardId), mPlaybackCardId(playbackCardId) {
    auto coreModel = CoreModel::getInstance();
    auto core = coreModel ? coreModel->getCore() : nullptr;
    if (core)
        mFactory = parlovox_core_get_nf_factory(core->getCHandle());
    auto *cards = nf_factory_get_snd_card_manager(mFactory);
    mPlaybackCard = nf_snd_card_manager_get_card(cards, mPlaybackCardId.c_str());
    if (!mPlaybackCard)
        qWarning("Cannot get playback card from NFFactory with : %s", mPlaybackCardId.c_str());
    mCaptureCard = nf_snd_card_manager_get_card(cards, mCaptureCardId.c_str());
    if (!mCaptureCard)
        qWarning("Cannot get capture card from NFFactory with : %s", mCaptureCardId.c_str());
    // The graph needs both ends: with one card missing nothing is created or linked.
    if (mPlaybackCard && mCaptureCard)
        init();
}

CaptureGraph::~CaptureGraph() {
    clean();
}

void CaptureGraph::init() {
    // Filters that already exist are kept, so the creation part adds only what is missing.
    if (!mCaptureFilter) {
        mCaptureFilter = nf_snd_card_create_reader(mCaptureCard);
        // The callback gets this object as user data, so the filter must not outlive it; the
        // destructor destroys the filter through clean.
        nf_filter_add_notify_callback(mCaptureFilter, &CaptureGraph::onFilterEvent, this, 0);
    }
    if (!mPlaybackFilter) {
        mPlaybackFilter = nf_snd_card_create_writer(mPlaybackCard);
        nf_filter_add_notify_callback(mPlaybackFilter, &CaptureGraph::onFilterEvent, this, 0);
    }
    if (!mCaptureVolume)
        mCaptureVolume = nf_factory_create_filter(mFactory, NF_VOLUME_ID);
    if (!mPlaybackVolume)
        mPlaybackVolume = nf_factory_create_filter(mFactory, NF_VOLUME_ID);
    if (!mResampler)
        mResampler = nf_factory_create_filter(mFactory, NF_RESAMPLE_ID);

    // The resampler gets its rates and channels before the graph is linked and can run.
    matchFormats();

    // The level is measured ahead of the resampler, on the sound as captured, so the mute further
    // down does not affect it.
    nf_filter_link(mCaptureFilter, 0, mCaptureVolume, 0);
    nf_filter_link(mCaptureVolume, 0, mResampler, 0);
    nf_filter_link(mResampler, 0, mPlaybackVolume, 0);
    nf_filter_link(mPlaybackVolume, 0, mPlaybackFilter, 0);

    // A gain of 0 keeps the user from hearing their own microphone, while the sound still flows
    // through the whole chain to the playback card.
    float silent = 0;
    nf_filter_call_method(mPlaybackVolume, NF_VOLUME_SET_GAIN, &silent);
    mTicker = nf_ticker_new();
    mRunning = false;
}

// Asks both cards for their formats and sets the resampler to convert between them. With capture
// at 48000 Hz mono and playback at 44100 Hz stereo, its input becomes 48000 and 1 channel, its
// output 44100 and 2. A channel count that a filter leaves unanswered stays at 1.
void CaptureGraph::matchFormats() {
    int captureRate = 0;
    int playbackRate = 0;
    int captureChannels = 1;
    int playbackChannels = 1;
    nf_filter_call_method(mCaptureFilter, NF_FILTER_GET_SAMPLE_RATE, &captureRate);
    nf_filter_call_method(mPlaybackFilter, NF_FILTER_GET_SAMPLE_RATE, &playbackRate);
    nf_filter_call_method(mCaptureFilter, NF_FILTER_GET_NCHANNELS, &captureChannels);
    nf_filter_call_method(mPlaybackFilter, NF_FILTER_GET_NCHANNELS, &playbackChannels);
    nf_filter_call_method(mResampler, NF_FILTER_SET_SAMPLE_RATE, &captureRate);
    nf_filter_call_method(mResampler, NF_FILTER_SET_OUTPUT_SAMPLE_RATE, &playbackRate);
    nf_filter_call_method(mResampler, NF_FILTER_SET_NCHANNELS, &captureChannels);
    nf_filter_call_method(mResampler, NF_FILTER_SET_OUTPUT_NCHANNELS, &playbackChannels);
}

void CaptureGraph::onFilterEvent(void *userData, nf_filter *, unsigned int event, void *) {
    // A card may change its format after init; the resampler would then go on converting with the
    // old rates. Other events are ignored.
    if (event == NF_FILTER_OUTPUT_FMT_CHANGED)
        static_cast<CaptureGraph *>(userData)->matchFormats();
}

void CaptureGraph::start() {
    // The flag prevents attaching the graph twice. Attaching the capture filter, the source, is
    // enough for the ticker to reach the filters linked after it.
    if (!mRunning && mCaptureFilter) {
        mRunning = true;
        nf_ticker_attach(mTicker, mCaptureFilter);
    }
}

void CaptureGraph::stop() {
    if (mRunning && mCaptureFilter) {
        nf_ticker_detach(mTicker, mCaptureFilter);
        mRunning = false;
    }
}

float CaptureGraph::getCaptureGain() {
    // Also the answer while the graph is stopped, so 0 does not have to mean that the card's gain
    // is 0.
    float gain = 0;
    if (mRunning && mCaptureFilter)
        nf_filter_call_method(mCaptureFilter, NF_AUDIO_CAPTURE_GET_VOLUME_GAIN, &gain);
    return gain;
}

float CaptureGraph::getPlaybackGain() {
    float gain = 0;
    if (mRunning && mPlaybackFilter)
        nf_filter_call_method(mPlaybackFilter, NF_AUDIO_PLAYBACK_GET_VOLUME_GAIN, &gain);
    return gain;
}

void CaptureGraph::setCaptureGain(float gain) {
    // A gain set while the graph is stopped is dropped, not kept for the next start. The same goes
    // for setPlaybackGain.
    if (mRunning && mCaptureFilter)
        nf_filter_call_method(mCaptureFilter, NF_AUDIO_CAPTURE_SET_VOLUME_GAIN, &gain);
}

void CaptureGraph::setPlaybackGain(float gain) {
    if (mRunning && mPlaybackFilter)
        nf_filter_call_method(mPlaybackFilter, NF_AUDIO_PLAYBACK_SET_VOLUME_GAIN, &gain);
}

float CaptureGraph::getCaptureVolume() {
    if (!mCaptureVolume)
        return 0;
    float db = 0;
    nf_filter_call_method(mCaptureVolume, NF_VOLUME_GET, &db);
    // Turns decibels into a linear power ratio: 0 dB gives 1, -10 dB gives 0.1 and -20 dB gives
    // 0.01.
    return std::pow(10.0f, db / 10.0f);
}

// Takes the graph down in a fixed order: detach, unlink, destroy. The ticker must let go first, as
// it would otherwise still be processing filters while they are unlinked and freed.
void CaptureGraph::clean() {
    if (mRunning)
        stop();
    if (mPlaybackVolume && mPlaybackFilter)
        nf_filter_unlink(mPlaybackVolume, 0, mPlaybackFilter, 0);
    if (mCaptureVolume && mResampler)
        nf_filter_unlink(mCaptureVolume, 0, mResampler, 0);
    if (mResampler && mPlaybackVolume)
        nf_filter_unlink(mResampler, 0, mPlaybackVolume, 0);
    if (mCaptureFilter && mCaptureVolume)
        nf_filter_unlink(mCaptureFilter, 0, mCaptureVolume, 0);
    nf_filter_destroy(mPlaybackVolume);
    nf_filter_destroy(mCaptureVolume);
    nf_filter_destroy(mResampler);
    nf_filter_destroy(mPlaybackFilter);
    nf_filter_destroy(mCaptureFilter);
    nf_ticker_destroy(mTicker);
    // The cleared pointers keep the guards in this class from using destroyed filters.
    mPlaybackVolume = mCaptureVolume = mResampler = mPlaybackFilter = mCaptureFilter = nullptr;
    mTicker = nullptr;
}
