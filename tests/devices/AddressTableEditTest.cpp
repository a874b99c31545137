/*
 * Exercises the address table editing rules without opening a dialog: which typed addresses and
 * names are accepted, how addresses and start numbers convert to and from text, and how elements
 * are created in or deleted from a group. The tests build their own AddrGroup values and share no
 * state. The storage test goes furthest, sending accepted names through DeviceFile::Format and
 * both of its parsers. Inside the creation test the calls on one group build on each other, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include "devices/AddressTableEdit.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"
#include "common/TableFixture.h"

#include <QString>

namespace {

using namespace AddressTableEdit;

TEST(AddressFilter, TakesWhatTheGroupCanAddress)
{
    struct Case {
        const char* typed;
        bool coils;
        const char* shown;  // null: refused
    };
    const Case cases[] = {
        {"1a2f", true, "1A2F"}, {"1a2f3", true, nullptr}, {"1.", true, nullptr}, {"g", true, nullptr}, {"", true, ""},
        {"ffff.f", false, "FFFF.F"}, {"fffff", false, nullptr}, {"1234.", false, "1234."}, {"12.34", false, nullptr},
        {"1.2.", false, nullptr}, {"1..", false, nullptr}, {".1", false, nullptr}, {"1a.b", false, "1A.B"}, {"12345.", false, nullptr},
        {"１", false, nullptr},  // a full-width digit
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.typed);
        // The call may rewrite text in place: an accepted "1a2f" comes back as "1A2F". The result
        // is therefore compared only when the input was taken.
        const bool taken = AcceptAddressText(text, c.coils);
        EXPECT_EQ(taken, c.shown != nullptr) << c.typed << " coils " << c.coils;
        if (taken)
            EXPECT_EQ(text, QString::fromUtf8(c.shown)) << c.typed;
    }
}

// Every name the editor takes is written and read back by the device file as it stands.
TEST(StorableNames, AreThoseTheDeviceFileReadsBack)
{
    // The two verdicts are separate because they can differ: "a=b" is refused for an element but
    // accepted for a group.
    struct Case {
        const char* name;
        bool element;
        bool group;
    };
    const Case cases[] = {
        {"X1", true, true}, {"END", true, true}, {"xEND:", true, true}, {"a b", true, true}, {"名称", true, true},
        {"a=b", false, true}, {"a;b", false, false}, {"END:1", false, false}, {"  LIST:x", false, false},
        {"[ADDRESS]", false, false}, {"DLLNAME:x", false, false}, {"CANEDIT:0", false, false},
        {"COMMBUFFLTH:9", false, false}, {"HIGHFRONT:1", false, false}, {"a\nb", false, false},
        {"\xF0\x9F\x98\x80", false, false},  // no GBK form
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.name);
        EXPECT_EQ(IsStorableElementName(text), c.element) << c.name;
        EXPECT_EQ(IsStorableGroupName(text), c.group) << c.name;
        if (!c.element)
            continue;
        // At the start of an item line (the first item of a group), the hardest place.
        AddrGroup g;
        g.name = "G";
        g.width = 16;
        g.hasCoilCmds = 1;
        // The name is stored trimmed and in the byte form NameBytes gives. A second item follows
        // it, so a name that upset the parsing of its line would also show up in B.
        g.items = {{NameBytes(text.trimmed()), 5, 0}, {"B", 6, 0}};
        const auto bytes = DeviceFile::Format("L.dll", 30, 0, {g});
        ASSERT_TRUE(bytes.has_value()) << c.name;
        std::vector<AddrGroup> back;
        EXPECT_EQ(DeviceFile::ParseAddressSection(*bytes, back), DeviceFile::ReadResult::Ok) << c.name;
        // Comparing whole groups means addresses, bits and flags must survive along with the name.
        EXPECT_EQ(back, std::vector<AddrGroup>({g})) << c.name;
        EXPECT_EQ(DeviceFile::ParseHeader(*bytes).dllName, "L.dll") << c.name;
    }
}

TEST(AddressCells, ShowAndReadTheGroupsForm)
{
    AddrGroup bits = modelfx::BitGroup("X", 0x1A, 1);
    bits.items[0].bit = 15;
    AddrGroup coils = modelfx::NumberedGroup("M", 0, 1, 0);
    EXPECT_EQ(AddressText(bits, bits.items[0]), "1A.F");
    // The same item has bit 15, but a coil group shows the address alone.
    EXPECT_EQ(AddressText(coils, bits.items[0]), "1A");
    // Starting at -1 proves that ParseAddress writes both outputs, even the zeros for an empty
    // text.
    int a = -1, b = -1;
    ParseAddress("1A.F", a, b);
    EXPECT_EQ(a, 0x1A);
    EXPECT_EQ(b, 15);
    ParseAddress("", a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    ParseAddress("ff.", a, b);
    EXPECT_EQ(a, 0xFF);
    EXPECT_EQ(b, 0);
}

TEST(StartNumbers, InTheirRadix)
{
    // The second argument picks the radix: 0 is octal, 1 decimal, 2 hexadecimal. Digits outside
    // the radix give -1, while an empty text counts as 0.
    EXPECT_EQ(StartNumberValue("26", 1), 26);
    EXPECT_EQ(NumberText(26, 2), "1A");
    EXPECT_EQ(NumberText(8, 0), "10");
    EXPECT_EQ(StartNumberValue("1a", 2), 26);
    EXPECT_EQ(StartNumberValue("8", 0), -1);
    EXPECT_EQ(StartNumberValue("1A", 1), -1);
    EXPECT_EQ(StartNumberValue("", 0), 0);
    EXPECT_GT(StartNumberValue(std::string(40, '7'), 0), 65536);  // held, not wrapped
}

std::vector<std::string> Names(const AddrGroup& g)
{
    std::vector<std::string> out;
    for (const AddrItem& it : g.items)
        out.push_back(it.name);
    return out;
}

TEST(CreateElements, NumberedNamesAndSteppedAddresses)
{
    // Bits roll over into the next address step after 15.
    AddrGroup bits = modelfx::BitGroup("X", 0, 0);
    bits.name = "I";
    // Twenty bits from 10.0 fill 0x10 with I0 to I15, then I16 to I19 take bits 0 to 3 of 0x11.
    CreateElements(bits, {"I", "10.0", "0", 1, 20, 1, 0}, [](const std::string&) { return true; });
    ASSERT_EQ(bits.items.size(), 20u);
    EXPECT_EQ(bits.items[15], (AddrItem{"I15", 0x10, 15}));
    EXPECT_EQ(bits.items[16], (AddrItem{"I16", 0x11, 0}));
    EXPECT_EQ(bits.items[19], (AddrItem{"I19", 0x11, 3}));

    // Octal numbers; a position past the elements appends, position 0 goes first.
    AddrGroup words = modelfx::NumberedGroup("D", 16, 1, 2);
    // The prefix loses its blanks, and octal 7 is followed by 10. With step 3 the addresses are 0
    // and 3.
    CreateElements(words, {" K ", "0", "7", 0, 2, 3, 99}, [](const std::string&) { return true; });
    EXPECT_EQ(Names(words), std::vector<std::string>({"D0", "D1", "K7", "K10"}));
    EXPECT_EQ(words.items[3].address, 3);
    // With no start number the element is named by the prefix alone, and 0xFFFF is still a valid
    // address.
    CreateElements(words, {"S", "FFFF", "", 1, 1, 1, 0}, [](const std::string&) { return true; });
    EXPECT_EQ(Names(words).front(), "S");

    // A name held already asks; No keeps it, Yes moves it; addresses past 0xFFFF are skipped.
    std::vector<std::string> asked;
    // D0 is moved to position 1 with address 0xFFFE, while D1 is declined and keeps address 1. D2
    // is dropped without a question.
    CreateElements(words, {"D", "FFFE", "0", 1, 3, 1, 1}, [&](const std::string& n) {
        asked.push_back(n);
        return n == "D0";
    });
    EXPECT_EQ(asked, std::vector<std::string>({"D0", "D1"}));
    EXPECT_EQ(Names(words), std::vector<std::string>({"S", "D0", "D1", "K7", "K10"}));
    EXPECT_EQ(words.items[1].address, 0xFFFE);
    EXPECT_EQ(words.items[2].address, 1);
    // D2 would lie at 0x10000: not made.
    CreateElements(words, {"Z", "FFFF", "0", 1, 3, 1, 0}, [](const std::string&) { return true; });
    EXPECT_EQ(Names(words).front(), "Z0");
    EXPECT_EQ(words.items.size(), 6u);
}

TEST(DeleteRows, RemovesEachShownElementOnce)
{
    AddrGroup g = modelfx::NumberedGroup("D", 16, 1, 10);
    // Rows may come unsorted and repeated. Only 5 and 3 count here, since 12 and -1 name no row.
    EXPECT_EQ(DeleteRows(g, {5, 3, 3, 12, -1}), 2u);
    EXPECT_EQ(Names(g), std::vector<std::string>({"D0", "D1", "D2", "D4", "D6", "D7", "D8", "D9"}));
    // Eight elements remain, so the last valid row is 7.
    EXPECT_EQ(DeleteRows(g, {8, 9}), 0u);
}

}  // namespace
