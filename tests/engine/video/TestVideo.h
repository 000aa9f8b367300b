#pragma once
// Writes MPEG-4 videos for the video tests and the decoding benchmark: grey frames that brighten
// from black to white over the clip, so each frame is told apart by its level; or, `textured`,
// coloured stripes and rings that move every frame (work for the decoder like a real film).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

namespace test_video {

// Grey level (0..255) of frame `index` out of `frames`.
inline int Level(int index, int frames) {
    return frames > 1 ? index * 255 / (frames - 1) : 0;
}

// True when the file was written.
inline bool Write(const std::string& path, int width, int height, int fps, int frames,
                  bool textured = false) {
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str()) < 0 || !fmt) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? avformat_new_stream(fmt, nullptr) : nullptr;
    AVCodecContext* ctx = stream ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    bool ok = false;
    auto drain = [&] {
        int err;
        while ((err = avcodec_receive_packet(ctx, pkt)) >= 0) {
            av_packet_rescale_ts(pkt, ctx->time_base, stream->time_base);
            pkt->stream_index = stream->index;
            if (av_interleaved_write_frame(fmt, pkt) < 0) return false;
        }
        return err == AVERROR(EAGAIN) || err == AVERROR_EOF;
    };
    do {
        if (!ctx || !frame || !pkt) break;
        ctx->width = width;
        ctx->height = height;
        ctx->time_base = {1, fps};
        ctx->framerate = {fps, 1};
        ctx->pix_fmt = AV_PIX_FMT_YUV420P;
        ctx->gop_size = fps;
        ctx->max_b_frames = 0;
        ctx->bit_rate = static_cast<int64_t>(width) * height * 4;
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(ctx, codec, nullptr) < 0) break;
        if (avcodec_parameters_from_context(stream->codecpar, ctx) < 0) break;
        stream->time_base = ctx->time_base;
        if (avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) break;
        if (avformat_write_header(fmt, nullptr) < 0) break;
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width;
        frame->height = height;
        if (av_frame_get_buffer(frame, 0) < 0) break;
        bool good = true;
        for (int i = 0; i < frames && good; ++i) {
            if (av_frame_make_writable(frame) < 0) {
                good = false;
                break;
            }
            // Full-range grey mapped into video range luma; neutral chroma.
            int y = 16 + Level(i, frames) * 219 / 255;
            for (int row = 0; row < height; ++row)
                for (int x = 0; x < width; ++x) {
                    int v = y;
                    if (textured) {
                        int dx = x - width / 2 - i * 3, dy = row - height / 2;
                        v = 16 + ((x + row + i * 4) & 63) * 2 + (((dx * dx + dy * dy) >> 9) & 31) * 2;
                    }
                    frame->data[0][row * frame->linesize[0] + x] = static_cast<uint8_t>(v);
                }
            for (int p = 1; p < 3; ++p)
                for (int row = 0; row < height / 2; ++row)
                    for (int x = 0; x < width / 2; ++x)
                        frame->data[p][row * frame->linesize[p] + x] =
                            static_cast<uint8_t>(textured ? 64 + ((x * p + row + i * 2) & 127) : 128);
            frame->pts = i;
            good = avcodec_send_frame(ctx, frame) >= 0 && drain();
        }
        if (!good) break;
        avcodec_send_frame(ctx, nullptr);
        if (!drain() || av_write_trailer(fmt) < 0) break;
        ok = true;
    } while (false);
    if (fmt->pb) avio_closep(&fmt->pb);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    avformat_free_context(fmt);
    return ok;
}

}  // namespace test_video
