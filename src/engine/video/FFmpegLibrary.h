#pragma once
// FFmpeg's libraries, opened with dlopen when a video is first decoded: a launch that plays no
// video never maps them or the hundred codec, GPU and network libraries they pull in. One table per
// library, holding only the functions VideoDecoder calls.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace engine {

struct AvUtilApi {
    decltype(&av_strerror) strerror;
    decltype(&av_log_set_level) log_set_level;
    decltype(&av_frame_alloc) frame_alloc;
    decltype(&av_frame_free) frame_free;
    decltype(&av_frame_unref) frame_unref;
};

struct AvCodecApi {
    decltype(&avcodec_alloc_context3) alloc_context3;
    decltype(&avcodec_parameters_to_context) parameters_to_context;
    decltype(&avcodec_open2) open2;
    decltype(&avcodec_free_context) free_context;
    decltype(&avcodec_send_packet) send_packet;
    decltype(&avcodec_receive_frame) receive_frame;
    decltype(&av_packet_alloc) packet_alloc;
    decltype(&av_packet_free) packet_free;
    decltype(&av_packet_unref) packet_unref;
};

struct AvFormatApi {
    decltype(&avformat_open_input) open_input;
    decltype(&avformat_find_stream_info) find_stream_info;
    decltype(&av_find_best_stream) find_best_stream;
    decltype(&av_read_frame) read_frame;
    decltype(&avformat_close_input) close_input;
};

struct SwScaleApi {
    decltype(&sws_getCachedContext) getCachedContext;
    decltype(&sws_scale) scale;
    decltype(&sws_freeContext) freeContext;
};

struct FFmpegApi {
    AvUtilApi util;
    AvCodecApi codec;
    AvFormatApi format;
    SwScaleApi sws;
};

// The SONAMEs of the FFmpeg the engine is compiled against (5.1 on Debian 12).
inline constexpr const char* kAvUtilLibrary = "libavutil.so.57";
inline constexpr const char* kAvCodecLibrary = "libavcodec.so.59";
inline constexpr const char* kAvFormatLibrary = "libavformat.so.59";
inline constexpr const char* kSwScaleLibrary = "libswscale.so.6";

// Loads the four libraries and their functions once (thread-safe); nullptr when one of them or of
// its functions is missing, with `why` naming the library. The answer is kept.
const FFmpegApi* LoadFFmpeg(std::string* why = nullptr);

} // namespace engine
