#pragma once
// Assets under the content folder (pictures, sound clips, video clips, fonts, designer data),
// each loaded once and shared: every user of "asset:art/apple.png" gets the same object.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Assets {
public:
    // Loads the file at `fullPath`; on failure returns null and fills `error`.
    using Loader = std::function<std::shared_ptr<void>(const std::string& fullPath, std::string& error)>;

    static void RegisterLoader(std::type_index type, Loader loader);
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&, std::string&)> load) {
        RegisterLoader(typeid(T), [load](const std::string& p, std::string& e) -> std::shared_ptr<void> { return load(p, e); });
    }

    // `relativePath` is relative to the content folder ("art/apple.png"). Null (with `error`
    // set) when there is no loader for the type or the file cannot be loaded.
    static std::shared_ptr<void> Get(std::type_index type, const std::string& relativePath, std::string& error);
    template <class T>
    static std::shared_ptr<T> Get(const std::string& relativePath, std::string& error) {
        return std::static_pointer_cast<T>(Get(typeid(T), relativePath, error));
    }
    // As Get, logging the error.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& relativePath) {
        std::string error;
        auto a = Get<T>(relativePath, error);
        if (!a) LogLoadError(relativePath, error);
        return a;
    }

    // Calls `fn` with every cached asset of a type (the content check decodes every picture).
    static void ForEachCached(std::type_index type, const std::function<void(const std::shared_ptr<void>&)>& fn);
    template <class T>
    static void ForEachCached(const std::function<void(T&)>& fn) {
        ForEachCached(typeid(T), [&fn](const std::shared_ptr<void>& a) { fn(*static_cast<T*>(a.get())); });
    }

    static void SetContentDir(std::string dir);
    static const std::string& ContentDir();
    // Forgets every cached asset (a new run of tests).
    static void Clear();
    static size_t CachedCount();

private:
    static void LogLoadError(const std::string& path, const std::string& error);
};

}  // namespace engine
