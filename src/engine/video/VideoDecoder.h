#pragma once
// engine/video: playing a video file, and textures made from pixels in memory. Uses core/ and
// draw/.
//
// A video file decoded on a worker with FFmpeg (libavformat, libavcodec, libswscale): frames come
// out as RGBA pictures no larger than maxSide, each with its time, into a short queue the frame
// thread takes them from in order. Only the picture is decoded; sound is left alone. A file that
// cannot be opened or decoded ends the decoder with a reason. FFmpeg is loaded by the first
// decoder's worker (FFmpegLibrary.h); without it every decoder fails, naming the library, and the
// file is not to blame. Destroying it stops the worker at once.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/draw/Image.h"

namespace engine {

struct VideoFrame {
    Image picture;       // RGBA
    double seconds = 0;  // when it is due, from the start
    int index = 0;       // 0 for the first frame
};

class VideoDecoder {
  public:
    // Starts decoding at once, on its own thread.
    explicit VideoDecoder(std::filesystem::path file, int maxSide = 1024, size_t queued = 6);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    enum class State { Opening, Playing, Ended, Failed };
    State state() const { return state_; }
    std::string error() const;
    // Failed because FFmpeg could not be loaded, not because of the file.
    bool libraryMissing() const { return libraryMissing_; }
    int width() const { return width_; }   // of the pictures given out, once Playing
    int height() const { return height_; }

    // The latest frame due at `seconds`, moved out (earlier due ones are dropped); false when none
    // is due yet (or none is left).
    bool TakeDue(double seconds, VideoFrame& out);
    // True once every frame has been handed out and the file has ended.
    bool drained() const;

  private:
    void Run();
    void Fail(std::string why);

    std::filesystem::path file_;
    int maxSide_;
    size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable space_;
    std::deque<VideoFrame> frames_;
    std::string error_;
    std::atomic<State> state_{State::Opening};
    std::atomic<int> width_{0}, height_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> libraryMissing_{false};
    std::thread worker_;
};

} // namespace engine
