// Collecting a screen's bindings and merging them into read requests, at their limits.
#include "common/DownloadFixture.h"
#include "common/DocFields.h"

#include "download/ReadBlocks.h"

using namespace dltest;

namespace {

struct Request {
    int kind, station, start, count;
    std::vector<int> replyPos;
    bool operator==(const Request&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Request& r)
{
    os << "{kind " << r.kind << " station " << r.station << " start " << r.start << " count " << r.count << " at";
    for (int p : r.replyPos)
        os << ' ' << p;
    return os << '}';
}

std::vector<Request> Requests(CKelmTextDoc& doc, const std::string& library = kModbus)
{
    ScreenBindings lists;
    DownloadFailure failure;
    EXPECT_TRUE(CollectScreenAddresses(doc, 0, lists, &failure)) << failure.message;
    std::vector<Request> out;
    for (const PollGroup& g : BuildReadBlocks(doc, Library(library), lists)) {
        Request r{g.kind, g.station, g.start, g.count, {}};
        EXPECT_EQ(g.bindingCount, int(g.bindings.size()));
        for (const PollBinding& b : g.bindings)
            r.replyPos.push_back(b.replyPos);
        out.push_back(r);
    }
    return out;
}

// Registers (or lamps) at the given elements of screen 1.
void Registers(CKelmTextDoc& doc, const std::string& group, std::initializer_list<int> addresses, int count = 1,
               int width = 16, int station = 1)
{
    for (int a : addresses) {
        CRegisterElement* r = Put(doc, 1, ELEM_REGISTER, Register(group, group + std::to_string(a), count, width));
        r->SetStation(station);
    }
}
void Lamps(CKelmTextDoc& doc, std::initializer_list<std::string> names, int station = 1)
{
    for (const std::string& n : names)
        Put(doc, 1, ELEM_LAMP, Lamp(n[0] == 'M' ? "M" : "X", n))->SetStation(station);
}

} // namespace

TEST(ReadBlocks, CoilsMergeWithinGapsAndTheBufferLength)
{
    // Buffer 30: L = 11, coil requests of at most 8 * 11 = 88 coils.
    CKelmTextDoc doc;
    Prepare(doc, kModbus, 30);
    Lamps(doc, {"M0", "M5", "M20", "M35", "M50", "M65", "M80", "M90"});
    // Gaps below 16 join up to 0..65 (80 coils); 80 would make 96 > 88 and opens a request of its 16.
    EXPECT_EQ(Requests(doc), (std::vector<Request>{{0, 1, 0, 80, {3, 3, 5, 7, 9, 11}}, {0, 1, 80, 16, {3, 4}}}));

    // A gap of 16 breaks a run; two lamps on one coil share their place.
    CKelmTextDoc gap;
    Prepare(gap, kModbus, 30);
    Lamps(gap, {"M0", "M0", "M16"});
    EXPECT_EQ(Requests(gap), (std::vector<Request>{{0, 1, 0, 16, {3, 3}}, {0, 1, 16, 16, {3}}}));
}

TEST(ReadBlocks, WordBitsMergeUpToTheLimit)
{
    struct Case {
        int buffer;
        std::initializer_list<std::string> lamps;
        std::vector<Request> expected;
    };
    const Case cases[] = {
        // Buffer 30 (L = 11): gaps below 9 join up to 10 words.
        {30, {"X100.0", "X100.4", "X104.1", "X109.2"}, {{1, 1, 100, 10, {0, 0, 8, 18}}}},
        // Buffer 28 (L = 10): 9 words at most.
        {28, {"X100.0", "X108.0", "X109.0"}, {{1, 1, 100, 9, {0, 16}}, {1, 1, 109, 1, {0}}}},
        // A gap of 9 never joins.
        {30, {"X100.0", "X109.0"}, {{1, 1, 100, 1, {0}}, {1, 1, 109, 1, {0}}}},
    };
    for (const Case& c : cases) {
        CKelmTextDoc doc;
        Prepare(doc, kModbus, c.buffer);
        Lamps(doc, c.lamps);
        EXPECT_EQ(Requests(doc), c.expected) << "buffer " << c.buffer;
    }
}

TEST(ReadBlocks, ValuesMergeByWordsAndAddressStep)
{
    struct Case {
        const char* name;
        std::string group;
        std::initializer_list<int> addresses;
        int count, width;
        std::vector<Request> expected;
    };
    const Case cases[] = {
        {"a gap of 9 never joins", "D", {100, 109}, 1, 16, {{2, 1, 100, 1, {0}}, {2, 1, 109, 1, {0}}}},
        {"up to 10 words", "D", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 16,
         {{2, 1, 0, 10, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}}, {2, 1, 10, 1, {0}}}},
        // 32-bit values one address apart count two words per address.
        {"32 bits, step 1", "DW", {2000, 2001, 2002, 2003, 2004, 2005}, 1, 32,
         {{2, 1, 2000, 10, {0, 4, 8, 12, 16}}, {2, 1, 2005, 2, {0}}}},
        {"32 bits, step 2", "DL", {1000, 1002, 1004, 1006, 1008}, 1, 32,
         {{2, 1, 1000, 10, {0, 4, 8, 12, 16}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKelmTextDoc doc;
        Prepare(doc, kModbus, 30);
        Registers(doc, c.group, c.addresses, c.count, c.width);
        EXPECT_EQ(Requests(doc), c.expected);
    }

    // A two-word value at 100 and a one-word value at 102 read 3 words; at 101 the count stays 2.
    for (const auto& [second, count] : {std::pair{102, 3}, std::pair{101, 2}}) {
        CKelmTextDoc doc;
        Prepare(doc, kModbus, 30);
        Registers(doc, "D", {100}, 2);
        Registers(doc, "D", {second});
        const auto r = Requests(doc);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].count, count);
    }
}

TEST(ReadBlocks, StationsAndLibrariesBreakRuns)
{
    CKelmTextDoc doc;
    Prepare(doc, kModbus, 30);
    Registers(doc, "D", {10, 12}, 1, 16, 1);
    Registers(doc, "D", {11}, 1, 16, 2);
    EXPECT_EQ(Requests(doc), (std::vector<Request>{{2, 1, 10, 1, {0}}, {2, 2, 11, 1, {0}}, {2, 1, 12, 1, {0}}}));

    // Another library, or a buffer below 10 bytes: one request per binding, coils from their 16.
    for (const auto& [library, buffer] : {std::pair{std::string(kOther), 256}, std::pair{std::string(kModbus), 9}}) {
        CKelmTextDoc one;
        Prepare(one, library, buffer);
        Lamps(one, {"M21", "M22"});
        Registers(one, "D", {10, 11});
        const auto r = Requests(one, library);
        ASSERT_EQ(r.size(), 4u) << library;
        EXPECT_EQ(r[0].start, 16);
        EXPECT_EQ(r[1].start, 16);
        EXPECT_EQ(r[2].count, 1);
    }
}

// A large buffer length would make requests that no Modbus PLC answers: a request reads at
// most 125 words, and the screen compiles with the library.
TEST(ReadBlocks, MergeLimitIsCappedToOneReply)
{
    CKelmTextDoc doc;
    Prepare(doc, kModbus, 1000);
    EXPECT_EQ(MergeLimit(doc), 126);
    Fields(doc).m_nCommBuffLen = 30;
    EXPECT_EQ(MergeLimit(doc), 11);
    Fields(doc).m_nCommBuffLen = 1000;
    for (int i = 0; i < 90; ++i)
        Registers(doc, "D", {8 * i});
    for (const Request& r : Requests(doc))
        EXPECT_LE(r.count, 125);
    const Compiled c = Compile(doc);
    EXPECT_TRUE(c.ok) << c.failure.message;
}

TEST(ReadBlocks, CollectingPlacesBitsAndValues)
{
    // A coil and a bit of a word share slot 1 (codes 1 and 17); values start after the slots.
    CKelmTextDoc doc;
    Prepare(doc);
    Lamps(doc, {"M3", "X101.4"});
    Registers(doc, "D", {5}, 2);
    Registers(doc, "D", {1});
    Put(doc, 1, ELEM_LAMP, Lamp("TN-B", "TN-B1"));  // the panel's own: not read
    Registers(doc, "D", {7}, 1, 16, 0);             // station 0: not read
    ScreenBindings lists;
    ASSERT_TRUE(CollectScreenAddresses(doc, 0, lists, nullptr));
    ASSERT_EQ(lists.coils.size(), 1u);
    EXPECT_EQ(lists.coils[0].slot, 1);
    EXPECT_EQ(lists.coils[0].slotPos, 0);
    ASSERT_EQ(lists.wordBits.size(), 1u);
    EXPECT_EQ(lists.wordBits[0].slot, 17);
    EXPECT_EQ(lists.wordBits[0].slotPos, 16 + 4);
    ASSERT_EQ(lists.values.size(), 2u);
    // Sorted by address: D1 (offset 1 + 2 words of D5 + 1 slot), then D5.
    EXPECT_EQ(lists.values[0].address, 1);
    EXPECT_EQ(lists.values[0].slotPos, 4);
    EXPECT_EQ(lists.values[1].slot, 48);
    EXPECT_EQ(lists.values[1].slotPos, 2);
    EXPECT_FALSE(CollectScreenAddresses(doc, 1, lists, nullptr));
}

TEST(ReadBlocks, CollectingLimits)
{
    const auto collect = [](CKelmTextDoc& doc) {
        ScreenBindings lists;
        DownloadFailure f;
        const bool ok = CollectScreenAddresses(doc, 0, lists, &f);
        return ok ? 0 : f.message;
    };
    // 240 bits fill slots 1 to 15; one more is too many.
    CKelmTextDoc bits;
    Prepare(bits);
    for (int i = 0; i < 240; ++i)
        Lamps(bits, {"X" + std::to_string(100 + i / 16 * 0 + (i % 10)) + "." + std::to_string(i % 16)});
    EXPECT_EQ(collect(bits), 0);
    Lamps(bits, {"M1"});
    EXPECT_EQ(collect(bits), 61296);

    // 98 one-word values with no bits; a 99th is beyond offset 98. With 3 slots, 95 fit.
    CKelmTextDoc values;
    Prepare(values);
    for (int i = 0; i < 98; ++i)
        Registers(values, "D", {i});
    EXPECT_EQ(collect(values), 0);
    Registers(values, "D", {98});
    EXPECT_EQ(collect(values), 61296);

    CKelmTextDoc mixed;
    Prepare(mixed);
    for (int i = 0; i < 33; ++i)
        Lamps(mixed, {"M" + std::to_string(i)});
    for (int i = 0; i < 95; ++i)
        Registers(mixed, "D", {i});
    EXPECT_EQ(collect(mixed), 0);
    Registers(mixed, "D", {95});
    EXPECT_EQ(collect(mixed), 61296);
    // The limit selects nothing.
    ScreenBindings lists;
    DownloadFailure f;
    CollectScreenAddresses(mixed, 0, lists, &f);
    EXPECT_FALSE(f.HasSelection());
}

TEST(ReadBlocks, AddressErrorsNameTheScreenAndSelectTheElement)
{
    struct Case {
        int kind;
        CElement* element;
        int message, page;
    };
    const Case cases[] = {
        {ELEM_LAMP, Lamp("M", "M500"), 61269, 1},
        {ELEM_REGISTER, Register("D", "D5000"), 61270, 2},
        {ELEM_TEXT, DynText("D", "none", 16, {}), 61271, 3},
        {ELEM_CHART, Chart(true, "DL", "DL7", 1, 0), 61272, 4},
    };
    for (const Case& c : cases) {
        CKelmTextDoc doc;
        Prepare(doc);
        ProjectBuilder(doc).Screen(1).Description(Gbk("主画面"));
        Registers(doc, "D", {1});
        Put(doc, 1, c.kind, c.element);
        ScreenBindings lists;
        DownloadFailure f;
        EXPECT_FALSE(CollectScreenAddresses(doc, 0, lists, &f));
        EXPECT_EQ(f.message, c.message);
        EXPECT_TRUE(f.text.startsWith(QStringLiteral("主画面上的")));
        EXPECT_EQ(f.screenIndex, 0);
        EXPECT_EQ(f.elementIndex, 1);
        EXPECT_EQ(f.pageKind, c.page);
        EXPECT_FALSE(f.selectFirst);
    }
}

TEST(ReadBlocks, ScreenHelpers)
{
    CKelmTextDoc doc;
    Prepare(doc);
    ProjectBuilder(doc).Records({Header(5, 1, 1), Header(2, 2, 2), Header(9, 9, 9)});
    EXPECT_EQ(GetScreenIndex(doc, 5), 1);
    EXPECT_EQ(GetScreenIndex(doc, 9), 2);
    EXPECT_EQ(GetScreenIndex(doc, 6), 2);
    EXPECT_TRUE(ScreenExists(doc, 2));
    EXPECT_FALSE(ScreenExists(doc, 3));
    const std::vector<ScreenOffset> sorted =
        SortScreenOffsets({{0xFFFF, 0, 1}, {9, 0, 2}, {2, 0, 3}, {9, 0, 4}, {5, 0, 5}});
    EXPECT_EQ(sorted, (std::vector<ScreenOffset>{{2, 0, 3}, {5, 0, 5}, {9, 0, 2}, {9, 0, 4}, {0xFFFF, 0, 1}}));
}
