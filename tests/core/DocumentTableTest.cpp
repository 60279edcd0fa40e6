// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/DocumentTable.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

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
            table.markClosed(slot);
        table.setModified(1, true);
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
    table.markClosed(1);
    EXPECT_TRUE(table.AnyDocumentOpen());
    table.markClosed(2);
    EXPECT_FALSE(table.AnyDocumentOpen());
    EXPECT_EQ(table.AllocateDocumentSlot(), 1);
    EXPECT_EQ(table.slotCount(), 2);
}

TEST(DocumentTable, SignalsOpeningAndClosingAndReadsUnknownSlotsAsClosed)
{
    DocumentTable table;
    QSignalSpy opened(&table, &DocumentTable::slotOpened);
    QSignalSpy closed(&table, &DocumentTable::slotClosed);
    table.AllocateDocumentSlot();
    table.AllocateDocumentSlot();
    table.markClosed(1);
    table.markClosed(1); // already closed: no second signal
    table.AllocateDocumentSlot();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2][0].toInt(), 1);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 1);
    EXPECT_EQ(table.openSlots(), QList<int>({1, 2}));
    // A slot the table does not have: closed, unmodified, and setting it changes nothing.
    table.setModified(7, true);
    EXPECT_TRUE(table.state(7).IsClosed);
    EXPECT_FALSE(table.state(7).IsModified);
    EXPECT_TRUE(table.state(0).IsClosed);
}
