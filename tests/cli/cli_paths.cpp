/*
 * Defines both paths from the TOBRI_CLI and TOBRI_COMPLETION macros given at build time.
 */
#include "tests/cli/cli_paths.h"

namespace tobri {

const char* const kTobriCli = TOBRI_CLI;
const char* const kTobriCompletion = TOBRI_COMPLETION;

}  // namespace tobri
