// The story's title-card video: fruit thrown up and cut in half over shifting colours, then
// the title. MPEG-4 Part 2 in an MP4 file, which FFmpeg encodes and decodes natively.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"

namespace assetgen {
namespace {

// Draws a ten-second film frame by frame and encodes it to MP4 through FFmpeg. Film prepares its
// pictures once, and each frame is then computed from its index alone, with no state carried over
// from the frame before. Encode takes the frames in order, converts them from RGBA to YUV 4:2:0,
// sends them to the encoder and writes out the packets that come back. The task registers the
// video with Output only after the encoding has succeeded.
constexpr int kW = 640, kH = 360, kFps = 30, kFrames = 300;

// Maps a position on the colour wheel to a full-strength colour; whole turns are dropped, so h may
// keep growing. 0 gives red and 1/3 green, as the clamp flattens each channel's ramp.
Color Hue(float h) {
    h -= std::floor(h);
    float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
    auto c = [](float v) { return std::min(1.f, std::max(0.f, v)); };
    return {c(r), c(g), c(b), 1};
}

// `start` is in film seconds, `cut` in seconds after the start. Positions are pixels and speeds
// pixels per second, with a positive vy going up.
struct Throw {
    std::string kind;
    float start, x0, vx, vy, cut;
};

// The member order must match the picture variants 0 to 3 that the Film constructor passes in.
struct Sprites {
    Canvas whole, a, b, splash;
};

class Film {
  public:
    Film() {
        throws_ = {{"apple", 0.1f, 80, 60, 420, 0.9f},        {"orange", 0.6f, 560, -70, 440, 0.85f},
                   {"watermelon", 1.2f, 300, 20, 460, 0.95f}, {"banana", 1.9f, 120, 90, 430, 0.8f},
                   {"kiwi", 2.5f, 520, -60, 420, 0.9f},       {"lemon", 5.2f, 90, 50, 400, 0.9f},
                   {"peach", 6.0f, 560, -50, 410, 0.85f},     {"plum", 6.9f, 320, -20, 430, 0.9f},
                   {"coconut", 7.6f, 200, 40, 420, 0.9f},     {"strawberry", 8.2f, 460, -40, 410, 0.8f}};
        // sprites_[i] belongs to throws_[i]; Frame pairs them by index, so both lists must keep
        // the same order and length.
        for (auto& t : throws_)
            sprites_.push_back({FruitPicture(t.kind, 0), FruitPicture(t.kind, 1), FruitPicture(t.kind, 2),
                                FruitPicture(t.kind, 3)});
        title_ = Canvas(kW, 200);
        title_.Text("Fruit Slice", kW / 2.f, 80, 84, Rgb(0xFFEB3B), Rgb(0x7A1C00), 6);
        title_.Text("Le dojo des fruits", kW / 2.f, 160, 30, Rgb(0xFFFFFF), Rgb(0x3A0A3A), 3);
    }

    Canvas Frame(int index) const {
        float t = static_cast<float>(index) / kFps;
        Canvas c(kW, kH);
        Color top = Hue(0.08f + t * 0.04f), bottom = Hue(0.85f + t * 0.04f);
        top = Mix(top, {1, 1, 1, 1}, 0.2f);
        bottom = Darken(bottom, 0.35f);
        c.FillAll([&](float x, float y) {
            Color base = Mix(top, bottom, y / kH);
            // Bright diagonal bands show where the sine exceeds 0.6, and the time term moves them
            // towards the lower right.
            float stripe = std::sin((x + y) * 0.03f - t * 3);
            return stripe > 0.6f ? Lighten(base, 0.08f) : base;
        });
        for (size_t i = 0; i < throws_.size(); ++i) DrawThrow(c, throws_[i], sprites_[i], t);
        // Title from 3 s, with a coloured glow behind it.
        float show = std::min(1.f, std::max(0.f, (t - 3) / 0.8f));
        if (show > 0) {
            Color glow = WithAlpha(Hue(t * 0.15f), 0.45f * show);
            c.Fill(shape::Ellipse(kW / 2.f, kH / 2.f - 10, 260, 90), glow, 60);
            // The title starts 30 pixels low and rises as it fades in, with a swing of 6 pixels
            // that goes on afterwards.
            int bob = static_cast<int>(std::lround(std::sin(t * 2.2f) * 6 + (1 - show) * 30));
            c.Draw(title_, 0, kH / 2 - 110 + bob, show);
            // One blade stroke across the title when it arrives.
            float s = (t - 3.6f) / 0.35f;
            if (s > 0 && s < 1.6f) {
                // The tail leaves 0.6 units after the head, so the stroke grows, then shrinks into
                // its end point. It lasts from 3.6 s to 4.16 s.
                float head = std::min(1.f, s), tail = std::max(0.f, s - 0.6f);
                Vec2 a{60 + 520 * tail, 250 - 150 * tail}, b{60 + 520 * head, 250 - 150 * head};
                c.Fill(shape::Segment(a, b, 3), Color{1, 1, 1, 0.9f}, 4);
            }
        }
        // Fade in from black and out to black.
        float fade = std::min(std::min(1.f, t / 0.4f), std::min(1.f, (10.f - t) / 0.6f));
        if (fade < 1) c.Fill(shape::RoundRect(-4, -4, kW + 4, kH + 4, 1), Color{0, 0, 0, 1 - fade});
        return c;
    }

  private:
    void DrawThrow(Canvas& c, const Throw& th, const Sprites& sp, float t) const {
        float dt = t - th.start;
        // After 3.5 s the pieces have long fallen below the picture: a throw with vy 420 is back
        // at its launch height after 1.75 s.
        if (dt < 0 || dt > 3.5f) return;
        const float g = 480;
        // Canvas y grows downwards, so the height is subtracted. Throws begin 40 pixels below the
        // bottom edge, out of sight of the launch point.
        auto pos = [&](float s) { return Vec2{th.x0 + th.vx * s, kH + 40 - (th.vy * s - 0.5f * g * s * s)}; };
        if (dt < th.cut) {
            Vec2 p = pos(dt);
            c.Draw(sp.whole, static_cast<int>(p.x) - 64, static_cast<int>(p.y) - 64);
            return;
        }
        // The splash stays where the cut happened and fades out over 0.8 s, while the halves
        // follow the same arc and drift apart by 70 pixels per second each.
        Vec2 at = pos(th.cut);
        float since = dt - th.cut;
        c.Draw(sp.splash, static_cast<int>(at.x) - 64, static_cast<int>(at.y) - 64,
               std::max(0.f, 0.8f - since));
        Vec2 p = pos(dt);
        int spread = static_cast<int>(since * 70);
        c.Draw(sp.a, static_cast<int>(p.x) - 64 - spread, static_cast<int>(p.y) - 64);
        c.Draw(sp.b, static_cast<int>(p.x) - 64 + spread, static_cast<int>(p.y) - 64);
    }

    std::vector<Throw> throws_;
    std::vector<Sprites> sprites_;
    // A placeholder that the constructor replaces with the real title picture.
    Canvas title_{1, 1};
};

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// Returns true only once the trailer is written; failures are reported through out.Fail. Film
// supplies the pictures, and drain moves finished packets into the file.
bool Encode(Output& out, const std::string& rel) {
    std::string path = out.FullPath(rel);
    AVFormatContext* fmt = nullptr;
    int err = avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str());
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (err < 0 || !fmt || !codec) {
        out.Fail("cannot set up the MP4 writer for " + rel);
        return false;
    }
    // Keeps the muxer from writing details such as library version text, which would change the
    // file's bytes.
    fmt->flags |= AVFMT_FLAG_BITEXACT;
    AVStream* stream = avformat_new_stream(fmt, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = kW;
    ctx->height = kH;
    ctx->time_base = {1, kFps};
    ctx->framerate = {kFps, 1};
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->gop_size = kFps;
    // Without B-frames the packets come out in display order.
    ctx->max_b_frames = 0;
    ctx->thread_count = 1;  // one thread keeps the output byte-identical
    ctx->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // With the QSCALE flag this asks for a constant quantiser of 3 rather than a target bit rate.
    ctx->global_quality = FF_QP2LAMBDA * 3;
    // MP4 keeps the codec's setup data in the file header, so this flag must be set before the
    // encoder is opened.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    bool ok = false;
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    SwsContext* sws = sws_getContext(kW, kH, AV_PIX_FMT_RGBA, kW, kH, AV_PIX_FMT_YUV420P,
                                     SWS_BICUBIC | SWS_BITEXACT, nullptr, nullptr, nullptr);
    // Writes out the packets that are ready. EAGAIN means the encoder wants another frame and EOF
    // that it is fully flushed, so both count as success; err is shared with the final message.
    auto drain = [&]() {
        while ((err = avcodec_receive_packet(ctx, pkt)) >= 0) {
            // avformat_write_header may pick another time base for the stream, so timestamps
            // counted in frames must be converted.
            av_packet_rescale_ts(pkt, ctx->time_base, stream->time_base);
            pkt->stream_index = stream->index;
            if ((err = av_interleaved_write_frame(fmt, pkt)) < 0) return false;
        }
        return err == AVERROR(EAGAIN) || err == AVERROR_EOF;
    };
    // Runs once; a break on any failure leads to the shared cleanup below. The encoder must be
    // open before its parameters are copied, and both must precede the header.
    do {
        if ((err = avcodec_open2(ctx, codec, nullptr)) < 0) break;
        if ((err = avcodec_parameters_from_context(stream->codecpar, ctx)) < 0) break;
        stream->time_base = ctx->time_base;
        if ((err = avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) break;
        if ((err = avformat_write_header(fmt, nullptr)) < 0) break;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = kW;
        frame->height = kH;
        if ((err = av_frame_get_buffer(frame, 0)) < 0 || !sws) break;
        Film film;
        bool good = true;
        for (int i = 0; i < kFrames && good; ++i) {
            auto rgba = film.Frame(i).ToRgba8();
            // The encoder may still hold the last frame's buffer, in which case this gives the
            // frame a fresh one before it is overwritten.
            if ((err = av_frame_make_writable(frame)) < 0) {
                good = false;
                break;
            }
            const uint8_t* src[1] = {rgba.data()};
            int stride[1] = {kW * 4};
            sws_scale(sws, src, stride, 0, kH, frame->data, frame->linesize);
            frame->pts = i;
            good = avcodec_send_frame(ctx, frame) >= 0 && drain();
        }
        if (!good) break;
        // A null frame tells the encoder that the input has ended, so the next drain collects what
        // it still holds.
        avcodec_send_frame(ctx, nullptr);
        if (!drain()) break;
        // The trailer holds the index that players need, so it must be written before the file is
        // closed.
        if ((err = av_write_trailer(fmt)) < 0) break;
        ok = true;
    } while (false);
    if (!ok) out.Fail("cannot encode " + rel + ": " + AvError(err));
    // pb is null if the file was never opened. It must be closed while fmt still exists.
    if (fmt->pb) avio_closep(&fmt->pb);
    sws_freeContext(sws);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    avformat_free_context(fmt);
    return ok;
}

}  // namespace

void AddVideoTasks(std::vector<Task>& tasks) {
    tasks.push_back([](Output& out) {
        if (Encode(out, "video/intro.mp4"))
            out.Video("video/intro.mp4", kW, kH, static_cast<double>(kFrames) / kFps, kFps);
    });
}

}  // namespace assetgen
