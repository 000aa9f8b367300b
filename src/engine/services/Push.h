#pragma once
// The push-messaging service: an asynchronous dependency check, and the token-received and
// message-received events with add and remove of a handler. Every answer comes at the start of
// a later frame, on the main thread.
//
// The registration token is made once at random and kept in the data folder (push-token,
// readable by the owner only); it is delivered TokenDelay real seconds after start, or as soon
// as a handler is added after that. The mode (--push) decides: normal (the token comes), no-token
// (it never comes, so scripted runs never reach the game server; the default headless) and
// unavailable (the dependency check reports Missing). Tests deliver tokens and messages.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

enum class DependencyStatus { Available = 0, Disabled, Invalid, Missing, NoPermission, NeedsUpdate, Updating, Other };
const char* Name(DependencyStatus s);

struct PushMessage {
    std::string From;
    std::map<std::string, std::string> Data;
};
struct TokenReceivedEventArgs {
    std::string Token;
};
struct MessageReceivedEventArgs {
    PushMessage Message;
};

class PushModule;
using TokenReceivedHandler = std::function<void(const PushModule& sender, const TokenReceivedEventArgs& e)>;
using MessageReceivedHandler = std::function<void(const PushModule& sender, const MessageReceivedEventArgs& e)>;

enum class PushMode { Normal = 0, NoToken, Unavailable };
// "normal", "no-token", "unavailable".
std::optional<PushMode> ParsePushMode(std::string_view text);

// The calls the game makes.
class PushMessaging {
  public:
    // The continuation runs in a later frame with the status.
    static void CheckDependencies(std::function<void(DependencyStatus)> continuation);
    // Ids for removal; removing an unknown id does nothing.
    static int AddTokenReceived(TokenReceivedHandler handler);
    static void RemoveTokenReceived(int id);
    static int AddMessageReceived(MessageReceivedHandler handler);
    static void RemoveMessageReceived(int id);
};

class PushModule : public Module {
  public:
    static constexpr double TokenDelay = 0.5;  // real seconds after start
    static constexpr const char* TokenFile = "push-token";

    explicit PushModule(World& world);
    void BeginFrame() override;
    static PushModule* Find();

    // --- Tests: the next frame delivers these.
    void DeliverToken(std::string token);
    void DeliverMessage(PushMessage message);
    void SetDependencyStatus(DependencyStatus s) { status_ = s; }
    // The install's token (made and kept the first time it is asked for).
    std::string InstallToken();
    size_t TokenHandlerCount() const { return tokenReceived_.SubscriberCount(); }
    size_t MessageHandlerCount() const { return messageReceived_.SubscriberCount(); }

    // --- Internal: the calls of PushMessaging.
    void CheckDependencies(std::function<void(DependencyStatus)> continuation);
    int AddTokenReceived(TokenReceivedHandler handler);
    void RemoveTokenReceived(int id);
    int AddMessageReceived(MessageReceivedHandler handler);
    void RemoveMessageReceived(int id);

  private:
    // The install's token once it is due, then what was posted before this frame. Kept out of
    // BeginFrame, so that a frame with nothing to hand out runs only the few checks before it.
    [[gnu::noinline]] void DeliverDue();

    PushMode mode_;
    DependencyStatus status_ = DependencyStatus::Available;
    bool installTokenDue_;
    std::vector<std::pair<uint64_t, std::string>> tokens_;      // frame posted, token
    std::vector<std::pair<uint64_t, PushMessage>> messages_;    // frame posted, message
    std::vector<std::pair<uint64_t, std::function<void(DependencyStatus)>>> pendingChecks_;
    // Each handler runs guarded, so a failing one ends only itself.
    Signal<const PushModule&, const TokenReceivedEventArgs&> tokenReceived_;
    Signal<const PushModule&, const MessageReceivedEventArgs&> messageReceived_;
};

}  // namespace engine
