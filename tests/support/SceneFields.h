#pragma once
// Sets a component's designer fields from scene JSON through the component registry, resolving
// "#Path" and "#Path:Type" references against the entities already in the world and loading
// templates and assets from the content folder, so that test scenes built in code use the same
// field names and records as the scene files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneFile.h"

namespace testing_support {

class ImmediateContext : public engine::ContentLoadContext {
  public:
    explicit ImmediateContext(engine::World& world) : world_(world) {}
    std::vector<std::string> errors;

    void Error(const std::string& path, const std::string& message) override {
        errors.push_back(path + ": " + message);
    }
    void DeferEntity(const std::string& path, const std::string& ref,
                     std::function<void(engine::Entity*)> set) override {
        if (auto* e = Resolve(path, ref.substr(1))) set(e);
    }
    void DeferComponent(const std::string& path, const std::string& ref,
                        std::function<bool(engine::Component*)> accept,
                        std::function<void(engine::Component*)> set) override {
        std::string entityPath = ref.substr(1, ref.find(':') - 1);
        engine::Entity* e = Resolve(path, entityPath);
        if (!e) return;
        for (auto& c : e->Components())
            if (accept(c.get())) return set(c.get());
        Error(path, "no matching component on " + entityPath);
    }
  private:
    engine::Entity* Resolve(const std::string& path, const std::string& entityPath) {
        engine::Entity* e = world_.FindByPath(entityPath);
        if (!e) Error(path, "no entity " + entityPath);
        return e;
    }
    engine::World& world_;
};

// Reads `fields` into `c` and returns the errors.
inline std::vector<std::string> ReadFields(engine::Component& c, const engine::Json& fields) {
    const engine::TypeInfo* type = engine::Registry::TypeOf(c);
    if (!type) return {"the component's type is not registered"};
    ImmediateContext ctx(c.GetWorld());
    engine::Registry::ReadFields(c, *type, fields, ctx, "/" + type->name);
    return ctx.errors;
}

inline void SetFields(engine::Component& c, const std::string& json) {
    auto errors = ReadFields(c, engine::Json::parse(json));
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace testing_support
