// The inventory's entries and its look-up by caption: the last entry of a caption is found,
// byte for byte, and a look-up costs the same however many items are held.

#include "engine/inventory_list.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::engine {
namespace {

TEST(InventoryList, FindsTheLastEntryOfACaptionByteForByte) {
  InventoryList list;
  EXPECT_EQ(list.FindLast("Klucz"), -1) << "empty list";
  list.Append({"Klucz", 0, "stary", ""});
  list.Append({"klucz", 1, "", ""});
  list.Append({"Lina", 2, "", ""});
  list.Append({"Klucz", 3, "drugi", ""});
  EXPECT_EQ(list.FindLast("Klucz"), 3);
  EXPECT_EQ(list.FindLast("klucz"), 1) << "letter case counts";
  EXPECT_EQ(list.FindLast("KLUCZ"), -1);
  EXPECT_EQ(list.FindLast("Klucz "), -1);
  EXPECT_EQ(list.FindLast(""), -1);

  // Removing moves the later entries up, and the earlier entry of a caption answers again.
  list.RemoveAt(3);
  EXPECT_EQ(list.FindLast("Klucz"), 0);
  list.RemoveAt(0);
  EXPECT_EQ(list.FindLast("Klucz"), -1);
  EXPECT_EQ(list.FindLast("klucz"), 0);
  EXPECT_EQ(list.FindLast("Lina"), 1);
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list.Entries()[1].image_index, 2);

  list.Clear();
  EXPECT_EQ(list.FindLast("Lina"), -1);
  EXPECT_EQ(list.Size(), 0u);
}

// The fault: every item node asked by walking the whole inventory, so handing out 20 000
// items compared 200 million captions. Counted, not timed: each look-up compares about one.
TEST(InventoryList, LookUpsDoNotWalkTheInventory) {
  constexpr int kItems = 20000;
  InventoryList list;
  for (int i = 0; i < kItems; ++i) {
    const std::string caption = "Przedmiot " + std::to_string(i);
    ASSERT_EQ(list.FindLast(caption), -1);  // the item step's question before adding
    list.Append({caption, i, "", ""});
  }
  for (int i = 0; i < kItems; ++i) {
    ASSERT_EQ(list.FindLast("Przedmiot " + std::to_string(i)), i);
  }
  const std::uint64_t look_ups = 2 * kItems;
  EXPECT_LE(list.CaptionComparisons(), 2 * look_ups);
}

}  // namespace
}  // namespace tw::engine
