/*
 * Loads flip-book animations from XML: timing and flags from the Params element, then one texture
 * per Frame element, looked up by name in the resource manager. Load builds the whole animation
 * aside in m_pending, and Commit swaps it in, so the committed one stays untouched while a new one
 * is being read.
 */
#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/ulHelpers.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/System/Log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Ulmara {

namespace {

// Far beyond any flip-book; a bigger count is damaged content whose frame
// table alone would take gigabytes.
constexpr long kMaxFrames = 1 << 16;

} // namespace

CResourceTexAnim::CLoader::CLoader() : CResourceLoader("TexAnim", "TexAnims\\", ".tax") {}

CResourceBase* CResourceTexAnim::CLoader::Create(const CString&, const CString& fileName,
                                                 const CResourceParams& params)
{
  // The cast is unchecked: params must really be a CParams, as the one CreateFromXml passes is.
  auto* resource = new CResourceTexAnim(ComposePath(fileName, params), m_pManager, static_cast<const CParams&>(params));
  resource->m_sKindName = "TexAnim";
  return resource;
}

CResourceBase* CResourceTexAnim::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                        const tinyxml2::XMLElement*, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  return Create(name, fileName, params);
}

const char* CResourceTexAnim::CLoader::GetDependencyElement(const char*) { return "Resources"; }
int CResourceTexAnim::CLoader::GetDependencyDepth(const char*) { return 1; }

CResourceTexAnim::CResourceTexAnim(const std::string& path, CResourceManager* manager, const CParams& params)
  : CResourceBase(path, manager), m_params(params)
{
}

CResourceTexAnim::~CResourceTexAnim() { Unload(); }

void CResourceTexAnim::Release()
{
  m_committed.reset();
  m_pending.reset();
}

namespace {

const char* TextOf(const tinyxml2::XMLElement* parent, const char* name)
{
  // Accepts a null parent, so a file without Params falls through to the defaults: no frames, 1
  // second, kind 1, not looped. An empty element also gives null.
  const tinyxml2::XMLElement* element = parent ? parent->FirstChildElement(name) : nullptr;
  return element ? element->GetText() : nullptr;
}

} // namespace

void CResourceTexAnim::Load()
{
  auto anim = std::make_unique<CTexAnim>();
  tinyxml2::XMLDocument document;
  LoadXmlDocument(m_sPath.c_str(), document);
  const tinyxml2::XMLElement* root = document.RootElement();
  const tinyxml2::XMLElement* params = root ? root->FirstChildElement("Params") : nullptr;

  const char* count = TextOf(params, "FrameCount");
  // Clamping to one above the limit lets the value fit an int and still fail the test below:
  // 5000000 becomes 65537 and is refused. Negative or non-numeric text gives 0.
  int frameCount = count ? int(std::clamp(std::strtol(count, nullptr, 10), 0L, kMaxFrames + 1)) : 0;
  if (frameCount > kMaxFrames) {
    Platform::System::LogTagged("TexAnim", "%s: FrameCount %s refused", m_sPath.c_str(), count);
    frameCount = 0;
  }
  const char* duration = TextOf(params, "Duration");
  const float seconds = duration ? static_cast<float>(std::atof(duration)) : 1.0f;
  const char* loop = TextOf(params, "Loop");
  const char* type = TextOf(params, "Type");

  anim->frames.assign(static_cast<size_t>(frameCount), CTexAnim::SFrame{});
  // The comparison is exact and case-sensitive, as for Loop below: "uv" gives kind 1, and "true"
  // does not loop.
  anim->kind = type && std::strcmp(type, "UV") == 0 ? 0 : 1;
  anim->frameCount = frameCount;
  anim->duration = seconds;
  // 12 frames over 0.5 seconds give a frameRate of 24 and a speed of 2, the number of full runs
  // per second.
  anim->frameRate = static_cast<float>(frameCount) / seconds;
  anim->speed = 1.0f / seconds;
  anim->loop = loop && std::strcmp(loop, "True") == 0;

  CResourceManager* manager = m_pManager ? m_pManager : CResourceManager::GetInstance();
  const tinyxml2::XMLElement* frames = root ? root->FirstChildElement("Frames") : nullptr;
  size_t index = 0;
  // The index moves on for each Frame element, even one without a usable texture, so later frames
  // keep their places. Elements beyond FrameCount are ignored, and missing ones leave their
  // entries as first assigned.
  for (const tinyxml2::XMLElement* frame = frames ? frames->FirstChildElement("Frame") : nullptr;
       frame && index < anim->frames.size(); frame = frame->NextSiblingElement("Frame"), ++index) {
    for (const tinyxml2::XMLElement* child = frame->FirstChildElement(); child; child = child->NextSiblingElement()) {
      const char* kind = child->Attribute("Type");
      if (std::strcmp(child->Name(), "Resource") != 0 || !kind || std::strcmp(kind, "Texture") != 0)
        continue;
      const char* name = child->GetText();
      CResourceBase* found = manager && name ? manager->FindResource(name) : nullptr;
      // A name that is not found, or that belongs to another kind of resource, leaves the frame as
      // it was. With several textures in one Frame the last one found wins.
      if (auto* texture = dynamic_cast<CResourceTexture*>(found))
        anim->frames[index].texture = texture;
    }
  }
  m_pending = std::move(anim);
}

void CResourceTexAnim::Commit()
{
  // With nothing pending the current animation stays. The move empties m_pending, so a repeated
  // Commit changes nothing.
  if (m_pending)
    m_committed = std::move(m_pending);
}

uint64_t CResourceTexAnim::GetMemorySize() const
{
  // Counts the committed animation only: 10 frames give 236, and a pending one adds nothing yet.
  return m_committed ? 36u + 20u * static_cast<uint64_t>(m_committed->frameCount) : 0u;
}

} // namespace Ulmara
