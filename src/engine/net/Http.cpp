#include "engine/net/Http.h"

#include <SDL_thread.h>

#include "engine/net/CurlLibrary.h"

#include <algorithm>
#include <chrono>

namespace engine {

struct HttpClient::Job {
    uint64_t id = 0;
    HttpRequest request;
    HttpResult result;
    CURL* easy = nullptr;
    std::atomic<bool> cancelled{false};
    bool tooBig = false;
};

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<HttpClient::Job*>(user);
    size_t n = size * count;
    if (job->cancelled || job->result.body.size() + n > job->request.limits.maxBytes) {
        job->tooBig = !job->cancelled;
        return 0; // libcurl ends the transfer with a write error
    }
    job->result.body.append(data, n);
    return n;
}

std::string KiB(size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

// Why a finished transfer failed, or "" when it did not. Never the address: it may carry a token.
std::string Failure(const CurlApi& curl, HttpClient::Job& job, CURLcode code) {
    long status = 0;
    curl.easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    job.result.status = status;
    if (job.tooBig || code == CURLE_FILESIZE_EXCEEDED)
        return "the answer is larger than " + KiB(job.request.limits.maxBytes);
    if (code == CURLE_OPERATION_TIMEDOUT) return "no answer in time (" + std::string(curl.easy_strerror(code)) + ")";
    if (code == CURLE_TOO_MANY_REDIRECTS) return "more than " + std::to_string(job.request.limits.maxRedirects) + " redirects";
    if (code == CURLE_UNKNOWN_OPTION) return std::string(kCurlLibrary) + " is too old to limit transfers to http and https";
    if (code == CURLE_UNSUPPORTED_PROTOCOL) return "a redirect to an address that is not http or https";
    if (code != CURLE_OK) return curl.easy_strerror(code);
    if (status != 200) return "HTTP status " + std::to_string(status);
    return "";
}

} // namespace

std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        authority = authority.substr(0, close == std::string::npos ? close : close + 1);
    } else if (size_t colon = authority.find(':'); colon != std::string::npos) {
        authority.erase(colon);
    }
    std::transform(authority.begin(), authority.end(), authority.begin(), Lower);
    return authority;
}

HttpClient::HttpClient(World&) {}

HttpClient::~HttpClient() { Shutdown(); }

uint64_t HttpClient::Get(HttpRequest request) {
    auto job = std::make_shared<Job>();
    job->id = nextId_++;
    job->result.host = HostOf(request.url);
    job->request = std::move(request);
    live_.push_back(job);
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_ || !unavailable_.empty()) {
        job->result.error = stop_ ? "the game is closing" : unavailable_;
        finished_.push_back(job);
        return job->id;
    }
    // The first request starts the worker, which loads libcurl: a launch that asks for nothing runs
    // no thread and maps no library, and the frame thread never waits for the loading.
    if (!worker_.joinable()) worker_ = std::thread([this] {
        Run();
        // Not an SDL thread: what SDL kept for it (its error text, set by library loading and
        // picture decoding) goes with it.
        SDL_TLSCleanup();
    });
    queued_.push_back(job);
    wake_.notify_one();
    if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    return job->id;
}

void HttpClient::Cancel(uint64_t id) {
    for (auto& j : live_)
        if (j->id == id) j->cancelled = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
}

size_t HttpClient::inFlight() const {
    size_t n = 0;
    for (auto& j : live_)
        if (!j->cancelled) ++n;
    return n;
}

void HttpClient::Update(float) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finished_.empty()) return;
        batch_.swap(finished_);
    }
    for (auto& job : batch_) {
        live_.erase(std::remove(live_.begin(), live_.end(), job), live_.end());
        if (!job->cancelled && job->request.done) job->request.done(job->result);
    }
    batch_.clear();
}

void HttpClient::Shutdown() {
    auto start = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        wake_.notify_one();
        if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    }
    if (worker_.joinable()) worker_.join();
    if (multi_) {
        curl_->multi_cleanup(static_cast<CURLM*>(multi_));
        multi_ = nullptr;
    }
    shutdownMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void HttpClient::Run() {
    std::string why;
    const CurlApi* api = LoadCurl(&why);
    CURLM* multi = api ? api->multi_init() : nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!multi) {
            // No libcurl: every request, now and later, fails at once with the reason.
            unavailable_ = api ? std::string(kCurlLibrary) + " cannot start a transfer" : why;
            for (auto& job : queued_) {
                job->result.error = unavailable_;
                finished_.push_back(job);
            }
            queued_.clear();
            return;
        }
        curl_ = api;
        multi_ = multi;
    }
    const CurlApi& curl = *api;
    std::vector<std::shared_ptr<Job>> active;
    auto finish = [&](const std::shared_ptr<Job>& job, CURLcode code) {
        job->result.error = Failure(curl, *job, code);
        job->result.ok = job->result.error.empty();
        if (!job->result.ok) job->result.body.clear();
        curl.multi_remove_handle(multi, job->easy);
        curl.easy_cleanup(job->easy);
        job->easy = nullptr;
        if (job->result.ok && job->request.onWorker && !job->cancelled) job->request.onWorker(job->result);
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(job);
    };
    while (!stop_) {
        std::vector<std::shared_ptr<Job>> fresh;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (active.empty() && queued_.empty()) wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
            if (stop_) break;
            fresh.swap(queued_);
        }
        for (auto& job : fresh) {
            CURL* e = curl.easy_init();
            job->easy = e;
            const HttpLimits& l = job->request.limits;
            curl.easy_setopt(e, CURLOPT_URL, job->request.url.c_str());
            curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl.easy_setopt(e, CURLOPT_QUICK_EXIT, 1L); // never wait on a name lookup when abandoning
            // The library is whichever is installed: one too old to hold these sends nothing.
            bool held = curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                        curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
            curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, l.maxRedirects > 0 ? 1L : 0L);
            curl.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(l.maxRedirects));
            curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, l.connectMs);
            curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, l.totalMs);
            curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
            curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, Write);
            curl.easy_setopt(e, CURLOPT_WRITEDATA, job.get());
            curl.easy_setopt(e, CURLOPT_PRIVATE, job.get());
            curl.easy_setopt(e, CURLOPT_USERAGENT, "Quiver");
            if (job->cancelled || !held) {
                finish(job, held ? CURLE_ABORTED_BY_CALLBACK : CURLE_UNKNOWN_OPTION);
                continue;
            }
            curl.multi_add_handle(multi, e);
            active.push_back(job);
        }
        int running = 0;
        curl.multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl.multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(), [&](auto& j) { return j->easy == m->easy_handle; });
            if (it == active.end()) continue;
            std::shared_ptr<Job> job = *it;
            active.erase(it);
            finish(job, m->data.result);
        }
        for (size_t i = 0; i < active.size();) {
            if (active[i]->cancelled) {
                finish(active[i], CURLE_ABORTED_BY_CALLBACK);
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (!active.empty()) curl.multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    // Closing: whatever is in flight is dropped unanswered.
    for (auto& job : active) {
        curl.multi_remove_handle(multi, job->easy);
        curl.easy_cleanup(job->easy);
        job->easy = nullptr;
    }
}

} // namespace engine
