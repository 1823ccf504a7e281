/*
 * Checks the list that holds named parameters and their prototypes, which share one set of names.
 * A prototype created in one list supplies the type, name and default value when it is
 * instantiated as a parameter in another list. The early tests cover creation, lookup and the
 * fatal errors, the middle ones instantiation and searching across lists, and the last one a
 * custom instancer that takes over making and releasing parameters. Lists whose entries refer to
 * another list's prototypes are declared after it, so they are destroyed first.
 */
#include "Tests/Common/FatalCatcher.h"

#include "ZarN/NamedParams.h"

#include <string>
#include <vector>

namespace {

using namespace Zarn;

// Follows the links from the head and copies each name, so the result shows the list's order from
// front to back.
std::vector<std::string> Names(const CNamedParamList& list)
{
  std::vector<std::string> names;
  for (auto* node = list.Head(); node; node = node->next)
    names.push_back(node->entry->name);
  return names;
}

TEST(NamedParams, TypeNames)
{
  // The codes have gaps: 0, 5 and 255 belong to no type and must give the fallback text. They are
  // held as int so that a failure prints a number, since a uint8_t would be streamed as a
  // character.
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "paramtype_Float"}, {2, "paramtype_V2"},      {3, "paramtype_V3"},     {4, "paramtype_V4"},
      {16, "paramtype_M4"},   {17, "paramtype_M4Arr"},  {32, "paramtype_Tex"},   {33, "paramtype_TexRT"},
      {38, "paramtype_TexCube"}, {0, "Unknown"},        {5, "Unknown"},          {255, "Unknown"},
  };
  for (const auto& [code, name] : cases)
    EXPECT_STREQ(GetParamTypeName(static_cast<uint8_t>(code)), name) << code;
}

TEST(NamedParams, CreatedEntriesGoInFrontAndAreFoundByExactName)
{
  CNamedParamList list;
  std::string name = "Speed";
  CNamedParam* speed = list.CreateParam(paramtype_Float, name.c_str());
  name = "Other"; // the list keeps its own copy
  CNamedProto* tint = list.CreateProto(paramtype_V4, "Tint");
  CNamedParam* env = list.CreateParam(paramtype_TexCube, "Env");

  // Each new entry becomes the head, so creating Speed, Tint and Env in that order reads back
  // reversed.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Env", "Tint", "Speed"}));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Find("Speed"), speed);
  EXPECT_EQ(list.Find("Tint"), tint);
  // Lookup respects case and compares the full length, so a prefix such as "Spee" finds nothing.
  EXPECT_EQ(list.Find("speed"), nullptr);
  EXPECT_EQ(list.Find("Spee"), nullptr);

  EXPECT_EQ(speed->flags, CNamedParamBase::kOwnsName);
  EXPECT_EQ(tint->flags, CNamedParamBase::kOwnsName | CNamedParamBase::kPrototype);
  EXPECT_EQ(speed->version, 0);
  // A fresh parameter has a defined value before anyone sets it: zero for a float, null for a
  // texture.
  EXPECT_EQ(ParamAs<CNamedParamFloat>(speed).value, 0.0f);
  EXPECT_EQ(ParamAs<CNamedParamTexCube>(env).texture, nullptr);
}

TEST(NamedParams, DuplicateNamesAreFatalAndNameTheExistingKind)
{
  CNamedParamList list;
  list.CreateParam(paramtype_V2, "Offset");
  // Parameters and prototypes clash with each other too. The message describes the entry already
  // in the list, so it says paramtype_V2 although a float was requested.
  SR_EXPECT_FATAL(list.CreateProto(paramtype_Float, "Offset"),
                  "Parameter \"Offset\"(paramtype_V2) was already registered");
  list.CreateProto(paramtype_M4, "World");
  SR_EXPECT_FATAL(list.CreateParam(paramtype_M4, "World"), "Prototype \"World\"(paramtype_M4) was already registered");
  // An instance takes its prototype's name, so it cannot go into the list that already holds the
  // prototype.
  SR_EXPECT_FATAL(list.Instantiate(static_cast<CNamedProto*>(list.Find("World"))),
                  "Prototype \"World\"(paramtype_M4) was already registered");
}

TEST(NamedParams, UnsupportedTypesAreFatal)
{
  CNamedParamList list;
  // CreateParam has no argument for an element count, so matrix arrays are sent to their own
  // function.
  SR_EXPECT_FATAL(list.CreateParam(paramtype_M4Arr, "Bones"), "Use CreateParamM4Arr and set number of elements");
  SR_EXPECT_FATAL(list.CreateParam(paramtype_TexRT, "Target"), "Unsupported type paramtype_TexRT");
  SR_EXPECT_FATAL(list.CreateParam(9, "Odd"), "Unsupported type Unknown");
  SR_EXPECT_FATAL(list.CreateProto(paramtype_Tex, "Tex"), "Unsupported type paramtype_Tex");
  // The refused calls must leave nothing behind, not even a registered name; "Bones" is created
  // again just below.
  EXPECT_EQ(list.Count(), 0);

  // A matrix-array prototype can be made but not instantiated by default.
  CNamedProto* bones = list.CreateProto(paramtype_M4Arr, "Bones");
  // In the prototype's own list the name would already be taken, so a second list is used to reach
  // the type error.
  CNamedParamList other;
  SR_EXPECT_FATAL(other.Instantiate(bones), "Unsupported type paramtype_M4Arr");
}

TEST(NamedParams, InstantiatedFloatStartsWithDefaultAndSharesTheName)
{
  CNamedParamList protos;
  // CreateProto returns the untyped base, and the cast holds only because the template argument
  // matches the type passed in.
  auto* proto = static_cast<CNamedProtoTyped<paramtype_Float>*>(protos.CreateProto(paramtype_Float, "Blend"));
  proto->defaultValue = 0.75f;

  CNamedParamList list;
  CNamedParam* param = list.Instantiate(proto);
  EXPECT_EQ(list.Find("Blend"), param);
  EXPECT_FALSE(param->IsPrototype());
  EXPECT_EQ(param->prototype, proto);
  // The instance borrows the prototype's name instead of copying it, which is why kOwnsName is
  // absent from its flags. The prototype must therefore outlive the instance.
  EXPECT_EQ(param->name, proto->name);
  EXPECT_EQ(param->flags, 0);
  EXPECT_EQ(ParamAs<CNamedParamFloat>(param).value, 0.75f);
  // Changing the instance leaves the prototype's default alone.
  ParamAs<CNamedParamFloat>(param).value = 2.0f;
  EXPECT_EQ(proto->defaultValue, 0.75f);
}

TEST(NamedParams, InstantiateCopiesEachTypedDefault)
{
  CNamedParamList protos;
  auto* v3 = static_cast<CNamedProtoTyped<paramtype_V3>*>(protos.CreateProto(paramtype_V3, "Pos"));
  // A paramtype_V3 value is stored in a four-component V4, hence the extra 0.
  v3->defaultValue = {1, 2, 3, 0};
  auto* m4 = static_cast<CNamedProtoTyped<paramtype_M4>*>(protos.CreateProto(paramtype_M4, "World"));
  m4->defaultValue.SetIdentity();

  CNamedParamList list;
  const V4& pos = ParamAs<CNamedParamV3>(list.Instantiate(v3)).value;
  EXPECT_EQ(pos.x, 1);
  EXPECT_EQ(pos.z, 3);
  const M4& world = ParamAs<CNamedParamM4>(list.Instantiate(m4)).value;
  EXPECT_EQ(world.m[0][0], 1);
  EXPECT_EQ(world.m[3][3], 1);
  EXPECT_EQ(world.m[3][0], 0);
}

TEST(NamedParams, FindOrCreateFloatSearchesOtherListsInOrder)
{
  CNamedParamList own, first, second;
  CNamedParam* inSecond = second.CreateParam(paramtype_Float, "Weight");
  CNamedParamList* others[] = {&first, &second};

  EXPECT_EQ(own.FindOrCreateFloat("Weight", others, 2), inSecond);
  // A match in another list is returned as it is, and nothing is added to the searching list.
  EXPECT_EQ(own.Count(), 0);

  CNamedParam* inFirst = first.CreateParam(paramtype_Float, "Weight");
  // Both lists now hold "Weight", and the one earlier in the array wins.
  EXPECT_EQ(own.FindOrCreateFloat("Weight", others, 2), inFirst);

  // With no match anywhere, a float prototype is created in the list the call was made on, and the
  // others stay as they were.
  CNamedParamBase* created = own.FindOrCreateFloat("Missing", others, 2);
  EXPECT_EQ(own.Find("Missing"), created);
  EXPECT_TRUE(created->IsPrototype());
  EXPECT_EQ(created->type, paramtype_Float);
  EXPECT_EQ(first.Find("Missing"), nullptr);
}

TEST(NamedParams, TypeChecksNameKindAndTypes)
{
  CNamedParamList list;
  CNamedParam* offset = list.CreateParam(paramtype_V2, "Offset");
  list.CreateProto(paramtype_M4, "World");
  // A name that exists with another type is an error, not a reason to create a second entry. A
  // null array with count 0 means there are no other lists to search.
  SR_EXPECT_FATAL(list.FindOrCreateFloat("Offset", nullptr, 0),
                  "Parameter \"Offset\" has type paramtype_V2 instead of requested paramtype_Float");
  SR_EXPECT_FATAL(list.Find("World")->CheckType(paramtype_V4),
                  "Prototype \"World\" has type paramtype_M4 instead of requested paramtype_V4");
  SR_EXPECT_FATAL(ParamAs<CNamedParamFloat>(offset),
                  "Wrong type. \"Offset\" is paramtype_V2 instead of requested paramtype_Float.");
}

// Hands out parameters with a marker updater and counts releases.
struct CountingInstancer : CNamedProto::CInstancer {
  struct Marker : CNamedParam::CUpdater {
    void Update(CNamedParam* param) override { ++param->version; }
  };
  // Creating through the target list registers the parameter there and gives it its own copy of
  // the name. The prototype link is left for the list to fill in.
  CNamedParam* Instantiate(CNamedProto* proto, CNamedParamList* list) override
  {
    CNamedParam* param = list->CreateParam(paramtype_Float, proto->name);
    param->updater = new Marker;
    return param;
  }
  // Undoes Instantiate: the updater was allocated there, so it is deleted here, and the pointer is
  // cleared so that it does not dangle.
  void Release(CNamedParam* param) override
  {
    delete param->updater;
    param->updater = nullptr;
    ++released;
  }
  int released = 0;
};

TEST(NamedParams, InstancerMakesTheParameterAndClearReleasesIt)
{
  // Declared before both lists so that it still exists when they are destroyed.
  CountingInstancer instancer;
  CNamedParamList protos;
  CNamedProto* proto = protos.CreateProto(paramtype_Float, "Made");
  proto->instancer = &instancer;

  CNamedParamList list;
  list.CreateParam(paramtype_Float, "Plain");
  CNamedParam* made = list.Instantiate(proto);
  EXPECT_EQ(made->prototype, proto);
  EXPECT_EQ(made->flags, CNamedParamBase::kOwnsName); // the instancer's own creation
  // Refresh runs the updater, and Marker raises the version from 0 to 1.
  made->Refresh();
  EXPECT_EQ(made->version, 1);
  EXPECT_EQ(list.Count(), 2);

  list.Clear();
  // Two entries were cleared but only "Made" came from an instancer, so the count is 1.
  EXPECT_EQ(instancer.released, 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Find("Plain"), nullptr);
}

} // namespace
