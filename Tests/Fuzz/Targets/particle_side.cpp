#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Texture/ulImageLoaders.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/DctzWriter.h"
#include "Tools/Image/JpegWriter.h"
#include "Tools/Image/MptWriter.h"
#include "Tools/ParticleWriter.h"

#include <utility>

#include <vector>

namespace PP = Platform::Particles;

// The XML side file of a particle file ("<name>.xml": texture type,
// reference size, vertex buffer size), read as an effect file opens a fixed
// particle file beside it; its emitter is then placed and run, which uses
// the reference size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::vector<uint8_t> particles = [] {
    // The atlas image in every texture type the side file may choose.
    const Tools::SImage image(4, 4);
    const std::pair<const char*, std::vector<uint8_t>> images[] = {
        {"Sparks.mpt", Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(image, 0x101)}})},
        {"Sparks.bmp", Tools::MakeBmp(image, 32, true)},
        {"Sparks.dctz", Tools::MakeDctz(image)},
        {"Sparks.webp", Tools::EncodeWebp(image, true)},
        {"Sparks.jpt", Tools::MakeJpt(image)},
        {"Sparks.jpg", Tools::EncodeJpeg(image, 75)}};
    for (const auto& [name, bytes] : images)
      Fuzz::PutFile(name, bytes.data(), bytes.size());
    PP::FileData file;
    file.atlases = {{"Sparks.mpt", ""}};
    PP::EmitterDef sparks;
    sparks.name = "Sparks";
    sparks.types = {PP::ParticleTypeDef{}};
    file.root.emitters = {sparks};
    return Tools::MakeParticleFile(file);
  }();
  static Platform::System::CriticalSection lock;
  // Every texture type the side file may name has its loader, as in the program.
  static Ulmara::SImageLoaders loaders;
  Fuzz::PutFile("Fuzz.xml", data, size);
  Fuzz::UntilFatal([&] {
    Ulmara::MagicParticles::CEffectFile file(&lock, "Fuzz.ptc", "", particles.data(), particles.size(), 0, false,
                                             false);
    if (Ulmara::MagicParticles::CEmitter* emitter = file.GetEmitter("Sparks", true)) {
      emitter->SetPosition({0.5f, -0.5f}, true);
      emitter->Update(0.25f);
      file.ReleaseEmitter(emitter, true);
    }
  });
  return 0;
}
