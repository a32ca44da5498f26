#include "media/media_file.hh"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "logging/log.hh"
#include "media/wav_file.hh"

namespace parlovox::media {

namespace {

constexpr const char *Domain = "parlovox-media";

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's own messages go to our log, not to stderr.
void routeFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_callback([](void *object, int level, const char *format, va_list args) {
            if (level > AV_LOG_WARNING)
                return;
            char line[512];
            int prefix = 1;
            av_log_format_line2(object, level, format, args, line, sizeof line, &prefix);
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            log(LogLevel::Debug, "parlovox-ffmpeg", text);
        });
    });
}

bool endsWith(const std::string &text, const std::string &suffix) {
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

// ---- writer

struct AudioFileWriter::Private {
    // write() and writeVideo() come from the audio and the video threads.
    mutable std::mutex mutex;
    WavWriter wav;
    AVStream *videoStream = nullptr;
    std::chrono::steady_clock::time_point openedAt;
    bool videoKeyed = false;
    int64_t lastVideoMs = -1;
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwrContext *resampler = nullptr;
    int inputRate = 0;
    int64_t inputFrames = 0;
    int64_t nextPts = 0;
    std::vector<int16_t> pending; // at the codec's rate, waiting for a full codec frame

    bool drain() {
        while (true) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }

    bool encodePending(bool flush) {
        const auto frameSize = static_cast<size_t>(codec->frame_size > 0 ? codec->frame_size : 960);
        size_t used = 0;
        while (pending.size() - used >= frameSize || (flush && pending.size() > used)) {
            const size_t n = std::min(frameSize, pending.size() - used);
            if (av_frame_make_writable(frame) < 0)
                return false;
            frame->nb_samples = static_cast<int>(frameSize);
            auto *dst = reinterpret_cast<int16_t *>(frame->data[0]);
            std::copy_n(pending.data() + used, n, dst);
            std::fill(dst + n, dst + frameSize, int16_t(0));
            frame->pts = nextPts;
            nextPts += static_cast<int64_t>(frameSize);
            used += n;
            if (avcodec_send_frame(codec, frame) < 0 || !drain())
                return false;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(used));
        if (flush) {
            avcodec_send_frame(codec, nullptr);
            return drain();
        }
        return true;
    }

    void release() {
        if (codec)
            avcodec_free_context(&codec);
        if (frame)
            av_frame_free(&frame);
        if (packet)
            av_packet_free(&packet);
        if (resampler)
            swr_free(&resampler);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        stream = nullptr;
        videoStream = nullptr;
        pending.clear();
    }
};

AudioFileWriter::AudioFileWriter() : d(std::make_unique<Private>()) {}
AudioFileWriter::~AudioFileWriter() {
    close();
}

bool AudioFileWriter::isOpen() const {
    std::lock_guard lock(d->mutex);
    return d->wav.isOpen() || d->format != nullptr;
}

bool AudioFileWriter::hasVideoTrack() const {
    std::lock_guard lock(d->mutex);
    return d->videoStream != nullptr;
}

int64_t AudioFileWriter::durationMs() const {
    std::lock_guard lock(d->mutex);
    return d->inputRate > 0 ? d->inputFrames * 1000 / d->inputRate : 0;
}

bool AudioFileWriter::open(const std::string &path, MediaFileFormat format, int sampleRate,
                           std::optional<VideoTrack> video) {
    close();
    std::lock_guard lock(d->mutex);
    routeFfmpegLog();
    d->inputRate = sampleRate;
    d->inputFrames = 0;
    d->nextPts = 0;
    if (format == MediaFileFormat::Unknown)
        format = endsWith(path, ".wav") ? MediaFileFormat::Wav : MediaFileFormat::Matroska;
    if (format == MediaFileFormat::Wav)
        return d->wav.open(path, sampleRate, 1);

    const AVCodec *encoder = avcodec_find_encoder_by_name("libopus");
    if (!encoder)
        encoder = avcodec_find_encoder(AV_CODEC_ID_OPUS);
    int r = avformat_alloc_output_context2(&d->format, nullptr, "matroska", path.c_str());
    if (r < 0 || !encoder) {
        log(LogLevel::Error, Domain, "Cannot prepare Matroska/Opus output for " + path);
        d->release();
        return false;
    }
    d->codec = avcodec_alloc_context3(encoder);
    d->codec->sample_rate = 48000;
    d->codec->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&d->codec->ch_layout, 1);
    d->codec->bit_rate = 32000;
    d->codec->time_base = AVRational{1, 48000};
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER)
        d->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (encoder->id == AV_CODEC_ID_OPUS && std::string(encoder->name) != "libopus")
        d->codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if ((r = avcodec_open2(d->codec, encoder, nullptr)) < 0) {
        log(LogLevel::Error, Domain, "Opus encoder: " + avError(r));
        d->release();
        return false;
    }
    d->stream = avformat_new_stream(d->format, nullptr);
    avcodec_parameters_from_context(d->stream->codecpar, d->codec);
    d->stream->time_base = d->codec->time_base;
    d->frame = av_frame_alloc();
    d->frame->format = d->codec->sample_fmt;
    d->frame->sample_rate = d->codec->sample_rate;
    av_channel_layout_copy(&d->frame->ch_layout, &d->codec->ch_layout);
    d->frame->nb_samples = d->codec->frame_size > 0 ? d->codec->frame_size : 960;
    av_frame_get_buffer(d->frame, 0);
    d->packet = av_packet_alloc();
    if (sampleRate != 48000) {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        swr_alloc_set_opts2(&d->resampler, &mono, AV_SAMPLE_FMT_S16, 48000, &mono, AV_SAMPLE_FMT_S16, sampleRate, 0,
                            nullptr);
        if (!d->resampler || swr_init(d->resampler) < 0) {
            d->release();
            return false;
        }
    }
    if (video && video->width > 0 && video->height > 0) {
        d->videoStream = avformat_new_stream(d->format, nullptr);
        d->videoStream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        d->videoStream->codecpar->codec_id = AV_CODEC_ID_VP8;
        d->videoStream->codecpar->width = video->width;
        d->videoStream->codecpar->height = video->height;
        d->videoStream->time_base = AVRational{1, 1000};
    }
    d->openedAt = std::chrono::steady_clock::now();
    d->videoKeyed = false;
    d->lastVideoMs = -1;
    if ((r = avio_open(&d->format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0 ||
        (r = avformat_write_header(d->format, nullptr)) < 0) {
        log(LogLevel::Error, Domain, "Cannot write " + path + ": " + avError(r));
        d->release();
        return false;
    }
    return true;
}

bool AudioFileWriter::write(const int16_t *samples, size_t frames) {
    std::lock_guard lock(d->mutex);
    if (d->wav.isOpen()) {
        d->wav.write(samples, frames);
        d->inputFrames += static_cast<int64_t>(frames);
        return true;
    }
    if (!d->format)
        return false;
    d->inputFrames += static_cast<int64_t>(frames);
    if (d->resampler) {
        const int room = swr_get_out_samples(d->resampler, static_cast<int>(frames));
        const size_t start = d->pending.size();
        d->pending.resize(start + static_cast<size_t>(std::max(room, 0)));
        auto *out = reinterpret_cast<uint8_t *>(d->pending.data() + start);
        const auto *in = reinterpret_cast<const uint8_t *>(samples);
        const int got = swr_convert(d->resampler, &out, room, &in, static_cast<int>(frames));
        d->pending.resize(start + static_cast<size_t>(std::max(got, 0)));
    } else {
        d->pending.insert(d->pending.end(), samples, samples + frames);
    }
    return d->encodePending(false);
}

bool AudioFileWriter::writeVideo(const uint8_t *frame, size_t size, bool keyFrame) {
    std::lock_guard lock(d->mutex);
    if (!d->format || !d->videoStream || !frame || size == 0 || (!d->videoKeyed && !keyFrame))
        return false;
    d->videoKeyed = true;
    // The audio's clock starts at the opening too, so both tracks stay in step.
    int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - d->openedAt).count();
    ms = std::max(ms, d->lastVideoMs + 1);
    d->lastVideoMs = ms;
    AVPacket *packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, static_cast<int>(size)) < 0) {
        av_packet_free(&packet);
        return false;
    }
    std::copy_n(frame, size, packet->data);
    packet->pts = packet->dts = ms;
    packet->duration = 0;
    if (keyFrame)
        packet->flags |= AV_PKT_FLAG_KEY;
    packet->stream_index = d->videoStream->index;
    av_packet_rescale_ts(packet, AVRational{1, 1000}, d->videoStream->time_base);
    const bool written = av_interleaved_write_frame(d->format, packet) >= 0;
    av_packet_free(&packet);
    return written;
}

void AudioFileWriter::close() {
    std::lock_guard lock(d->mutex);
    if (d->wav.isOpen()) {
        d->wav.close();
        return;
    }
    if (!d->format)
        return;
    d->encodePending(true);
    av_write_trailer(d->format);
    d->release();
}

// ---- reader

struct AudioFileReader::Private {
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    SwrContext *resampler = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    int streamIndex = -1;
    int outputRate = 48000;
    bool video = false;
    bool ended = false;
    int64_t seekTarget = -1; // after a seek: the output frame to start at
    std::vector<int16_t> ready;

    void release() {
        if (codec)
            avcodec_free_context(&codec);
        if (resampler)
            swr_free(&resampler);
        if (packet)
            av_packet_free(&packet);
        if (frame)
            av_frame_free(&frame);
        if (format)
            avformat_close_input(&format);
        streamIndex = -1;
        ready.clear();
    }

    void convert(const AVFrame *decoded) {
        const int room = swr_get_out_samples(resampler, decoded->nb_samples);
        const size_t start = ready.size();
        ready.resize(start + static_cast<size_t>(std::max(room, 0)));
        auto *out = reinterpret_cast<uint8_t *>(ready.data() + start);
        const int got = swr_convert(resampler, &out, room, const_cast<const uint8_t **>(decoded->extended_data),
                                    decoded->nb_samples);
        ready.resize(start + static_cast<size_t>(std::max(got, 0)));
    }

    // Decodes until some samples are ready or the file ends.
    void fill() {
        while (ready.empty() && !ended) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                const int64_t pts = frame->best_effort_timestamp;
                convert(frame);
                av_frame_unref(frame);
                if (seekTarget >= 0) {
                    const AVStream *s = format->streams[streamIndex];
                    const int64_t start =
                        pts == AV_NOPTS_VALUE ? seekTarget : av_rescale_q(pts, s->time_base, AVRational{1, outputRate});
                    const auto drop = static_cast<size_t>(
                        std::clamp<int64_t>(seekTarget - start, 0, static_cast<int64_t>(ready.size())));
                    ready.erase(ready.begin(), ready.begin() + static_cast<long>(drop));
                    if (!ready.empty())
                        seekTarget = -1;
                }
                continue;
            }
            if (r == AVERROR_EOF) {
                ended = true;
                break;
            }
            r = av_read_frame(format, packet);
            if (r < 0) {
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == streamIndex)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }
};

AudioFileReader::AudioFileReader() : d(std::make_unique<Private>()) {}
AudioFileReader::~AudioFileReader() {
    close();
}

void AudioFileReader::close() {
    d->release();
}

bool AudioFileReader::open(const std::string &path, int outputRate) {
    close();
    routeFfmpegLog();
    d->outputRate = outputRate;
    d->ended = false;
    d->seekTarget = -1;
    int r = avformat_open_input(&d->format, path.c_str(), nullptr, nullptr);
    if (r < 0) {
        log(LogLevel::Warning, Domain, "Cannot open " + path + ": " + avError(r));
        return false;
    }
    if (avformat_find_stream_info(d->format, nullptr) < 0) {
        d->release();
        return false;
    }
    const AVCodec *decoder = nullptr;
    d->streamIndex = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (d->streamIndex < 0 || !decoder) {
        log(LogLevel::Warning, Domain, path + " has no audio we can decode");
        d->release();
        return false;
    }
    d->video = false;
    for (unsigned i = 0; i < d->format->nb_streams; ++i) {
        const AVStream *s = d->format->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            d->video = true;
    }
    d->codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(d->codec, d->format->streams[d->streamIndex]->codecpar);
    d->codec->pkt_timebase = d->format->streams[d->streamIndex]->time_base;
    if ((r = avcodec_open2(d->codec, decoder, nullptr)) < 0) {
        log(LogLevel::Warning, Domain, "Decoder for " + path + ": " + avError(r));
        d->release();
        return false;
    }
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (d->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&d->codec->ch_layout, d->codec->ch_layout.nb_channels);
    swr_alloc_set_opts2(&d->resampler, &mono, AV_SAMPLE_FMT_S16, outputRate, &d->codec->ch_layout, d->codec->sample_fmt,
                        d->codec->sample_rate, 0, nullptr);
    if (!d->resampler || swr_init(d->resampler) < 0) {
        d->release();
        return false;
    }
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    return true;
}

int64_t AudioFileReader::durationMs() const {
    if (!d->format)
        return 0;
    if (d->format->duration != AV_NOPTS_VALUE && d->format->duration > 0)
        return d->format->duration / 1000;
    const AVStream *s = d->format->streams[d->streamIndex];
    if (s->duration != AV_NOPTS_VALUE)
        return av_rescale_q(s->duration, s->time_base, AVRational{1, 1000});
    return 0;
}

bool AudioFileReader::hasVideo() const {
    return d->video;
}
int AudioFileReader::outputRate() const {
    return d->outputRate;
}

bool AudioFileReader::seek(int64_t timeMs) {
    if (!d->format)
        return false;
    timeMs = std::max<int64_t>(0, timeMs);
    const AVStream *s = d->format->streams[d->streamIndex];
    const int64_t target = av_rescale_q(timeMs, AVRational{1, 1000}, s->time_base);
    if (av_seek_frame(d->format, d->streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(d->format, d->streamIndex, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) < 0)
        return false;
    avcodec_flush_buffers(d->codec);
    swr_init(d->resampler);
    d->ready.clear();
    d->ended = false;
    // The demuxer lands on or before the target: decoded samples before it are dropped.
    d->seekTarget = timeMs * d->outputRate / 1000;
    return true;
}

size_t AudioFileReader::read(int16_t *samples, size_t frames) {
    if (!d->format)
        return 0;
    size_t done = 0;
    while (done < frames) {
        d->fill();
        if (d->ready.empty())
            break;
        const size_t n = std::min(frames - done, d->ready.size());
        std::copy_n(d->ready.begin(), n, samples + done);
        d->ready.erase(d->ready.begin(), d->ready.begin() + static_cast<long>(n));
        done += n;
    }
    return done;
}

int64_t probeAudioDurationMs(const std::string &path) {
    routeFfmpegLog();
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return -1;
    }
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return -1;
    }
    const AVStream *stream = format->streams[index];
    int64_t end = 0;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE)
            end = std::max(end, packet->pts + packet->duration);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    const int64_t ms = av_rescale_q(end, stream->time_base, AVRational{1, 1000});
    avformat_close_input(&format);
    return ms;
}

} // namespace parlovox::media
