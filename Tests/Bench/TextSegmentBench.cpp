/*
 * Times three text segmentation steps through one shared loop, which decodes a UTF-8 paragraph
 * code point by code point, hands each to the step with its running state and adds a category
 * look-up.
 */
#include <benchmark/benchmark.h>

#include "ZarN/TextView/Unicode.h"

#include <string>

namespace {

using namespace Zarn::Text;

// A paragraph of mixed scripts, as the layout generator classifies it on
// every layout run.
std::string Paragraph()
{
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "Serve the soup, 12.5% off! Caf\xC3\xA9 na\xC3\xAFve \xE3\x81\x8A\xE3\x81\xAF\xE3\x82\x88\xE3\x81\x86 \xF0\x9F\x98\x80 ";
  return text;
}

template <int (*Step)(int&, const char*, uint32_t, int)> void BM_Segment(benchmark::State& state)
{
  const std::string text = Paragraph();
  for (auto _ : state) {
    int segmenterState = 0;
    int sum = 0;
    // The length is tested after the step, so the final zero-length read goes through the step
    // too.
    for (const char* p = text.c_str();;) {
      uint32_t codePoint;
      const int length = Utf8Read(p, &codePoint);
      sum += Step(segmenterState, p, codePoint, length) + int(GetGeneralCategory(codePoint) & 1);
      if (length == 0)
        break;
      p += length;
    }
    // Using the sum keeps the optimizer from dropping the loop.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Segment<LineBreakStep>)->Name("BM_LineBreakStep");
BENCHMARK(BM_Segment<WordStep>)->Name("BM_WordStep");
BENCHMARK(BM_Segment<GraphemeStep>)->Name("BM_GraphemeStep");

} // namespace
