#pragma once
#include <vector>

namespace Ulmara::Layout {
class CSoundObject;
}

namespace Ovenfly {

class CGameData;

// The sound objects of the restaurant's layouts that belong to appliances,
// each saying by its properties which appliance, event, ingredient and place
// it is for.
class CApparatusSounds {
public:
  explicit CApparatusSounds(CGameData* gameData) : m_pGameData(gameData) {}

  void Add(Ulmara::Layout::CSoundObject* sound) { m_sounds.push_back(sound); }
  void Clear() { m_sounds.clear(); }
  const std::vector<Ulmara::Layout::CSoundObject*>& GetSounds() const { return m_sounds; }

  // The first sound of the appliance for the event kind; with an ingredient
  // (null or "" for none) only its own; place -1 any place.
  Ulmara::Layout::CSoundObject* Find(const char* apparatus, int kind, const char* ingredient, int place) const;
  void Play(const char* apparatus, int kind, const char* ingredient, int place) const;
  // The first sound of the appliance whose "ApparatusSound" is exactly the
  // text, whatever its ingredient and place.
  Ulmara::Layout::CSoundObject* FindNamed(const char* apparatus, const char* sound) const;
  void PlayNamed(const char* apparatus, const char* sound) const;

private:
  void PlayObject(Ulmara::Layout::CSoundObject* sound) const;

  CGameData* m_pGameData; // not owned
  std::vector<Ulmara::Layout::CSoundObject*> m_sounds; // not owned
};

} // namespace Ovenfly
