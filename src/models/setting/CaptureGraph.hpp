#pragma once

#include <string>

#include <nuvaflux2/nuvaflux2.h>

// The microphone test: capture card → level meter → resampler → silent volume → playback card, on the engine's
// media graph. The user sees the level move and can try the gains without a call, and hears nothing.
class CaptureGraph {
public:
    CaptureGraph(const std::string &captureCardId, const std::string &playbackCardId);
    ~CaptureGraph();
    CaptureGraph(const CaptureGraph &) = delete;
    CaptureGraph &operator=(const CaptureGraph &) = delete;

    void init();
    void start();
    void stop();
    bool isRunning() const { return mRunning; }
    const std::string &getCaptureCardId() const { return mCaptureCardId; }

    float getCaptureGain();
    float getPlaybackGain();
    void setCaptureGain(float gain);
    void setPlaybackGain(float gain);
    // Linear power of the microphone: 10^(dB/10).
    float getCaptureVolume();

    void clean();

private:
    static void onFilterEvent(void *userData, nf_filter *filter, unsigned int event, void *arg);
    void matchFormats();

    bool mRunning = false;
    std::string mCaptureCardId;
    std::string mPlaybackCardId;
    nf_filter *mPlaybackFilter = nullptr;
    nf_filter *mCaptureFilter = nullptr;
    nf_filter *mCaptureVolume = nullptr;
    nf_filter *mPlaybackVolume = nullptr;
    nf_filter *mResampler = nullptr;
    nf_ticker *mTicker = nullptr;
    nf_snd_card *mPlaybackCard = nullptr;
    nf_snd_card *mCaptureCard = nullptr;
    nf_factory *mFactory = nullptr;
};
