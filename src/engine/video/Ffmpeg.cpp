/*
 * Opens FFmpeg's four libraries at run time and fills one table of function pointers, through
 * which the video decoder makes its calls. LoadFfmpeg is the way in: it hands Load to LoadOnce,
 * and Load binds the names, checks the libraries and returns the table, or null with an error. A
 * further FFmpeg function needs both a pointer in the struct and a Bind here before it can be
 * called.
 */
#include "engine/video/Ffmpeg.h"

#include <memory>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// The library file of the version the game was built against.
std::string FileName(const char* name, int major) {
    // "avutil" with a major of 58 gives "libavutil.so.58". The major comes from the headers
    // compiled in, because the decoder reads FFmpeg's structs directly and their layout may change
    // between majors.
    return std::string("lib") + name + ".so." + std::to_string(major);
}

Ffmpeg* Load(std::string& error) {
    auto f = std::make_unique<Ffmpeg>();
    SharedLibrary util(FileName("avutil", LIBAVUTIL_VERSION_MAJOR));
    util.Bind("av_log_set_level", f->av_log_set_level);
    util.Bind("av_strerror", f->av_strerror);
    util.Bind("av_dict_set", f->av_dict_set);
    util.Bind("av_dict_free", f->av_dict_free);
    util.Bind("av_frame_alloc", f->av_frame_alloc);
    util.Bind("av_frame_free", f->av_frame_free);
    util.Bind("av_frame_unref", f->av_frame_unref);
    util.Bind("av_frame_move_ref", f->av_frame_move_ref);
    SharedLibrary codec(FileName("avcodec", LIBAVCODEC_VERSION_MAJOR));
    codec.Bind("av_packet_alloc", f->av_packet_alloc);
    codec.Bind("av_packet_free", f->av_packet_free);
    codec.Bind("av_packet_unref", f->av_packet_unref);
    codec.Bind("avcodec_alloc_context3", f->avcodec_alloc_context3);
    codec.Bind("avcodec_free_context", f->avcodec_free_context);
    codec.Bind("avcodec_parameters_to_context", f->avcodec_parameters_to_context);
    codec.Bind("avcodec_open2", f->avcodec_open2);
    codec.Bind("avcodec_send_packet", f->avcodec_send_packet);
    codec.Bind("avcodec_receive_frame", f->avcodec_receive_frame);
    codec.Bind("avcodec_flush_buffers", f->avcodec_flush_buffers);
    SharedLibrary format(FileName("avformat", LIBAVFORMAT_VERSION_MAJOR));
    format.Bind("avformat_open_input", f->avformat_open_input);
    format.Bind("avformat_find_stream_info", f->avformat_find_stream_info);
    format.Bind("avformat_close_input", f->avformat_close_input);
    format.Bind("av_find_best_stream", f->av_find_best_stream);
    format.Bind("av_guess_frame_rate", f->av_guess_frame_rate);
    format.Bind("av_read_frame", f->av_read_frame);
    format.Bind("av_seek_frame", f->av_seek_frame);
    SharedLibrary scale(FileName("swscale", LIBSWSCALE_VERSION_MAJOR));
    scale.Bind("sws_getCachedContext", f->sws_getCachedContext);
    scale.Bind("sws_scale", f->sws_scale);
    scale.Bind("sws_freeContext", f->sws_freeContext);
    // Tested only after all the binds, so the error reported is that of the first failing library
    // in this order. No pointer of the table may be called before this check.
    for (const SharedLibrary* lib : {&util, &codec, &format, &scale}) {
        if (!lib->Ok()) {
            error = lib->Error();
            return nullptr;
        }
    }
    // FFmpeg's own messages would duplicate the ones we log with the file's path.
    f->av_log_set_level(AV_LOG_FATAL);
    return f.release();
}

}  // namespace

const Ffmpeg* LoadFfmpeg(std::string& error) {
    const Ffmpeg* ffmpeg = LoadOnce<Ffmpeg, Load>(error);
    // Added on each failing call, in front of the reason that LoadOnce left in `error`.
    if (!ffmpeg) error = "FFmpeg couldn't be loaded: " + error;
    return ffmpeg;
}

}  // namespace engine
