// The dictionary is read from the embedded emv_tags.tsv once, on the first look-up, into a table
// that never changes afterwards.
#include "payments/emv_tags.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tools/hex.h"

// These are read below as a byte range of the given size, so no terminating zero byte is needed.
extern const unsigned char kEmvTagsTsv[];
extern const unsigned long kEmvTagsTsvSize;

namespace tobri {

namespace {

struct TagEntry {
  std::string name;
  std::string format;
};

using TagNames = std::map<std::string, TagEntry, std::less<>>;

// "TAG<TAB>Name<TAB>format" lines; lines starting with # and lines without a TAB are skipped.
TagNames ReadTagNames(std::string_view tsv) {
  TagNames names;
  while (!tsv.empty()) {
    // The last line may have no newline; find then gives npos, and min clamps it to the end.
    const size_t end = std::min(tsv.find('\n'), tsv.size());
    const std::string_view line = tsv.substr(0, end);
    // On the last line, end + 1 is one past the data; min keeps remove_prefix in range, which
    // empties tsv and ends the loop.
    tsv.remove_prefix(std::min(end + 1, tsv.size()));
    const size_t tab = line.find('\t');
    // The empty test comes first so that line[0] is never read on an empty line.
    if (line.empty() || line[0] == '#' || tab == std::string_view::npos) continue;
    const std::string_view rest = line.substr(tab + 1);
    // With no second TAB the whole rest is the name and the format is empty.
    const size_t second = std::min(rest.find('\t'), rest.size());
    const std::string_view format =
        second < rest.size() ? rest.substr(second + 1) : std::string_view();
    // emplace keeps the first row for a tag that is listed twice. Keys must be written in the same
    // hex case as BytesToHex, or Find misses them.
    names.emplace(line.substr(0, tab),
                  TagEntry{std::string(rest.substr(0, second)), std::string(format)});
  }
  return names;
}

// A function-local static is built once, on the first call, and C++ makes that first build
// thread-safe.
const TagNames& Dictionary() {
  static const TagNames names =
      ReadTagNames(std::string_view(reinterpret_cast<const char*>(kEmvTagsTsv), kEmvTagsTsvSize));
  return names;
}

const TagEntry* Find(std::span<const uint8_t> tag) {
  const TagNames& names = Dictionary();
  const auto found = names.find(BytesToHex(tag));
  return found == names.end() ? nullptr : &found->second;
}

}  // namespace

std::string_view EmvTagName(std::span<const uint8_t> tag) {
  const TagEntry* entry = Find(tag);
  return entry == nullptr ? std::string_view() : std::string_view(entry->name);
}

bool EmvTagIsText(std::span<const uint8_t> tag) {
  const TagEntry* entry = Find(tag);
  // Only these three exact format strings count as text, so any other format gives false.
  return entry != nullptr &&
         (entry->format == "a" || entry->format == "an" || entry->format == "ans");
}

}  // namespace tobri
