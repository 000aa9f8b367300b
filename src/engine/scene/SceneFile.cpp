/*
 * Turns the JSON of scene and template files into entities and components, and runs the same
 * reader over a file beforehand to check it without touching a World. A read walks the entities
 * depth first, parents before children, queues the references it meets, and resolves them once the
 * whole tree of names is known. A scene goes through Prepare, which parses and checks the text,
 * and then Build, which walks the kept document. Templates are checked as they are first loaded,
 * and since checking one can load others, the names in progress are tracked to catch cycles.
 * Template results and the hashes of scenes that passed are kept until a run reset clears them.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/JsonScan.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/JsonParse.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

std::string Excerpt(const Json& j) {
    // A dump of 81 bytes or more is cut to its first 77 plus three dots, so an excerpt is at most
    // 80 bytes long.
    std::string s = j.dump();
    return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

// Keeps empty parts: "a//b" gives "a", "", "b", and an empty path gives one empty part. The
// callers rely on this to refuse empty names. The parts are views into `path`, so its text must
// outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        parts.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// What an entity's placement says, read before the entity is made.
struct Placement {
    // Each default stands when the file leaves the member out. For a rect this is the anchored
    // position, for a plain transform the local one.
    Vec3 position{0, 0, 0};
    // The real part w comes first here, so this is no rotation; files write quaternions with w
    // last.
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool isRect = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Becomes the UiRect's sizeDelta.
    Vec2 size{100, 100};
};

// One component as the reader knows it. Without type info, it is matched by its type name alone.
struct ComponentNode {
    std::string typeName;
    const TypeInfo* type = nullptr;
    Component* instance = nullptr;  // the built component, or a throwaway one while checking
    std::string path;               // where the file gives it
};

// One entity of the file, kept so that references can be looked up by name after the read. The
// tree is built in both modes, but `entity` stays null while checking.
struct EntityNode {
    std::string name;
    Entity* entity = nullptr;
    std::vector<ComponentNode> components;
    std::vector<std::unique_ptr<EntityNode>> children;

    // Looks at direct children only. Names may repeat, and then the first in file order is found.
    EntityNode* FindChild(std::string_view n) const {
        for (auto& c : children)
            if (c->name == n) return c.get();
        return nullptr;
    }
};

// Reads one file. In Check mode nothing is made in the World: components are read into
// throwaway instances that are never attached, and references are resolved against the file.
class FileReader final : public ContentLoadContext {
  public:
    // Both modes follow the same path through the file, so what Check reports is what Build would
    // meet.
    enum class Mode { Check, Build };

    // `world` may be null in Check mode, where it is never used; Build needs a real one.
    FileReader(std::string file, Mode mode, World* world)
        : file_(std::move(file)), mode_(mode), world_(world) {}

    // Reads the whole document and then resolves its references. Most faults are counted and the
    // read goes on, so that one check can report many of them.
    void Read(const Json& dom, bool isTemplate, Entity* parent) {
        if (!dom.is_object()) {
            Error("", "expected an object with \"entities\", found " + Excerpt(dom));
            return;
        }
        for (auto& [key, v] : dom.items())
            if (key != "entities") Error("/" + key, "unknown key '" + key + "' of a scene file");
        auto it = dom.find("entities");
        if (it == dom.end() || !it->is_array()) {
            Error("/entities", "expected a list of entities");
            return;
        }
        // Two top-level entities in a template are one error, and the first is still read so that
        // its own faults show too. An empty list ends here, which leaves FirstRoot null.
        if (isTemplate && it->size() != 1) {
            Error("/entities",
                  "a template has exactly one top-level entity, found " + std::to_string(it->size()));
            if (it->empty()) return;
        }
        size_t count = isTemplate ? 1 : it->size();
        for (size_t i = 0; i < count; ++i) {
            auto node = std::make_unique<EntityNode>();
            // `parent` is null for a scene, and for a template the entity it is built under.
            ReadEntity((*it)[i], "/entities/" + std::to_string(i), *node, parent);
            roots_.push_back(std::move(node));
        }
        // Has to come after the last root: a reference in the first entity may name one that
        // stands later in the file.
        ResolveReferences();
    }

    // Null when nothing was read, and also in Check mode, where nodes have no entity.
    Entity* FirstRoot() const { return roots_.empty() ? nullptr : roots_.front()->entity; }
    int Errors() const { return errors_; }

    // --- LoadContext
    void Error(const std::string& path, const std::string& message) override {
        // The count decides whether a file passes its check, so a fault must be reported through
        // here rather than logged directly.
        ++errors_;
        LogContentError(file_, path, message);
    }

    void DeferEntity(const std::string& path, const std::string& ref,
                     std::function<void(Entity*)> set) override {
        // The target may not have been read yet, so the setter is kept and called from
        // ResolveReferences.
        pending_.push_back({path, ref, false, {}, std::move(set), {}});
    }

    void DeferComponent(const std::string& path, const std::string& ref,
                        std::function<bool(Component*)> accept,
                        std::function<void(Component*)> set) override {
        // `accept` tells whether a found component fits the field; when it is empty, the first one
        // of the named type is taken.
        pending_.push_back({path, ref, true, std::move(accept), {}, std::move(set)});
    }

  private:
    // A queued reference. `component` tells which of the two setters is filled in: setComponent
    // when true, setEntity when false.
    struct Pending {
        std::string path;
        std::string ref;
        bool component;
        std::function<bool(Component*)> accept;
        std::function<void(Entity*)> setEntity;
        std::function<void(Component*)> setComponent;
    };

    bool ReadText(const Json& j, const std::string& path, std::string& out) {
        // The comma assigns first and then returns true. On failure `out` keeps its old value, so
        // a caller's default stands.
        if (j.is_string()) return out = j.get<std::string>(), true;
        Error(path, "expected text, found " + Excerpt(j));
        return false;
    }
    // As above for the member `key` of the object at `path`, whose path is written only for an error.
    bool ReadText(const Json& j, const std::string& path, std::string_view key, std::string& out) {
        if (j.is_string()) return out = j.get<std::string>(), true;
        // Not a string, so the overload above is called just to report it, now with the full path.
        return ReadText(j, path + "/" + std::string(key), out);
    }

    bool ReadVec2(const Json& j, const std::string& path, Vec2& out) {
        if (FieldCodec<Vec2>::ReadValue(j, out)) return true;
        Error(path, "expected [x, y], found " + Excerpt(j));
        return false;
    }

    bool ReadVec3(const Json& j, const std::string& path, Vec3& out) {
        if (FieldCodec<Vec3>::ReadValue(j, out)) return true;
        Error(path, "expected [x, y, z], found " + Excerpt(j));
        return false;
    }

    // A scale of [x, y] keeps z at 1.
    bool ReadScale(const Json& j, const std::string& path, Vec3& out) {
        // Two numbers are tried before three: [2, 3] gives (2, 3, 1), and [2, 3, 4] is taken as it
        // is.
        float f[3];
        if (detail::ReadFloats(j, f, 2)) return out = {f[0], f[1], 1}, true;
        if (detail::ReadFloats(j, f, 3)) return out = {f[0], f[1], f[2]}, true;
        Error(path, "expected a scale [x, y, z], found " + Excerpt(j));
        return false;
    }

    // Degrees about z, or a quaternion [x, y, z, w] (normalised).
    bool ReadRotation(const Json& j, const std::string& path, Quat& out) {
        float degrees = 0;
        // A single number is degrees, so 90 is a quarter turn about z.
        if (FieldCodec<float>::ReadValue(j, degrees)) return out = RotationZ(degrees), true;
        float f[4];
        if (detail::ReadFloats(j, f, 4)) {
            // The file's order is x, y, z, w, but the constructor takes w first. [0, 0, 0, 2]
            // becomes w = 2 with length 2, and after the division the identity.
            Quat q(f[3], f[0], f[1], f[2]);
            float length = glm::length(q);
            // A quaternion of almost no length has no direction, and dividing by it would give
            // infinities or NaN, so it falls through to the error.
            if (std::isfinite(length) && length > 1e-6f) return out = q / length, true;
        }
        Error(path, "expected z degrees or a quaternion [x, y, z, w], found " + Excerpt(j));
        return false;
    }

    void ReadTransform(const Json& j, const std::string& path, Placement& p) {
        // Error returns nothing, so returning its result reports and leaves in one step.
        if (!j.is_object()) return Error(path, "expected an object, found " + Excerpt(j));
        std::string at;  // one buffer for every key's path: a level has thousands of keys
        for (auto& [key, v] : j.items()) {
            at.assign(path).append(1, '/').append(key);
            const std::string_view member = key;  // compared by length first
            if (member == "position")
                ReadVec3(v, at, p.position);
            else if (member == "rotation")
                ReadRotation(v, at, p.rotation);
            else if (member == "scale")
                ReadScale(v, at, p.scale);
            else
                Error(at, "unknown key '" + key + "' of a transform (position, rotation, scale)");
        }
    }

    void ReadRect(const Json& j, const std::string& path, Placement& p) {
        // Set before the value is looked at, so that a malformed "rect" still counts as one in the
        // test against having a "transform" as well.
        p.isRect = true;
        if (!j.is_object()) return Error(path, "expected an object, found " + Excerpt(j));
        std::string at;
        for (auto& [key, v] : j.items()) {
            at.assign(path).append(1, '/').append(key);
            const std::string_view member = key;  // compared by length first
            if (member == "anchorMin")
                ReadVec2(v, at, p.anchorMin);
            else if (member == "anchorMax")
                ReadVec2(v, at, p.anchorMax);
            else if (member == "pivot")
                ReadVec2(v, at, p.pivot);
            else if (member == "position")
                ReadVec3(v, at, p.position);
            else if (member == "size")
                ReadVec2(v, at, p.size);
            else if (member == "scale")
                ReadScale(v, at, p.scale);
            else if (member == "rotation")
                ReadRotation(v, at, p.rotation);
            else
                Error(at, "unknown key '" + key +
                              "' of a rect (anchorMin, anchorMax, pivot, position, size, scale, rotation)");
        }
    }

    bool ReadLayer(const Json& j, const std::string& path, int& layer) {
        // A number written with a fraction, such as 3.0, is not an integer to the JSON library and
        // ends at the last error below.
        if (j.is_number_integer()) {
            if (FieldCodec<int>::ReadValue(j, layer) && layer >= 0 && layer < 32) return true;
            Error(path, "a layer is from 0 to 31, found " + Excerpt(j));
            return false;
        }
        if (j.is_string()) {
            // A negative result means that no layer has this name.
            int found = ContentLayers().Find(j.get<std::string>());
            if (found >= 0) return layer = found, true;
            Error(path, "unknown layer '" + j.get<std::string>() + "' (not in the build list's layers)");
            return false;
        }
        Error(path, "expected a layer number or name, found " + Excerpt(j));
        return false;
    }

    // Collects the members into locals first, so the order of keys in the file doesn't matter.
    // Then it works in a fixed order: the entity, its placement, its components, their needs, the
    // children, and last the active flag.
    void ReadEntity(const Json& j, const std::string& path, EntityNode& node, Entity* parent) {
        if (!j.is_object()) return Error(path, "expected an entity (object), found " + Excerpt(j));
        // An entity without a name is reported but still read on, with an empty name, so that
        // faults inside it are found too.
        auto nameIt = j.find("name");
        if (nameIt == j.end())
            Error(path, "an entity needs a \"name\"");
        else
            ReadText(*nameIt, path, "name", node.name);

        std::string tag = "Untagged";
        bool active = true;
        int layer = 0;
        Placement placement;
        const Json* components = nullptr;
        const Json* children = nullptr;
        bool hasTransform = false;
        std::string at;
        for (auto& [key, v] : j.items()) {
            at.assign(path).append(1, '/').append(key);
            const std::string_view member = key;  // compared by length first
            // Read above; the empty branch keeps "name" from being reported as unknown.
            if (member == "name") {
            } else if (member == "tag") {
                ReadText(v, at, tag);
            } else if (member == "active") {
                if (!FieldCodec<bool>::ReadValue(v, active))
                    Error(at, "expected true or false, found " + Excerpt(v));
            } else if (member == "layer") {
                ReadLayer(v, at, layer);
            } else if (member == "transform") {
                hasTransform = true;
                ReadTransform(v, at, placement);
            } else if (member == "rect") {
                ReadRect(v, at, placement);
            } else if (member == "components") {
                // Only remembered here, since the entity these belong to isn't made until all keys
                // have been seen.
                if (v.is_array())
                    components = &v;
                else
                    Error(at, "expected a list of components, found " + Excerpt(v));
            } else if (member == "children") {
                if (v.is_array())
                    children = &v;
                else
                    Error(at, "expected a list of entities, found " + Excerpt(v));
            } else {
                Error(at,
                      "unknown key '" + key +
                          "' of an entity (name, tag, active, layer, transform, rect, components, children)");
            }
        }
        // Both write into the same Placement, so with both present the later one would overwrite
        // members of the earlier.
        if (hasTransform && placement.isRect)
            Error(path, "an entity has either a \"transform\" or a \"rect\", not both");

        Entity* entity = nullptr;
        if (mode_ == Mode::Build) {
            // The rotation and scale are set now, but the position waits: a rect works it out from
            // its anchors, and other entities get it in the last branch below.
            entity = &world_->CreateEntity(node.name, parent);
            node.entity = entity;
            entity->SetTag(tag);
            entity->SetLayer(layer);
            Transform& t = entity->GetTransform();
            t.SetLocalRotation(placement.rotation);
            t.SetLocalScale(placement.scale);
        }
        if (placement.isRect) {
            // Registered before any file is read.
            static const TypeInfo* const rectType = Registry::Find(typeid(UiRect));
            // The path is the entity's own, because this component comes from the "rect" member
            // and has no place in the components list.
            ComponentNode rectNode{"UiRect", rectType, nullptr, path};
            UiRect* rect = nullptr;
            if (entity) {
                rect = &entity->AddComponent<UiRect>();
            } else {
                // The vector holds pointers, so the raw one taken from it stays valid as more
                // probes are added.
                probes_.push_back(std::make_unique<UiRect>());
                rect = static_cast<UiRect*>(probes_.back().get());
            }
            // These are set before the anchored position is applied, so that it is placed with the
            // file's anchors, pivot and size rather than the defaults.
            rect->anchorMin = placement.anchorMin;
            rect->anchorMax = placement.anchorMax;
            rect->pivot = placement.pivot;
            rect->sizeDelta = placement.size;
            // The parent's rect is already set (parents are read first), so the anchored
            // position can be turned into the local position now.
            if (entity) rect->SetAnchoredPosition3D(placement.position);
            rectNode.instance = rect;
            // Recorded like a listed component, so a reference such as "#Panel:UiRect" finds it,
            // and so does a component that needs a UiRect.
            node.components.push_back(rectNode);
        } else if (entity) {
            entity->GetTransform().SetLocalPosition(placement.position);
        }

        if (components)
            for (size_t i = 0; i < components->size(); ++i)
                ReadComponent((*components)[i], path + "/components/" + std::to_string(i), node, entity);
        // Waits until all components are read, because a need may be met by one further down the
        // list.
        CheckNeeds(node);
        if (children)
            for (size_t i = 0; i < children->size(); ++i) {
                auto child = std::make_unique<EntityNode>();
                // `entity` is null while checking, and so every child gets a null parent too.
                ReadEntity((*children)[i], path + "/children/" + std::to_string(i), *child, entity);
                node.children.push_back(std::move(child));
            }
        // Hidden last, so that building the children does not depend on it.
        if (entity && !active) entity->SetActive(false);
    }

    // Every component finds on its entity the components it needs.
    void CheckNeeds(const EntityNode& node) {
        for (const ComponentNode& c : node.components) {
            if (!c.type) continue;
            for (const TypeInfo::Need& need : c.type->needs) {
                if (!need.field.empty()) continue;  // checked as the field is read
                // Derived types count, since IsA searches the bases. The search covers the
                // component itself as well, so one that needs its own type is satisfied by itself.
                bool found = std::any_of(node.components.begin(), node.components.end(), [&](const ComponentNode& o) {
                    return o.type ? o.type->IsA(need.type) : o.typeName == need.type;
                });
                if (!found)
                    Error(c.path, "'" + c.typeName + "' needs a " + need.type + " on its entity (" + need.why +
                                      "), and '" + node.name + "' has none");
            }
        }
    }

    // Makes one component, either attached to `entity` or, when that is null, as a throwaway
    // probe, and reads its fields the same way in both cases.
    void ReadComponent(const Json& j, const std::string& path, EntityNode& node, Entity* entity) {
        if (!j.is_object()) return Error(path, "expected a component (object), found " + Excerpt(j));
        std::string typeName;
        bool typeRead = false;
        auto typeIt = j.find("type");
        if (typeIt == j.end()) {
            Error(path, "a component needs a \"type\"");
        } else {
            typeRead = ReadText(*typeIt, path, "type", typeName);
        }
        bool enabled = true;
        const Json* fields = nullptr;
        std::string at;
        for (auto& [key, v] : j.items()) {
            at.assign(path).append(1, '/').append(key);
            const std::string_view member = key;  // compared by length first
            // Read above; the empty branch keeps "type" from being reported as unknown.
            if (member == "type") {
            } else if (member == "enabled") {
                if (!FieldCodec<bool>::ReadValue(v, enabled))
                    Error(at, "expected true or false, found " + Excerpt(v));
            } else if (member == "fields") {
                // Held back until the component exists, as the keys may come in any order.
                fields = &v;
            } else {
                Error(at, "unknown key '" + key + "' of a component (type, enabled, fields)");
            }
        }
        // Tested after the loop so that bad keys are reported even for a component whose type is
        // missing. That fault itself has been reported already.
        if (!typeRead) return;
        // An empty name is no type either: the component would silently be dropped.
        const TypeInfo* type = typeName.empty() ? nullptr : Registry::Find(typeName);
        if (!type) return Error(path + "/type", "unknown component type '" + typeName + "'");
        // Registration leaves `create` empty for types that are abstract or have no default
        // constructor.
        if (!type->create) return Error(path + "/type", "'" + typeName + "' can't be made from a file");

        Component* c = nullptr;
        if (entity) {
            // Attached before its fields are read, so a field's codec meets a component already on
            // its entity. A probe has no entity at that point.
            c = &entity->AttachComponent(type->create());
            if (!enabled) c->SetEnabled(false);
        } else {
            // Probes live as long as the reader, because setters queued by their fields point into
            // them and run at the end of Read.
            probes_.push_back(type->create());
            c = probes_.back().get();
        }
        // The node refers to the component without owning it: the entity or probes_ does.
        node.components.push_back({typeName, type, c, path});
        // The reader passes itself as the load context, so faults in fields add to its count and
        // references in them join its queue.
        if (fields) Registry::ReadFields(*c, *type, *fields, *this, path + "/fields");
        // Must follow ReadFields, as it looks at the values the component now holds.
        CheckTemplateNeeds(*c, *type, path);
    }

    // The templates its fields name have on their root what the component needs of them.
    void CheckTemplateNeeds(const Component& c, const TypeInfo& type, const std::string& path) {
        for (const TypeInfo::Need& need : type.needs) {
            // Needs without a field concern the component's own entity and are left to CheckNeeds.
            // FindField looks in the bases too.
            const FieldInfo* field = need.field.empty() ? nullptr : type.FindField(need.field);
            if (!field) continue;
            // Writing the field back gives its reference as text, whichever type T the field
            // belongs to.
            const Json ref = field->write(c);
            if (!ref.is_string()) continue;  // none set (or it failed to load, reported already)
            std::string why;
            // The qualifier is needed: inside this class the plain name finds the member
            // LoadTemplate, which hides the free function.
            auto tpl = engine::LoadTemplate(ref.get<std::string>(), why);
            if (tpl && !tpl->RootHas(need.type))
                Error(path + "/fields/" + need.field, "'" + type.name + "' needs a " + need.type +
                                                          " on the root of its " + need.field + " template (" +
                                                          need.why + "), and '" + tpl->Name() + "' has none");
        }
    }

    // "#A/B/C" from a top-level entity of this file.
    EntityNode* FindNode(std::string_view path, std::string& why) const {
        // A lone "#" is refused here, so at least one character is left to split below.
        if (!path.starts_with("#") || path.size() < 2) {
            why = "a reference is \"#Path/To/Entity\"";
            return nullptr;
        }
        auto parts = SplitPath(path.substr(1));
        for (auto p : parts)
            if (p.empty()) {
                why = "empty name in the path '" + std::string(path) + "'";
                return nullptr;
            }
        EntityNode* node = nullptr;
        // The first root with the name is taken for good. If two roots are called "A" and only the
        // second has a child "B", "#A/B" isn't found.
        for (auto& r : roots_)
            if (r->name == parts[0]) {
                node = r.get();
                break;
            }
        // Goes down one level per part and stops as soon as a name is missing, which leaves `node`
        // null for the error below.
        for (size_t i = 1; node && i < parts.size(); ++i) node = node->FindChild(parts[i]);
        if (!node) why = "no entity '" + std::string(path.substr(1)) + "' in this file";
        return node;
    }

    void ResolveReferences() {
        // Setting a reference may bind an action that reports its own errors, never more refs.
        auto pending = std::move(pending_);
        pending_.clear();
        // A reference that fails is reported and skipped, and the others are still resolved.
        for (auto& p : pending) {
            std::string why;
            if (!p.component) {
                EntityNode* node = FindNode(p.ref, why);
                if (!node) {
                    Error(p.path, why);
                    continue;
                }
                // While checking, the nodes have no entity to hand over; finding the node was the
                // whole test.
                if (mode_ == Mode::Build && p.setEntity) p.setEntity(node->entity);
                continue;
            }
            // The last colon separates the type, so entity names may contain colons themselves:
            // "#Row:1/Icon:UiRect" names the entity "Row:1/Icon".
            size_t colon = p.ref.rfind(':');
            if (colon == std::string::npos) {
                Error(p.path, "a component reference is \"#Path:Type\", found \"" + p.ref + "\"");
                continue;
            }
            std::string typeName = p.ref.substr(colon + 1);
            EntityNode* node = FindNode(std::string_view(p.ref).substr(0, colon), why);
            if (!node) {
                Error(p.path, why);
                continue;
            }
            // UiRect is let through without a lookup because nodes can carry it by name alone,
            // without type info.
            if (typeName != "UiRect" && !Registry::Find(typeName)) {
                Error(p.path, "unknown component type '" + typeName + "'");
                continue;
            }
            Component* found = nullptr;
            // Tells the two failures apart: a component of the type is there but the field refused
            // it, or there is none at all.
            bool sameType = false;
            for (auto& c : node->components) {
                bool is = c.type ? c.type->IsA(typeName) : c.typeName == typeName;
                if (!is || !c.instance) continue;
                sameType = true;
                // The first component that fits wins, in the order of the list, with the rect
                // ahead of the listed ones.
                if (!p.accept || p.accept(c.instance)) {
                    found = c.instance;
                    break;
                }
            }
            if (!found) {
                // Drops the "#" and the type: in "#HUD/Score:Label" the colon is at 10, so the 9
                // characters "HUD/Score" remain.
                std::string at = std::string(std::string_view(p.ref).substr(1, colon - 1));
                Error(p.path, sameType ? "the " + typeName + " on '" + at + "' doesn't fit this field"
                                       : "'" + at + "' has no " + typeName);
                continue;
            }
            // Runs while checking too, unlike the entity setter, since a probe is there to hand
            // over. Errors that the setter reports are thereby counted in the check.
            if (p.setComponent) p.setComponent(found);
        }
    }

    std::string file_;
    Mode mode_;
    World* world_;
    // Filled one by one as each top-level entity is finished, and searched by FindNode afterwards.
    std::vector<std::unique_ptr<EntityNode>> roots_;
    std::vector<Pending> pending_;
    // Owns the throwaway components of Check mode; stays empty in Build.
    std::vector<std::unique_ptr<Component>> probes_;
    int errors_ = 0;
};

// --- Templates, read once per content folder.
struct TemplateCache {
    // Keyed by content folder, a line break and the template's name, so equal names in two folders
    // stay apart.
    std::map<std::string, std::shared_ptr<const JsonTemplate>> loaded;  // null: it has errors
    std::vector<std::string> loading;                                   // being checked now
};
// Made on first use, so it doesn't depend on the order in which static objects of different files
// are set up.
TemplateCache& Cache() {
    static TemplateCache c;
    return c;
}
// The variable exists to have the reset registered at program start; the comma gives it a value to
// hold.
const bool resetTemplates = (RegisterRunReset([] { ClearTemplates(); }), true);

}  // namespace

// An empty path means the whole file and is shown as "/".
void LogContentError(const std::string& file, const std::string& path, const std::string& message) {
    Log::Error(file + ": " + (path.empty() ? std::string("/") : path) + ": " + message);
}

// Accepts "levels/one.json" and refuses an empty path, "/a", "a//b", "a/" and "../a", as well as a
// backslash anywhere.
bool IsContentRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // File calls that take C strings would end the name at a null character and open something
    // other than what was tested here.
    if (path.find('\0') != std::string_view::npos) return false;
    for (auto part : SplitPath(path))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

namespace {
// All the parsing steps of ReadContentJson use this one limit, so they agree on what is too deep.
constexpr int MaxContentDepth = 100;

// Builds the document as the JSON library's own parser does, and stops at the first list or
// object nested deeper than MaxContentDepth: the readers walk a document recursively, and
// counting the depth while parsing costs no pass of its own over the text.
class DepthLimitedBuilder {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit DepthLimitedBuilder(Json& result) : dom_(result) {}

    // The events that don't open or close a list or object are passed on unchanged.
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) { return dom_.number_float(v, text); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    // Returning false from an event makes the library stop parsing, so nothing is added to the
    // document beyond the limit.
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool end_object() {
        // Going down again on close makes this the current nesting, not a count of lists and
        // objects: "[[],[]]" reaches 2, not 3.
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        // The library's builder throws here by default, and ReadContentJson catches it.
        return dom_.parse_error(at, token, e);
    }

  private:
    // With a limit of 100, the hundredth level still passes and the next one stops the parse.
    bool Enter() { return ++depth_ <= MaxContentDepth; }

    Dom dom_;
    int depth_ = 0;
};
}  // namespace

// Gives the parsed document, or null after logging the reason, so callers needn't report it again.
std::shared_ptr<const Json> ReadContentJson(const std::string& relativeFile, size_t* contentHash) {
    if (!IsContentRelativePath(relativeFile)) {
        LogContentError(relativeFile, "",
                        "content paths are relative to the content folder and stay inside it");
        return nullptr;
    }
    std::string full = Assets::ContentDir() + "/" + relativeFile;
    FileRead read = ReadFileBounded(full, MaxContentFileBytes);
    if (read.missing) {
        LogContentError(relativeFile, "", "no such file in " + Assets::ContentDir());
        return nullptr;
    }
    if (!read.ok) {
        LogContentError(relativeFile, "", "the file couldn't be read: " + read.error);
        return nullptr;
    }
    const std::string& content = read.text;
    // Taken from the raw text before parsing, so it is set even when the text turns out to be bad
    // JSON. Any change to the file, even in spacing, counts as a new text.
    if (contentHash) *contentHash = std::hash<std::string_view>{}(content);
    // A well-formed file is read in one pass of our own; the library reads what that leaves to it,
    // and tells the fault of a file that has one.
    if (Json dom; ParseJsonDocument(content, MaxContentDepth, dom)) return std::make_shared<const Json>(std::move(dom));
    try {
        Json dom;
        DepthLimitedBuilder builder(dom);
        // A false result without an exception means the depth limit stopped it. The half-built
        // document is dropped, and the scan below finds the place.
        if (Json::sax_parse(content, &builder)) return std::make_shared<const Json>(std::move(dom));
    } catch (const std::exception&) {
        // Told below, unless the file goes too deep before its fault.
    }
    // The readers walk entities and values recursively: a file nested deeper than any scene needs
    // is refused, naming where it goes too deep; any other fault is the parser's to tell.
    if (JsonScan scan = ScanJsonValue(content, 0, MaxContentDepth); !scan.ok && scan.tooDeep) {
        LogContentError(relativeFile, scan.path, scan.error);
        return nullptr;
    }
    // Parsed once more for the exception, which carries the position and the reason.
    try {
        return std::make_shared<const Json>(Json::parse(content));
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // The library's messages begin with its own tag in square brackets; the text after "] " is
        // the part worth showing.
        if (size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        LogContentError(relativeFile, "", "bad JSON at byte " + std::to_string(e.byte) + ": " + what);
    } catch (const std::exception& e) {
        LogContentError(relativeFile, "", std::string("bad JSON: ") + e.what());
    }
    return nullptr;
}

// A dry run that returns the number of errors, each already logged. It makes no entities, but it
// does load the templates and assets that the fields name.
int CheckSceneJson(const std::string& file, const Json& dom, bool isTemplate) {
    FileReader reader(file, FileReader::Mode::Check, nullptr);
    reader.Read(dom, isTemplate, nullptr);
    return reader.Errors();
}

namespace {
// Scene files checked without an error in this run, by content folder and file: the hash of the
// text that passed. A scene loaded again unchanged (a restart, the map between levels) is built
// without checking it a second time.
std::map<std::string, size_t>& CheckedScenes() {
    static std::map<std::string, size_t> checked;
    return checked;
}
// The hashes cover a scene's own text and not the templates it names. Those are cached for the run
// as well, so the two have to be reset together.
const bool resetChecked = (RegisterRunReset([] { CheckedScenes().clear(); }), true);
}  // namespace

bool JsonSceneSource::Prepare() {
    // Dropped first, so that a failed Prepare leaves no document of an earlier one for Build to
    // use.
    dom_.reset();
    size_t hash = 0;
    auto dom = ReadContentJson(file_, &hash);
    if (!dom) return false;
    const std::string key = Assets::ContentDir() + "\n" + file_;
    auto& checked = CheckedScenes();
    // Checks again when the file is new in this run or its text has changed. A text that fails
    // isn't recorded, so the next try reports its errors again.
    if (auto it = checked.find(key); it == checked.end() || it->second != hash) {
        if (CheckSceneJson(file_, *dom, false) > 0) return false;
        checked[key] = hash;
    }
    dom_ = std::move(dom);
    return true;
}

void JsonSceneSource::Build(World& world) {
    // Prepare needn't be called first, but when it fails nothing is built and its log entries are
    // the only sign.
    if (!dom_ && !Prepare()) return;
    FileReader reader(file_, FileReader::Mode::Build, &world);
    reader.Read(*dom_, false, nullptr);
}

// May be called many times, as each call walks the same document with a reader of its own. The
// entity belongs to the world, so the reference outlives the reader.
Entity& JsonTemplate::Build(World& world, Entity* parent) const {
    FileReader reader(file_, FileReader::Mode::Build, &world);
    reader.Read(*dom_, true, parent);
    if (Entity* root = reader.FirstRoot()) return *root;
    return world.CreateEntity(name_, parent);  // only for a file that was never checked
}

bool JsonTemplate::RootHas(std::string_view typeName) const {
    // Answers from the JSON, without building the template. The library's find gives end() on a
    // value that isn't an object, so oddly shaped parts count as not having the type.
    auto entities = dom_->find("entities");
    if (entities == dom_->end() || !entities->is_array() || entities->empty()) return false;
    auto components = entities->front().find("components");
    if (components == entities->front().end() || !components->is_array()) return false;
    for (const Json& component : *components) {
        auto type = component.find("type");
        if (type == component.end() || !type->is_string()) continue;
        const std::string name = type->get<std::string>();
        const TypeInfo* info = Registry::Find(name);
        // The plain name is compared first, so a type that isn't registered can still match
        // itself; otherwise a derived type counts as its base.
        if (name == typeName || (info && info->IsA(typeName))) return true;
    }
    return false;
}

std::shared_ptr<const JsonTemplate> LoadTemplate(std::string_view ref, std::string& why) {
    // Both "@templates/Enemy" and plain "Enemy" give "Enemy"; 11 is the length of the prefix.
    std::string name(ref.starts_with("@templates/") ? ref.substr(11) : ref);
    // Any other "@" prefix is a reference to something else and not part of a name.
    if (ref.starts_with("@") && !ref.starts_with("@templates/")) {
        why = "a template reference is \"@templates/Name\"";
        return nullptr;
    }
    if (!IsContentRelativePath(name)) {
        why = "a template name stays inside templates/";
        return nullptr;
    }
    auto& cache = Cache();
    std::string key = Assets::ContentDir() + "\n" + name;
    // Failures are kept as null, so a broken template is read and its faults logged once per run;
    // later calls get just this short reason.
    if (auto it = cache.loaded.find(key); it != cache.loaded.end()) {
        if (!it->second) why = "templates/" + name + ".json has errors";
        return it->second;
    }
    // Finding the key here means that this call came from the check of that same template. If A
    // names B and B names A, the list is A, B and the message ends in "A -> B -> A".
    for (size_t i = 0; i < cache.loading.size(); ++i) {
        if (cache.loading[i] != key) continue;
        why = "the templates refer to each other in a cycle: ";
        for (size_t k = i; k < cache.loading.size(); ++k)
            why += cache.loading[k].substr(cache.loading[k].find('\n') + 1) + " -> ";
        why += name;
        // Not cached here: the outer call for this key is still running and stores the result.
        return nullptr;
    }
    std::string file = "templates/" + name + ".json";
    // Has to be on the list before the check, which comes back into this function for each
    // template that the file names.
    cache.loading.push_back(key);
    std::shared_ptr<const JsonTemplate> tpl;
    if (auto dom = ReadContentJson(file); dom && CheckSceneJson(file, *dom, true) == 0)
        tpl = std::make_shared<const JsonTemplate>(name, file, dom);
    cache.loading.pop_back();
    // Stored even when null, which is what marks the template as failed.
    cache.loaded[key] = tpl;
    if (!tpl) why = file + " has errors";
    return tpl;
}

// For callers with no file position to report against: the reason goes straight to the log.
std::shared_ptr<const JsonTemplate> LoadTemplate(std::string_view ref) {
    std::string why;
    auto tpl = LoadTemplate(ref, why);
    if (!tpl) Log::Error("Template '" + std::string(ref) + "' couldn't be loaded: " + why);
    return tpl;
}

// Templates that someone still holds live on through their shared pointers; the next load by name
// reads the file afresh.
void ClearTemplates() {
    Cache().loaded.clear();
    Cache().loading.clear();
}

std::shared_ptr<const Template> ContentLoadContext::LoadTemplate(const std::string& path,
                                                                 const std::string& ref) {
    std::string why;
    auto tpl = engine::LoadTemplate(ref, why);
    // Reported through the context, so a template that can't be loaded also fails the check of the
    // file that names it.
    if (!tpl) Error(path, "template '" + ref + "' couldn't be loaded: " + why);
    return tpl;
}

std::shared_ptr<void> ContentLoadContext::LoadAsset(const std::string& path, const std::string& ref,
                                                    std::type_index type) {
    // The prefix is optional: "asset:ui/heart.png" and "ui/heart.png" ask for the same file.
    std::string relative = ref.starts_with("asset:") ? ref.substr(6) : ref;
    std::string error;
    // `type` is the kind of asset the field holds, so the same path can be asked for as different
    // kinds.
    auto asset = Assets::Get(type, relative, error);
    if (!asset) Error(path, "asset '" + relative + "' couldn't be loaded: " + error);
    return asset;
}

}  // namespace engine
