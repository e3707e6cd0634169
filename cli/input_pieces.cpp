#include "cli/input_pieces.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "cli/request.h"

namespace tobri::cli {

namespace {

// The last two characters of what has been read are held back until the next piece shows
// whether they end the text.
struct FinalBreakDropper {
  struct State {
    vcl::TextSource source;
    std::string next;
    std::string held;
  };
  std::shared_ptr<State> state;

  bool operator()(std::string& piece) const {
    State& s = *state;
    while (s.source(s.next)) {
      piece.assign(s.held);
      piece.append(s.next);
      const size_t keep = std::min<size_t>(2, piece.size());
      s.held.assign(piece, piece.size() - keep, keep);
      piece.resize(piece.size() - keep);
      if (!piece.empty()) return true;
    }
    piece = DropFinalLineBreak(std::exchange(s.held, std::string()));
    return !piece.empty();
  }
};

// A CR that ends one piece may be the first half of a CR LF that the next piece finishes.
struct MemoBreaker {
  struct State {
    vcl::TextSource source;
    std::string raw;
    bool after_cr = false;
  };
  std::shared_ptr<State> state;

  bool operator()(std::string& piece) const {
    State& s = *state;
    while (s.source(s.raw)) {
      if (s.raw.empty()) continue;
      size_t i = s.after_cr && s.raw.front() == '\n' ? 1 : 0;
      s.after_cr = false;
      size_t cr = s.raw.find('\r', i), lf = s.raw.find('\n', i);
      if (i == 0 && cr == std::string::npos && lf == std::string::npos) {
        piece.swap(s.raw);
        return true;
      }
      piece.clear();
      for (;;) {
        const size_t brk = std::min(cr, lf);
        if (brk == std::string::npos) break;
        piece.append(s.raw, i, brk - i);
        piece += "\r\n";
        i = brk + 1;
        if (s.raw[brk] == '\r') {
          if (i == s.raw.size())
            s.after_cr = true;
          else if (s.raw[i] == '\n')
            ++i;
          cr = s.raw.find('\r', i);
        }
        if (lf < i) lf = s.raw.find('\n', i);
      }
      piece.append(s.raw, i);
      if (!piece.empty()) return true;
    }
    return false;
  }
};

}  // namespace

vcl::TextSource WithoutFinalLineBreak(vcl::TextSource source) {
  return FinalBreakDropper{std::make_shared<FinalBreakDropper::State>(
      FinalBreakDropper::State{std::move(source), {}, {}})};
}

vcl::TextSource WithMemoLineBreaks(vcl::TextSource source) {
  return MemoBreaker{
      std::make_shared<MemoBreaker::State>(MemoBreaker::State{std::move(source), {}, false})};
}

}  // namespace tobri::cli
