/*
 * Checks the walks over parent links and the nesting built from them. Links turns id and parent
 * pairs into ParentLinks, Descendants and PathUp answer positions of rows, and Ids maps these back
 * to ids so that expectations can be read. The tables include cycles, missing parents and a long
 * chain, where a walk could run forever or exhaust the stack.
 */
#include "app/service/tree_links.h"

#include <gtest/gtest.h>

namespace cv::service {
namespace {

struct Node {
  int64_t id = 0;
  std::vector<Node> Children;
};

ParentLinks Links(const std::vector<std::pair<int64_t, int64_t>>& rows) {
  ParentLinks links;
  for (auto [id, parent] : rows) links.Add(id, parent);
  return links;
}

std::vector<int64_t> Ids(const ParentLinks& links, const std::vector<size_t>& rows) {
  std::vector<int64_t> ids;
  for (size_t at : rows) ids.push_back(links.Id(at));
  return ids;
}

TEST(ParentLinksTest, DescendantsDepthFirstInRowOrder) {
  auto links = Links({{0, -1}, {1, 0}, {2, 1}, {3, 0}, {4, 2}, {5, 1}});
  // 4 lies below 2, so it comes before 5, which is 2's later sibling.
  EXPECT_EQ(Ids(links, links.Descendants(1)), (std::vector<int64_t>{2, 4, 5}));
  EXPECT_EQ(Ids(links, links.Descendants(0)), (std::vector<int64_t>{1, 2, 4, 5, 3}));
  EXPECT_TRUE(links.Descendants(4).empty());
}

TEST(ParentLinksTest, CyclesEndTheWalks) {
  // 1 -> 2 -> 3 -> 1, and 7 names itself.
  auto links = Links({{1, 3}, {2, 1}, {3, 2}, {7, 7}, {8, 7}});
  EXPECT_EQ(Ids(links, links.Descendants(1)), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(Ids(links, links.Descendants(7)), (std::vector<int64_t>{8}));
  // From 2 the path climbs to 1 and 3; 3's parent is 2 again, already on the path, so the walk
  // ends.
  EXPECT_EQ(Ids(links, links.PathUp(2, 0)), (std::vector<int64_t>{2, 1, 3}));
  EXPECT_EQ(Ids(links, links.PathUp(8, 0)), (std::vector<int64_t>{8, 7}));
}

TEST(ParentLinksTest, PathUpStopsAtTheRootOrAMissingParent) {
  auto links = Links({{0, 0}, {1, 0}, {2, 1}, {5, 9}});
  EXPECT_EQ(Ids(links, links.PathUp(2, 0)), (std::vector<int64_t>{2, 1}));
  EXPECT_EQ(Ids(links, links.PathUp(5, 0)), (std::vector<int64_t>{5}));
  EXPECT_TRUE(links.PathUp(0, 0).empty());
  EXPECT_TRUE(links.PathUp(42, 0).empty());
}

TEST(ParentLinksTest, ADeepChainNeedsNoDeepStack) {
  ParentLinks links;
  // 0 is named as a parent but has no row of its own, and its descendants are still found.
  for (int64_t id = 1; id <= 200000; ++id) links.Add(id, id - 1);
  EXPECT_EQ(links.Descendants(0).size(), 200000u);
  EXPECT_EQ(links.PathUp(200000, 0).size(), 200000u);
}

TEST(NestUnderTest, PlacesEveryRowOnceEvenThroughACycle) {
  auto links = Links({{1, 2}, {2, 1}, {3, 1}});
  auto tree = NestUnder<Node>(links, 1, [&](size_t at) { return Node{links.Id(at), {}}; });
  ASSERT_EQ(tree.size(), 2u);  // 2 and 3; 2's child 1 is the root itself
  EXPECT_EQ(tree[0].id, 2);
  EXPECT_TRUE(tree[0].Children.empty());
  EXPECT_EQ(tree[1].id, 3);
}

}  // namespace
}  // namespace cv::service
