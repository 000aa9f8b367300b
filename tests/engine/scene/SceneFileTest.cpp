/*
 * Loads scenes, templates, data files and build lists written into a temporary folder, and checks
 * the entities that come of them or the errors that are logged. A test writes its files, loads
 * them through LoadScene, LoadSceneNow or LoadBuildList, then looks at the world and the log.
 * Tests that try many texts rewrite one file per case and clear the log first, so that an earlier
 * error can't pass for the expected one. The table count, the instance count and the layer
 * listener live as long as the process, so tests reset them or compare differences.
 */
#include <gtest/gtest.h>

#include "engine/scene/LoaderTypes.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using loader_test::Kind;
using loader_test::LoaderCounter;
using loader_test::LoaderProbe;
using loader_test::Table;

// Counts its instances: a scene check reads components into throwaway ones, a build makes the real ones.
struct ReadCounter : engine::Component {
    // Counts constructions, not living instances: destroying a component doesn't lower it, so a
    // test sets it to 0 before it starts counting.
    static int made;
    ReadCounter() { ++made; }
};
int ReadCounter::made = 0;
// Registered without fields, so that any name under "fields" is an unknown field. The test of
// files read again uses this to make a scene that fails its check.
ENGINE_REGISTER_COMPONENT(ReadCounter) {}

namespace {

// Has a value for each field LoaderProbe registers, in the form its codec writes, because the
// round trip compares both as JSON. Holder refers to Other and Other/Child, which come after it in
// the file, so its references can only be resolved once the later entities are known. The test of
// damaged files cuts and changes this same text.
const char* const RichScene = R"({
  "entities": [
    {
      "name": "Holder",
      "components": [{"type": "LoaderProbe", "fields": {
        "count": 7, "speed": 2.5, "flag": true, "label": "Pomme", "kind": 2,
        "v2": [1.5, -2], "v3": [1, 2, 3], "tint": [1, 0, 0, 0.5],
        "gradient": {"colorKeys": [{"color": [1, 1, 1, 1], "time": 0}, {"color": [0, 0, 1, 1], "time": 1}],
                     "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]},
        "range": [-2, 2], "numbers": [3, 1, 2], "entry": {"x": 4, "label": "a"},
        "entries": [{"x": 1, "label": "b"}, {"x": 2, "label": "c"}],
        "target": "#Other/Child", "counter": "#Other:LoaderCounter",
        "prefab": "@templates/Blade", "data": "asset:data/table.json",
        "onFire": [{"target": "#Other:LoaderCounter", "method": "Add", "arg": 3},
                   {"target": "#Other/Child", "method": "SetActive", "arg": false}],
        "onToggle": [{"target": "#Other:LoaderCounter", "method": "Set", "value": true}]
      }}]
    },
    {"name": "Other", "components": [{"type": "LoaderCounter"}], "children": [{"name": "Child"}]}
  ]
})";

class SceneFileTest : public testing_support::SceneContentTest {
  protected:
    // The scene names the template and the table, so a load without these two files fails. Tests
    // that load the scene, whole or damaged, call this first.
    void WriteRichContent() {
        Write("templates/Blade.json", R"({"entities": [{"name": "Blade"}]})");
        Write("data/table.json", R"({"level": 5, "names": ["x", "y"]})");
        Write("scenes/Rich.json", RichScene);
    }
};

TEST_F(SceneFileTest, EveryFieldKindIsReadAndWrittenBack) {
    WriteRichContent();
    ASSERT_TRUE(LoadScene("scenes/Rich.json")) << Errors();
    EXPECT_EQ(tw().ErrorCount(), 0) << Errors();

    Entity* holder = world().FindByPath("Holder");
    Entity* other = world().FindByPath("Other");
    Entity* child = world().FindByPath("Other/Child");
    // These stop the test rather than only fail it, since the lines below go through the pointers.
    ASSERT_TRUE(holder && other && child);
    auto* p = holder->GetComponent<LoaderProbe>();
    auto* counter = other->GetComponent<LoaderCounter>();
    ASSERT_TRUE(p && counter);

    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "Pomme");
    // The file holds the number 2, which is the value of C: enums are read by number here, not by
    // name.
    EXPECT_EQ(p->kind, Kind::C);
    EXPECT_EQ(p->v2, Vec2(1.5f, -2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    EXPECT_EQ(p->tint, Color(1, 0, 0, 0.5f));
    ASSERT_EQ(p->gradient.colorKeys.size(), 2u);
    EXPECT_EQ(p->gradient.colorKeys[1].color, Color(0, 0, 1, 1));
    EXPECT_EQ(p->range, (FloatRange{-2, 2}));
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p->entry.x, 4);
    ASSERT_EQ(p->entries.size(), 2u);
    EXPECT_EQ(p->entries[1].label, "c");
    EXPECT_EQ(p->target.Get(), child);
    EXPECT_EQ(p->counter.Get(), counter);
    // Compares pointers, not contents: asking for the template again must give the very object the
    // field holds.
    EXPECT_EQ(p->prefab, LoadTemplate("@templates/Blade"));
    ASSERT_TRUE(p->data);
    EXPECT_EQ(p->data->level, 5);
    EXPECT_EQ(p->data->names, (std::vector<std::string>{"x", "y"}));

    // Bound actions: a constant argument, the generic entity action, the event's own value.
    p->onFire.Invoke();
    // One Invoke runs both actions bound to onFire: Add with its constant 3 takes total from 0 to
    // 3, and SetActive with false hides Child.
    EXPECT_EQ(counter->total, 3);
    EXPECT_FALSE(child->ActiveSelf());
    // The binding in the file has "value": true where the others have an "arg", so the bool given
    // to Invoke is what reaches Set. The counter's last starts out false, so true can only come
    // from this call.
    p->onToggle.Invoke(true);
    EXPECT_TRUE(counter->last);

    // Every kind the codecs write comes back as it was written in the file.
    Json fields = Json::parse(RichScene)["entities"][0]["components"][0]["fields"];
    const TypeInfo* type = Registry::Find("LoaderProbe");
    ASSERT_NE(type, nullptr);
    // Goes through the registered fields, not those of the file, so a field added to LoaderProbe
    // needs a value in RichScene too: looking up a name that isn't there gives null.
    for (auto& f : type->fields) {
        // JSON equality holds 1 and 1.0 equal, so whole numbers read into floats still match. The
        // fractions in RichScene, such as 2.5 and 0.5, are exact as floats; a value like 0.1 is
        // not and could come back as a slightly different double.
        Json written = f.write(*p);
        // Events come back as an empty list even though onFire has two actions bound here, so they
        // can't be compared with the file.
        if (f.kind == "event")
            EXPECT_EQ(written, Json::array()) << f.name;
        else if (f.name == "data")
            EXPECT_TRUE(written.is_null());  // assets are not written back
        else
            EXPECT_EQ(written, fields[f.name]) << f.name << " (" << f.kind << ")";
    }
}

TEST_F(SceneFileTest, EntitiesTakeTheirPlacementFlagsAndLayersAndWakeAfterTheWholeFileExists) {
    // Names are given to layers 0, 8 and 11 only. The "*" in the second pair stands for all 32
    // layers, including those without a name.
    Write("build.json", R"({
      "scenes": ["scenes/First.json", "levels/Level1-1.json"],
      "layers": {"Default": 0, "Fruit": 8, "Half": 11},
      "collisionIgnore": [["Fruit", "Fruit"], ["Half", "*"]]
    })");
    // Panel gives its layer by name, which is looked up in the table from build.json, so the build
    // list has to be loaded before this scene. Mover gives the plain number 3, which has no name
    // in that table.
    Write("scenes/First.json", R"({"entities": [
      {"name": "Panel", "tag": "UI", "active": false, "layer": "Fruit",
       "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "position": [10, 20],
                "size": [30, 40], "scale": [2, 2], "rotation": 90},
       "components": [{"type": "LoaderCounter"}]},
      {"name": "Mover", "layer": 3,
       "transform": {"position": [1, 2, 3], "rotation": [0, 0, 0.7071068, 0.7071068], "scale": [1, 2, 3]},
       "children": [{"name": "A", "components": [{"type": "LoaderCounter", "enabled": false}]},
                    {"name": "B", "transform": {"rotation": -45}}]}
    ]})");
    // Listeners stay for the whole process, as the physics module's does.
    static std::vector<LayerTable> told;
    // Being a local static, this adds the listener once even when the test is repeated in one
    // process; a second listener would put each table into told twice. The list is static as well,
    // because the listener goes on writing to it after the test has returned.
    static const bool listening =
        (AddContentLayersListener([](const LayerTable& t) { told.push_back(t); }), true);
    ASSERT_TRUE(listening);
    // When the test is repeated, build lists loaded by other tests have been told in between, and
    // the count of one below would be wrong.
    told.clear();
    ASSERT_TRUE(LoadBuildList(world())) << Errors();
    ASSERT_EQ(world().BuildList().size(), 2u);
    EXPECT_EQ(world().BuildList()[1].name, "Level1-1");
    EXPECT_EQ(ContentLayers().Find("Half"), 11);
    // A name that isn't in the table gives -1, which is no valid layer, since layers start at 0.
    EXPECT_EQ(ContentLayers().Find("Line"), -1);
    ASSERT_EQ(told.size(), 1u);
    auto& ignored = told[0].ignored;
    // That is 1 + 32 = 33, with the pair of Half and itself counted once.
    EXPECT_EQ(ignored.size(), 33u);  // Fruit-Fruit and Half with each of the 32 layers
    // The lower layer comes first in a pair: ["Half", "*"] gives {0, 11} for layer 0, not {11, 0}.
    // Layers 0 and 31 are the two ends of what "*" covers.
    for (auto pair : {std::pair{8, 8}, std::pair{0, 11}, std::pair{11, 11}, std::pair{11, 31}})
        EXPECT_NE(std::find(ignored.begin(), ignored.end(), pair), ignored.end());

    ASSERT_TRUE(world().LoadSceneNow(0)) << Errors();
    EXPECT_EQ(world().ActiveSceneName(), "First");
    Entity* panel = world().FindByPath("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(panel->Tag(), "UI");
    EXPECT_EQ(panel->Layer(), 8);
    auto* rect = panel->GetComponent<UiRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(panel->Components().front().get(), rect);  // the rect comes first
    EXPECT_EQ(rect->anchorMax, Vec2(1, 1));
    EXPECT_EQ(rect->pivot, Vec2(0, 1));
    EXPECT_EQ(rect->sizeDelta, Vec2(30, 40));
    // A rect has two numbers for position and scale, and the transform fills in the third: z is 0
    // for the position and 1 for the scale.
    EXPECT_EQ(panel->GetTransform().LocalPosition(), Vec3(10, 20, 0));
    EXPECT_EQ(panel->GetTransform().LocalScale(), Vec3(2, 2, 1));
    EXPECT_NEAR(EulerZ(panel->GetTransform().LocalRotation()), 90, 1e-3);
    EXPECT_FALSE(panel->GetComponent<LoaderCounter>()->awoken);  // hidden: not woken

    Entity* mover = world().FindByPath("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->Layer(), 3);
    // The file gives Mover no tag, so this is the default.
    EXPECT_EQ(mover->Tag(), "Untagged");
    EXPECT_EQ(mover->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(mover->GetTransform().LocalScale(), Vec3(1, 2, 3));
    // A list of four is a quaternion in the order x, y, z, w. With z and w both 0.7071068, the
    // sine and cosine of 45 degrees, it turns by twice that angle, 90 degrees about z.
    EXPECT_NEAR(EulerZ(mover->GetTransform().LocalRotation()), 90, 1e-3);
    ASSERT_EQ(mover->ChildCount(), 2u);
    EXPECT_EQ(mover->Child(0)->Name(), "A");
    // The file says -45, and the angle is read back between 0 and 360: -45 + 360 = 315.
    EXPECT_NEAR(EulerZ(mover->Child(1)->GetTransform().LocalRotation()), 315, 1e-3);
    auto* a = mover->Child(0)->GetComponent<LoaderCounter>();
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(a->awoken);  // a disabled component still wakes with its entity
}

TEST_F(SceneFileTest, TemplateCopiesReferToThemselvesAndShareWhatLiesOutside) {
    // Fruit holds both kinds of reference: those to its own child Half, which have to follow each
    // copy, and those to Blade and the table, which have to stay shared.
    Write("templates/Blade.json", R"({"entities": [{"name": "Blade"}]})");
    Write("data/table.json", R"({"level": 2})");
    Write("templates/Fruit.json", R"({"entities": [{
      "name": "Fruit",
      "components": [{"type": "LoaderProbe", "fields": {
        "target": "#Fruit/Half", "counter": "#Fruit/Half:LoaderCounter",
        "prefab": "@templates/Blade", "data": "asset:data/table.json",
        "onFire": [{"target": "#Fruit/Half:LoaderCounter", "method": "Add", "arg": 1}]}}],
      "children": [{"name": "Half", "components": [{"type": "LoaderCounter"}]}]
    }]})");
    Write("scenes/S.json", R"({"entities": [
      {"name": "Spawner", "components": [{"type": "LoaderProbe", "fields": {"prefab": "@templates/Fruit"}}]}]})");
    // Other tests in the same process may have read tables already, so only the difference counts.
    int tablesBefore = loader_test::tablesLoaded;
    ASSERT_TRUE(LoadScene("scenes/S.json")) << Errors();
    // Copies the shared pointer, so the template stays alive here whatever becomes of the Spawner.
    auto tpl = world().FindByPath("Spawner")->GetComponent<LoaderProbe>()->prefab;
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->Name(), "Fruit");

    // Below Parent the second copy's child lies at Parent/Fruit/Half in the world, while the file
    // says "#Fruit/Half". The reference is right only if it is resolved within the copy and not by
    // a path from the world's top.
    Entity& parent = world().CreateEntity("Parent");
    Entity& one = world().Instantiate(*tpl, Vec3(1, 0, 0));
    Entity& two = world().Instantiate(*tpl, &parent);
    EXPECT_EQ(two.Parent(), &parent);
    auto* p1 = one.GetComponent<LoaderProbe>();
    auto* p2 = two.GetComponent<LoaderProbe>();
    ASSERT_TRUE(p1 && p2);
    // Both copies have a child named Half, so each must find its own. A reference that still
    // pointed into the template or into the other copy would fail one of these lines.
    EXPECT_EQ(p1->target.Get(), one.FindChild("Half"));
    EXPECT_EQ(p2->target.Get(), two.FindChild("Half"));
    EXPECT_EQ(p2->counter.Get(), two.FindChild("Half")->GetComponent<LoaderCounter>());
    EXPECT_TRUE(p1->counter->awoken);  // woken inside the instantiate call
    // Templates and assets outside the copy stay the same objects.
    EXPECT_EQ(p1->prefab, p2->prefab);
    // The name with "@templates/" in front and the bare name lead to the same template object.
    EXPECT_EQ(p1->prefab, LoadTemplate("Blade"));
    EXPECT_EQ(p1->data, p2->data);
    // The table is wanted by the template and by both of its copies, yet the file is read once.
    EXPECT_EQ(loader_test::tablesLoaded, tablesBefore + 1);

    // Fires the second copy only. Its bound Add must raise its own counter to 1 and leave the
    // first copy's at 0, which shows that the targets of events are moved to the copy just like
    // plain references.
    p2->onFire.Invoke();
    EXPECT_EQ(p1->counter->total, 0);
    EXPECT_EQ(p2->counter->total, 1);
    EXPECT_EQ(tw().ErrorCount(), 0) << Errors();
}

// Shared by three tests, and the middle member changes its meaning: in the tests of structural
// errors and of build lists it is the whole text of the file, and in the latter null means that no
// file is written.
struct ErrorCase {
    const char* what;
    const char* fields;    // the probe's fields in scenes/S.json
    const char* expected;  // a logged line (or its start, for the parser's own words)
};

TEST_F(SceneFileTest, EveryErrorNamesTheFileAndPathAndTheSceneIsNotLoaded) {
    // The templates and data files are written once for all cases; only scenes/S.json changes.
    // Pair has one top-level entity too many, Loop1 and Loop2 name each other as prefab, and
    // bad.json has a text where Table wants an int.
    Write("templates/Blade.json", R"({"entities": [{"name": "Blade"}]})");
    Write("templates/Pair.json", R"({"entities": [{"name": "A"}, {"name": "B"}]})");
    Write(
        "templates/Loop1.json",
        R"({"entities": [{"name": "L", "components": [{"type": "LoaderProbe", "fields": {"prefab": "@templates/Loop2"}}]}]})");
    Write(
        "templates/Loop2.json",
        R"({"entities": [{"name": "L", "components": [{"type": "LoaderProbe", "fields": {"prefab": "@templates/Loop1"}}]}]})");
    Write("data/bad.json", R"({"level": "high"})");
    // Where the probe's fields lie in the scene written below. It holds only while Holder is the
    // first entity and the probe its first component.
    const std::string f = "scenes/S.json: /entities/0/components/0/fields/";
    // The two range cases hold numbers that don't fit the field: 4294967296 is 2 to the power of
    // 32, which cut down to 32 bits would quietly become 0, and 1e300 is far above the largest
    // float, about 3.4e38.
    const ErrorCase cases[] = {
        {"unknown field", R"({"nope": 1})", "nope: unknown field 'nope' of LoaderProbe"},
        {"wrong kind", R"({"count": "x"})", "count: expected int, found \"x\""},
        {"int out of range", R"({"count": 4294967296})", "count: expected int, found 4294967296"},
        {"float out of range", R"({"speed": 1e300})", "speed: expected float, found 1e+300"},
        {"wrong kind in a record", R"({"entry": {"x": true}})", "entry/x: expected int, found true"},
        {"unknown record field", R"({"entries": [{"y": 1}]})", "entries/0/y: unknown field 'y'"},
        {"dangling entity", R"({"target": "#Nowhere/Else"})",
         "target: no entity 'Nowhere/Else' in this file"},
        {"missing component", R"({"counter": "#Holder:LoaderCounter"})",
         "counter: 'Holder' has no LoaderCounter"},
        {"component of another type", R"({"counter": "#Holder:LoaderProbe"})",
         "counter: the LoaderProbe on 'Holder' doesn't fit this field"},
        {"component without type", R"({"counter": "#Holder"})",
         "counter: a component reference is \"#Path:Type\", found \"#Holder\""},
        {"unknown action", R"({"onFire": [{"target": "#Other:LoaderCounter", "method": "Nope"}]})",
         "onFire/0/method: 'Nope' is not an action of LoaderCounter"},
        {"wrong action argument",
         R"({"onFire": [{"target": "#Other:LoaderCounter", "method": "Add", "arg": "two"}]})",
         "onFire/0/arg: 'Add' needs an \"arg\" of kind int, found \"two\""},
        {"missing action argument", R"({"onFire": [{"target": "#Other:LoaderCounter", "method": "Add"}]})",
         "onFire/0/arg: 'Add' needs an \"arg\" of kind int, found null"},
        {"dangling action target", R"({"onFire": [{"target": "#Gone", "method": "SetActive", "arg": true}]})",
         "onFire/0/target: no entity 'Gone' in this file"},
        {"missing template", R"({"prefab": "@templates/Missing"})",
         "templates/Missing.json: /: no such file in "},
        {"two-entity template", R"({"prefab": "@templates/Pair"})",
         "templates/Pair.json: /entities: a template has exactly one top-level entity, found 2"},
        {"template cycle", R"({"prefab": "@templates/Loop1"})",
         "templates/Loop2.json: /entities/0/components/0/fields/prefab: template '@templates/Loop1' couldn't "
         "be "
         "loaded: the templates refer to each other in a cycle: Loop1 -> Loop2 -> Loop1"},
        {"template outside its folder", R"({"prefab": "@templates/../scenes/S"})",
         "prefab: template '@templates/../scenes/S' couldn't be loaded: a template name stays inside "
         "templates/"},
        {"missing asset", R"({"data": "asset:data/none.json"})", "data/none.json: /: no such file in "},
        {"bad designer data", R"({"data": "asset:data/bad.json"})",
         "data/bad.json: /level: expected int, found \"high\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        tw().ClearLogs();
        // Holder has only the probe and Other only the counter. So "#Other:LoaderCounter" can be
        // found, while the same type on Holder is missing.
        Write("scenes/S.json", std::string(R"({"entities": [
          {"name": "Holder", "components": [{"type": "LoaderProbe", "fields": )") +
                                   c.fields + R"(}]},
          {"name": "Other", "components": [{"type": "LoaderCounter"}]}]})");
        size_t before = world().EntityCount();
        EXPECT_FALSE(LoadScene("scenes/S.json"));
        EXPECT_EQ(world().EntityCount(), before);  // nothing was made while checking
        std::string line = c.expected;
        // A fault inside a template or a data file is reported under that file's own name, so the
        // scene's path isn't put in front. Other lines get it: "count: expected int" becomes
        // "scenes/S.json: /entities/0/components/0/fields/count: expected int".
        if (!line.starts_with("templates/") && !line.starts_with("data/")) line = f + line;
        EXPECT_TRUE(tw().LoggedContaining(line, LogLevel::Error)) << "expected: " << line << "\ngot:\n"
                                                                  << Errors();
        // 'Scene' is the name under which LoadScene puts the file into the build list, not the
        // name of the file.
        EXPECT_TRUE(tw().Logged("Scene 'Scene' couldn't be loaded"));
    }
}

TEST_F(SceneFileTest, StructuralErrorsOfEntitiesAndFiles) {
    // The counter sits on Bare's child and not on its root, so the case that uses this template
    // fails as expected only if a need is looked up on the root alone.
    Write("templates/Bare.json", R"({"entities": [{"name": "Bare", "children": [{"name": "Counted",
          "components": [{"type": "LoaderCounter"}]}]}]})");
    // Has the counter on the root itself, for the load further down that has to succeed.
    Write("templates/Counted.json", R"({"entities": [{"name": "Counted", "components": [{"type": "LoaderCounter"}]}]})");
    // Here the second member is the whole scene file. Bytes are counted from 1: in the first case
    // the comma after "A" is byte 27, and the brace that can't follow it is byte 28. For the empty
    // file the fault is at byte 1.
    const ErrorCase cases[] = {
        {"bad JSON", R"({"entities": [{"name": "A",}]})",
         "scenes/S.json: /: bad JSON at byte 28: parse error"},
        {"empty file", "", "scenes/S.json: /: bad JSON at byte 1: parse error"},
        {"no entities", R"({"entity": []})", "scenes/S.json: /entity: unknown key 'entity' of a scene file"},
        {"unknown type", R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/S.json: /entities/0/components/0/type: unknown component type 'Nope'"},
        {"empty type", R"({"entities": [{"name": "A", "components": [{"type": "LoaderCounter"}, {"type": ""}]}]})",
         "scenes/S.json: /entities/0/components/1/type: unknown component type ''"},
        {"a needed component missing",
         R"({"entities": [{"name": "A", "children": [{"name": "B", "components": [{"type": "LoaderNeedy"}]}]}]})",
         "scenes/S.json: /entities/0/children/0/components/0: 'LoaderNeedy' needs a LoaderCounter on its entity "
         "(it counts with it), and 'B' has none"},
        {"a template without what it is used for",
         R"({"entities": [{"name": "A", "components": [{"type": "LoaderCounter"},
             {"type": "LoaderNeedy", "fields": {"prefab": "@templates/Bare"}}]}]})",
         "scenes/S.json: /entities/0/components/1/fields/prefab: 'LoaderNeedy' needs a LoaderCounter on the root of "
         "its prefab template (it counts its copies), and 'Bare' has none"},
        {"missing name", R"({"entities": [{"children": []}]})",
         "scenes/S.json: /entities/0: an entity needs a \"name\""},
        {"unknown entity key", R"({"entities": [{"name": "A", "colour": 1}]})",
         "scenes/S.json: /entities/0/colour: unknown key 'colour' of an entity"},
        {"unknown layer", R"({"entities": [{"name": "A", "layer": "Fruit"}]})",
         "scenes/S.json: /entities/0/layer: unknown layer 'Fruit'"},
        {"layer out of range", R"({"entities": [{"name": "A", "layer": 32}]})",
         "scenes/S.json: /entities/0/layer: a layer is from 0 to 31, found 32"},
        {"bad rotation", R"({"entities": [{"name": "A", "transform": {"rotation": [0, 0, 0, 0]}}]})",
         "scenes/S.json: /entities/0/transform/rotation: expected z degrees or a quaternion"},
        {"both placements", R"({"entities": [{"name": "A", "transform": {}, "rect": {}}]})",
         "scenes/S.json: /entities/0: an entity has either a \"transform\" or a \"rect\", not both"},
        {"deep child",
         R"({"entities": [{"name": "A", "children": [{"name": "B", "components": [{"type": "LoaderCounter", "fields": {"total": 1.5}}]}]}]})",
         "scenes/S.json: /entities/0/children/0/components/0/fields/total: expected int, found 1.5"},
        {"unknown component key",
         R"({"entities": [{"name": "A", "components": [{"type": "LoaderCounter", "on": true}]}]})",
         "scenes/S.json: /entities/0/components/0/on: unknown key 'on' of a component"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        tw().ClearLogs();
        Write("scenes/S.json", c.fields);
        EXPECT_FALSE(LoadScene("scenes/S.json"));
        EXPECT_TRUE(tw().LoggedContaining(c.expected, LogLevel::Error)) << "got:\n" << Errors();
    }
    tw().ClearLogs();
    EXPECT_FALSE(LoadScene("scenes/Missing.json"));
    // The message ends with the content folder, so one can see where the file was looked for.
    EXPECT_TRUE(tw().LoggedContaining("scenes/Missing.json: /: no such file in " + dir(), LogLevel::Error));
    // A needed component found on the entity is no error.
    Write("scenes/S.json", R"({"entities": [{"name": "A", "components": [
          {"type": "LoaderNeedy", "fields": {"prefab": "@templates/Counted"}}, {"type": "LoaderCounter"}]}]})");
    // LoaderNeedy stands before the LoaderCounter it needs, so needs have to be judged by all
    // components of the entity and not just by those already read.
    EXPECT_TRUE(LoadScene("scenes/S.json")) << Errors();
    // An endless file is refused once it passes the limit of a content file.
    tw().ClearLogs();
    // The device gives bytes without end and has no size to ask for beforehand, so the limit has
    // to hold while reading. When the folder is removed after the test, the link goes and what it
    // points to stays.
    std::filesystem::create_symlink("/dev/zero", std::filesystem::path(dir()) / "scenes" / "Endless.json");
    EXPECT_FALSE(LoadScene("scenes/Endless.json"));
    EXPECT_TRUE(tw().LoggedContaining("scenes/Endless.json: /: the file couldn't be read: the file is larger than",
                                      LogLevel::Error))
        << Errors();
}

// Entities or values nested far deeper than any scene are refused with the file and the path,
// by the loader and by the content check alike, instead of overflowing the stack.
TEST_F(SceneFileTest, NestingDeeperThanAnySceneIsRefusedWithItsPath) {
    // Each entity opens an object and a list, which makes 20000 levels. All of them are closed
    // again below, so the text is well-formed and its depth is the only fault.
    std::string deepEntities = R"({"entities": [)";
    for (int i = 0; i < 10000; ++i) deepEntities += R"({"name": "E", "children": [)";
    for (int i = 0; i < 10000; ++i) deepEntities += "]}";
    deepEntities += "]}";
    // The same for plain values: 100000 lists inside one field. No int list looks like that, but
    // the depth has to be noticed before the kind of the value matters.
    const std::string deepValue =
        R"({"entities": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": )"
        R"({"numbers": )" +
        std::string(100000, '[') + std::string(100000, ']') + "}}]}]}";
    // Only the content check at the end uses this; LoadScene sets a build list of its own.
    Write("build.json", R"({"scenes": ["scenes/Entities.json", "scenes/Value.json"]})");
    Write("scenes/Entities.json", deepEntities);
    Write("scenes/Value.json", deepValue);
    EXPECT_FALSE(LoadScene("scenes/Entities.json"));
    // Only the start of the path is compared, as the whole one repeats /children/0 down to the
    // level where reading stopped.
    EXPECT_TRUE(
        tw().LoggedContaining("scenes/Entities.json: /entities/0/children/0/children/0/", LogLevel::Error))
        << Errors();
    EXPECT_TRUE(tw().LoggedContaining("nested deeper than", LogLevel::Error)) << Errors();
    tw().ClearLogs();
    EXPECT_FALSE(LoadScene("scenes/Value.json"));
    // A long path is shortened with "...(" in the message, so the expected line ends there.
    EXPECT_TRUE(tw().LoggedContaining("scenes/Value.json: /entities/0/components/0/fields/numbers/...(",
                                      LogLevel::Error))
        << Errors();
    tw().ClearLogs();
    // Needed again because LoadScene left a build list with a single scene in it.
    ASSERT_TRUE(LoadBuildList(world()));
    // One error for each of the two files: the depth is reported once and not for every level
    // beyond the limit.
    EXPECT_EQ(CheckContent(world()), 2) << Errors();
}

// A file may nest lists and objects 100 deep, and not one more.
TEST_F(SceneFileTest, NestingIsRefusedFromOnePastTheLimit) {
    // Around the value lie the file's object, the entities list, the entity, the components list,
    // the component and its fields, six in all. So 94 lists give 6 + 94 = 100 levels, and 95 give
    // 101.
    auto scene = [](int lists) {
        return R"({"entities": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"numbers": )" +
               std::string(lists, '[') + std::string(lists, ']') + "}}]}]}";
    };
    Write("scenes/AtTheLimit.json", scene(94));  // six levels around the field's value
    Write("scenes/PastTheLimit.json", scene(95));
    EXPECT_FALSE(LoadScene("scenes/AtTheLimit.json"));  // the numbers are lists
    // The load fails either way, so its result can't show where the limit lies; what counts is
    // whether the error speaks of nesting. At 100 levels the file is read, and the fault is that
    // element 0 of numbers is a list instead of an int.
    EXPECT_FALSE(tw().LoggedContaining("nested deeper than", LogLevel::Error)) << Errors();
    EXPECT_TRUE(tw().LoggedContaining("scenes/AtTheLimit.json: /entities/0/components/0/fields/numbers/0",
                                      LogLevel::Error))
        << Errors();
    EXPECT_FALSE(LoadScene("scenes/PastTheLimit.json"));
    EXPECT_TRUE(tw().LoggedContaining("scenes/PastTheLimit.json: /entities/0/components/0/fields/numbers/",
                                      LogLevel::Error))
        << Errors();
    EXPECT_TRUE(tw().LoggedContaining("nested deeper than 100", LogLevel::Error)) << Errors();
}

// Only lists and objects count towards the depth: brackets and escaped quotes inside texts don't.
TEST_F(SceneFileTest, BracketsInsideTextsAreNoNesting) {
    // Holds 602 opening brackets, far past the limit of 100 if they counted. The escaped quote in
    // the middle doesn't end the text; taken for its end, it would leave 302 braces outside.
    const std::string brackets = std::string(300, '[') + R"(\"{{)" + std::string(300, '{');
    // The tag tries the opposite: it ends in an escaped backslash, so the quote after it does
    // close the text. Closing brackets inside it must not lower the depth either.
    Write("scenes/Texts.json", R"({"entities": [{"name": ")" + brackets + R"(", "tag": "]]}}\\"}]})");
    ASSERT_TRUE(LoadScene("scenes/Texts.json")) << Errors();
    ASSERT_EQ(world().EntityCount(), 1u);
    EXPECT_EQ(tw().ErrorCount(), 0) << Errors();
}

TEST_F(SceneFileTest, AFailedLoadKeepsTheCurrentScene) {
    Write("scenes/Good.json",
          R"({"entities": [{"name": "Kept", "components": [{"type": "LoaderCounter"}]}]})");
    Write(
        "scenes/Bad.json",
        R"({"entities": [{"name": "New", "components": [{"type": "LoaderCounter", "fields": {"x": 1}}]}]})");
    // Both scenes are in one build list, so that the second can be asked for by name while the
    // first is running.
    world().SetBuildList({{"Good", std::make_shared<JsonSceneSource>("scenes/Good.json")},
                          {"Bad", std::make_shared<JsonSceneSource>("scenes/Bad.json")}});
    ASSERT_TRUE(world().LoadSceneNow(0));
    // Asks by name, as a running game does, instead of loading at once; the step that follows
    // gives the world the chance to carry it out.
    world().LoadScene("Bad");
    tw().Step();
    EXPECT_EQ(world().ActiveSceneName(), "Good");
    // The old entity is still there and the new one isn't: the file is refused before the current
    // scene is taken down.
    ASSERT_NE(world().FindByPath("Kept"), nullptr);
    EXPECT_TRUE(world().FindByPath("Kept")->GetComponent<LoaderCounter>()->awoken);
    EXPECT_EQ(world().FindByPath("New"), nullptr);
    EXPECT_TRUE(tw().Logged(
        "scenes/Bad.json: /entities/0/components/0/fields/x: unknown field 'x' of LoaderCounter"));
}

// Cut short or with a character changed anywhere, a scene gives errors (or loads), never a crash.
TEST_F(SceneFileTest, TruncatedAndMutatedFilesGiveErrorsNotCrashes) {
    WriteRichContent();
    const std::string text = RichScene;
    // A cut at or before this brace leaves the document open, so it must be refused. RichScene
    // ends with the brace, so that goes for each cut made here; if blanks followed it, cuts among
    // them would leave a whole document that may load.
    size_t lastBrace = text.rfind('}');
    for (size_t cut = 0; cut < text.size(); ++cut) {
        tw().ClearLogs();
        Write("scenes/Rich.json", text.substr(0, cut));
        bool loaded = LoadScene("scenes/Rich.json");
        if (cut <= lastBrace) {
            EXPECT_FALSE(loaded) << "cut at " << cut;
        }
        if (!loaded) {
            // A refused file must also say why: a false result without a logged error fails here.
            EXPECT_GT(tw().ErrorCount(), 0) << "cut at " << cut;
        }
    }
    // Quotes, brackets and the colon break the structure, while the digit, the letter and the
    // minus sign also give texts that still parse but hold other names or numbers. The '#' is the
    // sign that begins a reference to an entity.
    const char replacements[] = {'"', '1', '}', ']', 'x', ':', '#', '-'};
    int loadedCount = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        for (char r : replacements) {
            // Putting in the character that is already there would load the unchanged scene and
            // raise loadedCount without testing a change.
            if (text[at] == r) continue;
            std::string mutated = text;
            mutated[at] = r;
            tw().ClearLogs();
            Write("scenes/Rich.json", mutated);
            bool loaded = LoadScene("scenes/Rich.json");
            if (loaded) {
                ++loadedCount;
                // A changed scene that loads is also run for one step, so that a crash which only
                // comes when its components are updated shows up here too.
                tw().Step();
            } else {
                // Stops at the first failure, as one fault could otherwise fail thousands of
                // times. The message tells the character and its position, which is enough to make
                // the same text again.
                ASSERT_GT(tw().ErrorCount(), 0) << "'" << r << "' at " << at;
            }
        }
    }
    EXPECT_GT(loadedCount, 0);  // changes inside texts and numbers still make a scene
}

TEST_F(SceneFileTest, CheckContentListsEveryErrorOfScenesAndTemplates) {
    // The list names only the two scenes. No scene refers to the templates below, so the check has
    // to find them in their folder, also in a subfolder such as fx.
    Write("build.json", R"({"scenes": ["scenes/A.json", "scenes/B.json"]})");
    Write("scenes/A.json", R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    Write("scenes/B.json", R"({"entities": [{"name": "B", "layer": 40, "tag": 3}]})");
    Write("templates/fx/Splash.json", R"({"entities": [{"name": "Splash", "active": "yes"}]})");
    Write("templates/Fine.json", R"({"entities": [{"name": "Fine"}]})");
    Write("templates/Needy.json", R"({"entities": [{"name": "Needy", "components": [{"type": "LoaderNeedy"}]}]})");
    Write("templates/Untyped.json", R"({"entities": [{"name": "Untyped", "components": [{"type": ""}]}]})");
    ASSERT_TRUE(LoadBuildList(world()));
    // One error in A, two in B (the layer and the tag), and one each in Splash, Needy and Untyped
    // make 6; Fine adds none. B shows that the check goes on after the first error of an entity.
    EXPECT_EQ(CheckContent(world()), 6) << Errors();
    EXPECT_TRUE(tw().LoggedContaining("templates/Needy.json: /entities/0/components/0: 'LoaderNeedy' needs a LoaderCounter",
                                      LogLevel::Error));
    EXPECT_TRUE(tw().Logged("templates/Untyped.json: /entities/0/components/0/type: unknown component type ''"));
    EXPECT_TRUE(
        tw().Logged("templates/fx/Splash.json: /entities/0/active: expected true or false, found \"yes\""));
    EXPECT_TRUE(tw().Logged("scenes/B.json: /entities/0/tag: expected text, found 3"));
    // The check reads components without leaving any entity in the world.
    EXPECT_EQ(world().EntityCount(), 0u);

    // The game's own content has none.
    tw().ClearLogs();
    Options options;
    options.contentDir = FRUITSLICE_CONTENT_DIR;
    // The new world is made before the old one is destroyed, so for a moment both exist. From here
    // on world() and Errors() speak of the new one.
    tw_ = std::make_unique<testing_support::TestWorld>(options);
    ASSERT_TRUE(LoadBuildList(world())) << Errors();
    EXPECT_EQ(CheckContent(world()), 0) << Errors();
}

// Pictures are decoded when first drawn, so a check decodes every picture the content names.
TEST_F(SceneFileTest, CheckContentReportsAPictureThatDoesNotDecode) {
    const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04\x08\x06";
    // The bytes contain zeros, so the length has to be given; a string made from the bare pointer
    // would end at the first zero. The minus one leaves out the terminator that the literal adds.
    Write("art/cut.png", std::string(header, sizeof header - 1));  // a PNG cut short after its size
    Write("build.json", R"({"scenes": ["scenes/A.json"]})");
    Write("scenes/A.json",
          R"({"entities": [{"name": "A", "components": [{"type": "SpriteRenderer", "fields": )"
          R"({"sprite": "asset:art/cut.png"}}]}]})");
    ASSERT_TRUE(LoadBuildList(world()));
    // The file exists and the scene is well-formed, so the single error can only come from
    // decoding the picture.
    EXPECT_EQ(CheckContent(world()), 1) << Errors();
    EXPECT_TRUE(tw().LoggedContaining("art/cut.png' couldn't be decoded", LogLevel::Error)) << Errors();
}

// A scene read again with the same text was checked the first time and is only built; a changed
// file is checked again, and refused when it has errors.
TEST_F(SceneFileTest, AFileReadAgainUnchangedIsNotCheckedAgain) {
    const std::string one = R"({"entities": [{"name": "A", "components": [{"type": "ReadCounter"}]}]})";
    Write("scenes/A.json", one);
    world().SetBuildList({{"A", std::make_shared<JsonSceneSource>("scenes/A.json")}});
    ReadCounter::made = 0;
    ASSERT_TRUE(world().LoadSceneNow(0)) << Errors();
    EXPECT_EQ(ReadCounter::made, 2);  // checked, then built
    ASSERT_TRUE(world().LoadSceneNow(0)) << Errors();
    // Only the build adds one: 2 + 1 = 3.
    EXPECT_EQ(ReadCounter::made, 3);
    Write("scenes/A.json", R"({"entities": [{"name": "B", "components": [{"type": "ReadCounter"}]}]})");
    ASSERT_TRUE(world().LoadSceneNow(0)) << Errors();
    // The text has changed, so it is checked and built again: 3 + 2 = 5.
    EXPECT_EQ(ReadCounter::made, 5);
    EXPECT_NE(world().FindByPath("B"), nullptr);
    Write("scenes/A.json", R"({"entities": [{"name": "C", "components": [{"type": "ReadCounter", "fields": {"x": 1}}]}]})");
    // The check makes one throwaway instance, finds the unknown field and stops the load before a
    // build, so the count goes from 5 to 6 and B stays in the world.
    EXPECT_FALSE(world().LoadSceneNow(0));
    EXPECT_NE(world().FindByPath("B"), nullptr);
    Write("scenes/A.json", one);
    ASSERT_TRUE(world().LoadSceneNow(0)) << Errors();
    // The first text is checked anew although it passed before: 6 + 2 = 8. So only the text that
    // passed last is remembered, not every text ever seen.
    EXPECT_EQ(ReadCounter::made, 8);  // the last check passed was for another text
}

TEST_F(SceneFileTest, BuildListErrors) {
    // None of the scene files named here is written, so the expected lines speak of build.json
    // alone. In the case of a second scene the paths differ but both files are called X, and
    // scenes are told apart by that name.
    const ErrorCase cases[] = {
        {"missing", nullptr, "build.json: /: no such file in "},
        {"no scenes", R"({"scenes": []})", "build.json: /scenes: expected a list of scene files"},
        {"outside", R"({"scenes": ["../x.json"]})", "build.json: /scenes/0: expected a scene file inside"},
        {"twice", R"({"scenes": ["a/X.json", "b/X.json"]})",
         "build.json: /scenes/1: a second scene named 'X'"},
        {"bad layer", R"({"scenes": ["X.json"], "layers": {"Fruit": 32}})",
         "build.json: /layers/Fruit: a layer is a number from 0 to 31, found 32"},
        {"unknown pair",
         R"({"scenes": ["X.json"], "layers": {"Fruit": 8}, "collisionIgnore": [["Fruit", "Bomb"]]})",
         "build.json: /collisionIgnore/0/1: unknown layer 'Bomb'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        tw().ClearLogs();
        // Takes away the file of the previous case, so that a case without a text really finds
        // none. For the first case there is nothing to remove, which is no error.
        std::filesystem::remove(std::filesystem::path(dir()) / "build.json");
        if (c.fields) Write("build.json", c.fields);
        EXPECT_FALSE(LoadBuildList(world()));
        EXPECT_TRUE(tw().LoggedContaining(c.expected, LogLevel::Error)) << Errors();
    }
}

}  // namespace
