#include "engine/net/CurlLibrary.h"

#include <mutex>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

struct Loaded {
    CurlApi api{};
    bool ok = false;
    std::string why;
};

Loaded Load() {
    Loaded l;
    SharedLibrary resolve(kCurlLibrary);
    CurlApi& a = l.api;
    resolve(a.global_init, "curl_global_init");
    resolve(a.easy_init, "curl_easy_init");
    resolve(a.easy_setopt, "curl_easy_setopt");
    resolve(a.easy_getinfo, "curl_easy_getinfo");
    resolve(a.easy_strerror, "curl_easy_strerror");
    resolve(a.easy_cleanup, "curl_easy_cleanup");
    resolve(a.multi_init, "curl_multi_init");
    resolve(a.multi_add_handle, "curl_multi_add_handle");
    resolve(a.multi_remove_handle, "curl_multi_remove_handle");
    resolve(a.multi_perform, "curl_multi_perform");
    resolve(a.multi_info_read, "curl_multi_info_read");
    resolve(a.multi_poll, "curl_multi_poll");
    resolve(a.multi_wakeup, "curl_multi_wakeup");
    resolve(a.multi_cleanup, "curl_multi_cleanup");
    if (!resolve.why().empty()) {
        // Left mapped: unloading a library that half-resolved buys nothing at this point.
        l.why = resolve.why();
        return l;
    }
    if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.why = std::string(kCurlLibrary) + " does not start";
        return l;
    }
    l.ok = true;
    return l;
}

} // namespace

const CurlApi* LoadCurl(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace engine
