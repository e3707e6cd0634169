// tobri-cli: every page of a registry from a terminal, with the window's exact behaviour.
#pragma once

#include <vector>

#include "app/page_registry.h"
#include "platform/layout.h"

namespace tobri::cli {

// The whole program on `pages`, whose tabs `layout` holds; returns the exit code.
int RunCli(int argc, char** argv, const PageRegistry& pages,
           const std::vector<vcl::ControlSpec>& layout);

}  // namespace tobri::cli
