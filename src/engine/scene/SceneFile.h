#pragma once
// Scene and template files (the format is in content/README.md): JSON read into entities
// through the component registry. A file is checked whole before anything of it is built, and
// every error names the file and the JSON path: "scenes/Boot.json: /entities/0/name: ...".
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

// Logs "<file>: <path>: <message>" as an error (the root path is written "/").
void LogContentError(const std::string& file, const std::string& path, const std::string& message);

// Reads and parses a file of the content folder ("scenes/Boot.json"); a missing file or bad
// JSON (with the parser's byte position) is logged and gives null.
// `contentHash`, when given, receives a hash of the file's text.
std::shared_ptr<const Json> ReadContentJson(const std::string& relativeFile, size_t* contentHash = nullptr);

// A relative path that stays inside the content folder (no "..", no leading '/', no '\').
bool IsContentRelativePath(std::string_view path);

// Checks a parsed scene (or template) file without building anything: every type, field,
// kind, reference, template and asset. Returns the number of errors logged.
int CheckSceneJson(const std::string& file, const Json& dom, bool isTemplate);

// A scene of the build list read from its file. Prepare reads and checks the file; Build
// creates its entities from what Prepare read (the World wakes them afterwards).
class JsonSceneSource : public SceneSource {
  public:
    explicit JsonSceneSource(std::string relativeFile) : file_(std::move(relativeFile)) {}
    bool Prepare() override;
    void Build(World& world) override;
    const std::string& File() const { return file_; }

  private:
    std::string file_;
    std::shared_ptr<const Json> dom_;
};

// A template read from templates/NAME.json. Every Build makes a fresh tree from the file, so
// the references of a copy point into that copy.
class JsonTemplate : public Template {
  public:
    JsonTemplate(std::string name, std::string file, std::shared_ptr<const Json> dom)
        : name_(std::move(name)), file_(std::move(file)), dom_(std::move(dom)) {}
    Entity& Build(World& world, Entity* parent) const override;
    const std::string& Name() const override { return name_; }
    const std::string& File() const { return file_; }
    // Whether its root entity has a component of `typeName` (or of a type based on it).
    bool RootHas(std::string_view typeName) const;

  private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const Json> dom_;
};

// The template "@templates/NAME" (or just "NAME"), read and checked once and then shared.
// Null when it has errors: they are logged the first time, and `why` says what failed.
std::shared_ptr<const JsonTemplate> LoadTemplate(std::string_view ref, std::string& why);
// As above, logging why it failed.
std::shared_ptr<const JsonTemplate> LoadTemplate(std::string_view ref);
// Forgets every loaded template (also done for a new run).
void ClearTemplates();

// A context for reading content files: templates and assets load through the shared caches,
// failures reported through Error at the field's path.
class ContentLoadContext : public LoadContext {
public:
    std::shared_ptr<const Template> LoadTemplate(const std::string& path, const std::string& ref) override;
    std::shared_ptr<void> LoadAsset(const std::string& path, const std::string& ref, std::type_index type) override;
};

}  // namespace engine
