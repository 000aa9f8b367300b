/*
 * SetFields looks up the component's type record, parses the JSON and lets the registry read it
 * through an ImmediateContext, which settles each reference during the call. Whatever a reference
 * names must therefore be in the world before SetFields runs. Problems gather in one error list,
 * and anything in it fails the calling test.
 */
#pragma once
// Sets a component's designer fields from scene JSON through the component registry, resolving
// "#Path" and "#Path:Type" references against the entities already in the world, so that test
// scenes built in code use the same field names and records as the scene files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Registry.h"

namespace presentation_test {

class ImmediateContext : public engine::LoadContext {
  public:
    explicit ImmediateContext(engine::World& world) : world_(world) {}
    std::vector<std::string> errors;

    void Error(const std::string& path, const std::string& message) override {
        errors.push_back(path + ": " + message);
    }
    void DeferEntity(const std::string& path, const std::string& ref,
                     std::function<void(engine::Entity*)> set) override {
        // Drops the leading "#". When nothing is found, set is not called and the error is already
        // recorded by Resolve.
        if (auto* e = Resolve(path, ref.substr(1))) set(e);
    }
    void DeferComponent(const std::string& path, const std::string& ref,
                        std::function<bool(engine::Component*)> accept,
                        std::function<void(engine::Component*)> set) override {
        // Takes the part between "#" and ":". For "#Canvas/E0:UiRect" the colon is at index 10, so
        // nine characters give "Canvas/E0". Without a colon the length becomes huge and substr
        // returns the rest of the string.
        std::string entityPath = ref.substr(1, ref.find(':') - 1);
        engine::Entity* e = Resolve(path, entityPath);
        if (!e) return;
        // The first component that accept approves wins, so set runs at most once.
        for (auto& c : e->Components())
            if (accept(c.get())) return set(c.get());
        Error(path, "no matching component on " + entityPath);
    }
    std::shared_ptr<const engine::Template> LoadTemplate(const std::string& path,
                                                         const std::string&) override {
        Error(path, "templates are not used here");
        return nullptr;
    }
    std::shared_ptr<void> LoadAsset(const std::string& path, const std::string&, std::type_index) override {
        Error(path, "assets are not used here");
        return nullptr;
    }

  private:
    engine::Entity* Resolve(const std::string& path, const std::string& entityPath) {
        engine::Entity* e = world_.FindByPath(entityPath);
        if (!e) Error(path, "no entity " + entityPath);
        return e;
    }
    engine::World& world_;
};

inline void SetFields(engine::Component& c, const std::string& json) {
    const engine::TypeInfo* type = engine::Registry::TypeOf(c);
    // A failed ASSERT returns from SetFields only; the calling test carries on.
    ASSERT_NE(type, nullptr);
    ImmediateContext ctx(c.GetWorld());
    EXPECT_TRUE(engine::Registry::ReadFields(c, *type, engine::Json::parse(json), ctx, "/" + type->name));
    // The Defer calls return nothing, so an unresolved reference shows up through this list.
    EXPECT_TRUE(ctx.errors.empty()) << ::testing::PrintToString(ctx.errors);
}

}  // namespace presentation_test
