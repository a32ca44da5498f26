/*
 * Brings the H.264 codec library at NFH264_PLUGIN into the test process, by dlopen or from a
 * folder, and checks that a core lists, orders, switches and runs its codec. A test makes a core
 * on a temporary folder, calls reloadNfPlugins so that loaded libraries are taken up, then looks
 * at the payload types or at the C factory behind the core. The round trip feeds one synthetic
 * picture through encoder and decoder, with C callbacks collecting the results in vectors. Most
 * tests keep the dlopen handle open, so the library can still be mapped when a later test runs in
 * the same process.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

#include "core/core_test_support.hh"
#include "media/plugin_loader.hh"

using namespace parlovox;
using namespace parlovox::test;

namespace {

// Returns the first entry with exactly this MIME name, upper and lower case being distinct, or
// null when there is none. The tests use it both to show absence and to fetch the shared object
// itself.
std::shared_ptr<PayloadType> findType(const std::list<std::shared_ptr<PayloadType>> &types, const std::string &mime) {
    for (const auto &type : types)
        if (type->getMimeType() == mime)
            return type;
    return nullptr;
}

// RTLD_NOLOAD makes dlopen give a handle only for a library that is already mapped, so asking does
// not load it. A handle that is given adds a reference, which dlclose drops again.
bool inProcess(const std::string &path) {
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// An I420 picture with a gradient and a bright square, enough structure for a codec to get wrong.
struct TestPicture {
    // Each chroma plane has a quarter of the luma samples, which holds for even sizes: 320x240
    // gives 76800 luma samples and 19200 each for u and v.
    TestPicture(int w, int h) : width(w), height(h), y(size_t(w * h)), u(size_t(w * h / 4)), v(size_t(w * h / 4)) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                // The bounds are strict: at 320x240 the square covers rows 61 to 119 and columns
                // 81 to 159.
                const bool square = row > h / 4 && row < h / 2 && col > w / 4 && col < w / 2;
                // The gradient runs along the diagonal and stays darker than the square: the last
                // sample of 320x240 is 16 + 558 * 200 / 560 = 215, against 235.
                y[size_t(row * w + col)] = square ? 235 : static_cast<uint8_t>(16 + (row + col) * 200 / (w + h));
            }
        // u climbs from 90 to 129 and v falls from 160 to 131, with different periods, so the two
        // planes are not alike.
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<uint8_t>(90 + i % 40);
            v[i] = static_cast<uint8_t>(160 - i % 30);
        }
    }
    // The result points into this object's vectors and owns nothing, so the TestPicture must
    // outlive it. The rows are packed: each stride equals its plane's width.
    nf_picture picture() { return {width, height, {y.data(), u.data(), v.data()}, {width, width / 2, width / 2}}; }
    int width, height;
    std::vector<uint8_t> y, u, v;
};

// A copied output picture. Just the luma is kept, since that is what psnr compares.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> y;
};

// The encoder's output callback. userData must be the vector of units; the bytes are copied, so
// the test does not depend on how long the encoder keeps its buffer.
void keepUnit(void *userData, const unsigned char *data, int size, int keyFrame) {
    auto *units = static_cast<std::vector<std::pair<std::vector<uint8_t>, bool>> *>(userData);
    units->push_back({std::vector<uint8_t>(data, data + size), keyFrame != 0});
}

void keepPicture(void *userData, const nf_picture *picture) {
    auto *decoded = static_cast<std::vector<Decoded> *>(userData);
    Decoded copy{picture->width, picture->height, {}};
    // Copied row by row because a stride may be larger than the width. Without the padding, sample
    // i here is the same position as sample i of TestPicture::y.
    for (int row = 0; row < picture->height; ++row) {
        const auto *line = picture->planes[0] + row * picture->strides[0];
        copy.y.insert(copy.y.end(), line, line + picture->width);
    }
    decoded->push_back(std::move(copy));
}

// Peak signal-to-noise ratio in dB for 8-bit samples. a must not be empty and b must be at least
// as long. If every sample is off by 8, the mean square error is 64 and the result about 30.1 dB,
// close to the limit the round trip sets.
double psnr(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    double error = 0;
    for (size_t i = 0; i < a.size(); ++i)
        error += (double(a[i]) - double(b[i])) * (double(a[i]) - double(b[i]));
    error /= double(a.size());
    // Equal pictures would divide by zero, so 99 stands for a perfect match.
    return error == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / error);
}

} // namespace

// The library comes into the process the way the program loads a downloaded codec; the engine then finds it.
TEST(CodecPluginTest, aPluginLoadedIntoTheProcessIsListedAfterTheReload) {
    TempFolder folder;
    auto core = makeCore(folder);
    ASSERT_TRUE(core);
    EXPECT_FALSE(findType(core->getVideoPayloadTypes(), "H264"));
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so the reload cannot rely on
    // a plain global lookup of the init function's name.
    ASSERT_TRUE(dlopen(NFH264_PLUGIN, RTLD_NOW | RTLD_LOCAL)) << dlerror();
    EXPECT_FALSE(findType(core->getVideoPayloadTypes(), "H264")) << "only a reload takes plug-ins up";

    core->reloadNfPlugins("");
    auto h264 = findType(core->getVideoPayloadTypes(), "H264");
    ASSERT_TRUE(h264);
    EXPECT_EQ(h264->getClockRate(), 90000);
    EXPECT_EQ(h264->getRecvFmtp(), "profile-level-id=42e01f;packetization-mode=1");
    EXPECT_FALSE(h264->getEncoderDescription().empty());
    EXPECT_TRUE(h264->enabled());
    // A dynamic number none of the audio codecs has.
    EXPECT_GE(h264->getNumber(), 96);
    for (const auto &audio : core->getAudioPayloadTypes())
        EXPECT_NE(audio->getNumber(), h264->getNumber()) << audio->getMimeType();

    // The library is still mapped, so a second reload meets the same plug-in again. It must
    // neither add a second entry nor replace the object handed out before.
    core->reloadNfPlugins("");
    const auto video = core->getVideoPayloadTypes();
    EXPECT_EQ(std::count_if(video.begin(), video.end(), [](const auto &t) { return t->getMimeType() == "H264"; }), 1);
    EXPECT_EQ(findType(video, "H264"), h264) << "the same object, so that its switch is the one calls read";
    EXPECT_TRUE(core->getTextPayloadTypes().empty());
}

// The priority policy 1 puts the plug-in's codec before the engine's VP8; 0, or none, keeps the engine's first.
TEST(CodecPluginTest, thePriorityPolicyOrdersTheVideoCodecs) {
    TempFolder folder;
    auto core = makeCore(folder);
    ASSERT_TRUE(core);
    ASSERT_TRUE(dlopen(NFH264_PLUGIN, RTLD_NOW | RTLD_LOCAL)) << dlerror();
    core->reloadNfPlugins("");
    // Reads the list afresh at each call and pairs every name with its priority, so both the
    // position and the number are checked.
    const auto order = [&core]() {
        std::vector<std::pair<std::string, int>> names;
        for (const auto &type : core->getVideoPayloadTypes())
            names.emplace_back(type->getMimeType(), type->getPriority());
        return names;
    };
    using Order = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(order(), (Order{{"VP8", 0}, {"H264", 1}}));
    core->setVideoCodecPriorityPolicy(1);
    EXPECT_EQ(order(), (Order{{"H264", 0}, {"VP8", 1}}));
    // The fallback of -1 would show up here if the policy had not been written to the
    // configuration.
    EXPECT_EQ(core->getConfig()->getInt("video", "codec_priority_policy", -1), 1);
    core->setVideoCodecPriorityPolicy(0);
    EXPECT_EQ(order(), (Order{{"VP8", 0}, {"H264", 1}}));
}

// The process's plug-ins are found by their own init function, the one the loader gives for the plug-in, and
// only once: the libraries the plug-in depends on and the program itself are not taken for plug-ins.
TEST(CodecPluginTest, theProcessListsEachPluginOnceByItsOwnInitFunction) {
    void *plugin = dlopen(NFH264_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(plugin) << dlerror();
    const auto init = reinterpret_cast<nf_plugin_init_func>(dlsym(plugin, NF_PLUGIN_INIT_SYMBOL));
    ASSERT_TRUE(init);
    // dlsym on a handle also searches that library's dependencies, so one init function can be
    // reached through several libraries. The count of 1 shows that such repeats are dropped.
    const auto found = media::pluginsInProcess();
    EXPECT_EQ(std::count(found.begin(), found.end(), init), 1);
    for (const auto listed : found) {
        // dladdr turns the address back into the symbol that holds it, which must be the init
        // function and not something else that was picked up.
        Dl_info where{};
        ASSERT_TRUE(dladdr(reinterpret_cast<void *>(listed), &where));
        EXPECT_STREQ(where.dli_sname, NF_PLUGIN_INIT_SYMBOL) << where.dli_fname;
    }
    dlclose(plugin);
}

TEST(CodecPluginTest, aFolderIsLoadedAndItsOtherFilesLeftAlone) {
    TempFolder folder;
    const auto codecs = std::filesystem::path(folder.file("codecs"));
    std::filesystem::create_directories(codecs);
    // The copy is a file of its own, so inProcess can tell it from the library at NFH264_PLUGIN,
    // which another test may have left mapped.
    const auto copy = codecs / "libnfh264-copy.so";
    std::filesystem::copy_file(NFH264_PLUGIN, copy);
    // A pending update and a broken library are not taken; the good one still is.
    std::filesystem::copy_file(NFH264_PLUGIN, codecs / "libnfh264-copy.so.in");
    { std::ofstream(codecs / "libbroken.so") << "not a library"; }
    { std::ofstream(codecs / "H264.txt") << "http://127.0.0.1/h264.so.bz2"; }
    auto core = makeCore(folder);
    // Neither the copying nor the new core has loaded the library, so the reload below is what
    // brings it in.
    ASSERT_FALSE(inProcess(copy));
    core->reloadNfPlugins(codecs.string());
    EXPECT_TRUE(inProcess(copy));
    EXPECT_FALSE(inProcess((codecs / "libnfh264-copy.so.in").string()));
    EXPECT_TRUE(findType(core->getVideoPayloadTypes(), "H264"));
}

TEST(CodecPluginTest, aCodecSwitchedOffStaysOffForTheNextCore) {
    TempFolder folder;
    ASSERT_TRUE(dlopen(NFH264_PLUGIN, RTLD_NOW | RTLD_LOCAL));
    {
        auto core = makeCore(folder);
        core->reloadNfPlugins("");
        auto h264 = findType(core->getVideoPayloadTypes(), "H264");
        ASSERT_TRUE(h264);
        h264->enable(false);
        EXPECT_FALSE(h264->enabled());
        findType(core->getAudioPayloadTypes(), "PCMA")->enable(false);
        // Writes the switches to the configuration file, from which the next core on the same
        // folder reads them. The inner scope releases the first core before that one is made.
        core->getConfig()->sync();
    }
    auto core = makeCore(folder);
    // The plug-in's codec is listed once the reload has run, so the stored switch has to be
    // applied to it then.
    core->reloadNfPlugins("");
    EXPECT_FALSE(findType(core->getVideoPayloadTypes(), "H264")->enabled());
    EXPECT_FALSE(findType(core->getAudioPayloadTypes(), "PCMA")->enabled());
    // PCMU was not touched, which shows that the switches are stored per codec.
    EXPECT_TRUE(findType(core->getAudioPayloadTypes(), "PCMU")->enabled());
}

// The plug-in's encoder and decoder, reached through the media API as the engine reaches them.
TEST(CodecPluginTest, encodesAndDecodesAPictureThroughTheMediaApi) {
    TempFolder folder;
    auto core = makeCore(folder);
    ASSERT_TRUE(dlopen(NFH264_PLUGIN, RTLD_NOW | RTLD_LOCAL));
    core->reloadNfPlugins("");
    nf_factory *factory = parlovox_core_get_nf_factory(core->getCHandle());
    // The core lists this codec as H264; the factory's lookup ignores case.
    const nf_codec_desc *codec = nf_factory_find_codec(factory, NF_MEDIA_VIDEO, "h264");
    ASSERT_TRUE(codec);
    ASSERT_TRUE(codec->encoder_create && codec->decoder_create);

    const int width = 320, height = 240;
    void *encoder = codec->encoder_create(width, height, 25, 500000);
    ASSERT_TRUE(encoder);
    void *decoder = codec->decoder_create();
    ASSERT_TRUE(decoder);
    TestPicture source(width, height);
    std::vector<std::pair<std::vector<uint8_t>, bool>> units;
    std::vector<Decoded> decoded;
    // The same picture goes in five times, so any decoded one can be compared with the source.
    // Just frame 3 asks for a key frame; frame 0 must be one unasked, as a stream has to begin
    // with it.
    for (int frame = 0; frame < 5; ++frame) {
        auto picture = source.picture();
        ASSERT_EQ(codec->encoder_encode(encoder, &picture, frame == 3, keepUnit, &units), 0);
    }
    ASSERT_EQ(units.size(), 5u) << "one unit a picture, without delay";
    EXPECT_TRUE(units[0].second);
    EXPECT_FALSE(units[1].second);
    EXPECT_TRUE(units[3].second) << "a key frame on demand";
    // Annex B: a start code first.
    ASSERT_GE(units.front().first.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(units.front().first.begin(), units.front().first.begin() + 4),
              (std::vector<uint8_t>{0, 0, 0, 1}));
    // Decoded in the order of encoding, because units that are not key frames build on earlier
    // pictures.
    for (const auto &unit : units)
        EXPECT_EQ(codec->decoder_decode(decoder, unit.first.data(), int(unit.first.size()), keepPicture, &decoded), 0);
    ASSERT_EQ(decoded.size(), units.size());
    EXPECT_EQ(decoded.back().width, width);
    EXPECT_EQ(decoded.back().height, height);
    EXPECT_GT(psnr(source.y, decoded.back().y), 30.0);

    // Wrong sizes and garbage are refused without harm.
    TestPicture other(160, 120);
    auto wrong = other.picture();
    // The encoder was made for 320x240, so a picture of 160x120 does not fit it.
    EXPECT_EQ(codec->encoder_encode(encoder, &wrong, 0, keepUnit, &units), -1);
    const std::vector<uint8_t> garbage(64, 0xff);
    EXPECT_EQ(codec->decoder_decode(decoder, garbage.data(), int(garbage.size()), keepPicture, &decoded), -1);
    // 321 is odd, and the half-width chroma planes of I420 would lose a column, so no encoder is
    // made.
    EXPECT_FALSE(codec->encoder_create(321, 240, 25, 500000));
    codec->encoder_destroy(encoder);
    codec->decoder_destroy(decoder);
}

TEST(CodecPluginTest, theFactoryRefusesIncompleteAndRepeatedCodecs) {
    TempFolder folder;
    auto core = makeCore(folder);
    nf_factory *factory = parlovox_core_get_nf_factory(core->getCHandle());
    // Static because the factory keeps the pointer and not a copy: the lookup below must return
    // this very address, so the descriptor has to outlive the core.
    static const nf_codec_desc declared = {NF_MEDIA_TEXT, "t140",  1000,    1,       nullptr, "real-time text",
                                           nullptr,       nullptr, nullptr, nullptr, nullptr, nullptr};
    static const nf_codec_desc nameless = {NF_MEDIA_VIDEO, "",      90000,   1,       nullptr, nullptr,
                                           nullptr,        nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(nf_factory_register_codec(factory, &declared), 0);
    EXPECT_EQ(nf_factory_register_codec(factory, &declared), -1);
    EXPECT_EQ(nf_factory_register_codec(factory, &nameless), -1);
    EXPECT_EQ(nf_factory_register_codec(factory, nullptr), -1);
    EXPECT_EQ(nf_factory_register_codec(nullptr, &declared), -1);
    // T140 finds t140, but the media type is part of the key: the same name asked for as video
    // finds nothing.
    EXPECT_EQ(nf_factory_find_codec(factory, NF_MEDIA_TEXT, "T140"), &declared);
    EXPECT_FALSE(nf_factory_find_codec(factory, NF_MEDIA_VIDEO, "t140"));
    // A codec registered without encoder or decoder functions is still listed as a payload type.
    auto t140 = findType(core->getTextPayloadTypes(), "t140");
    ASSERT_TRUE(t140);
    EXPECT_EQ(t140->getClockRate(), 1000);
}
