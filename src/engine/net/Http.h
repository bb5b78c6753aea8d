#pragma once
// engine/net: fetching over HTTP with libcurl, and decoding fetched images. Uses core/ and draw/
// (the decoded pixels are a draw/Image).
//
// One worker thread drives every transfer through libcurl's multi interface; the frame thread only
// queues requests and, in the service's Update, hands finished ones to their callbacks, so a
// callback always runs on the main thread at a frame boundary and never inside Get. Every transfer
// is held to its limits: connect and total time, a body size (checked against Content-Length and
// again as bytes arrive), at most a few redirects and only to http or https, and only http/https
// at all. Any status but 200 is a failure (libcurl reports a 404 as a finished transfer).
// Destroying the client abandons what is in flight: the worker is woken and joined at once, so exit
// never waits for a slow server. libcurl is loaded by the worker on the first request
// (CurlLibrary.h); without it every request fails at once, naming the library.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct CurlApi;

struct HttpLimits {
    size_t maxBytes = 256 * 1024;
    long connectMs = 3000;
    long totalMs = 10000;
    int maxRedirects = 3;
};

struct HttpResult {
    bool ok = false;
    long status = 0;     // the last HTTP status seen (0 when none arrived)
    std::string body;    // the whole body when ok
    std::string error;   // why it failed: one short line, naming the host only
    std::string host;    // the address's host, for log lines
    std::shared_ptr<void> payload; // what the request's worker step made of the body, if any
};

struct HttpRequest {
    std::string url;
    HttpLimits limits;
    // Run on the worker once a body has arrived whole with status 200 (decoding, writing a cache
    // file): it may turn the result into a failure (ok = false, error set) or fill `payload`.
    std::function<void(HttpResult&)> onWorker;
    std::function<void(HttpResult&)> done; // on the main thread, in a later frame
};

// "https://user@Example.COM:8080/x" -> "example.com"; "" when there is none.
std::string HostOf(const std::string& url);

class HttpClient : public WorldService {
  public:
    explicit HttpClient(World& world);
    ~HttpClient() override;

    // Queues a transfer; its `done` runs in a later frame's Update. Returns its id.
    uint64_t Get(HttpRequest request);
    // Its callback will not run (a transfer in flight is dropped by the worker).
    void Cancel(uint64_t id);
    void Update(float dt) override;

    size_t inFlight() const;
    // Stops the worker now (what the destructor does); later requests fail at once.
    void Shutdown();
    // How long the last Shutdown took to join the worker, in milliseconds.
    double lastShutdownMs() const { return shutdownMs_; }

    struct Job; // one transfer (Http.cpp)

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<Job>> queued_;   // not yet picked up by the worker
    std::vector<std::shared_ptr<Job>> finished_; // for the main thread
    std::vector<std::shared_ptr<Job>> live_;     // every job not yet handed over
    std::vector<std::shared_ptr<Job>> batch_;
    std::atomic<bool> stop_{false};
    std::string unavailable_;         // why libcurl cannot be used, once the worker found out
    const CurlApi* curl_ = nullptr;   // set with multi_
    void* multi_ = nullptr; // CURLM*, woken by Get and Shutdown
    std::thread worker_;
    uint64_t nextId_ = 1;
    double shutdownMs_ = 0;
};

} // namespace engine
