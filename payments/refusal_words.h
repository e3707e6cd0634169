// Words the payment engines' refusals share, so that every page says a count or a character the
// same way.
#pragma once

#include <cstddef>
#include <string>

namespace tobri {

// "none were given", "1 was given", "5 were given".
std::string CountGiven(size_t n);

// A character as typed: 'x' when printable, its code otherwise ("byte 0A").
std::string CharacterAsTyped(unsigned code);

}  // namespace tobri
