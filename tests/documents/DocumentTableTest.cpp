#include "documents/DocumentTable.h"

#include <gtest/gtest.h>

// Each step: close these slots, then allocate; the slot handed out and the table size after.
TEST(DocumentTable, LowestClosedSlotIsReusedFirst)
{
    struct Step {
        std::vector<int> close;
        int expectedSlot;
        int expectedSize;
    } steps[] = {
        {{}, 1, 1},     {{}, 2, 2}, {{}, 3, 3}, {{2}, 2, 3}, // closing slot 2 hands it out again
        {{3, 1}, 1, 3},                                      // the lowest closed slot first
        {{}, 3, 3},     {{}, 4, 4},
    };
    DocumentTable table;
    EXPECT_FALSE(table.AnyDocumentOpen());
    for (const Step &s : steps) {
        for (int slot : s.close)
            table.state(slot).IsClosed = true;
        table.state(1).IsModified = true;
        const int slot = table.AllocateDocumentSlot();
        EXPECT_EQ(slot, s.expectedSlot);
        EXPECT_EQ(table.slotCount(), s.expectedSize);
        EXPECT_FALSE(table.state(slot).IsClosed);
        EXPECT_FALSE(table.state(slot).IsModified);
    }
}

TEST(DocumentTable, AnyDocumentOpenFollowsTheClosedFlags)
{
    DocumentTable table;
    table.AllocateDocumentSlot();
    table.AllocateDocumentSlot();
    EXPECT_TRUE(table.AnyDocumentOpen());
    table.state(1).IsClosed = true;
    EXPECT_TRUE(table.AnyDocumentOpen());
    table.state(2).IsClosed = true;
    EXPECT_FALSE(table.AnyDocumentOpen());
    EXPECT_EQ(table.AllocateDocumentSlot(), 1);
    EXPECT_EQ(table.slotCount(), 2);
}
