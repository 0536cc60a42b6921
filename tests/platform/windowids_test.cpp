/*
 * Checks that command ids are mapped into the range of valid window ids and back.
 */
#include "platform/windowids.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

TEST(WindowIds, CommandsAboveWxRangeGetValidIdsAndBack)
{
    // Ids from 0x8000 move down by 0x1A00 (0x87FF to 0x6DFF), ids from 0xE100 by 0x7000 (0xEFFE to
    // 0x7FFE), and low ids stay.
    const struct
    {
        int id;
        int windowId;
    } cases[] = {
        {1036, 1036},     {10002, 10002},   {0x8000, 0x6600}, {32774, 0x6606}, {33040, 0x6710},
        {0x87FF, 0x6DFF}, {0xE100, 0x7100}, {57665, 0x7141},  {59648, 0x7900}, {0xEFFE, 0x7FFE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(platform::WindowId(c.id), c.windowId);
        EXPECT_LE(c.windowId, 0x7FFE) << "wxWidgets takes no higher id";
        EXPECT_EQ(platform::ProgramId(c.windowId), c.id);
    }
    for (int id : {0x8800, 0xDFFF, 0xEFFF, 0xF000})
        EXPECT_EQ(platform::WindowId(id), wxID_NONE) << id << " has no wx form";
}
