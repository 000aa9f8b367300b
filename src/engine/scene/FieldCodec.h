/*
 * Maps each C++ field type to a codec at compile time, so a field's declared type alone decides
 * how its JSON is read and written. Read converts a value and reports faults to the LoadContext
 * with their JSON path, ReadValue converts without a context, and Write goes the other way.
 * Records and lists call the codecs of what they hold and lengthen the path by a key or an index
 * on the way down. Entity and component references are only noted during Read: the context gets a
 * callback that fills the field later, so the object being read must stay at its address until
 * then.
 */
#pragma once
// How each kind of designer field is read from (and written to) scene JSON, and the context
// a file is loaded in (errors with file and JSON path, deferred references, templates, assets).
//
// Kinds: int, float, bool, text, enumeration (stored as an integer), Vec2 [x,y], Vec3 [x,y,z],
// Color [r,g,b,a] or "#RRGGBB(AA)", Gradient {"colorKeys":[{"color","time"}],"alphaKeys":[{"alpha","time"}]},
// FloatRange [min,max], lists (arrays), records (types with a static Reflect(RecordBuilder<T>&)),
// Ref<Entity> "#Path", Ref<Component type> "#Path:Type", templates "@templates/Name",
// assets "asset:art/apple.png" (std::shared_ptr<AssetType>), and events (lists of bound actions).
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Implemented by the scene loader for the file being read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports an error at a JSON path of the current file ("scenes/Boot.json: /entities/0/...: msg").
    virtual void Error(const std::string& path, const std::string& message) = 0;
    // Resolves "#Path/To/Entity" once every entity of the file exists.
    virtual void DeferEntity(const std::string& path, const std::string& ref, std::function<void(Entity*)> set) = 0;
    // Resolves "#Path:Type" once every entity of the file exists; `accept` checks the C++ type.
    virtual void DeferComponent(const std::string& path, const std::string& ref,
                                std::function<bool(Component*)> accept, std::function<void(Component*)> set) = 0;
    // "@templates/Name"
    virtual std::shared_ptr<const Template> LoadTemplate(const std::string& path, const std::string& ref) = 0;
    // "asset:relative/path" for an asset type.
    virtual std::shared_ptr<void> LoadAsset(const std::string& path, const std::string& ref, std::type_index type) = 0;
};

// Declared but not defined, so a field of a type without a codec fails to compile instead of
// failing at load. Enable is a slot for specialisations chosen by a condition, such as the one for
// enums.
template <class T, class Enable = void>
struct FieldCodec;  // specialised per kind below

namespace detail {
// A JSON number that fits a float (a larger one would not convert to a float at all).
inline bool ReadFloat(const Json& j, float& out) {
    // Integers are numbers too, so 3 reads as 3.0f, while the text "3" is refused.
    if (!j.is_number()) return false;
    // Read as a double so that the range can be tested before the cast: 1e39 is a finite double
    // but lies above FLT_MAX (about 3.4e38), and casting it would be undefined.
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}
// Hands `ok` back unchanged so that a caller can test and report in one expression. The message
// quotes the value itself, as in "expected int, found 2.5", and is only built on failure.
inline bool Expect(bool ok, LoadContext& ctx, const std::string& path, const char* kind, const Json& j) {
    if (!ok) ctx.Error(path, std::string("expected ") + kind + ", found " + j.dump());
    return ok;
}
}  // namespace detail

// Value kinds share ReadValue (no context, used for action arguments) and Read (with errors).
template <class T, class Derived>
struct ValueCodec {
    // Derived supplies ReadValue and Kind, so a value codec needs no error handling of its own.
    // The value codecs in this header assign `out` only on success, which lets a field with a bad
    // value keep what it held before.
    static bool Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
        return detail::Expect(Derived::ReadValue(j, out), ctx, path, Derived::Kind(), j);
    }
};

template <>
struct FieldCodec<int> : ValueCodec<int, FieldCodec<int>> {
    static const char* Kind() { return "int"; }
    static bool ReadValue(const Json& j, int& out) {
        // A number written with a fraction is stored as a double, so 2.0 is refused here although
        // its value is whole.
        if (!j.is_number_integer()) return false;
        // Large unsigned values must be refused before the signed read below: 18446744073709551615
        // would turn into -1 as a long long and then pass the range test.
        if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
            return false;
        auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    static Json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> : ValueCodec<float, FieldCodec<float>> {
    static const char* Kind() { return "float"; }
    static bool ReadValue(const Json& j, float& out) { return detail::ReadFloat(j, out); }
    // The float is widened to a double, so 0.1f is written as 0.10000000149011612, which reads
    // back as the same float.
    static Json Write(float v) { return v; }
};

template <>
struct FieldCodec<bool> : ValueCodec<bool, FieldCodec<bool>> {
    static const char* Kind() { return "bool"; }
    static bool ReadValue(const Json& j, bool& out) {
        // Only true and false count; 0 and 1 are numbers and are refused.
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<std::string> : ValueCodec<std::string, FieldCodec<std::string>> {
    static const char* Kind() { return "text"; }
    static bool ReadValue(const Json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCodec<E, FieldCodec<E>> {
    static const char* Kind() { return "enum"; }
    // Stored as an integer; values without a named case are kept as they are.
    static bool ReadValue(const Json& j, E& out) {
        using U = std::underlying_type_t<E>;
        // Enum names aren't known here, so a text is refused even when it spells a case.
        if (!j.is_number_integer()) return false;
        if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            // The limit is that of the underlying type: for an 8-bit unsigned enum 255 is accepted
            // and 300 refused, where a bare cast would turn 300 into 44.
            if (u > static_cast<unsigned long long>(std::numeric_limits<U>::max())) return false;
            out = static_cast<E>(static_cast<U>(u));
            return true;
        }
        // Only signed numbers get here. They are negative when parsed from a file by the usual
        // rules, but can be positive when they come from Write, which stores a signed integer, so
        // both ends of the range are tested.
        auto v = j.get<long long>();
        if constexpr (std::is_unsigned_v<U>) {
            if (v < 0 || static_cast<unsigned long long>(v) > std::numeric_limits<U>::max()) return false;
        } else {
            // Both limits are widened to long long so that a narrow underlying type is compared
            // without cutting `v` down first.
            if (v < static_cast<long long>(std::numeric_limits<U>::min()) ||
                v > static_cast<long long>(std::numeric_limits<U>::max()))
                return false;
        }
        out = static_cast<E>(static_cast<U>(v));
        return true;
    }
    static Json Write(E v) { return static_cast<long long>(v); }
};

namespace detail {
// The length must match exactly. On failure some of `out` may already be overwritten, so callers
// pass a local array and copy it to the field only on success.
inline bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(j[i], out[i])) return false;
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> : ValueCodec<Vec2, FieldCodec<Vec2>> {
    static const char* Kind() { return "vec2"; }
    static bool ReadValue(const Json& j, Vec2& out) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2)) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> : ValueCodec<Vec3, FieldCodec<Vec3>> {
    static const char* Kind() { return "vec3"; }
    static bool ReadValue(const Json& j, Vec3& out) {
        float f[3];
        // Two numbers are enough for a point in the plane: [4, 5] reads as (4, 5, 0). Write gives
        // three numbers, so the short form isn't kept.
        if (j.is_array() && j.size() == 2 && detail::ReadFloats(j, f, 2)) {
            out = {f[0], f[1], 0};
            return true;
        }
        if (!detail::ReadFloats(j, f, 3)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> : ValueCodec<Color, FieldCodec<Color>> {
    static const char* Kind() { return "color"; }
    // Defined in Registry.cpp with the hex parsing. Whichever form was read, Write gives four
    // numbers.
    static bool ReadValue(const Json& j, Color& out);
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<FloatRange> : ValueCodec<FloatRange, FieldCodec<FloatRange>> {
    static const char* Kind() { return "range"; }
    static bool ReadValue(const Json& j, FloatRange& out) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2)) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Json Write(const FloatRange& r) { return Json::array({r.min, r.max}); }
};

template <>
struct FieldCodec<Gradient> : ValueCodec<Gradient, FieldCodec<Gradient>> {
    static const char* Kind() { return "gradient"; }
    static bool ReadValue(const Json& j, Gradient& out);
    static Json Write(const Gradient& g);
};

// --- Records: plain structs with `static void Reflect(RecordBuilder<T>&)`.
template <class T>
class RecordBuilder {
public:
    // The type of the struct member is hidden inside the two functions, which lets members of
    // different types share one vector.
    struct Member {
        std::string name;
        std::function<bool(T&, const Json&, LoadContext&, const std::string&)> read;
        std::function<Json(const T&)> write;
    };
    // M is deduced from the member pointer and selects the codec. The lambdas keep the pointer to
    // member and not an object, so one schema serves every T. Returning the builder allows calls
    // to be chained, and their order is the order in which Write emits the members.
    template <class M>
    RecordBuilder& Field(std::string name, M T::*member) {
        members.push_back({std::move(name),
                           [member](T& t, const Json& j, LoadContext& ctx, const std::string& path) {
                               return FieldCodec<M>::Read(j, t.*member, ctx, path);
                           },
                           [member](const T& t) { return FieldCodec<M>::Write(t.*member); }});
        return *this;
    }
    std::vector<Member> members;
};

template <class T>
concept Reflectable = requires(RecordBuilder<T>& b) { T::Reflect(b); };

template <Reflectable T>
struct FieldCodec<T> {
    static const char* Kind() { return "record"; }
    static const RecordBuilder<T>& Schema() {
        // Built on the first use for each T and shared from then on; the language guarantees that
        // this happens once even if several threads arrive together.
        static const RecordBuilder<T> schema = [] {
            RecordBuilder<T> b;
            T::Reflect(b);
            return b;
        }();
        return schema;
    }
    // Members that the JSON doesn't mention keep the values already in `out`, so defaults come
    // from the struct. Reading goes on after a fault to report the others in the same pass, which
    // means that `out` can be partly filled when the result is false.
    static bool Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
        if (!detail::Expect(j.is_object(), ctx, path, "a record (object)", j)) return false;
        bool ok = true;
        std::string at;  // one buffer for every member's path: a table has hundreds of records
        for (auto& [key, value] : j.items()) {
            at.assign(path).append(1, '/').append(key);
            bool known = false;
            for (auto& m : Schema().members) {
                if (m.name != key) continue;
                known = true;
                // The read stands left of && so that it still runs once `ok` is false; the other
                // way round, the first fault would silence all later members.
                ok = m.read(out, value, ctx, at) && ok;
            }
            if (!known) {
                ctx.Error(at, "unknown field '" + key + "'");
                ok = false;
            }
        }
        return ok;
    }
    // Members need a context for their errors and references, so a record can't be read without
    // one and every input is refused.
    static bool ReadValue(const Json&, T&) { return false; }
    static Json Write(const T& v) {
        Json j = Json::object();
        // Json is the ordered variant, so members come out in the order Reflect named them.
        for (auto& m : Schema().members) j[m.name] = m.write(v);
        return j;
    }
};

// --- Lists.
template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* Kind() { return "list"; }
    static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx, const std::string& path) {
        if (!detail::Expect(j.is_array(), ctx, path, "a list", j)) return false;
        // Clearing first makes each element start from T's defaults instead of what the list held
        // before. The full size is set before any element is read because deferred references keep
        // pointers to elements, and growing the vector later would move them.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        std::string at;
        for (size_t i = 0; i < j.size(); ++i) {
            at.assign(path).append(1, '/').append(std::to_string(i));
            // A faulty element stays in its place, so the indexes of the others still match the
            // file.
            ok = FieldCodec<T>::Read(j[i], out[i], ctx, at) && ok;
        }
        return ok;
    }
    static bool ReadValue(const Json& j, std::vector<T>& out) {
        if (!j.is_array()) return false;
        // Unlike the single-value codecs, this has already emptied `out` when an element turns out
        // to be bad, and the elements before it stay filled.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::ReadValue(j[i], out[i])) return false;
        return true;
    }
    static Json Write(const std::vector<T>& v) {
        Json j = Json::array();
        for (auto& e : v) j.push_back(FieldCodec<T>::Write(e));
        return j;
    }
};

// --- References. Null leaves the reference empty.
namespace detail {
// The registered type name of a component (defined in Registry.cpp).
std::string ComponentTypeName(const Component& c);
}  // namespace detail

template <>
struct FieldCodec<Ref<Entity>> {
    static const char* Kind() { return "entity"; }
    static bool Read(const Json& j, Ref<Entity>& out, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return out.Reset(), true;
        // The type is tested first because get<std::string>() throws on anything but a text.
        if (!detail::Expect(j.is_string() && j.get<std::string>().starts_with("#"), ctx, path,
                            "an entity reference \"#Path\"", j))
            return false;
        // The callback writes through this pointer after Read has returned, so the field must
        // neither move nor be destroyed before the context resolves its references. True from here
        // only means that the text has the right form; the target is looked up later.
        Ref<Entity>* target = &out;
        ctx.DeferEntity(path, j.get<std::string>(), [target](Entity* e) { *target = Ref<Entity>(e); });
        return true;
    }
    static bool ReadValue(const Json&, Ref<Entity>&) { return false; }
    // An empty reference becomes null, which Read turns back into an empty one.
    static Json Write(const Ref<Entity>& r) { return r ? Json("#" + r->Path()) : Json(); }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* Kind() { return "component"; }
    static bool Read(const Json& j, Ref<T>& out, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return out.Reset(), true;
        if (!detail::Expect(j.is_string() && j.get<std::string>().starts_with("#"), ctx, path,
                            "a component reference \"#Path:Type\"", j))
            return false;
        Ref<T>* target = &out;
        // The first callback lets the context refuse a component that exists but isn't a T. The
        // second casts again because it is handed the base pointer.
        ctx.DeferComponent(
            path, j.get<std::string>(), [](Component* c) { return ComponentCast<T>(c) != nullptr; },
            [target](Component* c) { *target = Ref<T>(ComponentCast<T>(c)); });
        return true;
    }
    static bool ReadValue(const Json&, Ref<T>&) { return false; }
    static Json Write(const Ref<T>& r) {
        return r ? Json("#" + r->GetEntity().Path() + ":" + detail::ComponentTypeName(*r.Get())) : Json();
    }
};

template <>
struct FieldCodec<std::shared_ptr<const Template>> {
    static const char* Kind() { return "template"; }
    static bool Read(const Json& j, std::shared_ptr<const Template>& out, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return out.reset(), true;
        if (!detail::Expect(j.is_string() && j.get<std::string>().starts_with("@"), ctx, path,
                            "a template reference \"@templates/Name\"", j))
            return false;
        // Loaded at once, unlike entity references, because it doesn't depend on the entities of
        // the file. The field is overwritten even on failure and is then null.
        out = ctx.LoadTemplate(path, j.get<std::string>());
        return out != nullptr;
    }
    static bool ReadValue(const Json&, std::shared_ptr<const Template>&) { return false; }
    static Json Write(const std::shared_ptr<const Template>& t) { return t ? Json("@templates/" + t->Name()) : Json(); }
};

// Asset types declare themselves with `static constexpr const char* AssetKind = "picture";`
// and register a loader with Assets (engine/scene/Assets.h).
template <class T>
concept AssetType = requires { T::AssetKind; };

template <AssetType T>
struct FieldCodec<std::shared_ptr<T>> {
    static const char* Kind() { return T::AssetKind; }
    static bool Read(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return out.reset(), true;
        if (!detail::Expect(j.is_string() && j.get<std::string>().starts_with("asset:"), ctx, path,
                            "an asset reference \"asset:path\"", j))
            return false;
        // The cast is unchecked: LoadAsset must return an object that was made for the type_index
        // passed to it, or the pointer would be treated as the wrong type.
        out = std::static_pointer_cast<T>(ctx.LoadAsset(path, j.get<std::string>(), typeid(T)));
        return out != nullptr;
    }
    static bool ReadValue(const Json&, std::shared_ptr<T>&) { return false; }
    static Json Write(const std::shared_ptr<T>&) { return Json(); }
};

// --- Events: a list of bound actions
//   [{"target": "#Path:Type", "method": "Name", "arg": 3}]          constant argument (or none)
//   [{"target": "#Slider:UIController", "method": "MusicVolume", "value": true}]  the event's own value
//   [{"target": "#Panel", "method": "SetActive", "arg": false}]      generic entity action
namespace detail {
// Binds one listener; `call(eventValue)` is invoked on each raise. Defined in Registry.cpp.
void BindListener(const Json& listener, LoadContext& ctx, const std::string& path,
                  std::function<void(std::function<void(const Json&)>)> add);

// A type without a codec gives null instead of a compile error, so events may carry arguments that
// JSON can't express.
template <class A>
Json ToJsonArg(const A& a) {
    if constexpr (requires { FieldCodec<std::remove_cvref_t<A>>::Write(a); })
        return FieldCodec<std::remove_cvref_t<A>>::Write(a);
    else
        return Json();
}
}  // namespace detail

template <class... Args>
struct FieldCodec<Event<Args...>> {
    static const char* Kind() { return "event"; }
    static bool Read(const Json& j, Event<Args...>& out, LoadContext& ctx, const std::string& path) {
        if (!detail::Expect(j.is_array(), ctx, path, "a list of bound actions", j)) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            // Used only while Read runs: BindListener calls `add` before it returns, once for an
            // accepted listener and not at all for a malformed one.
            Event<Args...>* ev = &out;
            detail::BindListener(j[i], ctx, path + "/" + std::to_string(i),
                                 [ev](std::function<void(const Json&)> call) {
                                     // The listener keeps its own copy of `call`, and with it
                                     // everything BindListener captured, for as long as it exists.
                                     ev->AddPersistentListener([call](Args... args) {
                                         Json value;
                                         // Only the first argument is passed on: raising an
                                         // Event<int, float> with (3, 0.5f) calls with 3. An event
                                         // without arguments passes null. std::tie refers to the
                                         // arguments without copying them.
                                         if constexpr (sizeof...(Args) > 0)
                                             value = detail::ToJsonArg(std::get<0>(std::tie(args...)));
                                         call(value);
                                     });
                                 });
        }
        // True even if a listener was refused, since BindListener reports to the context alone;
        // whoever needs to know must look at the errors the context has seen.
        return true;
    }
    static bool ReadValue(const Json&, Event<Args...>&) { return false; }
    static Json Write(const Event<Args...>&) { return Json::array(); }
};

}  // namespace engine
