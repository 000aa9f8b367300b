/*
 * Turns a video file into timed frames and writes the newest due one into a texture. Open builds
 * the FFmpeg objects inside Impl; DecodeUntil then pulls frames through Next into `pending`, and
 * moves each one that is due to `latest`, which Upload scales and converts. One frame is thus
 * decoded ahead and waits in `pending` until its time comes. Rewind resets the demuxer, the
 * decoder and these flags together, while Probe reads the stream's data and closes the file again.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/Ffmpeg.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {

std::string AvError(const Ffmpeg& ff, int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(code, buf, sizeof buf);
    return buf;
}

// Opens a local file only: a name is never taken for a network address or a device.
int OpenInput(const Ffmpeg& ff, AVFormatContext** fmt, const std::string& path) {
    AVDictionary* opts = nullptr;
    ff.av_dict_set(&opts, "protocol_whitelist", "file", 0);
    int err = ff.avformat_open_input(fmt, path.c_str(), nullptr, &opts);
    // avformat_open_input leaves the options it didn't use in the dictionary, so it is freed on
    // success and failure alike.
    ff.av_dict_free(&opts);
    if (err < 0) return err;
    // A failure here leaves the input open, so the caller has to close `*fmt` even after an error.
    return ff.avformat_find_stream_info(*fmt, nullptr);
}

VideoInfo InfoOf(const Ffmpeg& ff, AVFormatContext* fmt, int index) {
    AVStream* st = fmt->streams[index];
    VideoInfo info;
    info.width = st->codecpar->width;
    info.height = st->codecpar->height;
    AVRational rate = ff.av_guess_frame_rate(fmt, st, nullptr);
    // A rate of 30000/1001 gives about 29.97; an unknown one gives 0.
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // The stream's own duration counts in its time base (900000 at 1/90000 is 10 s), the
    // container's in microseconds. With neither known, the length stays 0.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        info.length = static_cast<double>(st->duration) * av_q2d(st->time_base);
    else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        info.length = static_cast<double>(fmt->duration) / AV_TIME_BASE;
    return info;
}

}  // namespace

struct VideoDecoder::Impl {
    explicit Impl(const Ffmpeg& f) : ff(f) {}
    const Ffmpeg& ff;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* pending = nullptr;  // decoded, not yet due
    AVFrame* latest = nullptr;   // the frame to show
    SwsContext* sws = nullptr;
    int stream = -1;
    int64_t startPts = 0;
    double timeBase = 0;
    double frameTime = 1.0 / 30;
    bool draining = false;
    bool havePending = false;
    bool haveLatest = false;
    double pendingTime = 0;
    double lastTime = -1;

    // Also cleans up after an Open that stopped halfway: these functions accept what is still
    // null.
    ~Impl() {
        ff.sws_freeContext(sws);
        ff.av_frame_free(&latest);
        ff.av_frame_free(&pending);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&codec);
        ff.avformat_close_input(&fmt);
    }

    // The next frame of the stream into `pending`; false at the end (or on a broken stream).
    bool Next() {
        // Frames are taken out before another packet goes in, so the decoder has room for each
        // packet sent. One packet may yield no frame or several, hence the loop.
        while (true) {
            int r = ff.avcodec_receive_frame(codec, pending);
            if (r == 0) {
                int64_t pts = pending->best_effort_timestamp;
                // Times count from the stream's start: pts 4000 with a start of 1000 and a time
                // base of 1/1000 is 3 s. A frame without a timestamp follows the last shown one by
                // one frame time.
                pendingTime = pts == AV_NOPTS_VALUE ? lastTime + frameTime
                                                    : static_cast<double>(pts - startPts) * timeBase;
                return true;
            }
            // EAGAIN means the decoder wants more input. Once draining there is none to give, so
            // that too ends the stream.
            if (r != AVERROR(EAGAIN) || draining) return false;
            r = ff.av_read_frame(fmt, packet);
            if (r < 0) {
                // End of the file: the decoder gives up the frames it still holds.
                draining = true;
                // The null packet starts the drain; it is sent once, as `draining` stops any
                // further read.
                ff.avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) ff.avcodec_send_packet(codec, packet);
            // Packets of other streams, such as sound, are released here as well; each read hands
            // over a new reference.
            ff.av_packet_unref(packet);
        }
    }
};

VideoDecoder::VideoDecoder(const Ffmpeg& ff) : impl_(std::make_unique<Impl>(ff)) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Probe(const std::string& path, VideoInfo& info, std::string& error) {
    std::string loadError;
    const Ffmpeg* ff = LoadFfmpeg(loadError);
    if (!ff) {
        error = "cannot open video '" + path + "': " + loadError;
        return false;
    }
    AVFormatContext* fmt = nullptr;
    int err = OpenInput(*ff, &fmt, path);
    // `index` carries either the stream or the negative error code, so one test covers both calls.
    // No decoder is asked for, so Probe can succeed on a file that Open refuses.
    int index = err < 0 ? err : ff->av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        error = "cannot open video '" + path + "': " + AvError(*ff, index);
        ff->avformat_close_input(&fmt);
        return false;
    }
    info = InfoOf(*ff, fmt, index);
    ff->avformat_close_input(&fmt);
    return true;
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
    std::string loadError;
    const Ffmpeg* ff = LoadFfmpeg(loadError);
    if (!ff) {
        error = "cannot open video '" + path + "': " + loadError;
        return nullptr;
    }
    std::unique_ptr<VideoDecoder> d(new VideoDecoder(*ff));
    Impl& m = *d->impl_;
    const AVCodec* codec = nullptr;
    int err = OpenInput(*ff, &m.fmt, path);
    // Each step runs only while `err` is not negative, so the first failure reaches the message
    // below. A stream index counts as success.
    if (err >= 0) err = m.stream = ff->av_find_best_stream(m.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (err >= 0 && !(m.codec = ff->avcodec_alloc_context3(codec))) err = AVERROR(ENOMEM);
    if (err >= 0) err = ff->avcodec_parameters_to_context(m.codec, m.fmt->streams[m.stream]->codecpar);
    if (err >= 0) {
        // Decoding stays on the calling thread, without the frames of delay that frame threading
        // adds.
        m.codec->thread_count = 1;
        err = ff->avcodec_open2(m.codec, codec, nullptr);
    }
    if (err >= 0) {
        m.packet = ff->av_packet_alloc();
        m.pending = ff->av_frame_alloc();
        m.latest = ff->av_frame_alloc();
        if (!m.packet || !m.pending || !m.latest) err = AVERROR(ENOMEM);
    }
    if (err < 0) {
        error = "cannot open video '" + path + "': " + AvError(*ff, err);
        // Dropping `d` frees whatever Impl holds by now.
        return nullptr;
    }
    AVStream* st = m.fmt->streams[m.stream];
    d->info_ = InfoOf(*ff, m.fmt, m.stream);
    m.startPts = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    m.timeBase = av_q2d(st->time_base);
    if (d->info_.frameRate > 0) m.frameTime = 1.0 / d->info_.frameRate;
    return d;
}

// With frames at 0, 0.04 and 0.08, a time of 0.05 passes over the first, keeps the second and
// leaves the third pending; a later call with 0.07 returns false. The call that takes the last
// frame also finds the end, so it can return true and set `finished_` together.
bool VideoDecoder::DecodeUntil(double time) {
    Impl& m = *impl_;
    bool fresh = false;
    while (!finished_) {
        if (!m.havePending) {
            if (!m.Next()) {
                finished_ = true;
                break;
            }
            m.havePending = true;
        }
        // The small margin keeps rounding from holding back a frame due exactly now.
        if (m.pendingTime > time + 1e-6) break;
        // av_frame_move_ref overwrites its target without releasing it, so the old picture would
        // leak.
        m.ff.av_frame_unref(m.latest);
        m.ff.av_frame_move_ref(m.latest, m.pending);
        m.havePending = false;
        m.haveLatest = true;
        m.lastTime = m.pendingTime;
        endTime_ = m.lastTime + m.frameTime;
        fresh = true;
    }
    return fresh;
}

bool VideoDecoder::Upload(RenderTexture& texture) {
    Impl& m = *impl_;
    int w = texture.Width(), h = texture.Height();
    // sws_scale writes w * h pixels unchecked, so the buffer must have exactly that size.
    if (!m.haveLatest || texture.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return false;
    AVFrame* f = m.latest;
    // Reuses the context while sizes and formats stay the same, and otherwise frees it and returns
    // another, so the result must replace `m.sws`.
    m.sws = m.ff.sws_getCachedContext(m.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.sws) return false;
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(texture.pixels.data()), nullptr, nullptr, nullptr};
    // Bytes per row at four bytes a pixel: a width of 640 gives 2560.
    int stride[4] = {w * 4, 0, 0, 0};
    m.ff.sws_scale(m.sws, f->data, f->linesize, 0, f->height, dst, stride);
    ++texture.version;
    return true;
}

bool VideoDecoder::Rewind() {
    Impl& m = *impl_;
    if (m.ff.av_seek_frame(m.fmt, m.stream, m.startPts, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Must follow the seek: it drops frames from the old position and lets a drained decoder take
    // packets again.
    m.ff.avcodec_flush_buffers(m.codec);
    m.draining = false;
    // The old picture needs no release, since avcodec_receive_frame clears the frame first.
    // `latest` is kept, so Upload still works before the next decode.
    m.havePending = false;
    m.lastTime = -1;
    finished_ = false;
    return true;
}

}  // namespace engine
