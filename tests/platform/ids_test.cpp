/*
 * Checks that program ids and window ids translate both ways and stay out of the toolkit's
 * reserved range. One table drives ToWindowId and then FromWindowId, so both must agree on its
 * rows; ids that have no window id and a stock id follow.
 */
#include "platform/ids.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

TEST(Ids, ProgramNumbersBecomeValidWindowIdsAndBack)
{
    // In these rows 4999 to 5999 move up by 14000, so 5000 becomes 19000; ids from 0x8000 move
    // down by 0x2000 and those from 0xE100 by 0x7000, so 0xE100 becomes 0x7100.
    const struct
    {
        unsigned id;
        int windowId;
    } cases[] = {
        {1, 1},           {1036, 1036},     {4998, 4998},     {4999, 18999},   {5000, 19000},
        {5999, 19999},    {6000, 6000},     {10002, 10002},   {18998, 18998},  {20000, 20000},
        {0x5FFF, 0x5FFF}, {0x8000, 0x6000}, {32774, 0x6006},  {33040, 0x6110}, {0xE100, 0x7100},
        {57665, 0x7141},  {59648, 0x7900},  {0xEFFE, 0x7FFE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const int windowId = platform::ToWindowId(c.id);
        EXPECT_EQ(windowId, c.windowId);
        EXPECT_GE(windowId, 0);
        EXPECT_LT(windowId, 0x7FFF) << "wxWidgets takes no higher id";
        EXPECT_FALSE(windowId >= wxID_LOWEST && windowId <= wxID_HIGHEST) << "wxWidgets' own ids";
    }
    for (const auto& c : cases)
        EXPECT_EQ(platform::FromWindowId(c.windowId), c.id) << c.id;
    // Ids that would share a window id with a shifted one, or lie above every range, have none.
    for (unsigned id : {19000u, 0x6000u, 0x7FFEu, 0x9000u, 0xDFFFu, 0xEFFFu, 0xF000u})
        EXPECT_EQ(platform::ToWindowId(id), wxID_NONE) << id;
    EXPECT_EQ(platform::FromWindowId(wxID_OK), unsigned(wxID_OK)) << "wxWidgets' stock ids pass unchanged";
}
