/*
 * Looks up libcurl's functions at run time and hands them out as one table of pointers, or null
 * with the reason in `error`. LoadCurl goes through LoadOnce to Load, which has Bind fill the
 * table and then sets curl up before a caller gets it.
 */
#include "engine/services/Curl.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// The file name of curl's library: its interface has kept this version since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

// The names are plain strings looked up at run time, so the compiler can't notice one paired with
// the wrong field. A new curl function needs a field in Curl and a line here.
void Bind(SharedLibrary& library, Curl& table) {
    library.Bind("curl_global_init", table.global_init);
    library.Bind("curl_free", table.free);
    library.Bind("curl_easy_init", table.easy_init);
    library.Bind("curl_easy_setopt", table.easy_setopt);
    library.Bind("curl_easy_getinfo", table.easy_getinfo);
    library.Bind("curl_easy_strerror", table.easy_strerror);
    library.Bind("curl_easy_cleanup", table.easy_cleanup);
    library.Bind("curl_slist_append", table.slist_append);
    library.Bind("curl_slist_free_all", table.slist_free_all);
    library.Bind("curl_multi_init", table.multi_init);
    library.Bind("curl_multi_add_handle", table.multi_add_handle);
    library.Bind("curl_multi_remove_handle", table.multi_remove_handle);
    library.Bind("curl_multi_perform", table.multi_perform);
    library.Bind("curl_multi_info_read", table.multi_info_read);
    library.Bind("curl_multi_cleanup", table.multi_cleanup);
    library.Bind("curl_url", table.url);
    library.Bind("curl_url_set", table.url_set);
    library.Bind("curl_url_get", table.url_get);
    library.Bind("curl_url_cleanup", table.url_cleanup);
}

Curl* Load(std::string& error) {
    Curl* curl = BindTable<Curl, Bind>(kLibrary, error);
    // curl's global set-up has to come before its other functions are used, so it is done before
    // the table is handed on.
    if (curl) curl->global_init(CURL_GLOBAL_DEFAULT);
    return curl;
}

}  // namespace

const Curl* LoadCurl(std::string& error) {
    const Curl* curl = LoadOnce<Curl, Load>(error);
    if (!curl) error = "the network library couldn't be loaded: " + error;
    return curl;
}

}  // namespace engine
