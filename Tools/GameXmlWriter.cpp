/*
 * Turns plain description structs into XML text by building a tinyxml2 tree in memory and printing
 * it to a string; no file is touched. Elements are appended at the end of their parent, so the
 * order of the calls is the order in the output. Equipment takes two steps: the Make functions
 * build XmlNode trees, which the list writers then copy into a document. Attribute names and
 * values pass through unchecked, and every writer except WriteLevelXml starts with an XML
 * declaration.
 */
#include "Tools/GameXmlWriter.h"

#include <tinyxml2.h>

namespace Tools {
namespace {

// Creates an element through the parent's own document, which also works when the parent is the
// document itself. The document owns the element, so the returned pointer is valid only while that
// document lives. Attributes keep their given order, but a repeated key overwrites the earlier
// value instead of appearing twice.
tinyxml2::XMLElement* Add(tinyxml2::XMLNode* parent, const char* name, const XmlAttributes& attributes = {})
{
  tinyxml2::XMLElement* element = parent->GetDocument()->NewElement(name);
  for (const auto& [key, value] : attributes)
    element->SetAttribute(key.c_str(), value.c_str());
  parent->InsertEndChild(element);
  return element;
}

// Writes the container even when there are no rows, leaving an empty element. Optional sections go
// through AddRowsIfAny instead.
void AddRows(tinyxml2::XMLNode* parent, const char* container, const char* row, const std::vector<XmlAttributes>& rows)
{
  tinyxml2::XMLElement* element = Add(parent, container);
  for (const XmlAttributes& attributes : rows)
    Add(element, row, attributes);
}

// Copies a whole XmlNode tree by calling itself for each child, so the recursion is as deep as the
// nesting. A node's text comes out ahead of its child elements.
void AddNode(tinyxml2::XMLNode* parent, const XmlNode& node)
{
  tinyxml2::XMLElement* element = Add(parent, node.name.c_str(), node.attributes);
  if (!node.text.empty())
    element->SetText(node.text.c_str());
  for (const XmlNode& child : node.children)
    AddNode(element, child);
}

void AddRowsIfAny(tinyxml2::XMLNode* parent, const char* container, const char* row,
                  const std::vector<XmlAttributes>& rows)
{
  if (!rows.empty())
    AddRows(parent, container, row, rows);
}

// Writes one row per mood, with an Animation child for each name. A mood "Happy" with two names
// gives one row named Happy holding two children; a mood without names still gets its row.
void AddAnimations(tinyxml2::XMLNode* parent, const char* container, const char* row,
                   const MoodConfigXml::Animations& animations)
{
  tinyxml2::XMLElement* element = Add(parent, container);
  for (const auto& [mood, names] : animations) {
    tinyxml2::XMLElement* entry = Add(element, row, {{"Name", mood}});
    for (const std::string& name : names)
      Add(entry, "Animation", {{"Name", name}});
  }
}

std::string Print(const tinyxml2::XMLDocument& document)
{
  tinyxml2::XMLPrinter printer;
  document.Print(&printer);
  // The buffer belongs to the printer, so it has to be copied into the returned string before the
  // printer goes out of scope.
  return printer.CStr();
}

} // namespace

// The sections up to CupcakesRequests are written even when their lists are empty, while the later
// ones appear only if they have content. A default-constructed config therefore still gives
// XPLevels, LocationRequirements, CupcakesRefillCount and CupcakesRequests.
std::string WriteGameConfigXml(const GameConfigXml& config)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = Add(&document, "GameConfig");
  tinyxml2::XMLElement* xpLevels = Add(root, "XPLevels");
  for (size_t i = 0; i < config.xpLevels.size(); ++i) {
    tinyxml2::XMLElement* level = Add(xpLevels, "Level", config.xpLevels[i]);
    // The unlock lists pair with the levels by index and may be fewer. With three levels and one
    // list, only the first level gets Unlocked children; lists beyond the last level are ignored.
    if (i < config.xpUnlocked.size())
      for (const XmlAttributes& unlocked : config.xpUnlocked[i])
        Add(level, "Unlocked", unlocked);
  }
  if (!config.xpDefaultLevel.empty())
    Add(xpLevels, "DefaultLevel", config.xpDefaultLevel);
  AddRows(root, "LocationRequirements", "Location", config.locations);
  AddRows(root, "CupcakesRefillCount", "Upgrade", config.refillUpgrades);
  tinyxml2::XMLElement* requests = Add(root, "CupcakesRequests");
  tinyxml2::XMLElement* times = Add(requests, "RequestTimes");
  for (int time : config.requestTimes)
    Add(times, "Customer", {{"RequestTime", std::to_string(time)}});
  // The delay has no "leave out" value: 0 is written as the text "0".
  Add(requests, "RequestDelay", {{"Delay", std::to_string(config.requestDelay)}});
  // Setting these after the children is harmless, because attributes are printed in the root's
  // opening tag whenever they were added.
  for (const auto& [key, value] : config.rootAttributes)
    root->SetAttribute(key.c_str(), value.c_str());
  AddRowsIfAny(root, "XPRates", "Rate", config.xpRates);
  AddRowsIfAny(root, "CustomerTypes", "Customer", config.customerTypes);
  AddRowsIfAny(root, "CustomerAlternatives", "Customer", config.customerAlternatives);
  // Either part is enough to open the section, so a time increment alone gives a CustomerMoods
  // element without Mood rows.
  if (!config.moods.empty() || !config.dishTimeIncrement.empty()) {
    tinyxml2::XMLElement* moods = Add(root, "CustomerMoods");
    if (!config.dishTimeIncrement.empty())
      moods->SetAttribute("DishTimeIncrement", config.dishTimeIncrement.c_str());
    for (const XmlAttributes& mood : config.moods)
      Add(moods, "Mood", mood);
  }
  AddRowsIfAny(root, "CupcakeUnlockPrice", "Price", config.cupcakeUnlockPrices);
  AddRowsIfAny(root, "Occasions", "Occasion", config.occasions);
  AddRowsIfAny(root, "WelcomeBackBonus", "Day", config.welcomeBackBonus);
  if (!config.selectionMaps.empty()) {
    tinyxml2::XMLElement* maps = Add(root, "RestaurantSelectionRequirements");
    for (const GameConfigXml::SelectionMap& map : config.selectionMaps) {
      tinyxml2::XMLElement* element = Add(maps, "RestaurantSelection", map.attributes);
      for (const XmlAttributes& music : map.musicDlc)
        Add(element, "MusicDlc", music);
    }
  }
  return Print(document);
}

namespace {

// Shared body of the writers that take ready-made nodes. A null container name puts the nodes
// directly under the root; otherwise they go one level deeper. The root and container are written
// even when there are no nodes.
std::string WriteList(const char* rootName, const char* containerName, const std::vector<XmlNode>& nodes)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLNode* parent = Add(&document, rootName);
  if (containerName)
    parent = Add(parent, containerName);
  for (const XmlNode& node : nodes)
    AddNode(parent, node);
  return Print(document);
}

} // namespace

std::string WriteIngredientsXml(const std::vector<XmlNode>& ingredients)
{
  return WriteList("Ingredients", nullptr, ingredients);
}
std::string WriteDishesXml(const std::vector<XmlNode>& dishes) { return WriteList("Dishes", nullptr, dishes); }
// Assembles the children in a fixed order: Output, ApparatusList, UpgradeList, then the extra
// nodes. The result is a self-contained tree that holds copies of the strings, so the description
// may be changed or destroyed afterwards.
XmlNode MakeApparatusNode(const ApparatusXml& apparatus)
{
  XmlNode node{"Apparatus", apparatus.attributes, {}, {}};
  // Attributes alone are enough to produce an Output element, even with no items in it.
  if (!apparatus.outputs.empty() || !apparatus.outputAttributes.empty()) {
    XmlNode output{"Output", apparatus.outputAttributes, {}, {}};
    // The first of the pair is the attribute's name, not a value: "Dish" with "Soup" gives an
    // OutputItem whose Dish attribute is Soup.
    for (const auto& [kind, name] : apparatus.outputs)
      output.children.push_back({"OutputItem", {{kind, name}}, {}, {}});
    node.children.push_back(std::move(output));
  }
  // The type decides whether the list exists. Without it, any child names are dropped; with it and
  // no names, an empty list is written.
  if (!apparatus.childType.empty()) {
    XmlNode list{"ApparatusList", {{"Type", apparatus.childType}}, {}, {}};
    for (const std::string& name : apparatus.children)
      list.children.push_back({"Apparatus", {{"Name", name}}, {}, {}});
    node.children.push_back(std::move(list));
  }
  // Here the rows decide: list attributes given without any upgrade are not written.
  if (!apparatus.upgrades.empty()) {
    XmlNode list{"UpgradeList", apparatus.upgradeListAttributes, {}, {}};
    for (const XmlAttributes& upgrade : apparatus.upgrades)
      list.children.push_back({"Upgrade", upgrade, {}, {}});
    node.children.push_back(std::move(list));
  }
  node.children.insert(node.children.end(), apparatus.extra.begin(), apparatus.extra.end());
  return node;
}

// An empty ingredient list still returns an Input element, just without children.
XmlNode MakeInputNode(const std::vector<std::string>& ingredients)
{
  XmlNode input{"Input", {}, {}, {}};
  for (const std::string& name : ingredients)
    input.children.push_back({"Ingredient", {{"Name", name}}, {}, {}});
  return input;
}

XmlNode MakeOrderedInputNode(const std::vector<std::pair<std::string, std::string>>& steps)
{
  XmlNode input{"Input", {}, {}, {}};
  for (const auto& [name, order] : steps) {
    XmlAttributes attributes{{"Name", name}};
    // The attribute is left out altogether for a step without an order, rather than written with
    // an empty value.
    if (!order.empty())
      attributes.push_back({"Order", order});
    input.children.push_back({"Ingredient", std::move(attributes), {}, {}});
  }
  return input;
}

std::string WriteEquipmentXml(const std::vector<XmlNode>& apparatus)
{
  return WriteList("Equipment", nullptr, apparatus);
}
// The one list writer that uses a container: items land under UpgradableItems, not directly under
// the root.
std::string WriteInteriorXml(const std::vector<XmlNode>& items)
{
  return WriteList("Environment", "UpgradableItems", items);
}

// StartingEquipment is written even when empty, with the appliances ahead of the ingredients. Each
// later section depends on its own content.
std::string WriteRestaurantXml(const RestaurantXml& restaurant)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = Add(&document, "Location");
  tinyxml2::XMLElement* starting = Add(root, "StartingEquipment");
  for (const std::string& name : restaurant.startingApparatus)
    Add(starting, "Apparatus", {{"Name", name}});
  for (const auto& [name, level] : restaurant.startingIngredients)
    Add(starting, "Ingredient", {{"Name", name}, {"Level", std::to_string(level)}});
  // The field defaults to "1", so the element appears unless the caller clears it.
  if (!restaurant.levelCount.empty())
    Add(root, "LevelCount")->SetText(restaurant.levelCount.c_str());
  // The count switches the whole section. When it is set, Price, Reward and Consolation are all
  // written, even without attributes; when it is empty, their attributes are ignored.
  if (const RestaurantXml::Challenge& challenge = restaurant.challengeLevels; !challenge.count.empty()) {
    tinyxml2::XMLElement* levels = Add(root, "ChallengeLevels", {{"Count", challenge.count}});
    Add(levels, "Price", challenge.price);
    Add(levels, "Reward", challenge.reward);
    Add(levels, "Consolation", challenge.consolation);
  }
  if (!restaurant.newEquipment.empty() || !restaurant.newEquipmentGroup.empty()) {
    tinyxml2::XMLElement* added = Add(root, "NewEquipment");
    if (!restaurant.newEquipmentGroup.empty()) {
      // The group becomes a single Apparatus without attributes of its own that wraps all the
      // given elements, unlike the plain entries below, which get one Apparatus each.
      tinyxml2::XMLElement* group = Add(added, "Apparatus");
      for (const XmlNode& node : restaurant.newEquipmentGroup)
        AddNode(group, node);
    }
    for (const auto& [name, level] : restaurant.newEquipment)
      Add(added, "Apparatus", {{"Name", name}, {"LevelNr", std::to_string(level)}});
  }
  if (!restaurant.levelBonus.empty()) {
    tinyxml2::XMLElement* bonus = Add(root, "LevelBonus");
    for (const auto& [level, coins] : restaurant.levelBonus)
      Add(bonus, "Bonus", {{"Level", std::to_string(level)}, {"BonusCoins", std::to_string(coins)}});
  }
  if (!restaurant.kitchenUpgrades.empty()) {
    tinyxml2::XMLElement* list = Add(root, "KitchenUpgradeList");
    // The first of the pair names the element itself, so one list can mix different kinds of
    // upgrade in the given order.
    for (const auto& [element, name] : restaurant.kitchenUpgrades)
      Add(list, element.c_str(), {{"Name", name}});
  }
  if (!restaurant.specialOffers.empty()) {
    tinyxml2::XMLElement* offers = Add(root, "SpecialOffers");
    for (const RestaurantXml::Offer& offer : restaurant.specialOffers) {
      tinyxml2::XMLElement* element = Add(offers, "ApparatusOffer", offer.attributes);
      for (const std::string& name : offer.apparatus)
        Add(element, "Apparatus", {{"Name", name}});
    }
  }
  return Print(document);
}

// Blend and the three animation sections are written unconditionally, so missing data shows up as
// an empty duration or an empty container. The From rows are keyed by the mood being left and the
// To rows by the mood being reached.
std::string WriteMoodConfigXml(const MoodConfigXml& config)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = Add(&document, "CustomerConfig");
  Add(root, "Blend", {{"Duration", config.blendDuration}});
  AddAnimations(root, "Moods", "Mood", config.moods);
  AddAnimations(root, "DownTransitions", "From", config.down);
  AddAnimations(root, "UpTransitions", "To", config.up);
  return Print(document);
}

std::string WriteHintsXml(const HintsXml& hints)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  // With the document as parent, the container becomes the root element, so an empty list still
  // gives a document with a root. The other flat lists below work the same way.
  AddRows(&document, "Hints", "Hint", hints.hints);
  return Print(document);
}

// Unlike the other writers, this one emits no XML declaration: the text starts with the Level
// element.
std::string WriteLevelXml(const LevelXml& level)
{
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* root = Add(&document, "Level", level.attributes);
  // Applied after the general attributes, so a non-empty value here replaces a GeneratingCoins
  // given among them.
  if (!level.generatingCoins.empty())
    root->SetAttribute("GeneratingCoins", level.generatingCoins.c_str());
  if (!level.bias.empty())
    Add(root, "Bias", level.bias);
  for (const XmlNode& difficulty : level.difficulties)
    AddNode(root, difficulty);
  // The flag decides, not the customer list: false drops any customers, while true without
  // customers writes an empty Sequence.
  if (level.sequence) {
    tinyxml2::XMLElement* sequence = Add(root, "Sequence");
    for (const LevelCustomerXml& customer : level.customers) {
      tinyxml2::XMLElement* element = Add(sequence, "Customer", customer.attributes);
      for (const std::string& dish : customer.requests)
        Add(element, "Request", {{"Name", dish}});
    }
  }
  // Breaks are written even if the flag is off; the flag matters when there are none, where it
  // forces an empty Events element.
  if (level.events || !level.breaks.empty())
    AddRows(root, "Events", "Break", level.breaks);
  if (!level.music.empty()) {
    tinyxml2::XMLElement* playlist = Add(root, "MusicPlaylist");
    for (const std::string& name : level.music)
      Add(playlist, "Music", {{"Name", name}});
  }
  return Print(document);
}

// Without appliances the result is just the declaration and an empty AdditionalData root.
std::string WriteAdditionalDataXml(const AdditionalDataXml& data)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = Add(&document, "AdditionalData");
  if (!data.cursorOffsetAdjustments.empty()) {
    tinyxml2::XMLElement* list = Add(root, "CursorOffsetAdjustments");
    for (const AdditionalDataXml::Apparatus& apparatus : data.cursorOffsetAdjustments) {
      tinyxml2::XMLElement* element = Add(list, "Apparatus", apparatus.attributes);
      for (const XmlAttributes& adjustment : apparatus.adjustments)
        Add(element, "Adjustment", adjustment);
    }
  }
  return Print(document);
}

std::string WriteLanguagesXml(const LanguagesXml& languages)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  AddRows(&document, "Languages", "Language", languages.languages);
  return Print(document);
}

std::string WriteAchievementsXml(const AchievementsXml& achievements)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  AddRows(&document, "Achievements", "Achievement", achievements.achievements);
  return Print(document);
}

std::string WriteTutorialsIdXml(const TutorialsIdXml& ids)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  AddRows(&document, "TutorialsID", "Tutorial", ids.tutorials);
  return Print(document);
}

// Tutorials sit at three depths: under the root, under a Location and under a Level inside it. At
// each depth the element's own tutorials come before the nested elements. Locations and levels are
// written even when they hold no tutorials.
std::string WriteTutorialsXml(const TutorialsXml& tutorials)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = Add(&document, "Tutorials");
  for (const XmlAttributes& tutorial : tutorials.tutorials)
    Add(root, "Tutorial", tutorial);
  for (const TutorialsXml::Location& location : tutorials.locations) {
    tinyxml2::XMLElement* element = Add(root, "Location", location.attributes);
    for (const XmlAttributes& tutorial : location.tutorials)
      Add(element, "Tutorial", tutorial);
    for (const TutorialsXml::Level& level : location.levels) {
      tinyxml2::XMLElement* levelElement = Add(element, "Level", level.attributes);
      for (const XmlAttributes& tutorial : level.tutorials)
        Add(levelElement, "Tutorial", tutorial);
    }
  }
  return Print(document);
}

std::string WriteSlotMachineLightsXml(const SlotMachineLightsXml& config)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = Add(&document, "SlotMachineLights");
  // Writes a two-level section: a container, a row per group and a child element per entry. It
  // skips an empty section as AddRowsIfAny does, but a group without children still gets its row.
  const auto groups = [root](const char* container, const char* row, const char* child,
                             const std::vector<SlotMachineLightsXml::Group>& rows) {
    if (rows.empty())
      return;
    tinyxml2::XMLElement* element = Add(root, container);
    for (const SlotMachineLightsXml::Group& group : rows) {
      tinyxml2::XMLElement* entry = Add(element, row, group.attributes);
      for (const XmlAttributes& attributes : group.children)
        Add(entry, child, attributes);
    }
  };
  // The same element name can serve at different depths: Slot is a row under Options but a child
  // of each Spin under Chances.
  groups("Steps", "Step", "Light", config.steps);
  groups("StepSequences", "Sequence", "DoStep", config.sequences);
  AddRowsIfAny(root, "Options", "Slot", config.options);
  AddRowsIfAny(root, "WinSizes", "Win", config.winSizes);
  groups("Chances", "Spin", "Slot", config.chances);
  return Print(document);
}

// Takes the rows directly instead of a wrapping struct; with no tasks the output is an empty Tasks
// root.
std::string WriteTasksXml(const std::vector<XmlAttributes>& tasks)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  AddRows(&document, "Tasks", "Task", tasks);
  return Print(document);
}

} // namespace Tools
