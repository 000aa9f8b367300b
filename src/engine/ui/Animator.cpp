/*
 * Plays keyframed clips on an entity and its children, and runs a small state machine that chooses
 * the clip. Clips loaded from JSON are checked first, so playback can rely on known properties,
 * value counts and key order. In each frame the module advances the Animators and then the
 * Animation players; both pass the time step to a ClipPlayback, which samples the curves and fires
 * the events passed on the way. An event's action may restart or disable its own player, so a
 * generation counter tells the running step that its clip was replaced.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace engine {

// --- Records

void AnimationKey::Reflect(RecordBuilder<AnimationKey>& b) {
    b.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
}

void AnimationCurve::Reflect(RecordBuilder<AnimationCurve>& b) {
    b.Field("path", &AnimationCurve::path)
        .Field("property", &AnimationCurve::property)
        .Field("keys", &AnimationCurve::keys);
}

void AnimationEvent::Reflect(RecordBuilder<AnimationEvent>& b) {
    b.Field("time", &AnimationEvent::time).Field("method", &AnimationEvent::method);
    // Any JSON value, handed to the action as its argument.
    b.members.push_back({"arg",
                         [](AnimationEvent& e, const Json& j, LoadContext&, const std::string&) {
                             e.arg = j;
                             return true;
                         },
                         [](const AnimationEvent& e) { return e.arg; }});
}

void AnimationClip::Reflect(RecordBuilder<AnimationClip>& b) {
    b.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
}

void AnimatorState::Reflect(RecordBuilder<AnimatorState>& b) {
    b.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("next", &AnimatorState::next);
}

void AnimatorTransition::Reflect(RecordBuilder<AnimatorTransition>& b) {
    b.Field("from", &AnimatorTransition::from)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("to", &AnimatorTransition::to);
}

// Times outside the keys hold the first or last value. A curve without keys gives an empty vector,
// which Sample takes as nothing to set.
std::vector<float> AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return {};
    // An active curve never blends: it holds the latest key at or before t, so keys 0 at 0 s and 1
    // at 2 s still give 0 at 1.9 s.
    if (property == "active" || t <= keys.front().time) {
        const AnimationKey* at = &keys.front();
        for (auto& k : keys)
            if (k.time <= t) at = &k;
        return at->value;
    }
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key at or after t and blends from the one before it. With keys 10 at 1 s and
    // 20 at 3 s, t = 1.5 gives f = 0.25 and the value 12.5. Two inner keys at one time make a
    // jump: the earlier holds at that moment, the later just after it.
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        if (t > b.time) continue;
        float span = b.time - a.time;
        float f = span > 0 ? (t - a.time) / span : 1;
        // The earlier key decides how many numbers come out; one that the later key lacks keeps
        // its earlier value.
        std::vector<float> out(a.value.size());
        for (size_t n = 0; n < out.size(); ++n)
            out[n] = a.value[n] + (n < b.value.size() ? b.value[n] - a.value[n] : 0) * f;
        return out;
    }
    return keys.back().value;
}

// --- Loading

namespace {

// How many numbers a key of each property may carry. Sample reads v[0], and v[1] of a longer
// scale, relying on these minimums, so a new property needs a row here and a branch there.
struct PropertyShape {
    const char* name;
    size_t minValues, maxValues;
};
const PropertyShape kProperties[] = {{"position", 2, 3}, {"anchoredPosition", 2, 3},
                                     {"scale", 1, 3},    {"rotation", 1, 1},
                                     {"alpha", 1, 1},    {"active", 1, 1}};

// A clip file holds plain data: no references to entities, templates or other assets.
class ClipLoadContext : public LoadContext {
  public:
    explicit ClipLoadContext(std::vector<std::string>& errors) : errors_(errors) {}
    void Error(const std::string& path, const std::string& message) override {
        errors_.push_back(path + ": " + message);
    }
    void DeferEntity(const std::string& path, const std::string&, std::function<void(Entity*)>) override {
        Error(path, "an animation clip cannot refer to entities");
    }
    void DeferComponent(const std::string& path, const std::string&, std::function<bool(Component*)>,
                        std::function<void(Component*)>) override {
        Error(path, "an animation clip cannot refer to components");
    }
    std::shared_ptr<const Template> LoadTemplate(const std::string& path, const std::string&) override {
        Error(path, "an animation clip cannot refer to templates");
        return nullptr;
    }
    std::shared_ptr<void> LoadAsset(const std::string& path, const std::string&, std::type_index) override {
        Error(path, "an animation clip cannot refer to assets");
        return nullptr;
    }

  private:
    std::vector<std::string>& errors_;
};

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::vector<std::string>& errors) {
    auto clip = std::make_shared<AnimationClip>();
    ClipLoadContext ctx(errors);
    // The caller's list may already hold errors; only those added from here on reject the clip.
    size_t before = errors.size();
    FieldCodec<AnimationClip>::Read(j, *clip, ctx, "");
    if (clip->length < 0) ctx.Error("/length", "a clip cannot have a negative length");
    for (size_t c = 0; c < clip->curves.size(); ++c) {
        const AnimationCurve& curve = clip->curves[c];
        std::string at = "/curves/" + std::to_string(c);
        auto shape = std::find_if(std::begin(kProperties), std::end(kProperties),
                                  [&](const PropertyShape& p) { return curve.property == p.name; });
        if (shape == std::end(kProperties)) {
            ctx.Error(at + "/property", "unknown property '" + curve.property + "'");
            continue;
        }
        for (size_t k = 0; k < curve.keys.size(); ++k) {
            size_t n = curve.keys[k].value.size();
            if (n < shape->minValues || n > shape->maxValues)
                ctx.Error(at + "/keys/" + std::to_string(k) + "/value",
                          "'" + curve.property + "' takes " + std::to_string(shape->minValues) + " to " +
                              std::to_string(shape->maxValues) + " numbers");
            // Evaluate searches forwards and needs times that don't decrease. Equal times pass,
            // since they make a jump.
            if (k > 0 && curve.keys[k].time < curve.keys[k - 1].time)
                ctx.Error(at + "/keys/" + std::to_string(k) + "/time", "keys must be in time order");
        }
    }
    if (errors.size() != before) return nullptr;
    // FireEvents goes through the events in list order, so they are put in time order; the stable
    // sort keeps the file's order among events of the same time.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

namespace {

std::shared_ptr<AnimationClip> LoadClipFile(const std::string& fullPath, std::string& error) {
    FileRead read = ReadFileBounded(fullPath, MaxContentFileBytes);
    if (!read.ok) {
        error = "the file couldn't be read: " + read.error;
        return nullptr;
    }
    Json j = Json::parse(read.text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    std::vector<std::string> errors;
    auto clip = AnimationClip::FromJson(j, errors);
    if (!clip) {
        // The log gets each error with its file, while the caller gets the one message or a count
        // such as "3 errors in the clip".
        for (auto& e : errors) Log::Error(fullPath + ": " + e);
        error = errors.size() == 1 ? errors[0] : std::to_string(errors.size()) + " errors in the clip";
        return nullptr;
    }
    // An unnamed clip takes its file's name, so open.json can be played as "open".
    if (clip->name.empty()) clip->name = std::filesystem::path(fullPath).stem().string();
    return clip;
}

const bool clipLoaderRegistered = (Assets::RegisterLoader<AnimationClip>(LoadClipFile), true);

}  // namespace

// --- Playback

void ClipPlayback::Start(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    time_ = 0;
    started_ = false;
    finished_ = false;
    ++generation_;
    // One flag per curve, so a missing child is logged once per start and not in every frame.
    warned_.assign(clip_ ? clip_->curves.size() : 0, false);
}

void ClipPlayback::Stop() {
    clip_.reset();
    ++generation_;
}

// Applies the pose at time_. It needs a clip, which Advance has tested for. Numbers that a
// position or a two-number scale lacks stay as they are on the target, and where two curves drive
// the same property of one target, the later wins.
void ClipPlayback::Sample(Entity& root) {
    for (size_t i = 0; i < clip_->curves.size(); ++i) {
        const AnimationCurve& curve = clip_->curves[i];
        Entity* target = curve.path.empty() ? &root : root.FindPath(curve.path);
        if (!target) {
            if (!warned_[i])
                Log::Error("animation '" + clip_->name + "' on '" + root.Path() + "': no child '" +
                           curve.path + "'");
            warned_[i] = true;
            continue;
        }
        std::vector<float> v = curve.Evaluate(time_);
        if (v.empty()) continue;
        Transform& t = target->GetTransform();
        const std::string& p = curve.property;
        if (p == "position") {
            Vec3 cur = t.LocalPosition();
            t.SetLocalPosition({v[0], v.size() > 1 ? v[1] : cur.y, v.size() > 2 ? v[2] : cur.z});
        } else if (p == "anchoredPosition") {
            if (auto* r = target->GetComponent<UiRect>()) {
                Vec3 cur = r->AnchoredPosition3D();
                r->SetAnchoredPosition3D({v[0], v.size() > 1 ? v[1] : cur.y, v.size() > 2 ? v[2] : cur.z});
            }
        } else if (p == "scale") {
            Vec3 cur = t.LocalScale();
            if (v.size() == 1)
                t.SetLocalScale({v[0], v[0], v[0]});
            else
                t.SetLocalScale({v[0], v[1], v.size() > 2 ? v[2] : cur.z});
        } else if (p == "rotation") {
            t.SetLocalRotation(RotationZ(v[0]));
        } else if (p == "alpha") {
            if (auto* g = target->GetComponent<Graphic>())
                g->color.a = v[0];
            else if (auto* s = target->GetComponent<SpriteRenderer>())
                s->color.a = v[0];
        } else if (p == "active") {
            // SetActive is called only on a change, not again in each frame that samples the same
            // state.
            bool on = v[0] >= 0.5f;
            if (target->ActiveSelf() != on) target->SetActive(on);
        }
    }
}

bool ClipPlayback::FireEvents(Component& owner, float from, float to, bool inclusiveStart) {
    unsigned gen = generation_;
    auto clip = clip_;  // kept alive while its events run
    for (const AnimationEvent& e : clip->events) {
        bool inWindow = (inclusiveStart ? e.time >= from : e.time > from) && e.time <= to;
        if (!inWindow) continue;
        Entity& entity = owner.GetEntity();
        // Gathered before the first call, since an action may change the entity's components; each
        // reference is tested again before its own call.
        std::vector<Ref<Component>> receivers;
        for (auto& c : entity.Components()) {
            const TypeInfo* type = Registry::TypeOf(*c);
            if (type && type->FindAction(e.method)) receivers.emplace_back(c.get());
        }
        if (receivers.empty())
            Log::Error("animation event '" + e.method + "' of '" + clip->name + "': no component of '" +
                       entity.Path() + "' has that action");
        for (auto& r : receivers)
            if (Component* c = r.Get()) Registry::CallAction(*c, e.method, e.arg);
        if (gen != generation_ || !owner.IsActiveAndEnabled()) return false;
    }
    return true;
}

// The first step after Start includes its starting time, so an event at 0 is not missed. A
// negative delta counts as 0.
void ClipPlayback::Advance(Component& owner, float delta) {
    if (!clip_ || finished_) return;
    unsigned gen = generation_;
    float length = std::max(clip_->length, 0.0f);
    float from = time_;
    float to = time_ + std::max(delta, 0.0f);
    bool inclusive = !started_;
    started_ = true;
    auto interrupted = [&] { return gen != generation_ || !owner.IsActiveAndEnabled(); };
    // A looping clip of zero length takes the path below, since wrapping would never use up its
    // time.
    if (clip_->loop && length > 0) {
        // Each pass over the clip fires its events once; a long frame may wrap more than once.
        for (int pass = 0; pass < 1000; ++pass) {
            // With length 1, from 0.9 and delta 0.3, to is 1.2: the first pass fires the events
            // after 0.9 up to 1.0 and leaves 0.2; the second poses at 0.2 and fires those from 0
            // to 0.2. Only the last pass samples.
            if (to < length) {
                time_ = to;
                Sample(owner.GetEntity());
                // An active curve may have just switched off the owner's own entity, and then no
                // events fire.
                if (interrupted()) return;
                FireEvents(owner, from, to, inclusive);
                return;
            }
            time_ = length;
            if (!FireEvents(owner, from, length, inclusive)) return;
            to -= length;
            from = 0;
            inclusive = true;
        }
        // Reached after 1000 passes: the time left over is dropped, which bounds the work for a
        // very short clip in a long frame.
        return;
    }
    // Clamped, so the last pose is the one at length exactly, and events placed beyond it never
    // fire.
    time_ = std::min(to, length);
    Sample(owner.GetEntity());
    if (interrupted()) return;
    // If an event has started another clip, finished_ already belongs to that one and must not be
    // set.
    if (!FireEvents(owner, from, time_, inclusive)) return;
    if (to >= length) finished_ = true;
}

// --- Animator

void Animator::SetTrigger(const std::string& trigger) {
    // Setting a trigger twice before it is used counts once; it stays pending until a transition
    // takes it or ResetTrigger removes it.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end())
        triggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
    std::erase(triggers_, trigger);
}

// Restarts the clip even when the state is already current. An unknown name is logged and leaves
// the current state playing.
bool Animator::Enter(const std::string& name) {
    for (auto& s : states) {
        if (s.name != name) continue;
        current_ = s.name;
        playback_.Start(s.clip);
        return true;
    }
    Log::Error("the animator on '" + GetEntity().Path() + "' has no state '" + name + "'");
    return false;
}

void Animator::Play(const std::string& stateOrClip) {
    for (auto& s : states)
        if (s.name == stateOrClip) {
            Enter(s.name);
            return;
        }
    for (auto& s : states)
        if (s.clip && s.clip->name == stateOrClip) {
            Enter(s.name);
            return;
        }
    Log::Error("the animator on '" + GetEntity().Path() + "' has no state or clip '" + stateOrClip + "'");
}

void Animator::OnEnable() {
    if (!states.empty()) Enter(states.front().name);
}

void Animator::Advance(float scaledDelta, float realDelta) {
    // Takes at most one transition per step, the first in list order whose trigger is pending; an
    // empty from matches any state. Other triggers wait for a later step.
    for (auto& tr : transitions) {
        if (!tr.from.empty() && tr.from != current_) continue;
        auto it = std::find(triggers_.begin(), triggers_.end(), tr.trigger);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        Enter(tr.to);
        break;
    }
    playback_.Advance(*this, realTime ? realDelta : scaledDelta);
    if (!IsActiveAndEnabled() || !playback_.Finished()) return;
    for (auto& s : states)
        if (s.name == current_ && !s.next.empty()) {
            // The next clip is first posed in the following step. The break is needed because
            // Enter has changed current_: going on could match a later entry and run straight
            // through that state too.
            Enter(s.next);
            break;
        }
}

// --- Animation

bool Animation::Play(const std::string& clipName) {
    for (auto& c : clips)
        if (c && c->name == clipName) {
            playback_.Start(c);
            return true;
        }
    Log::Error("the clip player on '" + GetEntity().Path() + "' has no clip '" + clipName + "'");
    return false;
}

void Animation::OnEnable() {
    // Only the first slot starts by itself; if it is empty nothing plays, even when later slots
    // hold clips.
    if (playAutomatically && !clips.empty() && clips.front()) playback_.Start(clips.front());
}

void Animation::Advance(float scaledDelta, float realDelta) {
    playback_.Advance(*this, realTime ? realDelta : scaledDelta);
}

// --- Registration and the module that advances them

ENGINE_REGISTER_COMPONENT(Animator) {
    t.Field("states", &Animator::states);
    t.Field("transitions", &Animator::transitions);
    t.Field("realTime", &Animator::realTime);
    t.Action("SetTrigger", &Animator::SetTrigger);
    t.Action("ResetTrigger", &Animator::ResetTrigger);
    t.Action("Play", &Animator::Play);
}

ENGINE_REGISTER_COMPONENT(Animation) {
    t.Field("clips", &Animation::clips);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Field("realTime", &Animation::realTime);
    // An event's arg may be any JSON value, so it is tested here: get would throw on anything but
    // a string.
    t.ActionFn("Play", "text", [](Animation& a, const Json& arg) {
        if (arg.is_string())
            a.Play(arg.get<std::string>());
        else
            Log::Error("the clip player's Play on '" + a.GetEntity().Path() + "' needs a clip name");
    });
}

namespace {

// Runs in the Animate phase after the tweens, so a clip's pose wins over a tween that frame.
class AnimationModule : public Module {
  public:
    explicit AnimationModule(World& world) : world_(world) {}
    void Animate(float scaledDelta, float realDelta) override {
        // A world without any animator or clip player runs only this test.
        if (world_.AnyOfType<Animator>() || world_.AnyOfType<Animation>()) [[unlikely]] AdvanceAll(scaledDelta, realDelta);
    }
    int Order() const override { return 10; }

  private:
    [[gnu::noinline]] void AdvanceAll(float scaledDelta, float realDelta) {
        auto found = world_.FindObjectsOfType<Animator>();
        // An event may destroy or disable other animators during this loop, so they are held as
        // references and tested again at their turn.
        std::vector<Ref<Animator>> animators(found.begin(), found.end());
        for (auto& a : animators)
            if (Animator* p = a.Get(); p && p->IsActiveAndEnabled()) p->Advance(scaledDelta, realDelta);
        // Looked up after the animators have advanced, so players enabled by their events are
        // tested in their new state, and a player's pose wins over an animator's on the same
        // property.
        auto players = world_.FindObjectsOfType<Animation>();
        std::vector<Ref<Animation>> refs(players.begin(), players.end());
        for (auto& a : refs)
            if (Animation* p = a.Get(); p && p->IsActiveAndEnabled()) p->Advance(scaledDelta, realDelta);
    }

    World& world_;
};

const bool animationModuleRegistered =
    (RegisterModule([](World& w) { return std::make_unique<AnimationModule>(w); }), true);

}  // namespace

}  // namespace engine
