#ifndef NUVAFLUX2_H
#define NUVAFLUX2_H

/* The engine's media graph, in C: sound cards, filters linked output pin to input pin, and tickers that drive a
 * graph on a thread of their own. Every function is called on the thread that drives the core; filters run on
 * their ticker's thread. Link and unlink filters only while no ticker drives them. */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct parlovox_core parlovox_core;
typedef struct nf_factory nf_factory;
typedef struct nf_snd_card_manager nf_snd_card_manager;
typedef struct nf_snd_card nf_snd_card;
typedef struct nf_filter nf_filter;
typedef struct nf_ticker nf_ticker;

/* Filters the factory builds by number. */
#define NF_RESAMPLE_ID 41
#define NF_VOLUME_ID 43

/* Method numbers: interface in the high 16 bits, method index, then the argument's size. */
#define NF_FILTER_SET_SAMPLE_RATE 0x00020004u /* int in: input rate (resampler) */
#define NF_FILTER_GET_SAMPLE_RATE 0x00020104u /* int out */
#define NF_FILTER_GET_NCHANNELS 0x00020504u   /* int out */
#define NF_FILTER_SET_NCHANNELS 0x00020604u   /* int in: input channels (resampler) */
#define NF_FILTER_SET_OUTPUT_SAMPLE_RATE 0x00020D04u
#define NF_FILTER_SET_OUTPUT_NCHANNELS 0x00021C04u
#define NF_VOLUME_GET 0x002B0004u      /* float out: level of the input in dB, -120 for silence */
#define NF_VOLUME_SET_GAIN 0x002B0204u /* float in: linear gain, 0 = silence */
#define NF_AUDIO_CAPTURE_SET_VOLUME_GAIN 0x40090004u
#define NF_AUDIO_CAPTURE_GET_VOLUME_GAIN 0x40090104u
#define NF_AUDIO_PLAYBACK_SET_VOLUME_GAIN 0x400A0004u
#define NF_AUDIO_PLAYBACK_GET_VOLUME_GAIN 0x400A0104u

/* Event of a card filter whose card opened at another rate or channel count than announced. */
#define NF_FILTER_OUTPUT_FMT_CHANGED 0x00020000u

typedef void (*nf_filter_notify_func)(void *user_data, nf_filter *f, unsigned int event, void *arg);

/* The media factory of a live core (from Core::getCHandle); never null for one. */
nf_factory *parlovox_core_get_nf_factory(parlovox_core *core);

nf_snd_card_manager *nf_factory_get_snd_card_manager(nf_factory *factory);
/* By AudioDevice id ("<driver>: <name>"); null when unknown or empty. The card lives as long as the factory. */
nf_snd_card *nf_snd_card_manager_get_card(nf_snd_card_manager *manager, const char *id);

nf_filter *nf_snd_card_create_reader(nf_snd_card *card);
nf_filter *nf_snd_card_create_writer(nf_snd_card *card);
/* Null for a number the factory does not know. */
nf_filter *nf_factory_create_filter(nf_factory *factory, int id);

/* 0 on success, -1 when a pin is out of range, taken, or not linked as asked. */
int nf_filter_link(nf_filter *src, int src_pin, nf_filter *dst, int dst_pin);
int nf_filter_unlink(nf_filter *src, int src_pin, nf_filter *dst, int dst_pin);
/* 0 on success, -1 for a method the filter does not have. */
int nf_filter_call_method(nf_filter *f, unsigned int method, void *arg);
/* synchronous 0: delivered later on the thread that drives the core (Core::iterate); otherwise on the ticker's
 * thread as it happens. */
void nf_filter_add_notify_callback(nf_filter *f, nf_filter_notify_func fn, void *user_data, int synchronous);
/* Unlinks what is still linked, then frees the filter. */
void nf_filter_destroy(nf_filter *f);

/* A ticker: a thread that runs the attached graphs every 10 ms. */
nf_ticker *nf_ticker_new(void);
/* Drives every filter linked, directly or not, to f; the card filters open their cards on the first tick. */
void nf_ticker_attach(nf_ticker *ticker, nf_filter *f);
/* Returns once the graph is no longer run; its card filters are closed. */
void nf_ticker_detach(nf_ticker *ticker, nf_filter *f);
void nf_ticker_destroy(nf_ticker *ticker);

/* Codecs brought by plug-ins.
 *
 * A plug-in is a shared library exporting NF_PLUGIN_INIT_SYMBOL as an nf_plugin_init_func. Core::reloadNfPlugins
 * calls it once per media factory, on the thread that drives the core, for every such library in the process (and
 * in the folder it is given); the function registers its codecs with nf_factory_register_codec. Plug-ins are never
 * unloaded, so a descriptor and its texts stay valid for the life of the process. */
#define NF_PLUGIN_INIT_SYMBOL "nf_plugin_init"

/* Media of a codec. */
#define NF_MEDIA_AUDIO 0
#define NF_MEDIA_VIDEO 1
#define NF_MEDIA_TEXT 2

/* A picture in planar YUV 4:2:0 (I420): planes Y, U, V; the chroma planes are half the size both ways. */
typedef struct nf_picture {
    int width;
    int height;
    unsigned char *planes[3];
    int strides[3];
} nf_picture;

/* One encoded access unit; for H.264 an Annex B byte stream. */
typedef void (*nf_encoded_func)(void *user_data, const unsigned char *data, int size, int key_frame);
/* One decoded picture, valid during the call only. */
typedef void (*nf_picture_func)(void *user_data, const nf_picture *picture);

typedef struct nf_codec_desc {
    int media;               /* NF_MEDIA_* */
    const char *mime_type;   /* RTP encoding name, as SDP writes it: "H264" */
    int clock_rate;          /* Hz */
    int channels;            /* 1 for video and text */
    const char *recv_fmtp;   /* format parameters offered for reception; may be null */
    const char *description; /* shown under the codec's name */

    /* Video: null in a descriptor that only declares its payload type. The encoder's and decoder's functions
     * return 0 on success and -1 on failure; a context is used from one thread at a time. */
    void *(*encoder_create)(int width, int height, int frames_per_second, int bit_rate);
    int (*encoder_encode)(void *encoder, const nf_picture *picture, int force_key_frame, nf_encoded_func out,
                          void *user_data);
    void (*encoder_destroy)(void *encoder);
    void *(*decoder_create)(void);
    int (*decoder_decode)(void *decoder, const unsigned char *data, int size, nf_picture_func out, void *user_data);
    void (*decoder_destroy)(void *decoder);
} nf_codec_desc;

typedef void (*nf_plugin_init_func)(nf_factory *factory);

/* 0 once registered; -1 for an incomplete descriptor or when the factory already has a codec of that media, name
 * and clock rate. */
int nf_factory_register_codec(nf_factory *factory, const nf_codec_desc *desc);
/* The registered codec of that media and name (compared without regard to case); null when none. */
const nf_codec_desc *nf_factory_find_codec(nf_factory *factory, int media, const char *mime_type);

/* Optional, for a registered video codec: a new bit rate (bit/s) for a running encoder, from its next picture; 0 on
 * success, -1 when refused. Without it, a new rate makes a new encoder, whose first picture is a key frame. */
typedef int (*nf_encoder_set_bit_rate_func)(void *encoder, int bit_rate);
/* 0 once set; -1 when desc is not a registered codec or set is null. */
int nf_factory_set_encoder_bit_rate_func(nf_factory *factory, const nf_codec_desc *desc,
                                         nf_encoder_set_bit_rate_func set);
/* The function set for desc; null when none. */
nf_encoder_set_bit_rate_func nf_factory_get_encoder_bit_rate_func(nf_factory *factory, const nf_codec_desc *desc);

/* Video display.
 *
 * A renderer plug-in draws a stream's pictures in the program's windows. It registers one descriptor per media
 * factory; the engine calls create when the program asks for a renderer (Core::createNativePreviewWindowId,
 * Call::createNativeVideoWindowId) and hands the object create returns to the program as it is. The renderer reads
 * the newest picture from its frame slot on any thread; when the renderer is destroyed it calls
 * nf_frame_slot_release, after which the engine no longer draws into it, whatever it still holds. */
typedef struct nf_frame_slot nf_frame_slot;

typedef struct nf_renderer_desc {
    const char *name; /* the video/displaytype it answers to: "NFQOGL" */
    /* A new renderer drawing from slot, which it owns until it gives it back; null on failure. Called on the
     * thread that drives the core, possibly while the program's render thread waits: must not block. */
    void *(*create)(nf_frame_slot *slot);
} nf_renderer_desc;

/* 0 once registered; -1 for an incomplete descriptor. A later registration of the same name replaces it. */
int nf_factory_register_renderer(nf_factory *factory, const nf_renderer_desc *desc);
/* Hands the newest picture to out when it is newer than *serial (then updated) and returns 1; 0 otherwise. The
 * picture is valid during the call only. Thread-safe. */
int nf_frame_slot_take(nf_frame_slot *slot, unsigned long long *serial, nf_picture_func out, void *user_data);
/* The renderer is going: detaches it from every stream and frees the slot. Thread-safe; once per slot. */
void nf_frame_slot_release(nf_frame_slot *slot);

#ifdef __cplusplus
}
#endif

#endif
