#include "platform/layout.h"

#include <cctype>
#include <charconv>
#include <set>

#include "platform/exceptions.h"

namespace vcl {

std::string ControlSpec::Option(const std::string& key, const std::string& fallback) const {
  auto it = options.find(key);
  return it == options.end() ? fallback : it->second;
}

int ControlSpec::IntOption(const std::string& key, int fallback) const {
  auto it = options.find(key);
  if (it == options.end()) return fallback;
  int value = fallback;
  std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
  return value;
}

std::vector<std::string> ComboItems(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    items.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  if (!text.empty()) items.push_back(text.substr(start));
  return items;
}

namespace {

struct KindWord {
  std::string_view word;
  ControlKind kind;
};
// clang-format off
constexpr KindWord kKindWords[] = {
    {"form", ControlKind::kForm},       {"pages", ControlKind::kPages},
    {"tab", ControlKind::kTab},         {"label", ControlKind::kLabel},
    {"edit", ControlKind::kEdit},       {"memo", ControlKind::kMemo},
    {"button", ControlKind::kButton},   {"bitbtn", ControlKind::kBitBtn},
    {"radio", ControlKind::kRadio},     {"group", ControlKind::kGroup},
    {"radiogroup", ControlKind::kRadioGroup}, {"picture", ControlKind::kPicture},
    {"combo", ControlKind::kCombo},
};
// clang-format on

bool KindOf(std::string_view word, ControlKind& kind) {
  for (const KindWord& entry : kKindWords)
    if (entry.word == word) {
      kind = entry.kind;
      return true;
    }
  return false;
}

class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= line_.size();
  }

  bool Word(std::string& out) {
    if (AtEnd()) return false;
    size_t start = pos_;
    while (pos_ < line_.size() && !std::isspace(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    out.assign(line_.substr(start, pos_ - start));
    return true;
  }

  bool Number(int& out) {
    std::string word;
    if (!Word(word)) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
  }

  bool Quoted(std::string& out) {
    if (AtEnd() || line_[pos_] != '"') return false;
    out.clear();
    for (++pos_; pos_ < line_.size(); ++pos_) {
      char c = line_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\' && pos_ + 1 < line_.size()) c = line_[++pos_];
      out += c;
    }
    return false;
  }

 private:
  void SkipBlanks() {
    while (pos_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[pos_]))) ++pos_;
  }

  std::string_view line_;
  size_t pos_ = 0;
};

// Why a line is refused, or "" when it is read.
std::string ParseLine(std::string_view line, ControlSpec& spec) {
  LineReader in(line);
  std::string kind;
  if (!in.Word(kind)) return "is malformed";
  if (!KindOf(kind, spec.kind)) return "has an unknown kind " + kind;
  if (!in.Word(spec.name) || !in.Word(spec.parent)) return "is malformed";
  if (!in.Number(spec.x) || !in.Number(spec.y) || !in.Number(spec.width) ||
      !in.Number(spec.height) || !in.Quoted(spec.text))
    return "is malformed";
  std::string option;
  while (in.Word(option)) {
    size_t eq = option.find('=');
    if (eq == std::string::npos)
      spec.options[option] = "";
    else
      spec.options[option.substr(0, eq)] = option.substr(eq + 1);
  }
  return "";
}

}  // namespace

std::vector<ControlSpec> ParseLayout(std::string_view text) {
  std::vector<ControlSpec> specs;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    ControlSpec spec;
    const std::string fault = ParseLine(line, spec);
    if (!fault.empty()) throw Exception("Layout line " + std::to_string(number) + " " + fault);
    specs.push_back(std::move(spec));
  }
  return specs;
}

std::vector<ControlSpec> ControlsOfTab(const std::vector<ControlSpec>& layout,
                                       const std::string& tab) {
  // A parent comes before its children in a layout, so one pass finds every descendant.
  std::set<std::string_view> inside = {tab};
  std::vector<ControlSpec> controls;
  for (const ControlSpec& spec : layout) {
    if (spec.name != tab && inside.count(spec.parent) == 0) continue;
    inside.insert(spec.name);
    controls.push_back(spec);
  }
  return controls;
}

}  // namespace vcl
