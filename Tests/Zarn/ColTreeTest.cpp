/*
 * Builds small tree files in memory, puts them on the test volume with the fixture's Write and
 * loads them through CColTree, which reads everything in its constructor. A test therefore has to
 * write its file before it constructs the tree. The good files are checked field by field, and the
 * damaged ones by the fatal message they raise.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Tools/ColTreeWriter.h"
#include "ZarN/ColTree.h"

namespace {

using Zarn::CColTree;

class ColTreeTest : public DataFileFixture {
protected:
  static Tools::SColTreeFile SampleTree(uint16_t version)
  {
    Tools::SColTreeFile tree;
    tree.version = version;
    // Blocks A and B differ in length and content, so reading one in place of the other shows up.
    // Each node is filled with 0xA0 plus its index, which makes every byte checked in node 2 equal
    // 0xA2.
    tree.blockA = {1, 2, 3};
    tree.blockB = {9, 8, 7, 6, 5};
    tree.recordsC.resize(2);
    tree.recordsC[0].fill(0x11);
    tree.recordsC[1].fill(0x22);
    tree.recordsD = {0xDEADBEEF, 7, 42};
    tree.nodes.resize(3);
    for (size_t i = 0; i < tree.nodes.size(); ++i)
      tree.nodes[i].fill(static_cast<uint8_t>(0xA0 + i));
    tree.nodeBytes = {4, 5, 6};
    return tree;
  }
};

TEST_F(ColTreeTest, EachVersionReadsItsBlocks)
{
  struct Case {
    uint16_t version;
    bool blocks;
    bool nodeBytes;
  };
  // The same sample is written for each version, but 0x0100 yields neither optional part, 0x0101
  // adds the node bytes and 0x0102 adds blocks A and B. 0x0105 expects the same result as 0x0102.
  for (const Case& c : {Case{0x0100, false, false}, Case{0x0101, false, true}, Case{0x0102, true, true},
                        Case{0x0105, true, true}}) {
    SCOPED_TRACE(c.version);
    Write("Collision/Tree.bct", Tools::MakeColTreeFile(SampleTree(c.version)));
    CColTree tree("Collision/Tree.bct");

    EXPECT_EQ(tree.GetVersion(), c.version);
    EXPECT_EQ(tree.m_countA, c.blocks ? 3 : 0);
    EXPECT_EQ(tree.m_blockA, c.blocks ? std::vector<uint8_t>({1, 2, 3}) : std::vector<uint8_t>{});
    EXPECT_EQ(tree.m_blockB, c.blocks ? std::vector<uint8_t>({9, 8, 7, 6, 5}) : std::vector<uint8_t>{});
    ASSERT_EQ(tree.m_recordsC.size(), 2u);
    EXPECT_EQ(tree.m_recordsC[1][23], 0x22);
    EXPECT_EQ(tree.m_recordsD, std::vector<uint32_t>({0xDEADBEEF, 7, 42}));
    ASSERT_EQ(tree.m_nodeCount, 3);
    EXPECT_EQ(tree.m_nodes[2][0], 0xA2);
    EXPECT_EQ(tree.m_nodes[2][63], 0xA2);
    // Without node bytes in the file the vector still has one entry per node, here three zeros.
    EXPECT_EQ(tree.m_nodeBytes, c.nodeBytes ? std::vector<uint8_t>({4, 5, 6}) : std::vector<uint8_t>({0, 0, 0}));
  }
}

TEST_F(ColTreeTest, WorkAreasStartCleared)
{
  Write("Tree.bct", Tools::MakeColTreeFile(SampleTree(0x0102)));
  CColTree tree("Tree.bct");
  EXPECT_EQ(tree.m_nodeWork, std::vector<int>(3, 0));
  EXPECT_EQ(tree.m_counter, 0);
  EXPECT_EQ(tree.m_workCapacity, 200);
  EXPECT_EQ(tree.m_workA, std::vector<int>(200, 0));
  EXPECT_EQ(tree.m_workB, std::vector<int>(200, 0));
  for (const Zarn::V4& box : {tree.m_boxA, tree.m_boxB}) {
    EXPECT_EQ(box.x, 1000000.0f);
    EXPECT_EQ(box.y, 1000000.0f);
    EXPECT_EQ(box.z, 1000000.0f);
    EXPECT_EQ(box.w, 0.0f);
  }
}

TEST_F(ColTreeTest, EmptyTreeLoads)
{
  Tools::SColTreeFile empty;
  Write("Empty.bct", Tools::MakeColTreeFile(empty));
  CColTree tree("Empty.bct");
  EXPECT_EQ(tree.m_nodeCount, 0);
  EXPECT_TRUE(tree.m_recordsC.empty());
}

TEST_F(ColTreeTest, OtherMagicIsRefused)
{
  std::vector<uint8_t> bytes = Tools::MakeColTreeFile(SampleTree(0x0102));
  // Turns the tag "BCT " into "BCTX", the text the message quotes.
  bytes[3] = 'X';
  Write("Wrong.bct", bytes);
  SR_EXPECT_FATAL(CColTree("Wrong.bct"), "Not a BCT file: BCTX");
}

TEST_F(ColTreeTest, MissingFileIsRefused)
{
  SR_EXPECT_FATAL(CColTree("Collision/Missing.bct"), "Failed to open \"Collision/Missing.bct\"");
}

TEST_F(ColTreeTest, ShortFilesAreRefused)
{
  for (uint16_t version : {0x0100, 0x0101, 0x0102}) {
    SCOPED_TRACE(version);
    ExpectEveryCutFatal("Cut.bct", Tools::MakeColTreeFile(SampleTree(version)), [] { CColTree("Cut.bct"); });
  }
}

TEST_F(ColTreeTest, HugeCountIsRefusedBeforeAllocating)
{
  Tools::ByteOut out;
  out.Raw("BCT ", 4);
  // Version 0x0101 has no blocks A and B, so the node count follows directly after two zero
  // counts.
  out.U16(0x0101);
  out.U32(0);
  out.U32(0);
  out.U32(0x7FFFFFFF); // nodes claimed, none present
  Write("Huge.bct", out.Get());
  SR_EXPECT_FATAL(CColTree("Huge.bct"), "End of file on \"Win8Dir(");
}

} // namespace
