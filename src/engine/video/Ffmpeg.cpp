#include "engine/video/Ffmpeg.h"

#include <memory>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// The library file of the version the game was built against.
std::string FileName(const char* name, int major) {
    return std::string("lib") + name + ".so." + std::to_string(major);
}

std::unique_ptr<Ffmpeg> Load(std::string& error) {
    SharedLibrary util, codec, format, scale;
    auto f = std::make_unique<Ffmpeg>();
    const bool ok =
        util.Open(FileName("avutil", LIBAVUTIL_VERSION_MAJOR), error) &&
        util.Bind("av_log_set_level", f->av_log_set_level, error) &&
        util.Bind("av_strerror", f->av_strerror, error) &&
        util.Bind("av_dict_set", f->av_dict_set, error) &&
        util.Bind("av_dict_free", f->av_dict_free, error) &&
        util.Bind("av_frame_alloc", f->av_frame_alloc, error) &&
        util.Bind("av_frame_free", f->av_frame_free, error) &&
        util.Bind("av_frame_unref", f->av_frame_unref, error) &&
        util.Bind("av_frame_move_ref", f->av_frame_move_ref, error) &&
        codec.Open(FileName("avcodec", LIBAVCODEC_VERSION_MAJOR), error) &&
        codec.Bind("av_packet_alloc", f->av_packet_alloc, error) &&
        codec.Bind("av_packet_free", f->av_packet_free, error) &&
        codec.Bind("av_packet_unref", f->av_packet_unref, error) &&
        codec.Bind("avcodec_alloc_context3", f->avcodec_alloc_context3, error) &&
        codec.Bind("avcodec_free_context", f->avcodec_free_context, error) &&
        codec.Bind("avcodec_parameters_to_context", f->avcodec_parameters_to_context, error) &&
        codec.Bind("avcodec_open2", f->avcodec_open2, error) &&
        codec.Bind("avcodec_send_packet", f->avcodec_send_packet, error) &&
        codec.Bind("avcodec_receive_frame", f->avcodec_receive_frame, error) &&
        codec.Bind("avcodec_flush_buffers", f->avcodec_flush_buffers, error) &&
        format.Open(FileName("avformat", LIBAVFORMAT_VERSION_MAJOR), error) &&
        format.Bind("avformat_open_input", f->avformat_open_input, error) &&
        format.Bind("avformat_find_stream_info", f->avformat_find_stream_info, error) &&
        format.Bind("avformat_close_input", f->avformat_close_input, error) &&
        format.Bind("av_find_best_stream", f->av_find_best_stream, error) &&
        format.Bind("av_guess_frame_rate", f->av_guess_frame_rate, error) &&
        format.Bind("av_read_frame", f->av_read_frame, error) &&
        format.Bind("av_seek_frame", f->av_seek_frame, error) &&
        scale.Open(FileName("swscale", LIBSWSCALE_VERSION_MAJOR), error) &&
        scale.Bind("sws_getCachedContext", f->sws_getCachedContext, error) &&
        scale.Bind("sws_scale", f->sws_scale, error) &&
        scale.Bind("sws_freeContext", f->sws_freeContext, error);
    if (!ok) return nullptr;
    // FFmpeg's own messages would duplicate the ones we log with the file's path.
    f->av_log_set_level(AV_LOG_FATAL);
    return f;
}

}  // namespace

const Ffmpeg* LoadFfmpeg(std::string& error) {
    static std::string loadError;
    static const std::unique_ptr<Ffmpeg> ffmpeg = Load(loadError);
    if (!ffmpeg) error = "FFmpeg couldn't be loaded: " + loadError;
    return ffmpeg.get();
}

}  // namespace engine
