#pragma once
#include "Tests/Common/FatalCatcher.h"

#include "Tools/AnimationWriter.h"
#include "ZarN/Animation/ZA_Animator.h"
#include "ZarN/Animation/ZA_AnimatorMix.h"
#include "ZarN/Animation/ZA_AnimatorTracks.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A test folder mounted as a directory volume: track packs go to its folder
// "Anim" (the context the loaders get), animator streams to its root.
class AnimFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::VirtualFileSystem::Shutdown();
    m_dir = MakeTestDir(std::string("anim_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir + "/Anim");
    m_volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(m_dir.c_str());
    m_volume->Mount();
  }

  void TearDown() override
  {
    for (auto& [animator, player] : m_players)
      animator->DestroyPlayer(player);
    m_players.clear();
    m_animators.clear();
    Zarn::VirtualFileSystem::Shutdown();
    m_volume.reset();
  }

  void WritePack(const std::string& name, const Tools::TrackPackWriter& pack, uint16_t version = 0x0100)
  {
    std::string error;
    ASSERT_TRUE(pack.Write(m_dir + "/Anim/" + name + ".atp", error, version)) << error;
  }

  void WritePackBytes(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    FILE* f = std::fopen((m_dir + "/Anim/" + name + ".atp").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // A pack with one float track "v" that holds value over [0, length].
  void WriteConstantPack(const std::string& name, float value, float length = 1.0f)
  {
    Tools::TrackPackWriter pack;
    pack.AddFloatTrack("v", {{0, value}, {length, value}});
    WritePack(name, pack);
  }

  Zarn::VirtualFileSystem::CFile* OpenStream(const std::vector<Tools::AnimatorEntry>& entries)
  {
    std::string error;
    EXPECT_TRUE(Tools::WriteAnimatorStream(m_dir + "/Stream.anm", entries, error)) << error;
    return Zarn::VirtualFileSystem::OpenOrFail("Stream.anm");
  }

  // Loads the first entry of a stream holding only it; the fixture keeps it.
  template <typename T = Zarn::Animation::CAnimator>
  T* Load(const Tools::AnimatorEntry& entry, Zarn::CNamedParamList* params = nullptr)
  {
    Zarn::VirtualFileSystem::CFile* file = OpenStream({entry});
    Zarn::Animation::CAnimator* animator = Zarn::Animation::LoadAnimator(file, "Anim", params);
    Zarn::VirtualFileSystem::Close(file);
    if (animator)
      m_animators.emplace_back(animator);
    return dynamic_cast<T*>(animator);
  }

  // A player over one float target named "v"; the fixture destroys it.
  template <typename T = Zarn::Animation::CAnimator::CPlayer>
  T* Play(Zarn::Animation::CAnimator* animator, Zarn::Animation::SFloatTarget* target,
          Zarn::CNamedParamList* params = nullptr)
  {
    static const Zarn::Animation::SAttachment attachment{Zarn::Animation::kAttachFloat, "v"};
    void* targets[] = {target};
    auto* player = animator->CreatePlayer(&attachment, targets, 1, params);
    m_players.emplace_back(animator, player);
    return dynamic_cast<T*>(player);
  }

  // One frame's blending: targets reset, the player applied with weight 1.
  float Blend(Zarn::Animation::CAnimator::CPlayer* player, Zarn::Animation::SFloatTarget& target)
  {
    target = {};
    player->animator->Apply(player, 1.0f);
    return target.value;
  }

  std::string m_dir;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> m_volume;
  std::vector<std::unique_ptr<Zarn::Animation::CAnimator>> m_animators;
  std::vector<std::pair<Zarn::Animation::CAnimator*, Zarn::Animation::CAnimator::CPlayer*>> m_players;
};
