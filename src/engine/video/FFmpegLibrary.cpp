/*
 * Fills a table of FFmpeg function pointers from four shared libraries and hands out one copy
 * shared by the whole process. LoadFFmpeg is the way in: its first call runs Load, which binds the
 * libraries one after another and stops at the first that reports a problem. Callers get either a
 * complete table or null, since a partly filled one stays behind the reason text.
 */
#include "engine/video/FFmpegLibrary.h"

#include <mutex>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

struct Loaded {
    FFmpegApi api{};
    std::string why; // empty when loaded
};

Loaded Load() {
    Loaded l;
    FFmpegApi& a = l.api;
    // Each library loads the ones below it; naming them in that order makes a missing one clear.
    SharedLibrary util(kAvUtilLibrary);
    util(a.util.strerror, "av_strerror");
    util(a.util.log_set_level, "av_log_set_level");
    util(a.util.frame_alloc, "av_frame_alloc");
    util(a.util.frame_free, "av_frame_free");
    util(a.util.frame_unref, "av_frame_unref");
    // The lookups above are checked together here. An early return leaves the later tables null
    // from `api{}`, and the non-empty `why` keeps LoadFFmpeg from handing them out.
    if (!(l.why = util.why()).empty()) return l;
    SharedLibrary sws(kSwScaleLibrary);
    sws(a.sws.getCachedContext, "sws_getCachedContext");
    sws(a.sws.scale, "sws_scale");
    sws(a.sws.freeContext, "sws_freeContext");
    if (!(l.why = sws.why()).empty()) return l;
    SharedLibrary codec(kAvCodecLibrary);
    codec(a.codec.alloc_context3, "avcodec_alloc_context3");
    codec(a.codec.parameters_to_context, "avcodec_parameters_to_context");
    codec(a.codec.open2, "avcodec_open2");
    codec(a.codec.free_context, "avcodec_free_context");
    codec(a.codec.send_packet, "avcodec_send_packet");
    codec(a.codec.receive_frame, "avcodec_receive_frame");
    codec(a.codec.packet_alloc, "av_packet_alloc");
    codec(a.codec.packet_free, "av_packet_free");
    codec(a.codec.packet_unref, "av_packet_unref");
    if (!(l.why = codec.why()).empty()) return l;
    SharedLibrary format(kAvFormatLibrary);
    format(a.format.open_input, "avformat_open_input");
    format(a.format.find_stream_info, "avformat_find_stream_info");
    format(a.format.find_best_stream, "av_find_best_stream");
    format(a.format.read_frame, "av_read_frame");
    format(a.format.close_input, "avformat_close_input");
    l.why = format.why();
    return l;
}

} // namespace

const FFmpegApi* LoadFFmpeg(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    // `why` is written only on failure, so a caller's string keeps its old content on success.
    if (!loaded.why.empty() && why) *why = loaded.why;
    // Points into the static above, so callers share it and must not free it.
    return loaded.why.empty() ? &loaded.api : nullptr;
}

} // namespace engine
