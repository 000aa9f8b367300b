#pragma once
// The code every frame runs (the frame loop, the physics step, attaching and destroying a
// component) is kept together in one block of the executable, in the order of its sources, and
// not scattered among the rest of the engine and the game: the processor then fetches it from
// fewer cache lines and pages, and changes to unrelated code no longer move its functions
// against each other.
#if defined(__GNUC__) && defined(__ELF__)
#define ENGINE_FRAME_PATH [[gnu::section(".text.hot.frame")]]
#else
#define ENGINE_FRAME_PATH
#endif
