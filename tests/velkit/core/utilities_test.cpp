/*
 * Tests small helpers that stand alone: a list kept as separated text, a string array, a map that
 * owns arrays of objects, a stopwatch and an address. The expected values pin down edge cases such
 * as empty elements, letter case, indexes out of range and numbers at their limits. The stopwatch
 * test runs on a substitute platform clock installed by its fixture, so time moves only when the
 * test advances it.
 */
#include "velkit/core/csvstring.h"
#include "velkit/core/vaddress.h"
#include "velkit/core/vclock.h"
#include "velkit/core/vmapstringtoobarray.h"
#include "velkit/core/vstringarray.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// An empty list and a list of one empty element both give an empty text here, so the cases check
// the size as well.
CString Elements(const CCSVString& list)
{
    return wxJoin(list.GetArray(), L'|', L'\0');
}

CVStringArray Array(std::initializer_list<const wchar_t*> items)
{
    CVStringArray array;
    for (const wchar_t* item : items)
        array.Add(item);
    return array;
}
} // namespace

TEST(CSVString, SeparatesAndCombines)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* elements; // joined with '|'
        int size;
    };
    // One separator at the start and one at the end are dropped, then every remaining one splits:
    // ";;x;;" becomes ";x;" and gives an empty element, x and an empty element. Blanks stay.
    const Case cases[] = {
        {L"", L"", 0},         {L"a;b", L"a|b", 2}, {L";a;b;", L"a|b", 2}, {L"a;;b", L"a||b", 3},
        {L";", L"", 0},        {L";;", L"", 1},     {L"a", L"a", 1},       {L" a ; b", L" a | b", 2},
        {L";;x;;", L"|x|", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const CCSVString list(c.text, L';');
        EXPECT_EQ(list.GetSize(), c.size);
        EXPECT_EQ(Elements(list), c.elements);
        EXPECT_EQ(list.GetInputStr(), c.text);
    }

    // Built from an array, the text is enclosed in separators, except for an empty array.
    const CCSVString combined(Array({L"a", L"b"}), L',');
    EXPECT_EQ(combined.GetInputStr(), L",a,b,");
    EXPECT_EQ(CCSVString(CStringArray(), L',').GetInputStr(), L"");
}

TEST(CSVString, AppendKeepsTextAndElementsInStep)
{
    CCSVString list(Array({L"a", L"b"}), L';');
    // The text already ends in a separator, so only "c" is added; the text must split into the
    // same elements again.
    list.Append(L"c");
    EXPECT_EQ(list.GetInputStr(), L";a;b;c") << "no empty element from a doubled separator";
    EXPECT_EQ(Elements(CCSVString(list.GetInputStr())), L"a|b|c");

    CCSVString empty;
    empty.Append(L"x");
    EXPECT_EQ(empty.GetInputStr(), L"x");
    empty.Append(L"y");
    EXPECT_EQ(empty.GetInputStr(), L"x;y");

    CCSVString trailingEmpty(L";;");
    trailingEmpty.Append(L"z");
    EXPECT_EQ(Elements(CCSVString(trailingEmpty.GetInputStr())), Elements(trailingEmpty));

    list.Append(Array({L"d"}));
    EXPECT_EQ(list.GetInputStr(), L";a;b;c;d;");
}

TEST(CSVString, FindTrimAndBounds)
{
    CCSVString products(L"Oracle;ACCESS;EXCEL;Microsoft SQL Server");
    EXPECT_EQ(products.Find(L"ORACLE", false), 0);
    EXPECT_EQ(products.Find(L"ORACLE", true), -1);
    EXPECT_EQ(products.GetTail(), L"Microsoft SQL Server");

    CCSVString padded(L" a ;\tb\t");
    // Trim works on the elements only, one by index or all of them, so the input text keeps its
    // blanks and tabs.
    padded.Trim(1);
    EXPECT_EQ(Elements(padded), L" a |b");
    padded.Trim();
    EXPECT_EQ(Elements(padded), L"a|b");
    EXPECT_EQ(padded.GetInputStr(), L" a ;\tb\t");

    const CCSVString empty;
    EXPECT_THROW(empty.GetHead(), std::invalid_argument);
    EXPECT_THROW(empty.GetTail(), std::invalid_argument);
    EXPECT_THROW(padded.GetAt(2), std::invalid_argument);
    EXPECT_THROW(padded[-1], std::invalid_argument);
    EXPECT_THROW(padded.Trim(5), std::invalid_argument);
}

TEST(StringArray, FindJoinRemoveAndSort)
{
    CVStringArray array = Array({L"b", L"A", L"c", L"a"});
    EXPECT_EQ(array.Find(L"C", false), 2);
    EXPECT_EQ(array.Find(L"C", true), -1);
    EXPECT_EQ(array.GetAsCSV(L';'), L"b;A;c;a");
    EXPECT_EQ(Array({L"one"}).GetAsCSV(L';'), L"one");
    EXPECT_EQ(CVStringArray().GetAsCSV(L';'), L"");

    array.Sort(true);
    EXPECT_EQ(array.GetAsCSV(L','), L"A,a,b,c") << "equal elements keep their order";
    // Descending order is not the ascending one reversed: A stays before a in both.
    array.Sort(false);
    EXPECT_EQ(array.GetAsCSV(L','), L"c,b,A,a");
    // The underscore, 0x5F, lies between the upper-case and lower-case letters, so folding to
    // upper case would sort it last.
    CVStringArray folded = Array({L"b", L"_", L"A"});
    folded.Sort(true);
    EXPECT_EQ(folded.GetAsCSV(L','), L"_,A,b") << "folded to lower case";

    EXPECT_FALSE(array.Remove(L"B"));
    EXPECT_TRUE(array.Remove(L"A"));
    EXPECT_EQ(array.GetAsCSV(L','), L"c,b,a");
}

TEST(MapStringToObArray, OwnsArraysPerKey)
{
    struct Row
    {
        int id = 0;
    };
    CVMapStringToObArray<Row> map;
    // The map owns each new object and creates the key on its first use; the returned pointer is
    // only borrowed.
    map.CreateObject(L"T1")->id = 1;
    map.CreateObject(L"T1")->id = 2;
    map.CreateObject(L"t1")->id = 3;
    EXPECT_EQ(map.GetCount(), 2) << "keys compare with case";
    EXPECT_EQ(map.GetCount(L"T1"), 2);
    EXPECT_EQ(map.GetCount(L"none"), 0);
    EXPECT_EQ(map.GetElementAt(L"T1", 1)->id, 2);
    EXPECT_EQ(map.GetElementAt(L"T1", 2), nullptr);
    EXPECT_EQ(map.GetElementAt(L"none", 0), nullptr);

    CString keys;
    // GetNextKey moves the position on itself, so the loop has no step of its own.
    for (auto position = map.GetFirstKeyPosition(); !map.IsEnd(position);)
    {
        CString key;
        const CVMapStringToObArray<Row>::Array* elements = nullptr;
        map.GetNextKey(position, key, &elements);
        keys << key << L":" << elements->size() << L" ";
    }
    EXPECT_EQ(keys, L"T1:2 t1:1 ");

    // A bad index throws, while an unknown key only returns false; reading gives a null pointer
    // for both.
    EXPECT_THROW(map.RemoveElementAt(L"t1", 1), std::invalid_argument);
    EXPECT_FALSE(map.RemoveElementAt(L"none", 0));
    EXPECT_TRUE(map.RemoveElementAt(L"t1", 0));
    EXPECT_EQ(map.GetCount(), 1) << "the last element takes its key along";
    EXPECT_TRUE(map.RemoveElementAt(L"T1", 0));
    EXPECT_EQ(map.GetElementAt(L"T1", 0)->id, 2);
    EXPECT_FALSE(map.RemoveKey(L"none"));
    EXPECT_TRUE(map.RemoveKey(L"T1"));
    EXPECT_EQ(map.GetCount(), 0);
}

namespace
{
struct TickClock : platform::Clock
{
    platform::LocalTime Now() const override { return {}; }
    std::int64_t TickMilliseconds() const override { return ticks; }
    std::int64_t ticks = 0;
};

class Clock : public testing::Test
{
protected:
    void SetUp() override { platform::SetClock(&m_clock); }
    // The clock must not stay installed after the fixture and its m_clock are destroyed.
    void TearDown() override { platform::SetClock(nullptr); }
    TickClock m_clock;
};
} // namespace

TEST_F(Clock, MeasuresAcrossTheTickWrap)
{
    m_clock.ticks = 0xFFFFFF00LL; // 256 ms before the 32-bit tick wraps
    CVClock clock(true);
    // In 32 bits the tick is now 1244, and the unsigned difference 1244 - 0xFFFFFF00 still comes
    // out as 1500.
    m_clock.ticks += 1500;
    EXPECT_EQ(clock.GetCurrElapsedTime(), 1500u);
    clock.StopTime();
    EXPECT_EQ(clock.GetElapsedTime(), 1500u);
    EXPECT_EQ(clock.GetAsString(), L"00:00:01,500s");
    clock.Reset();
    EXPECT_EQ(clock.GetElapsedTime(), 0u);
    EXPECT_EQ(CVClock(false).GetElapsedTime(), 0u);
}

TEST(ClockText, FormatsHoursMinutesSecondsAndMilliseconds)
{
    struct Case
    {
        std::uint32_t ms;
        const wchar_t* text;
    };
    // Hours run past 24: 0x7FFFFFFF is 2147483647 ms, or 596 h, 31 min, 23 s and 647 ms. From
    // 0x80000000 on, negative as a signed 32-bit number, the text is empty.
    const Case cases[] = {
        {0, L"00:00:00,000s"},
        {3723004, L"01:02:03,004s"},
        {59999, L"00:00:59,999s"},
        {99u * 3600000, L"99:00:00,000s"},
        {0x7FFFFFFFu, L"596:31:23,647s"},
        {0x80000000u, L""},
        {0xFFFFFFFFu, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVClock::GetAsString(c.ms), c.text) << c.ms;
}

TEST(Address, JoinsTextsAndNumbersAndNeedsTheThirdOrFourthText)
{
    CVAddress address;
    EXPECT_FALSE(address.IsValid());
    address.m_strTexts[3] = L"Hauptstraße 1";
    EXPECT_TRUE(address.IsValid());
    address.m_strTexts[0] = L"A";
    address.m_dNumber1 = 1.5;
    address.m_dNumber2 = -12.25;
    // Empty texts keep their separators, so each value has a fixed place: nine texts, then two
    // numbers with six decimals.
    EXPECT_EQ(address.GetAsString(L'|'), L"A|||Hauptstraße 1||||||1.500000|-12.250000");
    const CVAddress copy = address;
    EXPECT_EQ(copy.GetAsString(L';'), address.GetAsString(L';'));
}
