/*
 * Decodes a video file on a worker thread into a bounded queue of RGBA pictures stamped with
 * seconds from the first frame. Run opens the file, then reads packets, feeds them to the codec
 * and queues each picture that comes out, sleeping while the queue is full. The owner polls
 * TakeDue with its playback time, which frees space and wakes the worker. The mutex guards the
 * queue and the error text, and the destructor stops and joins the worker.
 */
#include "engine/video/VideoDecoder.h"

#include <SDL_thread.h>

#include "engine/video/FFmpegLibrary.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// FFmpeg's objects, released whichever way the worker leaves.
struct AvFile {
    const FFmpegApi& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    explicit AvFile(const FFmpegApi& api) : av(api) {}
    // Early returns from Run leave some of these null, which FFmpeg's free functions accept.
    ~AvFile() {
        av.sws.freeContext(scale);
        av.codec.packet_free(&packet);
        av.util.frame_free(&frame);
        av.codec.free_context(&codec);
        av.format.close_input(&format);
    }
    std::string Error(int code) const {
        char buf[AV_ERROR_MAX_STRING_SIZE] = {};
        av.util.strerror(code, buf, sizeof buf);
        return buf;
    }
};

} // namespace

// A queue length of 0 is raised to 1, since with no room at all the worker would wait forever on
// its first picture.
VideoDecoder::VideoDecoder(std::filesystem::path file, int maxSide, size_t queued)
    : file_(std::move(file)), maxSide_(maxSide), maxQueued_(std::max<size_t>(queued, 1)) {
    worker_ = std::thread([this] {
        Run();
        // Not an SDL thread: what SDL kept for it (its error text, set by library loading and
        // picture decoding) goes with it.
        SDL_TLSCleanup();
    });
}

VideoDecoder::~VideoDecoder() {
    stop_ = true;
    {
        // Taking the lock after setting `stop_` closes a gap: a worker that has just found the
        // queue full but is not yet asleep would otherwise miss the wake-up, and the join below
        // would hang.
        std::lock_guard<std::mutex> lock(mutex_);
        space_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
}

std::string VideoDecoder::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

// Takes `mutex_`, so it must not be called with that lock held; `deliver` makes its calls before
// locking.
void VideoDecoder::Fail(std::string why) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(why);
    state_ = State::Failed;
}

// Hands out the newest due frame and drops older ones, so a slow caller skips pictures instead of
// lagging. With frames at 0.00, 0.04 and 0.08 and `seconds` 0.05, `out` ends as the 0.04 frame and
// 0.08 stays queued. When nothing is due, `out` is untouched.
bool VideoDecoder::TakeDue(double seconds, VideoFrame& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool got = false;
    while (!frames_.empty() && frames_.front().seconds <= seconds) {
        out = std::move(frames_.front());
        frames_.pop_front();
        got = true;
    }
    if (got) space_.notify_all();
    return got;
}

// Both conditions are needed: the worker can reach Ended while its last pictures still wait to be
// taken.
bool VideoDecoder::drained() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Ended && frames_.empty();
}

void VideoDecoder::Run() {
    std::string why;
    const FFmpegApi* api = LoadFFmpeg(&why); // on the worker: the frame thread never waits for it
    if (!api) {
        libraryMissing_ = true;
        return Fail(why);
    }
    const FFmpegApi& av = *api;
    AvFile f(av);
    av.util.log_set_level(AV_LOG_QUIET); // a damaged file is reported once, by the caller
    int rc = av.format.open_input(&f.format, file_.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail("not a video file FFmpeg can open (" + f.Error(rc) + ")");
    if ((rc = av.format.find_stream_info(f.format, nullptr)) < 0)
        return Fail("no stream information (" + f.Error(rc) + ")");
    const AVCodec* codec = nullptr;
    int stream = av.format.find_best_stream(f.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return Fail("no video stream that can be decoded");
    AVStream* st = f.format->streams[stream];
    f.codec = av.codec.alloc_context3(codec);
    if (!f.codec || av.codec.parameters_to_context(f.codec, st->codecpar) < 0)
        return Fail("the video's codec cannot be set up");
    // Has to be set before open2, which sets up the codec's threading.
    f.codec->thread_count = 1;
    if ((rc = av.codec.open2(f.codec, codec, nullptr)) < 0) return Fail("the codec does not open (" + f.Error(rc) + ")");
    int srcW = f.codec->width, srcH = f.codec->height;
    if (srcW <= 0 || srcH <= 0 || srcW > 8192 || srcH > 8192) return Fail("the video's picture size is impossible");
    // Shrinks to fit `maxSide_` but never enlarges: 1024x512 with a limit of 512 gives 0.5 and
    // 512x256. A very thin picture keeps at least one pixel a side, as 4096x1 at a limit of 1024
    // would otherwise round down to height 0.
    double fit = std::min(1.0, static_cast<double>(maxSide_) / std::max(srcW, srcH));
    int outW = std::max(1, static_cast<int>(srcW * fit)), outH = std::max(1, static_cast<int>(srcH * fit));
    f.frame = av.util.frame_alloc();
    f.packet = av.codec.packet_alloc();
    if (!f.frame || !f.packet) return Fail("out of memory");
    double timeBase = av_q2d(st->time_base);
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    // Seconds per frame, used for frames without a timestamp: a rate of 25/1 gives 0.04, and no
    // usable rate falls back to 30 frames a second.
    double step = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
    int index = 0;
    double firstPts = -1;

    // Hands one decoded picture over; false when stopping.
    auto deliver = [&]() -> bool {
        if (f.frame->width != srcW || f.frame->height != srcH || f.frame->format < 0) {
            Fail("the picture size changes inside the video");
            return false;
        }
        // Returns the same context while the formats and sizes match and replaces it when the
        // pixel format changes, so the result must be stored back.
        f.scale = av.sws.getCachedContext(f.scale, srcW, srcH, static_cast<AVPixelFormat>(f.frame->format), outW, outH,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!f.scale) {
            Fail("the picture cannot be converted");
            return false;
        }
        VideoFrame out;
        out.picture = Image(outW, outH, Image::Format::RGBA);
        // RGBA is packed into a single plane, so only the first of the four plane slots is used.
        uint8_t* dst[4] = {out.picture.pixels().data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {out.picture.pitch(), 0, 0, 0};
        av.sws.scale(f.scale, f.frame->data, f.frame->linesize, 0, srcH, dst, dstStride);
        int64_t pts = f.frame->best_effort_timestamp;
        // Times count from the first frame: if that is stamped 1.0 s, a frame at 3.0 s is due at
        // 2.0. Without timestamps at 25 frames a second, index 3 gives 0.12.
        double t = pts != AV_NOPTS_VALUE ? pts * timeBase : index * step;
        if (firstPts < 0) firstPts = t;
        out.seconds = std::max(0.0, t - firstPts);
        out.index = index++;
        width_ = outW;
        height_ = outH;
        // Locked only now, so the slow scaling above does not hold up TakeDue.
        std::unique_lock<std::mutex> lock(mutex_);
        space_.wait(lock, [&] { return stop_ || frames_.size() < maxQueued_; });
        if (stop_) return false;
        frames_.push_back(std::move(out));
        if (state_ == State::Opening) state_ = State::Playing;
        return true;
    };
    // Every frame the decoder has ready; false when stopping or failed.
    auto drain = [&]() -> bool {
        while (true) {
            int r = av.codec.receive_frame(f.codec, f.frame);
            // EAGAIN means the decoder wants another packet, EOF that it is fully flushed; neither
            // is an error.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) {
                Fail("a frame does not decode (" + f.Error(r) + ")");
                return false;
            }
            bool ok = deliver();
            av.util.frame_unref(f.frame);
            if (!ok) return false;
        }
    };

    int badPackets = 0;
    while (!stop_) {
        rc = av.format.read_frame(f.format, f.packet);
        if (rc < 0) break; // the end, or a cut file: what decoded so far still plays
        if (f.packet->stream_index == stream) {
            int s = av.codec.send_packet(f.codec, f.packet);
            // The count is never reset by good packets: eight bad ones in the whole file are
            // tolerated and the ninth gives up.
            if (s < 0 && s != AVERROR(EAGAIN) && ++badPackets > 8) {
                av.codec.packet_unref(f.packet);
                return Fail("the video does not decode (" + f.Error(s) + ")");
            }
        }
        av.codec.packet_unref(f.packet);
        if (!drain()) return;
    }
    if (stop_) return;
    // A null packet tells the decoder no more input follows, so it releases the frames it was
    // holding back for reordering.
    av.codec.send_packet(f.codec, nullptr);
    if (!drain()) return;
    if (index == 0) return Fail("the file holds no picture that decodes");
    state_ = State::Ended;
}

} // namespace engine
