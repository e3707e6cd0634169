// The names of the key block header's fields (ASC X9 TR-31:2018 section A.5, ANSI X9.143 tables
// 2 to 9, ISO 20038 annex A): version, key usage, algorithm, mode of use, exportability, key
// context and the optional block identifiers. Each lookup gives the meaning in plain English, or
// an empty text for a value the tables do not hold (numeric key usages and algorithms are the
// proprietary ones, left to the parties).
#pragma once

#include <string_view>

namespace tobri {

std::string_view KeyBlockVersionName(char version);
std::string_view KeyUsageName(std::string_view usage);  // two characters, "P0"
std::string_view KeyAlgorithmName(char algorithm);
std::string_view ModeOfUseName(char mode);
std::string_view ExportabilityName(char exportability);
std::string_view KeyContextName(char context);
std::string_view OptionalBlockName(std::string_view id);  // two characters, "KS"

}  // namespace tobri
