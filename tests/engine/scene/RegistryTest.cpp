/*
 * Reads a component's fields from JSON through the registry and calls one of its actions by name,
 * without a scene file. Sample supplies the fields, the registration block binds them to names,
 * and ErrorsOnly takes the loader's place and gathers messages. The test reads good input first
 * and bad input second with the same context, so the final error count relies on the first read
 * adding nothing.
 */
#include <gtest/gtest.h>

#include "engine/scene/Registry.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
enum class Mode { A = 0, B = 1 };
struct Point {
    int x = 0;
    std::string label;
    static void Reflect(RecordBuilder<Point>& r) { r.Field("x", &Point::x).Field("label", &Point::label); }
};
struct Sample : Component {
    int count = 0;
    float speed = 0;
    Mode mode = Mode::A;
    Color tint;
    std::vector<Point> points;
    FloatRange range;
    int calls = 0;
    void Add(int n) { calls += n; }
};
}  // namespace

ENGINE_REGISTER_COMPONENT(Sample) {
    t.Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("mode", &Sample::mode)
        .Field("tint", &Sample::tint)
        .Field("points", &Sample::points)
        .Field("range", &Sample::range);
    t.Action("Add", &Sample::Add);
}

namespace {
// Deferred references are dropped and templates and assets come back null, which is enough here
// because Sample has value fields only.
struct ErrorsOnly : LoadContext {
    std::vector<std::string> errors;
    void Error(const std::string& path, const std::string& message) override { errors.push_back(path + ": " + message); }
    void DeferEntity(const std::string&, const std::string&, std::function<void(Entity*)>) override {}
    void DeferComponent(const std::string&, const std::string&, std::function<bool(Component*)>,
                        std::function<void(Component*)>) override {}
    std::shared_ptr<const Template> LoadTemplate(const std::string&, const std::string&) override { return nullptr; }
    std::shared_ptr<void> LoadAsset(const std::string&, const std::string&, std::type_index) override { return nullptr; }
};
}  // namespace

TEST(Registry, ReadsValueFieldsAndCallsActionsByName) {
    testing_support::TestWorld tw;
    auto& e = tw->CreateEntity("E");
    auto& s = e.AddComponent<Sample>();
    const TypeInfo* type = Registry::Find("Sample");
    ASSERT_NE(type, nullptr);
    ErrorsOnly ctx;
    Json fields = Json::parse(R"({"count":3,"speed":1.5,"mode":1,"tint":"#ff000080",
        "points":[{"x":2,"label":"a"}],"range":[-2,2]})");
    EXPECT_TRUE(Registry::ReadFields(s, *type, fields, ctx, "/c"));
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.mode, Mode::B);
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(s.tint.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(s.points.size(), 1u);
    EXPECT_EQ(s.points[0].label, "a");
    EXPECT_EQ(s.range.min, -2);
    EXPECT_TRUE(Registry::CallAction(s, "Add", 4));
    EXPECT_EQ(s.calls, 4);

    Json bad = Json::parse(R"({"count":"x","nope":1,"points":[{"y":1}]})");
    EXPECT_FALSE(Registry::ReadFields(s, *type, bad, ctx, "/c"));
    // Reading goes on after an error: the text for count, the unknown nope and the unknown y
    // inside the point give one each.
    EXPECT_EQ(ctx.errors.size(), 3u);
}
