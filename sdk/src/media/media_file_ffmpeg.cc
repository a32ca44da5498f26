// The media-file module: encoded files read and written over FFmpeg. Loaded by the engine on first use.
#include "media/log_domain.hh"
#include "media/media_file_module.hh"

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

namespace parlovox::media {

namespace {

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // av_strerror fills in a generic text for a code it does not know, so its result needs no
    // check.
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's own messages go to our log, not to stderr.
void routeFfmpegLog() {
    static std::once_flag once;
    // The callback is set for the whole process, not for one file, so once is enough. It can be
    // called from FFmpeg's own threads and therefore works on local variables alone.
    std::call_once(once, [] {
        av_log_set_callback([](void *object, int level, const char *format, va_list args) {
            // FFmpeg's levels grow as messages matter less: this keeps warnings and worse.
            if (level > AV_LOG_WARNING)
                return;
            char line[512];
            // Asks for the prefix naming the FFmpeg component. av_log_format_line2 updates the
            // variable, and a fresh one for each call gives every message its prefix.
            int prefix = 1;
            av_log_format_line2(object, level, format, args, line, sizeof line, &prefix);
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            log(LogLevel::Debug, "parlovox-ffmpeg", text);
        });
    });
}

// Audio goes from write() through pending to encodePending(), which cuts it into codec frames, and
// drain(), which hands the packets to the muxer. Video frames arrive encoded and go straight to
// the muxer. There is no lock here: both paths share format, so AudioFileWriter's mutex has to
// keep them apart. A non-null format stands for an open file.
class FfmpegFileWriter final : public EncodedFileWriter {
public:
    ~FfmpegFileWriter() override { close(); }

    // Each failure after the allocations goes through release(), which leaves format null, so that
    // write() and close() then do nothing. The header is written last, as the streams must be
    // complete by then.
    bool open(const std::string &path, int sampleRate, std::optional<AudioFileWriter::VideoTrack> video) override {
        close();
        routeFfmpegLog();
        nextPts = 0;
        const AVCodec *encoder = avcodec_find_encoder_by_name("libopus");
        if (!encoder)
            encoder = avcodec_find_encoder(AV_CODEC_ID_OPUS);
        int r = avformat_alloc_output_context2(&format, nullptr, "matroska", path.c_str());
        if (r < 0 || !encoder) {
            log(LogLevel::Error, LogDomain, "Cannot prepare Matroska/Opus output for " + path);
            release();
            return false;
        }
        codec = avcodec_alloc_context3(encoder);
        codec->sample_rate = 48000;
        codec->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&codec->ch_layout, 1);
        codec->bit_rate = 32000;
        // Timestamps count samples at 48000 Hz, which is why nextPts can simply grow by the frame
        // size.
        codec->time_base = AVRational{1, 48000};
        // Such a container keeps the codec's setup in its own header. The flag has to be set
        // before the encoder opens, which is when that setup is produced.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (encoder->id == AV_CODEC_ID_OPUS && std::string(encoder->name) != "libopus")
            codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
        if ((r = avcodec_open2(codec, encoder, nullptr)) < 0) {
            log(LogLevel::Error, LogDomain, "Opus encoder: " + avError(r));
            release();
            return false;
        }
        stream = avformat_new_stream(format, nullptr);
        // Has to follow avcodec_open2, since the parameters copied include the setup data made by
        // the opened encoder.
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        frame = av_frame_alloc();
        frame->format = codec->sample_fmt;
        frame->sample_rate = codec->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        // An encoder with no fixed frame size reports 0; 960 samples are then used, 20 ms at 48000
        // Hz. encodePending() makes the same choice, and the two must match for its samples to fit
        // this buffer.
        frame->nb_samples = codec->frame_size > 0 ? codec->frame_size : 960;
        av_frame_get_buffer(frame, 0);
        packet = av_packet_alloc();
        // At 48000 Hz no resampler is made, and write() takes its absence as the sign to pass the
        // samples on unchanged.
        if (sampleRate != 48000) {
            AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_S16, 48000, &mono, AV_SAMPLE_FMT_S16, sampleRate, 0,
                                nullptr);
            if (!resampler || swr_init(resampler) < 0) {
                release();
                return false;
            }
        }
        if (video && video->width > 0 && video->height > 0) {
            // The track gets parameters but no codec context, since its frames come already
            // encoded. It must exist before the header is written: a track cannot be added
            // afterwards.
            videoStream = avformat_new_stream(format, nullptr);
            videoStream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
            videoStream->codecpar->codec_id = AV_CODEC_ID_VP8;
            videoStream->codecpar->width = video->width;
            videoStream->codecpar->height = video->height;
            videoStream->time_base = AVRational{1, 1000};
        }
        // Time zero of the video track. The two fields after it are reset because the same writer
        // may be opened again.
        openedAt = std::chrono::steady_clock::now();
        videoKeyed = false;
        lastVideoMs = -1;
        if ((r = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0 ||
            (r = avformat_write_header(format, nullptr)) < 0) {
            log(LogLevel::Error, LogDomain, "Cannot write " + path + ": " + avError(r));
            release();
            return false;
        }
        return true;
    }

    bool write(const int16_t *samples, size_t frames) override {
        if (!format)
            return false;
        if (resampler) {
            // An upper bound that counts what the resampler still holds. pending grows by that
            // much, then shrinks to what was really produced: 160 frames at 8000 Hz stand for 960
            // at 48000 Hz, but the first call can give fewer while the filter fills.
            const int room = swr_get_out_samples(resampler, static_cast<int>(frames));
            const size_t start = pending.size();
            pending.resize(start + static_cast<size_t>(std::max(room, 0)));
            auto *out = reinterpret_cast<uint8_t *>(pending.data() + start);
            const auto *in = reinterpret_cast<const uint8_t *>(samples);
            const int got = swr_convert(resampler, &out, room, &in, static_cast<int>(frames));
            pending.resize(start + static_cast<size_t>(std::max(got, 0)));
        } else {
            pending.insert(pending.end(), samples, samples + frames);
        }
        return encodePending(false);
    }

    bool writeVideo(const uint8_t *data, size_t size, bool keyFrame) override {
        if (!format || !videoStream || !data || size == 0 || (!videoKeyed && !keyFrame))
            return false;
        videoKeyed = true;
        // The audio's clock starts at the opening too, so both tracks stay in step.
        int64_t ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - openedAt).count();
        // Timestamps must increase within a track. Two frames arriving in the same millisecond,
        // say 40, are written at 40 and 41; starting lastVideoMs at -1 lets the first one be at 0.
        ms = std::max(ms, lastVideoMs + 1);
        lastVideoMs = ms;
        AVPacket *videoPacket = av_packet_alloc();
        // The packet gets a buffer of its own, as the muxer may hold it back for interleaving
        // after the caller's data is gone.
        if (!videoPacket || av_new_packet(videoPacket, static_cast<int>(size)) < 0) {
            av_packet_free(&videoPacket);
            return false;
        }
        std::copy_n(data, size, videoPacket->data);
        videoPacket->pts = videoPacket->dts = ms;
        videoPacket->duration = 0;
        if (keyFrame)
            videoPacket->flags |= AV_PKT_FLAG_KEY;
        videoPacket->stream_index = videoStream->index;
        // avformat_write_header may have replaced the time base asked for in open(), so the
        // stream's present one is used.
        av_packet_rescale_ts(videoPacket, AVRational{1, 1000}, videoStream->time_base);
        // This call takes over the packet's data, even when it fails, and leaves the packet blank;
        // only the empty shell is freed below.
        const bool written = av_interleaved_write_frame(format, videoPacket) >= 0;
        av_packet_free(&videoPacket);
        return written;
    }

    bool hasVideoTrack() const override { return videoStream != nullptr; }

    // Outside open(), a non-null format means the header was written, since every failed open
    // releases it; only then may the trailer be written. The order matters: the encoder's last
    // packets go before the trailer, and the trailer before release() closes the file.
    void close() override {
        if (!format)
            return;
        encodePending(true);
        av_write_trailer(format);
        release();
    }

private:
    bool drain() {
        while (true) {
            const int r = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input and EOF that a flush has given everything:
            // both end the draining without an error.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            // From samples to the muxer's unit: with a stream time base of 1/1000, a timestamp of
            // 960 becomes 20.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }

    // Sends whole codec frames and keeps the rest for the next call. With 2000 samples pending and
    // frames of 960, two are sent and 80 samples wait; a flush sends these as well, followed by
    // 880 zeros.
    bool encodePending(bool flush) {
        const auto frameSize = static_cast<size_t>(codec->frame_size > 0 ? codec->frame_size : 960);
        size_t used = 0;
        while (pending.size() - used >= frameSize || (flush && pending.size() > used)) {
            const size_t n = std::min(frameSize, pending.size() - used);
            // The encoder may still refer to the buffer of the frame sent before; this gives the
            // frame a new one in that case, so the samples about to be written do not change the
            // old ones.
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
        // Removed in one go after the loop, so the remaining samples are moved once and not for
        // each frame.
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(used));
        if (flush) {
            // A null frame makes the encoder hand out what it holds back. It takes no more audio
            // after that, so flushing is left to close().
            avcodec_send_frame(codec, nullptr);
            return drain();
        }
        return true;
    }

    // Frees whatever open() had made so far, hence a test for each pointer. It writes no trailer:
    // that is up to close(). The file is closed before its context goes, because pb is a member of
    // it.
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
        // The streams belonged to the context and went with it, so these pointers must not outlive
        // it.
        stream = nullptr;
        videoStream = nullptr;
        pending.clear();
    }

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
    int64_t nextPts = 0;
    std::vector<int16_t> pending; // at the codec's rate, waiting for a full codec frame
};

// Pulls audio on demand: read() empties ready, and fill() refills it by taking packets from the
// demuxer through the decoder and convert(). After a seek, seekTarget makes fill() drop samples up
// to the exact position. Calls must come from one thread at a time.
class FfmpegFileReader final : public EncodedFileReader {
public:
    ~FfmpegFileReader() override { close(); }

    bool open(const std::string &path, int rate) override {
        close();
        routeFfmpegLog();
        outputRate = rate;
        ended = false;
        seekTarget = -1;
        // On failure avformat_open_input leaves format null, so there is nothing to close on this
        // path.
        int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (r < 0) {
            log(LogLevel::Warning, LogDomain, "Cannot open " + path + ": " + avError(r));
            return false;
        }
        if (avformat_find_stream_info(format, nullptr) < 0) {
            close();
            return false;
        }
        const AVCodec *decoder = nullptr;
        streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (streamIndex < 0 || !decoder) {
            log(LogLevel::Warning, LogDomain, path + " has no audio we can decode");
            close();
            return false;
        }
        video = false;
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream *s = format->streams[i];
            // A cover picture, as found in music files, is also listed as a video stream and does
            // not count as video.
            if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
                video = true;
        }
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[streamIndex]->codecpar);
        // Tells the decoder the unit of the packets' timestamps.
        codec->pkt_timebase = format->streams[streamIndex]->time_base;
        if ((r = avcodec_open2(codec, decoder, nullptr)) < 0) {
            log(LogLevel::Warning, LogDomain, "Decoder for " + path + ": " + avError(r));
            close();
            return false;
        }
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        // Some files give a number of channels without saying which they are. The resampler needs
        // a real layout to mix down to mono, so the usual one for that number is taken.
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&codec->ch_layout, codec->ch_layout.nb_channels);
        swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_S16, outputRate, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr);
        if (!resampler || swr_init(resampler) < 0) {
            close();
            return false;
        }
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return true;
    }

    // Also called from open() when it fails halfway, so any of the pointers may still be null.
    void close() override {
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

    int64_t durationMs() const override {
        if (!format)
            return 0;
        // The container's duration is in microseconds: 12500000 gives 12500 ms. When it is
        // unknown, the audio stream's own duration is used, and 0 when neither is known.
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            return format->duration / 1000;
        const AVStream *s = format->streams[streamIndex];
        if (s->duration != AV_NOPTS_VALUE)
            return av_rescale_q(s->duration, s->time_base, AVRational{1, 1000});
        return 0;
    }

    bool hasVideo() const override { return video; }

    bool seek(int64_t timeMs) override {
        if (!format)
            return false;
        timeMs = std::max<int64_t>(0, timeMs);
        const AVStream *s = format->streams[streamIndex];
        const int64_t target = av_rescale_q(timeMs, AVRational{1, 1000}, s->time_base);
        // When seeking by time fails, the file is rewound to its first byte instead, and fill()
        // then decodes and drops everything up to the target.
        if (av_seek_frame(format, streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(format, streamIndex, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) < 0)
            return false;
        // Clears what the decoder holds from the old position and lets it decode again after the
        // end of the file, without which a repeated file would stay silent. The resampler and
        // ready are emptied for the same reason.
        avcodec_flush_buffers(codec);
        swr_init(resampler);
        ready.clear();
        ended = false;
        // The demuxer lands on or before the target: decoded samples before it are dropped.
        seekTarget = timeMs * outputRate / 1000;
        return true;
    }

    size_t read(int16_t *samples, size_t frames) override {
        if (!format)
            return 0;
        size_t done = 0;
        // fill() comes back with at least one sample unless the file has ended, so a result
        // smaller than frames means the end was reached.
        while (done < frames) {
            fill();
            if (ready.empty())
                break;
            const size_t n = std::min(frames - done, ready.size());
            std::copy_n(ready.begin(), n, samples + done);
            ready.erase(ready.begin(), ready.begin() + static_cast<long>(n));
            done += n;
        }
        return done;
    }

private:
    void convert(const AVFrame *decoded) {
        // Room for the most the resampler may give, cut below to what it gave. The result is
        // appended to ready as mono at outputRate.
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
        // The decoder is asked first and gets another packet only when it has no frame to give, as
        // one packet can yield several frames and some packets yield none.
        while (ready.empty() && !ended) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                const int64_t pts = frame->best_effort_timestamp;
                convert(frame);
                av_frame_unref(frame);
                // For a target of 72000, a frame of 960 samples starting at 71520 loses its first
                // 480. A frame that ends before the target is dropped whole and the target stays
                // for the next one. A frame without a timestamp is taken to start at the target
                // and loses nothing.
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
            // Any failure to read counts as the end of the file. The null packet makes the decoder
            // give its remaining frames, and only after these does it return EOF, which sets
            // ended.
            if (r < 0) {
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == streamIndex)
                avcodec_send_packet(codec, packet);
            // Needed for packets of other streams too: av_read_frame gives a new reference each
            // time.
            av_packet_unref(packet);
        }
    }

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
};

// Reads all packets but decodes none. The duration is the latest end of an audio packet, as the
// last one read need not end last; it stays 0 when no audio packet has a timestamp. -1 tells a
// file that cannot be opened or has no audio.
int64_t probeDurationMs(const std::string &path) {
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
    // pts and duration are in the stream's own unit: 96000 at a time base of 1/48000 is 2000 ms.
    const int64_t ms = av_rescale_q(end, stream->time_base, AVRational{1, 1000});
    avformat_close_input(&format);
    return ms;
}

} // namespace

} // namespace parlovox::media

// C linkage keeps the name unmangled, so that dlsym can find it by its plain text, and default
// visibility exports it even from a build that hides its symbols.
extern "C" __attribute__((visibility("default"))) const parlovox::media::MediaFileModule *parlovox_media_file_module() {
    using namespace parlovox::media;
    // The values follow the field order of MediaFileModule. The table is static because the engine
    // keeps the pointer for as long as the module is loaded.
    static const MediaFileModule module{
        MediaFileModuleVersion,
        []() -> std::unique_ptr<EncodedFileWriter> { return std::make_unique<FfmpegFileWriter>(); },
        []() -> std::unique_ptr<EncodedFileReader> { return std::make_unique<FfmpegFileReader>(); },
        probeDurationMs,
    };
    return &module;
}
