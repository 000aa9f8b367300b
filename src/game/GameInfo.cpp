// The game's components register themselves with the engine from their own sources.
namespace game {
const char* GameName() { return "Fruit Slice"; }
}  // namespace game
