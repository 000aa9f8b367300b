/*
 * Runs the push token path end to end: PushModule hands over a token, PushNotifyManager takes it,
 * and ApiManager posts it over real HTTP to a server inside the test process. Uploads arrive on
 * the server's threads while the game advances only through Step, so tests step frames until a log
 * line or upload count appears, then a few more to catch surplus work. Where both exist, the
 * server is declared before the TestWorld and so outlives it. Two further tests cover the address
 * rule for HTTP and the lasting device identifier.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "engine/services/Device.h"
#include "engine/services/Http.h"
#include "engine/services/Push.h"
#include "game/services/ApiManager.h"
#include "game/services/PushNotifyManager.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Entity;
using engine::LogLevel;
using engine::PushModule;
using engine::Ref;
using testing_support::TestWorld;

namespace {

// The game server on this machine: records every device-token upload and answers `status`.
class LoopbackServer {
  public:
    struct Upload {
        std::string body;
        std::string contentType;
    };
    // Atomic because the test thread sets it while a handler may be reading it on a server thread.
    std::atomic<int> status{200};

    // The route is registered and the port bound before the listening thread starts, so BaseUrl()
    // is valid from then on. The wait keeps the constructor from returning before requests are
    // accepted, and stop() in the destructor then meets a server that is already running.
    LoopbackServer() {
        server_.Post("/api/Notification/update-device-token", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            uploads_.push_back({req.body, req.get_header_value("Content-Type")});
            res.status = status;
            res.set_content("{}", "application/json");
        });
        // The system picks a free port, so two servers can live side by side, as the failure test
        // needs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets the thread end. The join must come before
    // the members go, since the thread uses them and destroying a joinable std::thread terminates
    // the program.
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Returns a copy made under the lock, so a caller can go through it while further requests
    // arrive.
    std::vector<Upload> Uploads() {
        std::lock_guard lock(mutex_);
        return uploads_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Upload> uploads_;
};

engine::Options Push(const char* mode) {
    engine::Options o;
    o.push = mode;
    return o;
}

// The kept push manager with its uploader, as Boot holds it.
Ref<PushNotifyManager> LoadPushScene(TestWorld& tw, const std::string& baseUrl, const std::string& name = "Boot") {
    // Filled by the builder while the scene loads. A Ref turns false once its component is
    // destroyed, which the test with two managers relies on.
    Ref<PushNotifyManager> manager;
    tw.LoadCodeScene(name, [&](engine::World& w) {
        Entity& e = w.CreateEntity("PushNotifyManager");
        manager = e.AddComponent<PushNotifyManager>();
        e.AddComponent<ApiManager>().BaseUrl = baseUrl;
    });
    return manager;
}

// Frames until `done` holds (the network is real, so real time passes too), at most 5 s.
template <class F>
bool StepUntil(TestWorld& tw, F done) {
    // A steady clock, so a change of the system time can't move the deadline.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // The condition is tested first, so one that already holds costs no frame. A timeout
        // returns false and fails the caller's ASSERT instead of hanging the run.
        if (std::chrono::steady_clock::now() > until) return false;
        tw.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Any error logged in this world makes the result false, even one unrelated to the text.
bool LoggedInfo(TestWorld& tw, const std::string& text) {
    return tw.Logged(text) && tw.ErrorCount() == 0;
}

// A file that can't be opened gives an empty string, which is why the token test asserts that its
// token isn't empty before cutting off the last character.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PushNotifyManager, EachTokenIsUploadedOnceAndNeverShown) {
    LoopbackServer server;
    TestWorld tw(Push("normal"));
    LoadPushScene(tw, server.BaseUrl());
    ASSERT_TRUE(StepUntil(tw, [&] { return tw.Logged("Device Token updated successfully."); }));
    // Ten more frames give a repeated upload the chance to show before the count is taken.
    tw.Step(10);

    const std::string token = ReadFile(std::filesystem::path(tw.DataDir()) / PushModule::TokenFile);
    const std::string id = engine::Device::UniqueIdentifier();
    ASSERT_FALSE(token.empty());
    const std::string installToken = token.substr(0, token.size() - 1);  // the file ends in a line break
    auto uploads = server.Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    // Compared as exact text, so key order and the lack of spaces count too.
    EXPECT_EQ(uploads[0].body, "{\"DeviceId\":\"" + id + "\",\"DeviceToken\":\"" + installToken + "\"}");
    EXPECT_EQ(uploads[0].contentType, "application/json");
    EXPECT_TRUE(LoggedInfo(tw, "Received a push registration token."));

    // The same token again: one upload each time.
    PushModule::Find()->DeliverToken(installToken);
    PushModule::Find()->DeliverToken(installToken);
    // One upload from the start plus two deliveries makes three; an unchanged token is not
    // skipped.
    ASSERT_TRUE(StepUntil(tw, [&] { return server.Uploads().size() == 3; }));
    tw.Step(10);
    EXPECT_EQ(server.Uploads().size(), 3u);

    // The token is in no log line, and nowhere in the store.
    engine::Store::Instance().SetInt("Coin", 1);
    engine::Store::Instance().Save();
    for (const auto& line : tw.Logs()) EXPECT_EQ(line.text.find(installToken), std::string::npos) << line.text;
    EXPECT_EQ(ReadFile(engine::Store::Instance().FilePath()).find(installToken), std::string::npos);
    // The mask keeps only the read bit for others; owner and group bits don't affect the result.
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(tw.DataDir()) / PushModule::TokenFile).permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST(PushNotifyManager, FailedUploadsAreLoggedAndTheGameGoesOn) {
    LoopbackServer server;
    server.status = 500;
    // A port nothing listens on: bound for a moment, then given up.
    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.BaseUrl();
    }
    struct Case {
        std::string baseUrl;
        std::string error;
    } cases[] = {
        {server.BaseUrl(), "Protocol error: HTTP 500"},
        {closed, "Connection error: "},
        {"http://example.com/", "Connection error: Refused to send to 'http://example.com/"},
        {"ftp://127.0.0.1/", "Connection error: Refused to send to 'ftp://127.0.0.1/"},
    };
    for (const Case& c : cases) {
        // A new world for each case starts the error count at zero.
        TestWorld tw;
        LoadPushScene(tw, c.baseUrl);
        PushModule::Find()->DeliverToken("token-of-this-device");
        ASSERT_TRUE(StepUntil(tw, [&] { return tw.ErrorCount() > 0; })) << c.baseUrl;
        EXPECT_TRUE(tw.LoggedContaining(c.error, LogLevel::Error)) << c.baseUrl << ": " << tw.Logs().back().text;
        EXPECT_FALSE(tw.Logged("Failed to update device token."));
        EXPECT_FALSE(tw.LoggedContaining("token-of-this-device", LogLevel::Error));
        // Thirty further frames would reveal a retry, as each failed attempt would add to the
        // single error.
        tw.Step(30);
        EXPECT_EQ(tw.ErrorCount(), 1);
        EXPECT_TRUE(PushNotifyManager::Instance);
    }
    // Only the first case reaches this server. Its upload counts despite the 500 because the
    // handler records the body before it sets the status.
    EXPECT_EQ(server.Uploads().size(), 1u);
}

TEST(PushNotifyManager, ASecondManagerDestroysItselfAndTokensAreHandledOnce) {
    LoopbackServer server;
    TestWorld tw;
    Ref<PushNotifyManager> first = LoadPushScene(tw, server.BaseUrl());
    Ref<PushNotifyManager> copy = LoadPushScene(tw, server.BaseUrl(), "Again");
    tw.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(PushNotifyManager::Instance, first);
    // The destroyed copy must leave no subscription behind, or the token below would be uploaded
    // twice.
    EXPECT_EQ(PushModule::Find()->TokenHandlerCount(), 1u);
    PushModule::Find()->DeliverToken("t");
    ASSERT_TRUE(StepUntil(tw, [&] { return tw.Logged("Device Token updated successfully."); }));
    tw.Step(10);
    EXPECT_EQ(server.Uploads().size(), 1u);

    // Disabled, it listens to nothing.
    first->GetEntity().SetActive(false);
    EXPECT_EQ(PushModule::Find()->TokenHandlerCount(), 0u);
    EXPECT_EQ(PushModule::Find()->MessageHandlerCount(), 0u);
}

TEST(PushNotifyManager, MessagesAndTheDependencyCheckAreOnlyLogged) {
    TestWorld tw(Push("unavailable"));
    LoadPushScene(tw, "https://game.invalid/");
    // Delivered before the test steps its first frame, and in a mode where the dependency check
    // fails; the message must be logged all the same.
    PushModule::Find()->DeliverMessage({"sender-7", {{"kind", "news"}}});
    tw.Step(3);
    EXPECT_TRUE(tw.Logged("Received a new message from: sender-7"));
    EXPECT_TRUE(tw.Logged("Could not resolve all push messaging dependencies: Missing"));
    EXPECT_EQ(tw.ErrorCount(), 1);
    EXPECT_EQ(PushModule::Find()->TokenHandlerCount(), 1u);  // still listening
}

TEST(HttpAddresses, OnlyHttpsOrThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://api.example.com/x", true},      {"http://127.0.0.1:8080/", true},
        {"http://localhost/", true},               {"http://[::1]:9/", true},
        {"http://127.9.9.9/", true},               {"http://example.com/", false},
        {"http://127.0.0.1.example.com/", false}, {"http://10.0.0.1/", false},
        {"file:///etc/passwd", false},             {"ftp://127.0.0.1/", false},
        {"not an address", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(engine::HttpAddressAllowed(c.url, why), c.allowed) << c.url << ": " << why;
    }
}

TEST(DeviceIdentifier, IsMadeOnceAndKept) {
    std::string id;
    {
        TestWorld tw;
        id = engine::Device::UniqueIdentifier();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(engine::Device::UniqueIdentifier(), id);
        // The identifier must come from something that outlasts a run, since a restart of the same
        // install has to give the same 32 characters.
        tw.Restart();
        EXPECT_EQ(engine::Device::UniqueIdentifier(), id);
    }
    TestWorld other;  // another install
    EXPECT_NE(engine::Device::UniqueIdentifier(), id);
}
