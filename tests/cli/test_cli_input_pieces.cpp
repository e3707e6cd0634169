// Standard input read a piece at a time gives the field the text that reading it whole gives,
// wherever the pieces break: between the two halves of a CR LF, inside the final line break.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/input_pieces.h"
#include "cli/line_breaks.h"
#include "cli/request.h"
#include "tests/support/cuts.h"

namespace tobri::cli {
namespace {

// `text` cut at `cuts`, with an empty piece thrown in, as a read may give one.
vcl::TextSource PiecesOf(const std::string& text, const std::vector<size_t>& cuts) {
  auto pieces = std::make_shared<std::vector<std::string>>();
  size_t from = 0;
  for (size_t cut : cuts) {
    pieces->push_back(text.substr(from, cut - from));
    from = cut;
  }
  pieces->push_back(text.substr(from));
  auto next = std::make_shared<size_t>(0);
  return [pieces, next](std::string& piece) {
    while (*next < pieces->size()) {
      piece = (*pieces)[(*next)++];
      if (!piece.empty()) return true;
    }
    piece.clear();
    return false;
  };
}

const char* const kTexts[] = {
    "",           "a",
    "\n",         "\r\n",
    "\r",         "ab\n",
    "ab\r\n",     "ab\n\n",
    "ab\r\n\r\n", "a\rb\nc\r\nd\r\re",
    "\r\r\n\n\r", "line one\r\nline two\n",
};

TEST(InputPieces, FinalLineBreakDroppedAsFromTheWholeText) {
  for (const std::string text : kTexts)
    for (const std::vector<size_t>& cuts : ::testing::WaysToCut(text.size()))
      EXPECT_EQ(vcl::ReadAll(WithoutFinalLineBreak(PiecesOf(text, cuts))), DropFinalLineBreak(text))
          << ::testing::PrintToString(text) << " cut at " << ::testing::PrintToString(cuts);
}

TEST(InputPieces, MemoLineBreaksAsInTheWholeText) {
  for (const std::string text : kTexts)
    for (const std::vector<size_t>& cuts : ::testing::WaysToCut(text.size()))
      EXPECT_EQ(vcl::ReadAll(WithMemoLineBreaks(PiecesOf(text, cuts))), ToMemoLineBreaks(text))
          << ::testing::PrintToString(text) << " cut at " << ::testing::PrintToString(cuts);
}

}  // namespace
}  // namespace tobri::cli
