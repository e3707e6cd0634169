// The real window under 10,000 random clicks across all its pages, with random texts typed into
// the clicked page's fields between clicks: every click keeps the page rules, nothing crashes,
// and the resident memory after the run is within 10 MB of what it was before.
#include <unistd.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/builtin_layout.h"
#include "fuzz/page_check.h"
#include "fuzz/page_rules.h"
#include "platform/layout.h"
#include "tests/support/sanitizer.h"
#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

constexpr uint32_t kSeed = 20240808;
constexpr int kClicks = 10000;

// Resident set size in bytes, from /proc/self/statm.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// A text of one of several kinds: empty, short hex of mixed case, hex with separators and line
// breaks, any Latin-1 characters, 300 digits, or hex digits just around the field's limit (for
// SHA-1's 65,520 digits only now and then: laying out such a memo is the slowest thing here).
std::string RandomText(std::mt19937& rng, size_t limit) {
  static const char kHex[] = "0123456789abcdefABCDEF";
  auto below = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
  auto hex = [&](size_t n) {
    std::string digits;
    for (; n > 0; --n) digits += kHex[below(22)];
    return digits;
  };
  std::string text;
  switch (below(8)) {
    case 0:
      break;
    case 1:
    case 2:
      text = hex(below(40));
      break;
    case 3:
      for (size_t n = below(40); n > 0; --n) {
        text += kHex[below(22)];
        if (below(3) == 0) text += below(2) == 0 ? " " : below(2) == 0 ? "\r\n" : "-";
      }
      break;
    case 4:
      for (size_t n = below(40); n > 0; --n) text += static_cast<char>(1 + below(255));
      break;
    case 5:
      text = hex(300);
      break;
    default:
      if (limit >= 2 && (limit <= 1024 || below(20) == 0))
        text = hex(limit - 2 + below(5));
      else
        text = hex(below(40));
      break;
  }
  return text;
}

// What the recorder saw, as the in-memory dialogs would have recorded it.
std::vector<vcl::RecordedMessage> AsMessages(const std::vector<RecordedBox>& boxes) {
  std::vector<vcl::RecordedMessage> messages;
  for (const RecordedBox& box : boxes) {
    using Icon = vcl::MessageBoxRequest::Icon;
    auto kind = vcl::RecordedMessage::kException;
    if (box.request.icon == Icon::kNone) kind = vcl::RecordedMessage::kPlain;
    if (box.request.icon == Icon::kInformation && box.request.caption == "Information")
      kind = vcl::RecordedMessage::kInformation;
    if (box.request.icon == Icon::kError && box.request.caption == "Error")
      kind = vcl::RecordedMessage::kError;
    messages.push_back({kind, box.request.text, box.request.caption});
  }
  return messages;
}

TEST_F(WindowTest, TenThousandRandomClicksKeepThePageRulesAndTheMemory) {
  struct Page {
    fuzz::PageControls controls;
    std::vector<std::string> clickable;
    std::vector<size_t> limits;  // per field, 0 when the page has none for it
  };
  std::vector<Page> pages;
  for (fuzz::PageControls& controls : fuzz::PagesOf(tobri::BuiltinLayout())) {
    Page page{controls, controls.buttons, {}};
    page.clickable.insert(page.clickable.end(), controls.radios.begin(), controls.radios.end());
    const fuzz::PageRules* rules = fuzz::FindPageRules(controls.sheet);
    for (const std::string& field : controls.fields) {
      size_t limit = 0;
      if (rules != nullptr)
        for (const fuzz::InputField& input : rules->inputs)
          if (input.name == field) limit = input.limit;
      page.limits.push_back(limit);
    }
    if (!page.clickable.empty()) pages.push_back(std::move(page));
  }
  ASSERT_FALSE(pages.empty());

  SCOPED_TRACE("seed " + std::to_string(kSeed));
  std::mt19937 rng(kSeed);
  // Random UTF-8 text in the Workbench's fields brings in fonts for other scripts on first use;
  // the memory baseline is taken once the first clicks have loaded them.
  constexpr int kWarmUpClicks = 2000;
  long resident_before = ResidentBytes();
  const auto start = std::chrono::steady_clock::now();
  int messages_shown = 0;
  for (int click = 0; click < kClicks; ++click) {
    if (click == kWarmUpClicks) {
      QCoreApplication::processEvents();
      resident_before = ResidentBytes();
    }
    const Page& page = pages[rng() % pages.size()];
    for (size_t i = 0; i < page.controls.fields.size(); ++i)
      if (rng() % 2 == 0)
        Controls()
            .Get<vcl::TControl>(page.controls.fields[i])
            .SetText(RandomText(rng, page.limits[i]));
    const std::string& clicked = page.clickable[rng() % page.clickable.size()];

    const fuzz::FormState before = fuzz::Capture(Controls());
    boxes_.clear();
    Press(clicked);
    const fuzz::FormState after = fuzz::Capture(Controls());
    messages_shown += static_cast<int>(boxes_.size());
    ASSERT_EQ(fuzz::JudgeClick(Controls(), clicked, before, after, AsMessages(boxes_),
                               fuzz::MemoLineBreaks::kNormalised),
              "")
        << "click " << click;
    // The message loop's turn: repaints and other posted events.
    if (click % 100 == 0) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const long resident_after = ResidentBytes();
  std::printf("%d clicks in %.2f s, %d messages; resident %.1f MB after %d clicks, %.1f MB after\n",
              kClicks, took.count(), messages_shown, resident_before / 1048576.0, kWarmUpClicks,
              resident_after / 1048576.0);
#ifndef TOBRI_ADDRESS_SANITIZER
  EXPECT_LE(resident_after - resident_before, 10L * 1024 * 1024);
#else
  // The address sanitizer keeps freed memory in quarantine; its leak check runs at exit instead.
#endif
}

}  // namespace
}  // namespace tobri
