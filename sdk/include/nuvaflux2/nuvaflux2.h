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

#ifdef __cplusplus
}
#endif

#endif
