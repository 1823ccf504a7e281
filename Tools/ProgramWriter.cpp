/*
 * Writes one program file for each entry of a fixed table. Each entry's stage and name go to the
 * encoder, and the resulting bytes are saved under the same name in the given folder. The first
 * failed write ends the loop, leaving the files already written in place and the reason in the
 * error text.
 */
#include "Tools/ProgramWriter.h"

#include "Platform/Gfx/Program.h"
#include "Tools/ByteOut.h"

namespace Tools {

bool WriteBuiltinProgramFiles(const std::string& folder, std::string& error)
{
  using Platform::Gfx::ProgramStage;
  // The name serves as both the file name and the encoder's argument, so changing it alters both.
  // The stage is passed separately and is not derived from the name's ending.
  struct SProgramFile {
    ProgramStage stage;
    const char* name;
  };
  static constexpr SProgramFile kFiles[] = {
      {ProgramStage::Vertex, "SimpleGeometry_Tex_VS"},
      {ProgramStage::Vertex, "SimpleGeometry_Col_VS"},
      {ProgramStage::Pixel, "SimpleGeometry_Tex_PS"},
      {ProgramStage::Pixel, "SimpleGeometry_Tex_AlphaTest_PS"},
      {ProgramStage::Pixel, "SimpleGeometry_Col_PS"},
      {ProgramStage::Pixel, "SimpleGeometry_Col_AlphaTest_PS"},
      {ProgramStage::Pixel, "SimpleGeometry_TexAlpha_PS"},
      {ProgramStage::Pixel, "SimpleGeometry_TexAlpha_AlphaTest_PS"},
      {ProgramStage::Vertex, "Shader_Simple_VS"},
      {ProgramStage::Pixel, "Shader_Simple_PS"},
      {ProgramStage::Vertex, "Shader_TextureOnly_VS"},
      {ProgramStage::Vertex, "Shader_TextureOnlySkin_VS"},
      {ProgramStage::Pixel, "Shader_TextureOnly_PS"},
      {ProgramStage::Vertex, "EnvCube_VS"},
      {ProgramStage::Pixel, "EnvCube_PS"},
      {ProgramStage::Vertex, "TextView_Alpha_VS"},
      {ProgramStage::Pixel, "TextView_Alpha_PS"},
      {ProgramStage::Vertex, "TextView_Color_VS"},
      {ProgramStage::Pixel, "TextView_Color_PS"},
      {ProgramStage::Vertex, "TextView_ColorMul_VS"},
      {ProgramStage::Pixel, "TextView_ColorMul_PS"},
      {ProgramStage::Vertex, "TextView_NoTex_VS"},
      {ProgramStage::Pixel, "TextView_NoTex_PS"},
      {ProgramStage::Pixel, "BlurShader_PS"},
      {ProgramStage::Vertex, "Spine_VS"},
      {ProgramStage::Pixel, "Spine_PS"},
      {ProgramStage::Pixel, "SpineLightenShader_PS"},
      {ProgramStage::Pixel, "SaturateShader_PS"},
      {ProgramStage::Pixel, "LightenShader_PS"},
      {ProgramStage::Pixel, "MixShader_PS"},
  };
  // Both "out" and "out/" give "out/". An empty folder stays empty, which makes the paths relative
  // to the current directory.
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const SProgramFile& file : kFiles)
    if (!WriteFileBytes(prefix + file.name + ".cso", Platform::Gfx::EncodeProgramFile(file.stage, file.name), error))
      return false;
  return true;
}

} // namespace Tools
