/*
 * Saves the store, checks through the dirty mark that the save succeeded, and only then duplicates
 * the file under a free name.
 */
#include "engine/core/StoreCopy.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::string CopyStoreAside(Store& store, std::string_view label) {
    store.Save();
    std::error_code ec;
    // Save returns no result, so a mark still set is the sign of failure. An unchanged store may
    // also have no file yet.
    if (store.Dirty() || !fs::exists(store.FilePath(), ec)) {
        Log::Error("The saved data is not on disk in " + store.FilePath() + ", so no copy of it was made");
        return "";
    }
    const std::string copy = Store::AsideName(store.FilePath() + "." + std::string(label));
    // With the none option an existing target is an error, not overwritten.
    fs::copy_file(store.FilePath(), copy, fs::copy_options::none, ec);
    if (ec) {
        Log::Error("The saved data in " + store.FilePath() + " couldn't be copied to " + copy + ": " +
                   ec.message());
        return "";
    }
    return copy;
}

}  // namespace engine
