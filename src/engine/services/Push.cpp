/*
 * Queues push tokens, messages and dependency checks with the number of the frame they were posted
 * in, and hands them out at the start of a later one. The static PushMessaging calls forward to
 * the module of the current world; without one, a check is dropped and an added handler gets id 0.
 * BeginFrame only tests whether there may be work, and DeliverDue adds the install's own token
 * when it falls due and then empties the queues of what is old enough.
 */
#include "engine/services/Push.h"

#include <filesystem>

#include "engine/core/Event.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/services/Device.h"

namespace engine {

namespace {
const bool registered = (RegisterModule([](World& w) { return std::make_unique<PushModule>(w); }), true);
}  // namespace

const char* Name(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::Disabled: return "Disabled";
        case DependencyStatus::Invalid: return "Invalid";
        case DependencyStatus::Missing: return "Missing";
        case DependencyStatus::NoPermission: return "NoPermission";
        case DependencyStatus::NeedsUpdate: return "NeedsUpdate";
        case DependencyStatus::Updating: return "Updating";
        case DependencyStatus::Other: return "Other";
    }
    return "Other";
}

std::optional<PushMode> ParsePushMode(std::string_view text) {
    if (text == "normal") return PushMode::Normal;
    if (text == "no-token") return PushMode::NoToken;
    if (text == "unavailable") return PushMode::Unavailable;
    return std::nullopt;
}

void PushMessaging::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
    if (PushModule* m = PushModule::Find()) m->CheckDependencies(std::move(continuation));
}
int PushMessaging::AddTokenReceived(TokenReceivedHandler handler) {
    PushModule* m = PushModule::Find();
    return m ? m->AddTokenReceived(std::move(handler)) : 0;
}
void PushMessaging::RemoveTokenReceived(int id) {
    if (PushModule* m = PushModule::Find()) m->RemoveTokenReceived(id);
}
int PushMessaging::AddMessageReceived(MessageReceivedHandler handler) {
    PushModule* m = PushModule::Find();
    return m ? m->AddMessageReceived(std::move(handler)) : 0;
}
void PushMessaging::RemoveMessageReceived(int id) {
    if (PushModule* m = PushModule::Find()) m->RemoveMessageReceived(id);
}

PushModule::PushModule(World& world) {
    const Options& o = world.GetOptions();
    // An empty option leaves the choice to headless; text that doesn't parse counts as Normal,
    // even in a headless run.
    mode_ = o.push.empty() ? (o.headless ? PushMode::NoToken : PushMode::Normal)
                           : ParsePushMode(o.push).value_or(PushMode::Normal);
    if (mode_ == PushMode::Unavailable) status_ = DependencyStatus::Missing;
    // Only NoToken holds the token back: in Unavailable mode the status is Missing, but the token
    // still falls due.
    installTokenDue_ = mode_ != PushMode::NoToken;
}

PushModule* PushModule::Find() {
    World* w = World::TryCurrent();
    return w ? w->GetModule<PushModule>() : nullptr;
}

std::string PushModule::InstallToken() {
    const std::string path = (std::filesystem::path(Store::Instance().DataDir()) / TokenFile).string();
    std::string token;
    token = FirstLine(ReadFileBounded(path, MaxSmallDataFileBytes).text);
    // A stored first line of 32 characters or more is used as it is; a shorter one is replaced by
    // a new token.
    if (token.size() >= 32) return token;
    token = Device::RandomHex(32);
    std::string error;
    if (!Device::WritePrivateFile(path, token + "\n", error))
        Log::Warning("The push registration couldn't be kept (" + error + "); this run registers anew");
    return token;
}

void PushModule::DeliverToken(std::string token) { tokens_.emplace_back(Time::FrameCount(), std::move(token)); }
void PushModule::DeliverMessage(PushMessage message) {
    messages_.emplace_back(Time::FrameCount(), std::move(message));
}

void PushModule::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
    pendingChecks_.emplace_back(Time::FrameCount(), std::move(continuation));
}

int PushModule::AddTokenReceived(TokenReceivedHandler handler) {
    return tokenReceived_.Subscribe(
        [h = std::move(handler)](const PushModule& sender, const TokenReceivedEventArgs& e) {
            Guarded("push token handler", [&] { h(sender, e); });
        });
}
void PushModule::RemoveTokenReceived(int id) {
    tokenReceived_.Unsubscribe(id);
}
int PushModule::AddMessageReceived(MessageReceivedHandler handler) {
    return messageReceived_.Subscribe(
        [h = std::move(handler)](const PushModule& sender, const MessageReceivedEventArgs& e) {
            Guarded("push message handler", [&] { h(sender, e); });
        });
}
void PushModule::RemoveMessageReceived(int id) {
    messageReceived_.Unsubscribe(id);
}

void PushModule::BeginFrame() {
    // The usual frame: no listener waits for the install's token and nothing was posted.
    if ((installTokenDue_ && tokenReceived_.HasSubscribers()) || !pendingChecks_.empty() || !tokens_.empty() ||
        !messages_.empty()) [[unlikely]]
        DeliverDue();
}

void PushModule::DeliverDue() {
    // The install's token, once it is due and someone listens.
    if (installTokenDue_ && Time::RealTime() + Time::Tolerance >= TokenDelay && tokenReceived_.HasSubscribers()) {
        // Cleared first, so this token goes out once per run; a handler added afterwards doesn't
        // get it again.
        installTokenDue_ = false;
        // Stamped 0 instead of the current frame, so that takeDue below lets it through in this
        // same call.
        tokens_.emplace_back(0, InstallToken());
    }
    const uint64_t frame = Time::FrameCount();
    // Moves the older entries, in posting order, into a list of their own before a callback runs.
    // A callback may therefore post more without disturbing the walk; its entry carries the
    // current frame and waits. In frame 12, an entry from 11 is taken and one from 12 stays.
    auto takeDue = [frame](auto& queue) {
        std::remove_reference_t<decltype(queue)> due;
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->first < frame) {
                due.push_back(std::move(*it));
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        return due;
    };
    // The status is read at delivery, so a change made since the check was posted is what the
    // continuation sees.
    for (auto& [posted, check] : takeDue(pendingChecks_))
        Guarded("push dependency check", [&, s = status_] { check(s); });
    // Tokens leave the queue even when nobody listens, and are then gone.
    for (auto& [posted, token] : takeDue(tokens_)) tokenReceived_.Raise(*this, TokenReceivedEventArgs{token});
    for (auto& [posted, message] : takeDue(messages_))
        messageReceived_.Raise(*this, MessageReceivedEventArgs{message});
}

}  // namespace engine
