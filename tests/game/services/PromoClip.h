#pragma once
// A short clip the tests make themselves with libavcodec (MPEG-4 in an AVI file, no sound): each
// frame one solid colour, so what reaches the screen can be told frame by frame.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace promoclip {

struct Rgb {
    int r, g, b;
};

// The colour of frame i: red, then green, then blue, each held for `hold` frames, round again.
inline Rgb ColourOf(int i, int hold) {
    static const Rgb cycle[3] = {{230, 40, 40}, {40, 200, 60}, {40, 70, 230}};
    return cycle[(i / hold) % 3];
}

// Writes the clip to `path`; "" on success, else why not.
inline std::string Encode(const std::filesystem::path& path, int frames = 30, int fps = 30, int w = 160,
                          int h = 120, int hold = 10) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return "no MPEG-4 encoder";
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "avi", path.c_str()) < 0 || !fmt) return "no AVI muxer";
    AVStream* st = avformat_new_stream(fmt, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = w;
    c->height = h;
    c->time_base = {1, fps};
    c->framerate = {fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 10;
    c->bit_rate = 400000;
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    std::string error;
    if (avcodec_open2(c, codec, nullptr) < 0) error = "the encoder does not open";
    if (error.empty()) {
        avcodec_parameters_from_context(st->codecpar, c);
        st->time_base = c->time_base;
        if (avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(fmt, nullptr) < 0)
            error = "cannot write " + path.string();
    }
    AVFrame* f = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    auto flush = [&](AVFrame* in) {
        avcodec_send_frame(c, in);
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(fmt, pkt);
        }
    };
    if (error.empty()) {
        f->format = c->pix_fmt;
        f->width = w;
        f->height = h;
        av_frame_get_buffer(f, 0);
        for (int i = 0; i < frames; ++i) {
            av_frame_make_writable(f);
            Rgb k = ColourOf(i, hold);
            // BT.601 limited range, as the decoder's conversion expects.
            int Y = 16 + (66 * k.r + 129 * k.g + 25 * k.b + 128) / 256;
            int U = 128 + (-38 * k.r - 74 * k.g + 112 * k.b + 128) / 256;
            int V = 128 + (112 * k.r - 94 * k.g - 18 * k.b + 128) / 256;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(Y);
            for (int y = 0; y < h / 2; ++y)
                for (int x = 0; x < w / 2; ++x) {
                    f->data[1][y * f->linesize[1] + x] = static_cast<uint8_t>(U);
                    f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(V);
                }
            f->pts = i;
            flush(f);
        }
        flush(nullptr);
        av_write_trailer(fmt);
    }
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&c);
    if (fmt->pb) avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return error;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace promoclip
