#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "gtest/gtest.h"

// One animation of a test skeleton: its length in seconds and its event keys.
struct SpineClip {
  SpineClip(std::string clipName, float seconds = 1.0f, std::vector<std::pair<float, std::string>> keys = {})
      : name(std::move(clipName)), duration(seconds), events(std::move(keys))
  {
  }
  std::string name;
  float duration;
  std::vector<std::pair<float, std::string>> events;
};

// Writes the skeleton's json with its settings (no atlas) and resource list
// into dir and loads "SpineAnim:<name>". The Spine loader must be registered.
inline Ulmara::CResourceBase* LoadSkeleton(const std::string& dir, const std::string& name, const std::string& json)
{
  auto write = [&dir](const std::string& file, const std::string& text) {
    std::ofstream(std::filesystem::path(dir) / file) << text;
  };
  write(name + ".json", json);
  write(name + ".xml", "<S><ReferenceWidth>1600</ReferenceWidth><ReferenceHeight>960</ReferenceHeight>"
                       "<UseAtlas>False</UseAtlas></S>");
  write(name + "-spine.res", "<R><SpineAnim Name='SpineAnim:" + name + "' FileName='" + name + "'/></R>");
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  manager->AddResourceList((name + "-spine.res").c_str(), nullptr);
  Ulmara::CResourceBase* resource = manager->FindResource(("SpineAnim:" + name).c_str());
  resource->BeginLoad();
  resource->EndLoad();
  EXPECT_TRUE(resource->IsLoaded());
  return resource;
}

// Writes into dir and loads "SpineAnim:<name>": one bone, the clips, the
// named skins (empty), no atlas. The Spine loader must be registered.
inline Ulmara::CResourceBase* LoadSpineResource(const std::string& dir, const std::string& name,
                                                const std::vector<SpineClip>& clips,
                                                const std::vector<std::string>& skins = {})
{
  std::string events, animations;
  for (const SpineClip& clip : clips) {
    std::string keys;
    for (const auto& [time, event] : clip.events) {
      if (events.find("\"" + event + "\"") == std::string::npos)
        events += std::string(events.empty() ? "" : ",") + "\"" + event + "\":{}";
      keys += std::string(keys.empty() ? "" : ",") + "{\"time\":" + std::to_string(time) + ",\"name\":\"" +
              event + "\"}";
    }
    animations += std::string(animations.empty() ? "" : ",") + "\"" + clip.name +
                  "\":{\"bones\":{\"root\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":" +
                  std::to_string(clip.duration) + ",\"angle\":90}]}}" +
                  (keys.empty() ? "" : ",\"events\":[" + keys + "]") + "}";
  }
  std::string skinList;
  for (const std::string& skin : skins)
    skinList += std::string(skinList.empty() ? ",\"skins\":[" : ",") + "{\"name\":\"" + skin + "\"}";
  if (!skinList.empty())
    skinList += "]";
  return LoadSkeleton(dir, name,
                      "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}]" + skinList +
                          ",\"events\":{" + events + "},\"animations\":{" + animations + "}}");
}

// A Spine object over the resource, owned by the caller.
inline Ulmara::Layout::CSpineAnimObject* MakeSpineObject(Ulmara::CResourceBase* resource)
{
  auto* spine = new Ulmara::Layout::CSpineAnimObject(nullptr);
  spine->m_pAsset->SetValue(resource);
  spine->Update();
  return spine;
}
