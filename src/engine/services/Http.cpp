/*
 * Sends HTTP POST requests from coroutines without blocking the frame loop, through curl's multi
 * interface. Awaiting Send suspends the coroutine and hands the request's shared state to
 * HttpModule::Start, which either queues a refusal in finished_ or puts a transfer in running_.
 * BeginFrame polls while either list has entries; Poll turns each ended transfer into a result and
 * resumes its coroutine, where await_resume returns the result or throws HttpError. The module's
 * lists share ownership of the state, so the memory curl points into outlives the transfer.
 */
#include "engine/services/Http.h"

#include <algorithm>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/services/Curl.h"

namespace engine {

struct HttpState {
    const Curl* curl = nullptr;  // set once the request is started
    std::string url;
    // curl reads the body from here during the transfer without copying it, so it must not change
    // once the request is started.
    std::vector<unsigned char> body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string answer;
    HttpResult result = HttpResult::InProgress;
    long code = 0;
    std::string error;
    bool sent = false;
    bool answerTooLarge = false;
    // The coroutine suspended on this request. It is taken out of here before it is resumed or
    // destroyed, so one suspension is ended only once.
    std::coroutine_handle<> waiter;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~HttpState() { Release(); }
    // Can be called repeatedly, as both pointers are cleared. They are set only after `curl` is,
    // so a request that was never started doesn't touch the null table. A handle added to the
    // multi handle has to be removed from it first.
    void Release() {
        if (easy) curl->easy_cleanup(easy);
        if (headerList) curl->slist_free_all(headerList);
        easy = nullptr;
        headerList = nullptr;
    }
    void Fail(HttpResult r, std::string message) {
        result = r;
        error = std::move(message);
    }
};

namespace {
const bool registered = (RegisterModule([](World& w) { return std::make_unique<HttpModule>(w); }), true);

// curl calls this for each piece of the answer. Returning a count other than the one offered
// aborts the transfer; answerTooLarge lets Poll tell this abort from other write errors. An answer
// of exactly MaxAnswerBytes still fits.
size_t TakeAnswer(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<HttpState*>(user);
    size_t n = size * count;
    if (s->answer.size() + n > HttpRequest::MaxAnswerBytes) {
        s->answerTooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    s->answer.append(data, n);
    return n;
}

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    int parts = 0;
    unsigned value = 0;
    size_t digits = 0;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            if (digits == 0 || value > 255) return false;
            if (parts == 0 && value != 127) return false;
            ++parts, value = 0, digits = 0;
        } else if (host[i] >= '0' && host[i] <= '9' && digits < 3) {
            value = value * 10 + static_cast<unsigned>(host[i] - '0');
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 4;
}
}  // namespace

const char* Name(HttpResult r) {
    switch (r) {
        case HttpResult::InProgress: return "InProgress";
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::ProtocolError: return "ProtocolError";
        case HttpResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

// Decides from the address as curl itself parses it, so the check and the transfer agree on the
// host. When curl can't be loaded, `why` holds LoadCurl's message and nothing is allowed.
bool HttpAddressAllowed(std::string_view url, std::string& why) {
    const Curl* curl = LoadCurl(why);
    if (!curl) return false;
    CURLU* u = curl->url();
    bool ok = false;
    // With no flags set, curl doesn't guess a scheme, so "example.com" alone is refused as
    // invalid.
    if (curl->url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) {
        why = "'" + std::string(url) + "' is not a valid address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl->url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl->url_get(u, CURLUPART_HOST, &host, 0);
        std::string s = scheme ? scheme : "", h = host ? host : "";
        // These strings were allocated by curl and have to go back through its own free, which
        // accepts null.
        curl->free(scheme);
        curl->free(host);
        if (s == "https" && !h.empty())
            ok = true;
        else if (s == "http" && IsLoopbackHost(h))
            ok = true;
        else
            why = "Refused to send to '" + std::string(url) +
                  "': only https addresses, or http to this machine, are sent to";
    }
    curl->url_cleanup(u);
    return ok;
}

// --- Requests

HttpRequest HttpRequest::Post(std::string url) {
    auto s = std::make_shared<HttpState>();
    s->url = std::move(url);
    return HttpRequest(s);
}
void HttpRequest::SetBody(std::vector<unsigned char> bytes) { state_->body = std::move(bytes); }
void HttpRequest::SetHeader(std::string name, std::string value) {
    state_->headers.emplace_back(std::move(name), std::move(value));
}
const std::string& HttpRequest::Url() const { return state_->url; }
HttpResult HttpRequest::Result() const { return state_->result; }
long HttpRequest::ResponseCode() const { return state_->code; }
const std::string& HttpRequest::Error() const { return state_->error; }
const std::string& HttpRequest::Answer() const { return state_->answer; }

HttpRequest::SendAwaiter HttpRequest::Send() { return SendAwaiter{state_}; }

// Always suspends, so even a refused request takes the same path through await_suspend.
bool HttpRequest::SendAwaiter::await_ready() const noexcept { return false; }

void HttpRequest::SendAwaiter::await_suspend(std::coroutine_handle<> h) {
    state->waiter = h;
    HttpModule* m = HttpModule::Find();
    if (!m) {
        // No frame loop to resume in: finish at once.
        state->Fail(HttpResult::ConnectionError, "Connection error: the game has no network service");
        state->waiter = {};
        // The awaiter lives in the coroutine's frame, which may be gone once resume returns, so
        // nothing here may use `state` after this call.
        h.resume();
        return;
    }
    m->Start(state);
}

HttpResult HttpRequest::SendAwaiter::await_resume() const {
    if (state->result != HttpResult::Success && state->result != HttpResult::InProgress)
        throw HttpError(state->result, state->error);
    return state->result;
}

void Task::promise_type::unhandled_exception() {
    // Called while the exception is being handled, so the bare throw raises it again inside
    // Guarded.
    Guarded("task", [] { throw; });
}

// --- The module

HttpModule::HttpModule(World&) {}

HttpModule::~HttpModule() {
    // Requests still running when the game ends are dropped with the coroutines awaiting them.
    auto drop = [this](const std::shared_ptr<HttpState>& s) {
        // curl wants this order: take the handle out of the multi handle, clean it up, and clean
        // up the multi handle last.
        if (s->easy) curl_->multi_remove_handle(static_cast<CURLM*>(multi_), s->easy);
        s->Release();
        if (auto h = std::exchange(s->waiter, {})) h.destroy();
    };
    for (auto& s : running_) drop(s);
    for (auto& s : finished_) drop(s);
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpModule* HttpModule::Find() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<HttpModule>() : nullptr;
}

// Never resumes the coroutine itself: a refusal is put in finished_ and reported by a later Poll,
// so the caller sees failures and answers arrive the same way.
void HttpModule::Start(const std::shared_ptr<HttpState>& s) {
    std::string why;
    if (s->sent) {
        s->Fail(HttpResult::DataProcessingError, "Data processing error: the request was already sent");
        finished_.push_back(s);
        return;
    }
    s->sent = true;
    if (!HttpAddressAllowed(s->url, why)) {
        s->Fail(HttpResult::ConnectionError, "Connection error: " + why);
        finished_.push_back(s);
        return;
    }
    // curl is loaded by the first request, not at start (HttpAddressAllowed has loaded it).
    if (!multi_) {
        std::string error;
        curl_ = LoadCurl(error);
        multi_ = curl_->multi_init();
    }
    const Curl& curl = *curl_;
    s->curl = curl_;
    CURL* e = curl.easy_init();
    s->easy = e;
    curl.easy_setopt(e, CURLOPT_URL, s->url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_POST, 1L);
    curl.easy_setopt(e, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(s->body.data()));
    curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s->body.size()));
    for (auto& [name, value] : s->headers) s->headerList = curl.slist_append(s->headerList, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip: the header the game sets is the only one it adds.
    s->headerList = curl.slist_append(s->headerList, "Expect:");
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, s->headerList);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, TakeAnswer);
    // curl keeps this raw pointer, and the one to errorBuffer; the entry in running_ keeps the
    // state alive behind them.
    curl.easy_setopt(e, CURLOPT_WRITEDATA, s.get());
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer);
    // Only the original address was checked, so redirects aren't followed. A 302 ends the transfer
    // and, being below 400, is reported as Success with code 302.
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, HttpRequest::ConnectTimeoutSeconds);
    curl.easy_setopt(e, CURLOPT_TIMEOUT, HttpRequest::TimeoutSeconds);
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_PRIVATE, s.get());
    if (curl.multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        s->Fail(HttpResult::ConnectionError, "Connection error: the request could not be started");
        s->Release();
        finished_.push_back(s);
        return;
    }
    running_.push_back(s);
}

void HttpModule::BeginFrame() {
    if (!running_.empty() || !finished_.empty()) [[unlikely]] Poll();  // else no request: nothing to poll
}

void HttpModule::Poll() {
    // What finished at the last poll (or was refused) resumes now, in the frame loop.
    std::vector<std::shared_ptr<HttpState>> resume;
    // Works on a local list, so a coroutine that sends again while being resumed adds to finished_
    // or running_ without disturbing the loop over this one.
    resume.swap(finished_);

    auto* multi = static_cast<CURLM*>(multi_);
    int still = 0;
    // multi_ is still null when every request so far was refused; then there is only the list
    // above to resume.
    if (multi) curl_->multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = multi ? curl_->multi_info_read(multi, &left) : nullptr) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* e = msg->easy_handle;
        auto it = std::find_if(running_.begin(), running_.end(), [e](const auto& s) { return s->easy == e; });
        if (it == running_.end()) continue;
        std::shared_ptr<HttpState> s = *it;
        running_.erase(it);
        // The message belongs to curl and doesn't survive multi_remove_handle, so its result is
        // copied out before that call.
        CURLcode rc = msg->data.result;
        curl_->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &s->code);
        // errorBuffer has the more specific text when curl filled it in; otherwise the general
        // text for the code is used.
        std::string detail = s->errorBuffer[0] ? std::string(s->errorBuffer) : curl_->easy_strerror(rc);
        if (rc == CURLE_OK) {
            // CURLE_OK only means that the exchange went through, so the status decides: 404
            // becomes a ProtocolError, 204 a Success.
            if (s->code >= 400)
                s->Fail(HttpResult::ProtocolError, "Protocol error: HTTP " + std::to_string(s->code) + " from " + s->url);
            else
                s->result = HttpResult::Success;
        } else if (rc == CURLE_WRITE_ERROR || rc == CURLE_READ_ERROR || rc == CURLE_BAD_CONTENT_ENCODING ||
                   rc == CURLE_FILESIZE_EXCEEDED) {
            s->Fail(HttpResult::DataProcessingError,
                    "Data processing error: " +
                        (s->answerTooLarge ? "the answer of " + s->url + " is larger than " +
                                                 std::to_string(HttpRequest::MaxAnswerBytes) + " bytes"
                                           : detail));
        } else {
            s->Fail(HttpResult::ConnectionError, "Connection error: " + detail);
        }
        curl_->multi_remove_handle(multi, e);
        s->Release();
        resume.push_back(std::move(s));
    }
    // Runs after curl's messages are drained, as a resumed coroutine may call Start. The waiter is
    // cleared before resuming, so one stored by a new await on the same request isn't wiped out.
    for (auto& s : resume)
        if (auto h = std::exchange(s->waiter, {})) h.resume();
}

}  // namespace engine
