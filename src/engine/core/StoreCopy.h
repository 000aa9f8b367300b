#pragma once
// Keeping a copy of the store's file before something drastic is done to the store.
#include <string>
#include <string_view>

#include "engine/core/Store.h"

namespace engine {

// Flushes the store (so the file holds every value in memory), then copies its file beside
// itself as prefs.json.<label>-<seconds since 1970> (with -2, -3... when that name is taken).
// Returns the copy's path, or "" (logged) when the flush or the copy failed.
std::string CopyStoreAside(Store& store, std::string_view label);

}  // namespace engine
