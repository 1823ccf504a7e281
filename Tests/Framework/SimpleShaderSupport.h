#pragma once
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Core/Render/ulSimpleShader.h"
#include "Platform/Gfx/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The simple shader as the content's resident group "System" carries it:
// a resource list naming it, its description and its two program files.
namespace SimpleShaderTest {

inline constexpr const char* kListPath = "System/Configs/SystemResources.res";

inline const char* kList = R"(<?xml version="1.0" encoding="utf-8"?>
<Resources>
  <Directory Path="System" ExplicitDir="False">
    <Shader Name="Shader:System.Shaders.Simple" FileName="Simple"/>
  </Directory>
</Resources>
)";

inline const char* kDescription = R"(<?xml version="1.0" encoding="utf-8"?>
<Shader>
  <VertexShader Path="Shader_Simple_VS.cso"/>
  <PixelShader Path="Shader_Simple_PS.cso"/>
  <ShaderInterface ClassName="VS_mat_PS_tex"/>
</Shader>
)";

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void WriteProgram(const std::filesystem::path& path, Platform::Gfx::ProgramStage stage, const char* name)
{
  const std::vector<uint8_t> bytes = Platform::Gfx::EncodeProgramFile(stage, name);
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// The list, the description and the program files below the content root.
inline void WriteSimpleShaderFiles(const std::string& folder)
{
  using Platform::Gfx::ProgramStage;
  const std::filesystem::path root(folder);
  WriteFile(root / kListPath, kList);
  WriteFile(root / "System/Shaders/Simple.shcfg", kDescription);
  WriteProgram(root / "System/Shaders/Shader_Simple_VS.cso", ProgramStage::Vertex, "Shader_Simple_VS");
  WriteProgram(root / "System/Shaders/Shader_Simple_PS.cso", ProgramStage::Pixel, "Shader_Simple_PS");
}

// Writes the files below folder (the content root of manager), registers the
// shader kind with the "VS_mat_PS_tex" interface, loads the group "System"
// and makes manager the current one. Needs the engine's device.
inline void LoadSimpleShader(const std::string& folder, Ulmara::CResourceManager& manager)
{
  WriteSimpleShaderFiles(folder);
  auto* loader = new Ulmara::CResourceShader::CLoader();
  loader->RegisterInterface("VS_mat_PS_tex",
                            new Ulmara::ShaderInterface_VS_mat_PS_tex(new Ulmara::TexturedVertexConfig()));
  manager.AddLoader(loader);
  manager.AddResourceList(kListPath, "System");
  manager.RequestGroup("System");
  manager.LoadRequested();
  Ulmara::CResourceManager::SetInstance(&manager);
  ASSERT_TRUE(Ulmara::FindSimpleShader());
}

} // namespace SimpleShaderTest
