// The Workbench fuzzer's case: a Workbench or Payments page, an item of each of its drop-down
// lists (each delivered as a user's choice), a text for each field (often hex of a key's or
// block's length), and a button. Runs it on a fresh in-memory form and checks: no exception
// display, at most one message, no control of another page changed, a refused press writes no
// field, though it may empty one (bad padding alone shows its decrypted blocks); a Modes encryption decrypts back to the data, a conversion
// swapped and converted again gives the data back. Empty when all rules held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tobri::fuzz {

std::string CheckWorkbenchInput(const uint8_t* data, size_t size);

}  // namespace tobri::fuzz
