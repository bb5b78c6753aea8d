#pragma once
// libcurl, opened with dlopen the first time a request is made: a launch that fetches nothing (no
// address, --offline, headless) never maps it or the TLS, Kerberos and LDAP libraries it pulls in.
// Only the functions the HTTP worker calls are resolved.
#include <curl/curl.h>

#include <string>

namespace engine {

inline constexpr const char* kCurlLibrary = "libcurl.so.4";

struct CurlApi {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_cleanup) multi_cleanup;
};

// Loads the library and its functions once (curl_global_init included; thread-safe); nullptr when
// the library or one of them is missing, with `why` naming the library. The answer is kept.
const CurlApi* LoadCurl(std::string* why = nullptr);

} // namespace engine
