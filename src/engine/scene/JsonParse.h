#pragma once
// Reads a content file's JSON text into a document in one pass, the same document the JSON
// library's parser builds, without its token buffer, its value-by-value builder and the copies
// an object makes of its earlier members each time it grows (every list and object here is
// made at its final size). A level has thousands of values, and its first load parses it.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses the whole of `text` into `out`. False for any fault, for lists and objects nested
// deeper than `maxDepth`, and for what it leaves to the library: a leading byte-order mark, a
// \u escape, an integer beyond 64 bits, a number a double can't hold. `out` is then unspecified
// and the caller parses the text with the library, which tells the fault.
bool ParseJsonDocument(std::string_view text, int maxDepth, Json& out);

}  // namespace engine
