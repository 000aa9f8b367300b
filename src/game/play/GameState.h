#pragma once
// The states of the wave mode. Nothing enters GameOver: the mode runs until its scene is left.
namespace game {

enum class GameState { Init = 0, WaveRunning = 1, WaveFinished = 2, GameOver = 3 };

}  // namespace game
