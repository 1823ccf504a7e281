#include "Tests/Zarn/AudioTestSupport.h"

#include "Tools/Audio/WavWriter.h"

Zarn::CSound* AudioTest::LoadWavSound(const std::string& name, const std::vector<int16_t>& samples, bool looped,
                                      int sampleRate)
{
  const std::string base = dir + "/" + name;
  EXPECT_TRUE(Tools::WavWriter().Format(1, sampleRate, 16).Data(samples).Write(base + ".wav"));
  return Zarn::LoadSound(base.c_str(), looped);
}
