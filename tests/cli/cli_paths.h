// Where the build put tobri-cli, and where the sources keep its bash completion. They are compiled
// into cli_paths.cpp alone, so that every other test file compiles alike in any clone.
#pragma once

namespace tobri {

extern const char* const kTobriCli;
extern const char* const kTobriCompletion;

}  // namespace tobri
