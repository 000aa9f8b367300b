#pragma once
// The libcurl functions the HTTP requests call, looked up the first time a request is checked or
// sent: a run that sends nothing never loads curl and the libraries it pulls in. The names drop
// curl's "curl_" (some of curl's names are also macros).
#include <curl/curl.h>

#include <string>

namespace engine {

struct Curl {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_free) free;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
};

// libcurl, loaded and set up on the first call; null when it can't be, with `error` saying what
// is missing (the same on every later call).
const Curl* LoadCurl(std::string& error);

}  // namespace engine
