#include "engine/core/App.h"

// Before every other start-up code of the game (the registrations run after it), so that a stop
// asked for from the first moment ends the run as a quit does.
[[gnu::constructor(101)]] static void CatchStopSignalsFirst() { engine::CatchStopSignals(); }

int main(int argc, char** argv) { return engine::RunApp(argc, argv); }
