/*
 * Fills in one tutorial entry and works out its kind from the location and level numbers.
 */
#include "Src/Tutorials/ovTutorialScript.h"

#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

ETutorialKind TutorialScriptKindOf(int location, int level)
{
  if (location == 0 && level == 0)
    return ETutorialKind::General;
  if (location > 0 && level == 0)
    return ETutorialKind::Location;
  if (location > 0 && level > 0)
    return ETutorialKind::Level;
  // Reached with a level but no location, such as 0 and 3, or with any negative number.
  ZARN_FATAL("CTutorialScript could not be created:Location %d Level %d", location, level);
}

} // namespace

CTutorialScript::CTutorialScript(const char* tutorialName, int locationNr, int levelNr, int maxXp, size_t fileIndex)
  : name(tutorialName ? tutorialName : ""), level(levelNr), location(locationNr), maxXpLevel(maxXp),
    kind(TutorialScriptKindOf(locationNr, levelNr)), file(fileIndex)
{
}

} // namespace Ovenfly
