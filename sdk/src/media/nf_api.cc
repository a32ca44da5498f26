/*
 * A flat C interface over the C++ graph, which answers bad arguments with -1, null or no action
 * and leaves the work to the factory, filter, ticker or codec table behind it. Filters are made
 * from a card or an id, linked pin to pin, and then attached to the ticker that runs them. Linking
 * changes only the two filters, while a ticker works out its run order in attach and detach, so
 * links belong in place before attaching.
 */
#include "media/nf_graph.hh"

extern "C" {

nf_snd_card_manager *nf_factory_get_snd_card_manager(nf_factory *factory) {
    return factory ? &factory->manager : nullptr;
}

// The factory keeps ownership of the handle, so the caller must not delete it.
nf_snd_card *nf_snd_card_manager_get_card(nf_snd_card_manager *manager, const char *id) {
    if (!manager || !manager->factory || !id || !*id)
        return nullptr;
    return manager->factory->card(id);
}

nf_filter *nf_snd_card_create_reader(nf_snd_card *card) {
    return parlovox::media::nf::createCardReader(card);
}

nf_filter *nf_snd_card_create_writer(nf_snd_card *card) {
    return parlovox::media::nf::createCardWriter(card);
}

nf_filter *nf_factory_create_filter(nf_factory *factory, int id) {
    if (!factory)
        return nullptr;
    switch (id) {
    case NF_RESAMPLE_ID:
        return parlovox::media::nf::createResampler(factory);
    case NF_VOLUME_ID:
        return parlovox::media::nf::createVolume(factory);
    default:
        return nullptr;
    }
}

// A pin carries one link at most, so a taken pin at either end refuses the call, even for a repeat
// of the same link. Pins count from 0.
int nf_filter_link(nf_filter *src, int srcPin, nf_filter *dst, int dstPin) {
    if (!src || !dst || src == dst || srcPin < 0 || dstPin < 0 || static_cast<size_t>(srcPin) >= src->outputs.size() ||
        static_cast<size_t>(dstPin) >= dst->inputs.size())
        return -1;
    auto &out = src->outputs[static_cast<size_t>(srcPin)];
    auto &in = dst->inputs[static_cast<size_t>(dstPin)];
    if (out.peer || in.peer)
        return -1;
    // Both ends are needed: push follows the output's peer, and the ticker sorts by the inputs'
    // peers.
    out = {dst, dstPin};
    in = {src, srcPin};
    return 0;
}

int nf_filter_unlink(nf_filter *src, int srcPin, nf_filter *dst, int dstPin) {
    if (!src || !dst || srcPin < 0 || dstPin < 0 || static_cast<size_t>(srcPin) >= src->outputs.size() ||
        static_cast<size_t>(dstPin) >= dst->inputs.size())
        return -1;
    auto &out = src->outputs[static_cast<size_t>(srcPin)];
    auto &in = dst->inputs[static_cast<size_t>(dstPin)];
    // The two ends must name each other, so a wrong pair cannot cut somebody else's link.
    if (out.peer != dst || out.peerPin != dstPin || in.peer != src || in.peerPin != srcPin)
        return -1;
    out = {};
    in = {};
    // What is still queued came over this link and must not run into the audio of the next source.
    dst->queues[static_cast<size_t>(dstPin)].clear();
    return 0;
}

int nf_filter_call_method(nf_filter *f, unsigned int method, void *arg) {
    return f ? f->callMethod(method, arg) : -1;
}

void nf_filter_add_notify_callback(nf_filter *f, nf_filter_notify_func fn, void *userData, int synchronous) {
    if (f && fn)
        f->addNotifyCallback(fn, userData, synchronous != 0);
}

// The filter must be off its ticker by now, as the ticker keeps plain pointers to it. Unlinking
// first leaves no neighbour pointing at freed memory.
void nf_filter_destroy(nf_filter *f) {
    if (!f)
        return;
    for (size_t pin = 0; pin < f->inputs.size(); ++pin)
        if (auto peer = f->inputs[pin].peer)
            nf_filter_unlink(peer, f->inputs[pin].peerPin, f, static_cast<int>(pin));
    for (size_t pin = 0; pin < f->outputs.size(); ++pin)
        if (auto peer = f->outputs[pin].peer)
            nf_filter_unlink(f, static_cast<int>(pin), peer, f->outputs[pin].peerPin);
    delete f;
}

nf_ticker *nf_ticker_new(void) {
    return new nf_ticker();
}

void nf_ticker_attach(nf_ticker *ticker, nf_filter *f) {
    if (ticker && f)
        ticker->attach(f);
}

void nf_ticker_detach(nf_ticker *ticker, nf_filter *f) {
    if (ticker && f)
        ticker->detach(f);
}

// Stops and joins the tick thread; the filters stay with the caller.
void nf_ticker_destroy(nf_ticker *ticker) {
    delete ticker;
}

int nf_factory_register_codec(nf_factory *factory, const nf_codec_desc *desc) {
    return factory && factory->codecs.add(desc) ? 0 : -1;
}

const nf_codec_desc *nf_factory_find_codec(nf_factory *factory, int media, const char *mimeType) {
    return factory ? factory->codecs.find(media, mimeType) : nullptr;
}

int nf_factory_set_encoder_bit_rate_func(nf_factory *factory, const nf_codec_desc *desc,
                                         nf_encoder_set_bit_rate_func set) {
    return factory && factory->codecs.setBitRateFunction(desc, set) ? 0 : -1;
}

nf_encoder_set_bit_rate_func nf_factory_get_encoder_bit_rate_func(nf_factory *factory, const nf_codec_desc *desc) {
    return factory ? factory->codecs.bitRateFunction(desc) : nullptr;
}

} // extern "C"
