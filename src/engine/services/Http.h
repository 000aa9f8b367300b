#pragma once
// HTTP POST over libcurl's multi interface (loaded by the first request), polled once a frame (input phase), so the frame
// loop never waits for the network. A coroutine awaits a sent request inside an engine::Task
// and resumes in the frame loop when the request has finished; a request that ended in an
// error state makes the await throw an HttpError whose message says what failed.
//
// Outcomes: Success; ConnectionError (the transport failed, also a time-out: 10 s to connect,
// 30 s for the whole request); ProtocolError (an HTTP status of 400 or more); DataProcessingError
// (the body could not be sent or the answer not taken, such as an answer over MaxAnswerBytes).
// Only https addresses are sent to, and plain http only to this machine (127.0.0.0/8, ::1,
// localhost); any other address is refused as a connection error without leaving the machine.
// Certificates are verified and redirects are not followed.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

enum class HttpResult { InProgress = 0, Success, ConnectionError, ProtocolError, DataProcessingError };
const char* Name(HttpResult r);

class HttpError : public std::runtime_error {
  public:
    HttpError(HttpResult result, const std::string& message) : std::runtime_error(message), result_(result) {}
    HttpResult Result() const { return result_; }

  private:
    HttpResult result_;
};

struct HttpState;
struct Curl;

// One request: made, given its body and headers, then sent (once).
class HttpRequest {
  public:
    static constexpr long ConnectTimeoutSeconds = 10;
    static constexpr long TimeoutSeconds = 30;
    static constexpr size_t MaxAnswerBytes = 1 << 20;

    static HttpRequest Post(std::string url);
    void SetBody(std::vector<unsigned char> bytes);
    void SetHeader(std::string name, std::string value);
    const std::string& Url() const;

    // Starts the request; awaiting the result resumes in the frame loop when it has finished.
    struct SendAwaiter {
        std::shared_ptr<HttpState> state;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> h);
        // Throws HttpError for an error state.
        HttpResult await_resume() const;
    };
    SendAwaiter Send();

    HttpResult Result() const;
    long ResponseCode() const;
    const std::string& Error() const;
    const std::string& Answer() const;

  private:
    explicit HttpRequest(std::shared_ptr<HttpState> s) : state_(std::move(s)) {}
    std::shared_ptr<HttpState> state_;
};

// A started coroutine that runs on its own (nothing needs to await it); it resumes in the frame
// loop. An error that escapes it is logged. Done() says whether it has finished.
class Task {
  public:
    struct promise_type {
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Task get_return_object() { return Task(done); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() { *done = true; }
        void unhandled_exception();
    };
    bool Done() const { return *done_; }

  private:
    explicit Task(std::shared_ptr<bool> d) : done_(std::move(d)) {}
    std::shared_ptr<bool> done_;
};

// Whether an address may be sent to (see above); on refusal `why` says so.
bool HttpAddressAllowed(std::string_view url, std::string& why);

class HttpModule : public Module {
  public:
    explicit HttpModule(World& world);
    ~HttpModule() override;
    void BeginFrame() override;
    int Order() const override { return -50; }

    static HttpModule* Find();
    size_t InFlight() const { return running_.size(); }

    void Start(const std::shared_ptr<HttpState>& state);

  private:
    // Kept out of BeginFrame, so that a frame without requests runs only its test.
    [[gnu::noinline]] void Poll();

    const Curl* curl_ = nullptr;
    void* multi_ = nullptr;  // made by the first request
    std::vector<std::shared_ptr<HttpState>> running_;
    std::vector<std::shared_ptr<HttpState>> finished_;  // resumed in the next poll
};

}  // namespace engine
