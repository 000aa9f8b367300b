#include "engine/services/Curl.h"

#include <memory>

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// The file name of curl's library: its interface has kept this version since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

std::unique_ptr<Curl> Load(std::string& error) {
    auto c = std::make_unique<Curl>();
    SharedLibrary lib(kLibrary);
    lib.Bind("curl_global_init", c->global_init);
    lib.Bind("curl_free", c->free);
    lib.Bind("curl_easy_init", c->easy_init);
    lib.Bind("curl_easy_setopt", c->easy_setopt);
    lib.Bind("curl_easy_getinfo", c->easy_getinfo);
    lib.Bind("curl_easy_strerror", c->easy_strerror);
    lib.Bind("curl_easy_cleanup", c->easy_cleanup);
    lib.Bind("curl_slist_append", c->slist_append);
    lib.Bind("curl_slist_free_all", c->slist_free_all);
    lib.Bind("curl_multi_init", c->multi_init);
    lib.Bind("curl_multi_add_handle", c->multi_add_handle);
    lib.Bind("curl_multi_remove_handle", c->multi_remove_handle);
    lib.Bind("curl_multi_perform", c->multi_perform);
    lib.Bind("curl_multi_info_read", c->multi_info_read);
    lib.Bind("curl_multi_cleanup", c->multi_cleanup);
    lib.Bind("curl_url", c->url);
    lib.Bind("curl_url_set", c->url_set);
    lib.Bind("curl_url_get", c->url_get);
    lib.Bind("curl_url_cleanup", c->url_cleanup);
    if (!lib.Ok()) {
        error = lib.Error();
        return nullptr;
    }
    c->global_init(CURL_GLOBAL_DEFAULT);
    return c;
}

}  // namespace

const Curl* LoadCurl(std::string& error) {
    static std::string loadError;
    static const std::unique_ptr<Curl> curl = Load(loadError);
    if (!curl) error = "the network library couldn't be loaded: " + loadError;
    return curl.get();
}

}  // namespace engine
