/*
 * Reads a data file as one record: the caller's `read` fills it through a context that logs and
 * counts errors, and one error is enough to refuse the file.
 */
#include "engine/scene/JsonRecordAsset.h"

#include "engine/scene/SceneFile.h"

namespace engine {

namespace {
// A data file has no entities of its own: only values, assets and templates.
class RecordContext final : public ContentLoadContext {
  public:
    explicit RecordContext(std::string file) : file_(std::move(file)) {}
    int Errors() const { return errors_; }

    void Error(const std::string& path, const std::string& message) override {
        ++errors_;
        LogContentError(file_, path, message);
    }
    // Null references don't get here, as their codec empties the field itself; one that names a
    // target is refused at once and its callback dropped.
    void DeferEntity(const std::string& path, const std::string&, std::function<void(Entity*)>) override {
        Error(path, "a data file can't refer to entities");
    }
    void DeferComponent(const std::string& path, const std::string&, std::function<bool(Component*)>,
                        std::function<void(Component*)>) override {
        Error(path, "a data file can't refer to components");
    }

  private:
    std::string file_;
    int errors_ = 0;
};
}  // namespace

std::string detail::ContentRelative(const std::string& fullPath) {
    const std::string& dir = Assets::ContentDir();
    // The slash is part of the test, so a folder whose name merely begins like the content
    // folder's doesn't match.
    return fullPath.starts_with(dir + "/") ? fullPath.substr(dir.size() + 1) : fullPath;
}

bool detail::ReadRecordFile(const std::string& fullPath, std::string& error,
                            const std::function<bool(const Json&, LoadContext&)>& read) {
    // Assets hands over "<content dir>/<relative path>"; errors name the relative one.
    const std::string relative = ContentRelative(fullPath);
    auto dom = ReadContentJson(relative);
    if (!dom) {
        error = "it couldn't be read (see above)";
        return false;
    }
    RecordContext ctx(relative);
    // The count is tested as well because a codec can report an error and still return true, as
    // the one for events does.
    bool ok = read(*dom, ctx) && ctx.Errors() == 0;
    if (!ok) error = std::to_string(ctx.Errors()) + " error(s) in the file (see above)";
    return ok;
}

}  // namespace engine
