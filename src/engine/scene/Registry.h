#pragma once
// The component registry: each component type registers once with a schema of its fields and
// bindable actions, so that scene files can create it, set its fields, resolve its references
// and bind events to its actions (and so that actions can be called by name).
//
//   // in GameManager.cpp, inside namespace game:
//   ENGINE_REGISTER_COMPONENT(GameManager) {
//       t.Field("lifePoint", &GameManager::lifePoint);
//       t.Field("gameOverPanel", &GameManager::gameOverPanel);   // Ref<Entity>: "#Canvas/GameOver"
//       t.Action("RestartGame", &GameManager::RestartGame);
//   }
//
// Private designer fields: put ENGINE_REFLECT_FRIEND(GameManager) inside the class.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldCodec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<bool(Component&, const Json&, LoadContext&, const std::string& path)> read;
    std::function<Json(const Component&)> write;
};

struct ActionInfo {
    std::string name;
    std::string argKind;  // "none" or the kind name of the single argument
    std::function<void(Component&, const Json& arg)> call;
    // Whether a constant argument from a file fits (empty: any value does).
    std::function<bool(const Json& arg)> acceptsArg;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    std::vector<std::string> bases;  // registered base type names, searched after this type
    // Components this one needs (as the game uses it), checked as files are read: on its own
    // entity, or on the root of the template that its field `field` names.
    struct Need {
        std::string type;
        std::string why;
        std::string field;  // empty: on its own entity
    };
    std::vector<Need> needs;

    // Both search this type, then its bases.
    const FieldInfo* FindField(std::string_view n) const;
    const ActionInfo* FindAction(std::string_view n) const;
    bool IsA(std::string_view typeName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<M>::Kind();
        f.read = [member](Component& c, const Json& j, LoadContext& ctx, const std::string& path) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, path);
        };
        f.write = [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A bindable action without an argument, or with one value argument.
    TypeBuilder& Action(std::string name, void (T::*method)()) {
        info_.actions.push_back({std::move(name), "none",
                                 [method](Component& c, const Json&) { (static_cast<T&>(c).*method)(); },
                                 [](const Json& arg) { return arg.is_null(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Action(std::string name, void (T::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        info_.actions.push_back({std::move(name), FieldCodec<V>::Kind(),
                                 [method](Component& c, const Json& arg) {
                                     V v{};
                                     FieldCodec<V>::ReadValue(arg, v);
                                     (static_cast<T&>(c).*method)(v);
                                 },
                                 [](const Json& arg) {
                                     V v{};
                                     return FieldCodec<V>::ReadValue(arg, v);
                                 }});
        return *this;
    }
    // Any callable taking (T&) or (T&, const Json&), for actions that need more than a plain call.
    TypeBuilder& ActionFn(std::string name, std::string argKind, std::function<void(T&, const Json&)> fn) {
        info_.actions.push_back({std::move(name), std::move(argKind),
                                 [fn](Component& c, const Json& arg) { fn(static_cast<T&>(c), arg); },
                                 {}});
        return *this;
    }
    // Declares a registered base type: its fields and actions apply here too.
    TypeBuilder& Base(std::string baseName);
    // Declares that this component needs a `typeName` component on its entity (`why` is shown
    // in the error naming the file and the component that lacks it).
    TypeBuilder& Needs(std::string typeName, std::string why) {
        info_.needs.push_back({std::move(typeName), std::move(why), {}});
        return *this;
    }
    // Declares that the template its template field `field` names needs a `typeName` component
    // on its root.
    TypeBuilder& NeedsInTemplate(std::string field, std::string typeName, std::string why) {
        info_.needs.push_back({std::move(typeName), std::move(why), std::move(field)});
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    template <class T>
    static bool Register(const char* name, void (*reflect)(TypeBuilder<T>&)) {
        TypeInfo& info = Add(name, typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> builder(info);
        reflect(builder);
        return true;
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* TypeOf(const Component& c);
    static std::vector<const TypeInfo*> All();

    // Calls a bound action by name on a component (searching its registered type and bases).
    // Returns false (and logs an error) when the type has no such action.
    static bool CallAction(Component& c, std::string_view action, const Json& arg = Json());
    // Reads every field of `fields` (a JSON object) into the component; unknown fields are errors.
    static bool ReadFields(Component& c, const TypeInfo& type, const Json& fields, LoadContext& ctx,
                           const std::string& path);

private:
    static TypeInfo& Add(const char* name, std::type_index type);
};

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Base(std::string baseName) {
    // Looked up lazily (registration order across files is not fixed).
    info_.bases.push_back(std::move(baseName));
    return *this;
}

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(Type)                                                      \
    void Reflect_##Type(::engine::TypeBuilder<Type>& t);                                     \
    namespace {                                                                              \
    [[maybe_unused]] const bool registered_##Type = ::engine::Registry::Register<Type>(#Type, \
                                                                                       &Reflect_##Type); \
    }                                                                                        \
    void Reflect_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

#define ENGINE_REFLECT_FRIEND(Type) friend void Reflect_##Type(::engine::TypeBuilder<Type>& t)
