// TOBRI_ADDRESS_SANITIZER is defined in a build under the address sanitizer (GCC says so with
// __SANITIZE_ADDRESS__, clang with __has_feature): memory figures mean nothing there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TOBRI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOBRI_ADDRESS_SANITIZER 1
#endif
#endif
