// tobri-cli batch streams: a million requests answered one by one, in order, in the memory that
// ten thousand take. Every eighth request has a message, for both kinds of answer.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/cli/batch_process.h"
#include "tests/support/sanitizer.h"

namespace tobri {
namespace {

// Runs `lines` requests through one batch process, checking every answer; its peak memory in
// kilobytes, or 0 when it failed.
long PeakMemoryOfARun(long lines) {
  BatchProcess batch;
  if (!batch.Started()) return 0;
  std::thread writer([&] {
    std::string chunk;
    for (long i = 0; i < lines; ++i) {
      chunk += i % 8 == 7 ? kShortKey : kDes;
      chunk += '\n';
      if (chunk.size() > 60000 || i + 1 == lines) {
        if (!batch.Write(chunk)) break;
        chunk.clear();
      }
    }
    batch.CloseInput();
  });
  std::string line;
  long answered = 0;
  for (; batch.ReadLine(line, 60000); ++answered) {
    if (line != (answered % 8 == 7 ? kShortKeyAnswer : kDesAnswer)) {
      ADD_FAILURE() << "answer " << answered + 1 << ": " << line;
      break;
    }
  }
  writer.join();
  EXPECT_EQ(answered, lines);
  EXPECT_EQ(batch.Wait(), lines >= 8 ? 1 : 0);
  return answered == lines ? batch.MaxRssKb() : 0;
}

TEST(CliBatchStress, AMillionLinesInTheMemoryOfTenThousand) {
  const long small = PeakMemoryOfARun(10000);
#ifdef TOBRI_ADDRESS_SANITIZER
  // The address sanitizer's quarantine and a tenfold slower run say nothing of memory held per
  // line; the plain build measures it, this one checks the answers of the shorter run.
  ASSERT_GT(small, 0);
  GTEST_SKIP() << "the million lines run in the build without sanitizers";
#endif
  const long large = PeakMemoryOfARun(1000000);
  ASSERT_GT(small, 0);
  ASSERT_GT(large, 0);
  // A generous margin for the allocator's moods; holding a mere 8 bytes per line would add
  // 8 MB.
  EXPECT_LT(large, small + small / 2 + 4096)
      << "peak memory: " << small << " kB for 10,000 lines, " << large << " kB for 1,000,000";
}

}  // namespace
}  // namespace tobri
