#pragma once
// Component and data types registered for the scene-loading tests: one field of every kind.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/FieldCodec.h"

namespace loader_test {

enum class Kind { A = 0, B = 1, C = 2 };

struct Entry {
    int x = 0;
    std::string label;
    static void Reflect(engine::RecordBuilder<Entry>& r) {
        r.Field("x", &Entry::x).Field("label", &Entry::label);
    }
};

// A designer data file.
struct Table {
    static constexpr const char* AssetKind = "test table";
    int level = 0;
    std::vector<std::string> names;
    static void Reflect(engine::RecordBuilder<Table>& r) {
        r.Field("level", &Table::level).Field("names", &Table::names);
    }
};
// How many Table files were read (each is read once and shared).
extern int tablesLoaded;

struct LoaderCounter : engine::Component {
    int total = 0;
    bool last = false;
    bool awoken = false;
    void Awake() override { awoken = true; }
    void Add(int n) { total += n; }
    void Set(bool b) { last = b; }
};

// Needs a LoaderCounter on its entity and on the root of its prefab.
struct LoaderNeedy : engine::Component {
    std::shared_ptr<const engine::Template> prefab;
};

struct LoaderProbe : engine::Component {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Kind kind = Kind::A;
    engine::Vec2 v2{0, 0};
    engine::Vec3 v3{0, 0, 0};
    engine::Color tint;
    engine::Gradient gradient;
    engine::FloatRange range;
    std::vector<int> numbers;
    Entry entry;
    std::vector<Entry> entries;
    engine::Ref<engine::Entity> target;
    engine::Ref<LoaderCounter> counter;
    std::shared_ptr<const engine::Template> prefab;
    std::shared_ptr<Table> data;
    engine::Event<> onFire;
    engine::Event<bool> onToggle;
};

}  // namespace loader_test
