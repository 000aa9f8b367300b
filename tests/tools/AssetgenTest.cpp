// Checks the generated media the game loads: the manifest matches the files, pictures
// and sounds have the sizes listed, and the story video decodes with its frame size.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace {

// Every path below is this folder plus "/" plus a manifest key, so the keys are relative to the
// content folder.
const std::string kContent = FRUITSLICE_CONTENT_DIR;

// Parsing is told not to throw: a missing, empty or malformed file gives a discarded value, for
// which is_object() is false. Each test asserts that first.
nlohmann::json Manifest() {
    std::ifstream in(kContent + "/assets.json");
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Assetgen, ManifestListsExistingFiles) {
    auto m = Manifest();
    ASSERT_TRUE(m.is_object()) << "assets.json missing or not JSON";
    for (const char* must :
         {"art/fruit/apple.png", "art/fruit/apple_half_a.png", "art/fruit/apple_half_b.png",
          "art/fruit/apple_splash.png", "art/bomb.png", "art/explosion.png", "art/ui/panel.png",
          "art/ui/white.png", "art/logo.png", "audio/slice1.wav", "audio/explosion.wav", "audio/music1.wav",
          "video/intro.mp4"})
        EXPECT_TRUE(m.contains(must)) << must;
    // The reverse check: every key in the manifest, not just the required ones above, must name a
    // regular file on disk.
    for (auto& [path, entry] : m.items())
        EXPECT_TRUE(std::filesystem::is_regular_file(kContent + "/" + path)) << path;
}

TEST(Assetgen, PicturesHaveTheListedSize) {
    auto m = Manifest();
    ASSERT_TRUE(m.is_object());
    // A sample of pictures from different folders. A path absent from the manifest fails too,
    // since m[path] is then null and get<int>() throws.
    for (const char* path : {"art/fruit/watermelon.png", "art/fruit/kiwi_half_b.png", "art/bg/dojo.png",
                             "art/ui/button.png", "art/shop/bg_beach.png"}) {
        SDL_Surface* s = IMG_Load((kContent + "/" + path).c_str());
        ASSERT_NE(s, nullptr) << path << ": " << IMG_GetError();
        EXPECT_EQ(s->w, m[path]["width"].get<int>()) << path;
        EXPECT_EQ(s->h, m[path]["height"].get<int>()) << path;
        // The game's pictures need an alpha channel even where, as in a backdrop, nothing has to
        // be transparent.
        EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(s->format->format), SDL_TRUE) << path;
        SDL_FreeSurface(s);
    }
}

TEST(Assetgen, SoundsHaveTheListedLength) {
    auto m = Manifest();
    ASSERT_TRUE(m.is_object());
    for (const char* path :
         {"audio/slice2.wav", "audio/music1.wav", "audio/music2.wav", "audio/music3.wav"}) {
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV((kContent + "/" + path).c_str(), &spec, &data, &len), nullptr) << path;
        // Two bytes a sample, so 176400 bytes of stereo at 44100 Hz make 1 second. The figure
        // holds only for 16-bit sound, which the format check below confirms.
        double seconds = static_cast<double>(len) / (spec.freq * spec.channels * 2);
        SDL_FreeWAV(data);
        // In the mixer's own format, so that loading it converts nothing.
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << path;
        EXPECT_EQ(spec.freq, engine::AudioMixer::kFrequency) << path;
        EXPECT_EQ(spec.channels, engine::AudioMixer::kChannels) << path;
        EXPECT_EQ(m[path]["rate"].get<int>(), spec.freq) << path;
        EXPECT_NEAR(seconds, m[path]["seconds"].get<double>(), 0.01) << path;
        // Only the music tracks must last from 30 to 60 seconds; the slice sound just has to match
        // its listed length.
        if (std::string(path).find("music") != std::string::npos) {
            EXPECT_GE(seconds, 30.0) << path;
            EXPECT_LE(seconds, 60.0) << path;
        }
    }
}

TEST(Assetgen, IntroVideoDecodes) {
    std::string path = kContent + "/video/intro.mp4";
    AVFormatContext* fmt = nullptr;
    ASSERT_EQ(avformat_open_input(&fmt, path.c_str(), nullptr, nullptr), 0) << path;
    ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
    int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(index, 0);
    AVStream* st = fmt->streams[index];
    EXPECT_EQ(st->codecpar->width, 640);
    EXPECT_EQ(st->codecpar->height, 360);
    // The container's duration counts in units of 1 / AV_TIME_BASE second, hence the division.
    EXPECT_NEAR(static_cast<double>(fmt->duration) / AV_TIME_BASE, 10.0, 0.1);

    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    ASSERT_NE(codec, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    // A fresh decoder context knows nothing of the stream; the size and the codec's setup data
    // have to be copied in before it is opened.
    avcodec_parameters_to_context(ctx, st->codecpar);
    ASSERT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int frames = 0;
    // One packet may yield no frame or several, so the decoder is emptied after each packet before
    // the next is sent.
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == index && avcodec_send_packet(ctx, pkt) >= 0)
            while (avcodec_receive_frame(ctx, frame) >= 0) ++frames;
        // Runs for packets of other streams as well, since each read hands over a new reference to
        // release.
        av_packet_unref(pkt);
    }
    // A null packet starts draining: frames the decoder still holds back for reordering come out
    // now, and without this the count could fall short of 300.
    avcodec_send_packet(ctx, nullptr);
    while (avcodec_receive_frame(ctx, frame) >= 0) ++frames;
    // 10 seconds at 30 frames a second.
    EXPECT_EQ(frames, 300);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
}

}  // namespace
