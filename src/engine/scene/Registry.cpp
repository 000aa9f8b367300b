/*
 * Holds the table of component types and applies JSON to it: filling fields, binding event
 * listeners and calling actions. Types enter through Registry::Add, and a search for a field or
 * action goes from a type to its bases, which are stored as names and looked up in the same table
 * on each call. Binding takes two steps: BindListener adds the listener at once, and the load
 * context supplies its target later. From then on a raised event acts on the entity or goes
 * through Registry::CallAction. The longer color and gradient codecs are defined here too.
 */
#include "engine/scene/Registry.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Tables {
    // Each TypeInfo is allocated on its own, so the pointers in both maps and the reference
    // returned by Add stay valid when this vector grows.
    std::vector<std::unique_ptr<TypeInfo>> types;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
Tables& T() {
    // Created on first use, so types can be registered from static initialisers of any source
    // file, whatever order those run in.
    static Tables t;
    return t;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // A type's own fields come before those of its bases, so a derived type can redefine a name.
    for (auto& f : fields)
        if (f.name == n) return &f;
    // Bases are searched depth first in the order listed. One that isn't registered is skipped,
    // and a base may be registered after the types that name it. The names must not form a loop,
    // since nothing else would end the recursion.
    for (auto& b : bases)
        if (const TypeInfo* base = Registry::Find(b))
            if (const FieldInfo* f = base->FindField(n)) return f;
    return nullptr;
}

const ActionInfo* TypeInfo::FindAction(std::string_view n) const {
    for (auto& a : actions)
        if (a.name == n) return &a;
    for (auto& b : bases)
        if (const TypeInfo* base = Registry::Find(b))
            if (const ActionInfo* a = base->FindAction(n)) return a;
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    // A type counts as itself, even if it isn't in the table.
    if (name == typeName) return true;
    for (auto& b : bases)
        if (const TypeInfo* base = Registry::Find(b); base && base->IsA(typeName)) return true;
    return false;
}

TypeInfo& Registry::Add(const char* name, std::type_index type) {
    auto& t = T();
    // The first registration wins: the caller gets the existing entry, and the second C++ type is
    // not added to byType.
    if (auto it = t.byName.find(name); it != t.byName.end()) {
        std::fprintf(stderr, "[error] component type '%s' registered twice\n", name);
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    t.types.push_back(std::move(info));
    t.byName[name] = raw;
    t.byType[type] = raw;
    return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

// Matches the exact type only; an unregistered class gives null even if its base is registered.
const TypeInfo* Registry::TypeOf(const Component& c) { return Find(std::type_index(typeid(c))); }

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    // In order of registration. Entries are never removed, so the pointers stay good while the
    // table exists.
    for (auto& t : T().types) out.push_back(t.get());
    return out;
}

std::string detail::ComponentTypeName(const Component& c) {
    const TypeInfo* type = Registry::TypeOf(c);
    return type ? type->name : std::string("?");
}

// True means that the action was found and handed to Guarded, not that it achieved anything. The
// kind of `arg` isn't tested here; BindListener tests constant arguments when their target is
// resolved.
bool Registry::CallAction(Component& c, std::string_view action, const Json& arg) {
    const TypeInfo* type = TypeOf(c);
    const ActionInfo* a = type ? type->FindAction(action) : nullptr;
    if (!a) {
        Log::Error("'" + std::string(action) + "' is not an action of " + (type ? type->name : std::string("an unregistered type")) +
                   " on '" + c.GetEntity().Name() + "'");
        return false;
    }
    Guarded("bound action", [&] { a->call(c, arg); });
    return true;
}

bool Registry::ReadFields(Component& c, const TypeInfo& type, const Json& fields, LoadContext& ctx,
                          const std::string& path) {
    if (!fields.is_object()) {
        ctx.Error(path, "expected an object of fields, found " + fields.dump());
        return false;
    }
    bool ok = true;
    std::string at;  // one buffer for every field's path: a level reads thousands of fields
    // Only the fields named in the JSON are touched; the others keep the component's own values. A
    // fault doesn't end the loop, so one load reports them all.
    for (auto& [key, value] : fields.items()) {
        at.assign(path).append(1, '/').append(key);
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Error(at, "unknown field '" + key + "' of " + type.name);
            ok = false;
            continue;
        }
        ok = f->read(c, value, ctx, at) && ok;
    }
    return ok;
}

namespace {
// Reads two hex digits at `at` as a fraction of 255: "80" is 8 * 16 + 0 = 128, or about 0.502. The
// caller must have checked that both characters exist.
bool HexByte(const std::string& s, size_t at, float& out) {
    auto digit = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    int hi = digit(s[at]), lo = digit(s[at + 1]);
    if (hi < 0 || lo < 0) return false;
    out = static_cast<float>(hi * 16 + lo) / 255.0f;
    return true;
}
}  // namespace

bool FieldCodec<Color>::ReadValue(const Json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // A # and six digits, or eight with alpha. This test also keeps the fixed positions read
        // below inside the text.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Filled apart from `out`, so a bad digit halfway leaves the field untouched. With six
        // digits alpha stays at Color's default.
        Color c;
        if (!HexByte(s, 1, c.r) || !HexByte(s, 3, c.g) || !HexByte(s, 5, c.b)) return false;
        if (s.size() == 9 && !HexByte(s, 7, c.a)) return false;
        out = c;
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    // Three numbers mean an opaque color: [1, 0, 0] gets alpha 1.
    if (j.is_array() && j.size() == 3 && detail::ReadFloats(j, f, 3)) {
        out = {f[0], f[1], f[2], 1};
        return true;
    }
    if (!detail::ReadFloats(j, f, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldCodec<Gradient>::ReadValue(const Json& j, Gradient& out) {
    if (!j.is_object()) return false;
    Gradient g;
    // Both lists are optional. contains must come first, because [] on a const object is undefined
    // for a missing key.
    if (j.contains("colorKeys")) {
        if (!j["colorKeys"].is_array()) return false;
        for (auto& k : j["colorKeys"]) {
            Gradient::ColorKey key;
            if (!k.is_object() || !k.contains("color") || !k.contains("time")) return false;
            if (!FieldCodec<Color>::ReadValue(k["color"], key.color) || !detail::ReadFloat(k["time"], key.time))
                return false;
            g.colorKeys.push_back(key);
        }
    }
    if (j.contains("alphaKeys")) {
        if (!j["alphaKeys"].is_array()) return false;
        for (auto& k : j["alphaKeys"]) {
            if (!k.is_object() || !k.contains("alpha") || !k.contains("time")) return false;
            Gradient::AlphaKey key;
            if (!detail::ReadFloat(k["alpha"], key.alpha) || !detail::ReadFloat(k["time"], key.time)) return false;
            g.alphaKeys.push_back(key);
        }
    }
    for (auto& [key, v] : j.items())
        if (key != "colorKeys" && key != "alphaKeys") return false;
    out = g;
    return true;
}

Json FieldCodec<Gradient>::Write(const Gradient& g) {
    Json ck = Json::array(), ak = Json::array();
    // The library turns a braced list into an object when every item is a pair that starts with a
    // text, so each key becomes {"color": ..., "time": ...}.
    for (auto& k : g.colorKeys) ck.push_back({{"color", FieldCodec<Color>::Write(k.color)}, {"time", k.time}});
    for (auto& k : g.alphaKeys) ak.push_back({{"alpha", k.alpha}, {"time", k.time}});
    return {{"colorKeys", ck}, {"alphaKeys", ak}};
}

void detail::BindListener(const Json& l, LoadContext& ctx, const std::string& path,
                          std::function<void(std::function<void(const Json&)>)> add) {
    if (!l.is_object() || !l.contains("target") || !l["target"].is_string() || !l.contains("method") ||
        !l["method"].is_string()) {
        ctx.Error(path, "a bound action needs \"target\" and \"method\" texts, found " + l.dump());
        return;
    }
    // An unknown key is reported, but binding goes on so that later faults show up in the same
    // load.
    for (auto& [key, v] : l.items())
        if (key != "target" && key != "method" && key != "arg" && key != "value")
            ctx.Error(path + "/" + key, "unknown key '" + key + "' of a bound action");
    std::string target = l["target"].get<std::string>();
    std::string method = l["method"].get<std::string>();
    // Without "arg" this is null, and the action's own test decides whether that will do.
    Json arg = l.contains("arg") ? l["arg"] : Json();
    // Only "value": true passes on the event's value; it then takes precedence over "arg".
    bool useValue = l.contains("value") && l["value"].is_boolean() && l["value"].get<bool>();

    // A colon marks a component, as in "#Slider:UIController"; without one, the target is the
    // entity itself.
    if (target.find(':') == std::string::npos) {
        // Generic entity actions.
        if (method != "SetActive") {
            ctx.Error(path + "/method", "'" + method + "' is not an entity action (SetActive)");
            return;
        }
        if (!useValue && !arg.is_boolean()) {
            ctx.Error(path + "/arg", "SetActive needs a boolean \"arg\"");
            return;
        }
        // Shared by the deferred callback, which fills it, and the listener, which reads it. While
        // it is empty the listener does nothing.
        auto holder = std::make_shared<Ref<Entity>>();
        ctx.DeferEntity(path + "/target", target, [holder](Entity* e) { *holder = Ref<Entity>(e); });
        add([holder, arg, useValue](const Json& value) {
            if (Entity* e = holder->Get()) {
                const Json& a = useValue ? value : arg;
                // The event's value couldn't be checked at load, so one that isn't a boolean is
                // ignored here.
                if (a.is_boolean()) e->SetActive(a.get<bool>());
            }
        });
        return;
    }
    // Filled only after the action and its argument have passed their tests, so a refused binding
    // stays on the event as a listener without effect.
    auto holder = std::make_shared<Ref<Component>>();
    // Kept by the callback below for its errors, so the context must live until its references are
    // resolved.
    LoadContext* context = &ctx;
    std::string methodPath = path + "/method";
    // Any component type is accepted, because what matters is whether it has an action of this
    // name, which the callback finds out.
    ctx.DeferComponent(
        path + "/target", target, [](Component*) { return true; },
        [holder, method, context, methodPath, arg, useValue, argPath = path + "/arg"](Component* c) {
            const TypeInfo* type = c ? Registry::TypeOf(*c) : nullptr;
            const ActionInfo* action = type ? type->FindAction(method) : nullptr;
            if (!action) {
                context->Error(methodPath, "'" + method + "' is not an action of " +
                                               (type ? type->name : std::string("that component")));
                return;
            }
            // The event's own value is only known when it is raised.
            if (!useValue && action->acceptsArg && !action->acceptsArg(arg)) {
                context->Error(argPath, action->argKind == "none"
                                            ? "'" + method + "' takes no argument, found " + arg.dump()
                                            : "'" + method + "' needs an \"arg\" of kind " + action->argKind +
                                                  ", found " + arg.dump());
                return;
            }
            *holder = Ref<Component>(c);
        });
    // Added now and not when the target is found, which keeps listeners in the order of the file
    // however references are resolved.
    add([holder, method, arg, useValue](const Json& value) {
        if (Component* c = holder->Get()) Registry::CallAction(*c, method, useValue ? value : arg);
    });
}

}  // namespace engine
