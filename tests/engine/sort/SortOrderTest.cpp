/*
 * Checks the orders that SortOrder and MaskedSortOrder compute against a plain std::stable_sort
 * with the record comparison, so every shortcut has to land on the same positions, ties included.
 * Tables come from fixed seeds and are mostly large, and many cases run with two thread settings.
 * Zeros in a Numeric column need other checks, because they compare by text with every value.
 * Later tests sort tables loaded from files, where each sort starts from what the last one left,
 * and test the radix sort, the merge sort and ApplyOrder on their own, along with undo and redo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Parallel.h"
#include "engine/sort/CompareByKind.h"
#include "engine/sort/CompareRecords.h"
#include "engine/sort/RadixSort.h"
#include "engine/sort/SortKind.h"
#include "engine/sort/SortOrder.h"
#include "engine/sort/SortState.h"
#include "engine/sort/StableMergeSort.h"
#include "engine/table/ApplyOrder.h"
#include "engine/table/LoadFile.h"

namespace mirelo {
namespace {

// Few distinct values per column so that ties (and so stability) matter.
std::vector<Record> RandomRecords(size_t n, unsigned seed) {
    // The same seed gives the same records again, which MatchesAStableSortWithCompareRecords
    // relies on to get a second copy to shuffle.
    std::mt19937 rng(seed);
    const char* words[] = {"alpha", "Alpha",        "beta",         "BETA", "",
                           "gamma", "alphabetical", "alphabeticaL", "_u"};
    const char* dates[] = {"05/03/2001", "31/12/2000", "5 mar 2001", "01.01.1999", "", "12-05-01"};
    std::vector<Record> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Values run from 1.0 to 50.2 and are never zero. The cast comes before the arithmetic so
        // that it is done on an int.
        std::string number =
            std::to_string(static_cast<int>(rng() % 50) + 1) + "." + std::to_string(rng() % 3);
        std::string time = std::to_string(rng() % 24) + ":" + std::to_string(rng() % 60);
        std::string id = std::to_string(i);
        // The fields are word, number, date, time, id, word. The divisors 9 and 6 are the lengths
        // of the two lists and must change with them. The id is the record's first position, so no
        // two records are alike even when their sort columns tie.
        std::vector<std::string> f = {words[rng() % 9], number, dates[rng() % 6], time, id, words[rng() % 9]};
        out.emplace_back(std::span<const std::string>(f));
    }
    return out;
}

// The same order that a plain stable sort with CompareRecords gives.
std::vector<uint32_t> ReferenceOrder(const std::vector<Record>& records, const SortSpec& sortSpec) {
    // Sorting positions instead of records leaves the input alone and gives the form SortOrder
    // returns: entry k names the record that belongs at place k.
    std::vector<uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        // The direction reaches CompareRecords through sortSpec; the finished order is not
        // reversed. Records that tie therefore keep rising positions in a descending sort too.
        return CompareRecords(records[a], records[b], sortSpec) < 0;
    });
    return order;
}

// Pairs fill the key slots from the first one on, and slots without a pair keep their defaults. A
// column of -1 leaves a slot empty. The index is not checked, so there must be no more pairs than
// slots.
SortSpec MakeSortSpec(std::initializer_list<std::pair<int, int>> keys, bool descending) {
    SortSpec s;
    int k = 0;
    for (auto [column, kind] : keys) {
        s.columns[k] = static_cast<int16_t>(column);
        s.kinds[k] = static_cast<int16_t>(kind);
        ++k;
    }
    s.descending = descending ? 1 : 0;
    return s;
}

TEST(SortOrderTest, MatchesAStableSortWithCompareRecords) {
    // 40000 records: large enough for the parallel paths.
    const std::vector<Record> records = RandomRecords(40000, 3);
    const SortSpec sortSpecs[] = {
        MakeSortSpec({{0, 1}}, false),
        MakeSortSpec({{0, 2}}, true),
        MakeSortSpec({{2, 4}}, false),
        MakeSortSpec({{2, 5}, {0, 2}}, false),
        MakeSortSpec({{2, 6}, {3, 7}, {0, 1}}, true),
        MakeSortSpec({{3, 7}}, false),
        MakeSortSpec({{5, 8}, {0, 2}}, false),
        MakeSortSpec({{0, 1}, {5, 2}, {2, 4}}, false),
        MakeSortSpec({{0, 1}, {-1, 1}, {4, 2}}, false),  // key 3 after an empty key 2 takes no part
        MakeSortSpec({{0, 0}}, false),
        MakeSortSpec({{0, 11}}, true),
    };
    // The same records with their texts out of the order of their addresses (as
    // after a sort): the text keys read them in address order.
    std::vector<Record> shuffled = RandomRecords(40000, 3);
    // Shuffling changes which of two equal records comes first, so the shuffled table needs a
    // reference of its own below.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    for (const SortSpec& sortSpec : sortSpecs) {
        // Both thread settings are held to the same reference: how the work is divided must not
        // show in the order, not even among ties.
        for (unsigned threads : {1u, 0u}) {
            EXPECT_EQ(SortOrder(records, sortSpec, threads), ReferenceOrder(records, sortSpec))
                << "key 1 column " << sortSpec.columns[0] << " kind " << sortSpec.kinds[0] << " threads "
                << threads;
            EXPECT_EQ(SortOrder(shuffled, sortSpec, threads), ReferenceOrder(shuffled, sortSpec))
                << "shuffled, key 1 column " << sortSpec.columns[0] << " kind " << sortSpec.kinds[0]
                << " threads " << threads;
        }
    }
}

// Numeric and Auto are no strict weak orders in general; on values where they are
// (distinct non-zero numbers, ties decided by text) the order must be exact.
TEST(SortOrderTest, NumericAndAutoOnConsistentValues) {
    std::mt19937 rng(11);
    std::vector<Record> records;
    for (int i = 0; i < 50000; ++i) {
        // The cast makes the subtraction signed; on the generator's unsigned type it would wrap
        // below 1000. The values run from -1000.5 to 999.5 and skip zero, since the drawn 0
        // becomes "0.5".
        std::string v = std::to_string(static_cast<int>(rng() % 2000) - 1000) + ".5";
        if (rng() % 5 == 0) v += "0";  // '2.50' after '2.5'
        // Days 10 to 27, months 10 and 11 and years 2010 to 2018 all have full width, so Auto
        // takes every one of these texts for a date and never falls back to numbers.
        std::string d = std::to_string(10 + rng() % 18) + "/" + std::to_string(10 + rng() % 2) + "/20" +
                        std::to_string(10 + rng() % 9);
        records.push_back(Record{v, d, std::to_string(i)});
    }
    for (const SortSpec& sortSpec : {MakeSortSpec({{0, 3}}, false), MakeSortSpec({{0, 3}, {2, 1}}, true),
                                     MakeSortSpec({{1, 9}}, false), MakeSortSpec({{0, 9}}, true)}) {
        EXPECT_EQ(SortOrder(records, sortSpec), ReferenceOrder(records, sortSpec))
            << "kind " << sortSpec.kinds[0];
    }
}

// Numbers in every spelling the key reader meets: short decimals read on the fast
// path, long ones and others through the full parser, equal values in other
// spellings (ties by text); the order must be exact.
TEST(SortOrderTest, NumericKeysOfEverySpelling) {
    // Six spellings share the value 12.5 and must come out in text order: " 12.5", "+12.5",
    // "012.5", "12.5", "12.50", "12.5x". None of the texts reads as zero, so the plain stable sort
    // is a valid reference.
    const char* spellings[] = {"12.5",
                               "12.50",
                               "012.5",
                               "+12.5",
                               " 12.5",
                               "12.5x",
                               "-3",
                               "-3.0",
                               "-.5",
                               ".5",
                               "0.5",
                               "5.",
                               "123456789012345",
                               "1234567890123456",
                               "1e3",
                               "1000",
                               "1000.0",
                               "-0.25",
                               "7",
                               "7 apples",
                               "-7",
                               "99999999999999.9"};
    std::mt19937 rng(5);
    std::vector<Record> records;
    for (int i = 0; i < 30000; ++i)
        records.push_back(Record{spellings[rng() % std::size(spellings)], std::to_string(rng() % 3)});
    for (const SortSpec& sortSpec : {MakeSortSpec({{0, 3}}, false), MakeSortSpec({{0, 3}, {1, 1}}, true)})
        EXPECT_EQ(SortOrder(records, sortSpec), ReferenceOrder(records, sortSpec)) << sortSpec.descending;
}

// A few zeros in a large table (a zero compares by text with every value): every
// record once, the others in exact order, the zeros in text order among themselves.
TEST(SortOrderTest, NumericWithAFewZerosInALargeTable) {
    std::mt19937 rng(8);
    std::vector<Record> records;
    // All five read as 0, the empty text and "n/a" because they hold no number at all.
    const char* zeros[] = {"0", "0.00", "", "n/a", "-0"};
    for (int i = 0; i < 200000; ++i) {
        // One record in 2000 is a zero, which makes 100 of 200000. The others end in ".25" and so
        // cannot be zero.
        std::string v =
            i % 2000 == 7 ? zeros[rng() % 5] : std::to_string(static_cast<int>(rng() % 100000) - 500) + ".25";
        records.push_back(Record{v, std::to_string(i)});
    }
    for (bool descending : {false, true}) {
        SortSpec spec = MakeSortSpec({{0, 3}}, descending);
        std::vector<uint32_t> order = SortOrder(records, spec);
        ASSERT_EQ(order.size(), records.size());
        // With the sizes already equal, sorted positions that run 0, 1, 2 and so on prove that no
        // record was lost or doubled.
        std::vector<uint32_t> seen = order;
        std::sort(seen.begin(), seen.end());
        for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i);
        std::vector<uint32_t> values, zeroRows;
        // Splitting the finished order keeps the relative order inside each group, so both can be
        // checked separately. Where the zeros stand among the values is not judged here;
        // NumericZerosWhereAMergeWouldPutThem does that.
        for (uint32_t r : order)
            (ParseLeadingNumber(records[r].Field(0)) == 0.0 ? zeroRows : values).push_back(r);
        EXPECT_EQ(zeroRows.size(), 100u);
        // Within one group the comparison is consistent, so checking neighbours is enough. A
        // result of 0 is allowed for equal texts.
        for (const auto* part : {&values, &zeroRows})
            for (size_t i = 1; i < part->size(); ++i)
                ASSERT_LE(CompareRecords(records[(*part)[i - 1]], records[(*part)[i]], spec), 0)
                    << descending;
    }
}

// Enough records for every parallel path of the text sort, with long common
// beginnings (several 16-byte passes) and few distinct values (large runs).
TEST(SortOrderTest, TextKeysOverManyRecordsAndLongCommonBeginnings) {
    std::mt19937 rng(21);
    // The first two stems are 33 bytes long and differ only in the case of their first letter.
    // Records with the same stem agree for two full 16-byte passes, and the number behind it
    // decides in the third.
    const char* stems[] = {"Customer asked for a new invoice ", "customer asked for a new invoice ",
                           "Customer asked", "Customer asked for a new invoice", ""};
    std::vector<Record> records;
    for (int i = 0; i < 150000; ++i) {
        // Five stems with 40 numbers make 200 texts for 150000 records, about 750 records each, so
        // ties are long and their order has to be kept.
        std::string text = std::string(stems[rng() % 5]) + std::to_string(rng() % 40);
        std::string small = std::string(1, static_cast<char>('a' + rng() % 3));
        records.push_back(Record{text, small, std::to_string(rng() % 7) + ".5", std::to_string(i)});
    }
    for (const SortSpec& sortSpec :
         {MakeSortSpec({{0, 1}}, false), MakeSortSpec({{0, 2}}, true),
          MakeSortSpec({{1, 1}, {0, 2}, {2, 3}}, false), MakeSortSpec({{2, 3}, {1, 2}, {0, 1}}, true)}) {
        EXPECT_EQ(SortOrder(records, sortSpec), ReferenceOrder(records, sortSpec))
            << "kind " << sortSpec.kinds[0];
    }
    // The flags must mark the same columns as the list {0, 1} given to MaskedSortOrder below, and
    // both calls must pass the same case setting; otherwise the two orders answer different
    // questions.
    std::vector<bool> flags = {true, true, false, false};
    std::vector<uint32_t> ref(records.size());
    std::iota(ref.begin(), ref.end(), 0u);
    std::stable_sort(ref.begin(), ref.end(), [&](uint32_t a, uint32_t b) {
        return CompareMaskedFields(records[a], records[b], 4, false, flags) < 0;
    });
    EXPECT_EQ(MaskedSortOrder(records, {0, 1}, false), ref);
}

// Numbers of one value in several spellings ("7", "7.0", "7.50", ...) among
// many records: equal values go by their texts, read or not.
TEST(SortOrderTest, NumericSpellingsOfOneValue) {
    // "7.05" and "7.5" lie next to each other here because they part only if the place of the
    // decimal point is kept. "7", "7.0", " 7", "+7" and "7 " are one value, as are "1e1", "10" and
    // "10.0", and within a value the text decides.
    const char* spellings[] = {"7",
                               "7.0",
                               "7.00",
                               "7.000",
                               "7.5",
                               "7.50",
                               "7.500",
                               "-7.5",
                               "-7.50",
                               "-7",
                               "-7.0",
                               "-7.00",
                               "70",
                               "0.7",
                               "0.70",
                               "0.700",
                               "7.05",
                               "7.050",
                               "-0.05",
                               "-0.050",
                               "100.1",
                               "100.10",
                               "12345678901234.5",
                               "12345678901234.50",
                               "123456789012345",
                               "123456789012345.0",
                               "1e1",
                               "10",
                               "10.0",
                               "+7",
                               " 7",
                               "7 "};
    std::mt19937 rng(17);
    std::vector<Record> records;
    // 32 spellings over 200000 records give about 6250 copies of each text. With one key those
    // copies must keep their positions; the second column's four values then split them when two
    // keys are used.
    for (int i = 0; i < 200000; ++i)
        records.push_back(Record{spellings[rng() % std::size(spellings)], std::to_string(rng() % 4)});
    for (const SortSpec& sortSpec :
         {MakeSortSpec({{0, kSortNumeric}}, false), MakeSortSpec({{0, kSortNumeric}}, true),
          MakeSortSpec({{0, kSortNumeric}, {1, kSortGeneric}}, true)}) {
        for (unsigned threads : {1u, 0u})
            EXPECT_EQ(SortOrder(records, sortSpec, threads), ReferenceOrder(records, sortSpec))
                << sortSpec.descending << " keys " << (sortSpec.columns[1] >= 0 ? 2 : 1) << " threads "
                << threads;
    }
}

// A few zeros in a large table go where a stable merge of the sorted values and
// the zeros in text order puts them: some right at the start, some after every
// negative number, some at the end.
TEST(SortOrderTest, NumericZerosWhereAMergeWouldPutThem) {
    std::mt19937 rng(23);
    std::vector<Record> records;
    // By text, "", "+0" and "-0" come before every negative number, "0" and "0.00" between the
    // negative and the positive ones, and "n/a", "Zero" and "~" after all digits.
    const char* zeros[] = {"0", "0.00", "", "n/a", "-0", "~", "Zero", "+0"};
    for (int i = 0; i < 300000; ++i) {
        // A drawn 0 with the fraction 0 gives "0.0", one more zero beyond the planned ones. The
        // split below goes by the value read and not by the row number, so such a record still
        // lands in the right group.
        std::string v = i % 2500 == 11 ? zeros[rng() % std::size(zeros)]
                                       : std::to_string(static_cast<int>(rng() % 200000) - 100000) + "." +
                                             std::to_string(rng() % 100);
        records.push_back(Record{v, std::to_string(i % 3)});
    }
    for (bool descending : {false, true}) {
        const SortSpec spec = MakeSortSpec({{0, kSortNumeric}}, descending);
        // Both groups are filled in record order, so the stable sorts that follow leave ties in
        // their first positions.
        std::vector<uint32_t> values, zeroRows;
        for (uint32_t r = 0; r < records.size(); ++r)
            (ParseLeadingNumber(records[r].Field(0)) == 0.0 ? zeroRows : values).push_back(r);
        auto less = [&](uint32_t a, uint32_t b) { return CompareRecords(records[a], records[b], spec) < 0; };
        std::stable_sort(values.begin(), values.end(), less);
        std::stable_sort(zeroRows.begin(), zeroRows.end(), less);
        // Merge writes through a bare pointer and cannot grow the vector, so it is given its full
        // size beforehand.
        std::vector<uint32_t> expected(records.size());
        mergesort_detail::Merge(values.data(), values.size(), zeroRows.data(), zeroRows.size(),
                                expected.data(), less);
        for (unsigned threads : {1u, 0u})
            EXPECT_EQ(SortOrder(records, spec, threads), expected) << descending << " threads " << threads;
        // With a second key the zeros' runs of equal texts go on to it.
        const SortSpec two = MakeSortSpec({{0, kSortNumeric}, {1, kSortGeneric}}, descending);
        std::vector<uint32_t> order = SortOrder(records, two);
        for (size_t i = 1; i < order.size(); ++i) {
            // Neighbours with the same first text are decided by the second key alone, so their
            // order can be judged without saying where the zeros belong among the values.
            if (records[order[i - 1]].Field(0) == records[order[i]].Field(0)) {
                ASSERT_LE(CompareRecords(records[order[i - 1]], records[order[i]], two), 0) << i;
            }
        }
    }
}

// Bytes that a text sort gets wrong most easily: above 127 (unsigned, never
// folded), zero bytes against a shorter text, texts that end at or just past
// an 8-byte chunk, case pairs, empty fields.
TEST(SortOrderTest, TextKeysOnTrickyBytes) {
    using namespace std::string_literals;
    // "[", "_" and "`" lie between 'Z' and 'a'. Case-sensitively "Z" comes before all three;
    // folded it counts as 'z' and comes after them. The alphabet texts have 7, 8, 9, 15, 16 and 17
    // letters, to end just before, at and just after a chunk. The s suffix keeps the zero bytes in
    // the literals.
    const std::string words[] = {"",
                                 "a",
                                 "A",
                                 "ab",
                                 "ab\0"s,
                                 "ab\0c"s,
                                 "ab\0\0"s,
                                 "abcdefgh",
                                 "ABCDEFGH",
                                 "abcdefg",
                                 "abcdefghi",
                                 "abcdefgh\0"s,
                                 "abcdefghijklmnop",
                                 "abcdefghijklmnoP",
                                 "abcdefghijklmnopq",
                                 "abcdefghijklmno",
                                 "\xc3\x84rger",
                                 "\xc3\xa4rger",
                                 "Arger",
                                 "arger",
                                 "\xff",
                                 "\x80",
                                 "\x7f",
                                 "z",
                                 "Z",
                                 "_",
                                 "[",
                                 "`",
                                 "Karla Larsen",
                                 "karla larsen",
                                 "Karla Lars",
                                 "Karla Larsen2"};
    std::mt19937 rng(29);
    std::vector<Record> records;
    for (int i = 0; i < 150000; ++i) {
        const std::string& w = words[rng() % std::size(words)];
        // The fields go in as string views with a length, so zero bytes survive. The second column
        // draws from the first six words only: many ties for the first key, and still zero bytes
        // among them.
        records.push_back(Record{std::string_view(w), std::string_view(words[rng() % 6]), std::to_string(i)});
    }
    for (const SortSpec& sortSpec :
         {MakeSortSpec({{0, kSortGeneric}}, false), MakeSortSpec({{0, kSortGeneric}}, true),
          MakeSortSpec({{0, kSortCaseSensitive}}, false), MakeSortSpec({{0, kSortCaseSensitive}}, true),
          MakeSortSpec({{1, kSortGeneric}, {0, kSortCaseSensitive}}, false),
          MakeSortSpec({{1, kSortCaseSensitive}, {0, kSortGeneric}}, true)}) {
        for (unsigned threads : {1u, 0u})
            EXPECT_EQ(SortOrder(records, sortSpec, threads), ReferenceOrder(records, sortSpec))
                << "column " << sortSpec.columns[0] << " kind " << sortSpec.kinds[0] << " descending "
                << int{sortSpec.descending} << " threads " << threads;
    }
}

// A table read from a file borrows its texts from the file's mapping; after a
// sort they are no longer in the file's order, and after edits some live
// elsewhere. Every sort still gives the order of a plain stable sort.
TEST(SortOrderTest, MappedTableSortedAgainAndAgain) {
    // Declared before the table and so destroyed after it: the table is gone before the folder
    // that holds its file.
    test::TempDir dir;
    std::string text = "Id;Amount;Name;Kind\n";
    std::mt19937 rng(31);
    const char* names[] = {"Karla Larsen", "Anna Almeida", "anna almeida", "Hugo", "Viktor Kowalski", ""};
    for (int i = 0; i < 120000; ++i) {
        // The last column holds the same text in every record, so sorting by it must leave the
        // order as it was.
        text += std::to_string(i) + ";" + std::to_string(static_cast<int>(rng() % 20000) - 10000) + "." +
                std::to_string(rng() % 100) + ";" + names[rng() % std::size(names)] + ";Same\n";
    }
    test::WriteBytes(dir / "t.csv", text);
    Table table;
    ReadOptions options;
    options.mapFrom = 1;
    // The expected result equals the number of columns in the header, here four.
    ASSERT_EQ(LoadFile(table, (dir / "t.csv").string(), FormatChars{}, options), 4);
    auto checkSpec = [&](const SortSpec& spec, const char* what) {
        // The expected ids are taken before SortTable rearranges the records that the reference
        // positions refer to. They are kept as strings of their own, so they stay valid whatever
        // happens to the table.
        std::vector<std::string> expected;
        for (uint32_t r : ReferenceOrder(table.Records(), spec))
            expected.emplace_back(table.Records()[r].Field(0));
        ASSERT_TRUE(SortTable(table, spec).sorted) << what;
        std::vector<std::string> ids;
        for (const Record& r : table.Records()) ids.emplace_back(r.Field(0));
        EXPECT_EQ(ids, expected) << what;
    };
    auto check = [&](int column, int kind, bool descending, const char* what) {
        checkSpec(MakeSortSpec({{column, kind}}, descending), what);
    };
    // The order of these calls matters: each sort starts from the arrangement its predecessor
    // left. The sort by column 3 only passes if it keeps the order by number unchanged.
    check(1, kSortNumeric, false, "numbers, in the file's order");
    check(2, kSortGeneric, false, "names, after the numbers");
    check(1, kSortNumeric, false, "numbers, after the names");
    check(3, kSortGeneric, false, "one text in every record, after the numbers");
    check(1, kSortNumeric, true, "numbers, descending");
    checkSpec(MakeSortSpec({{2, kSortCaseSensitive}, {1, kSortNumeric}}, false), "names then numbers");
    check(1, kSortNumeric, true, "numbers, after the names");
    // The step of 7919 reaches 16 records, rows 0 to 118785, spread over the current order. Their
    // names no longer come from the file, while their amounts are untouched.
    for (int row = 0; row < 120000; row += 7919)
        ASSERT_TRUE(table.SetField(row, 2, "Edited " + std::to_string(row)));
    check(2, kSortGeneric, true, "names, some edited");
    check(1, kSortNumeric, false, "numbers, some records edited");
}

// Texts read from a mapped file through each thread's window: texts longer than
// the window, and records out of the file's order, sort as they read.
TEST(SortOrderTest, MappedTextsLongerThanTheWindow) {
    test::TempDir dir;
    std::string text = "Id;Amount;Name\n";
    std::mt19937 rng(41);
    for (int i = 0; i < 40000; ++i) {
        std::string name = "n" + std::to_string(rng() % 5000);
        // Ten records, from 0 to 36009, get a name of 300000 bytes or more. Each has its own
        // letter and none is 'n', so they sort between and around the short names.
        if (i % 4001 == 0)
            name = std::string(300000 + i, static_cast<char>('a' + i % 26)) + std::to_string(i);
        text += std::to_string(i) + ";" + std::to_string(static_cast<int>(rng() % 20000) - 10000) + ";" +
                name + "\n";
    }
    test::WriteBytes(dir / "t.csv", text);
    Table table;
    ReadOptions options;
    options.mapFrom = 1;
    ASSERT_EQ(LoadFile(table, (dir / "t.csv").string(), FormatChars{}, options), 3);
    // All three sorts run on one table, so the second and third read their texts out of the file's
    // order.
    for (const auto& [column, kind, descending] :
         {std::tuple{2, kSortGeneric, false}, std::tuple{1, kSortNumeric, false},
          std::tuple{2, kSortGeneric, true}}) {
        const SortSpec spec = MakeSortSpec({{column, kind}}, descending);
        std::vector<std::string> expected;
        for (uint32_t r : ReferenceOrder(table.Records(), spec))
            expected.emplace_back(table.Records()[r].Field(0));
        ASSERT_TRUE(SortTable(table, spec).sorted);
        std::vector<std::string> ids;
        for (const Record& r : table.Records()) ids.emplace_back(r.Field(0));
        EXPECT_EQ(ids, expected) << column << " " << descending;
    }
}

// Keys of every shape: the order of a plain stable sort, equal keys in their order.
TEST(StableRadixSortTest, MatchesAStableSort) {
    // The sort is told only about key. The index rides along and shows afterwards where an item
    // came from, which makes the order of equal keys visible.
    struct Item {
        uint64_t key;
        uint32_t index;
    };
    std::mt19937_64 rng(37);
    const std::function<uint64_t(size_t)> shapes[] = {
        [&](size_t) { return rng(); },                                  // all bits
        [&](size_t) { return rng() % 7; },                              // few values
        [&](size_t) { return uint64_t{42}; },                           // one value
        [&](size_t) { return (uint64_t{1} << 63) | (rng() % 1000); },   // low bits only
        [&](size_t i) { return i % 100 == 0 ? rng() : uint64_t{5}; },   // one huge bucket
        [&](size_t i) { return uint64_t{1000000} - i; },                // descending
        [&](size_t i) { return (rng() % 3) << 40 | (i % 5000) << 8; },  // a few large buckets
        [&](size_t) {  // numbers as the numeric sort keys them: most share a few exponents
            const double v = static_cast<double>(rng() % 10000000) / 100.0;
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            // For doubles that are not negative, the bits order like the values. The top bit is
            // set in every key of this shape, so it does not change their order.
            return bits | (uint64_t{1} << 63);
        },
        [&](size_t i) {  // nearly all in one top bucket, apart below it
            // Nine keys in ten share all bits above the lowest 20, so a first pass over the top
            // bits hardly separates them and the sorting has to happen further down.
            return i % 10 ? (uint64_t{7} << 50) | (rng() % (uint64_t{1} << 20)) : rng();
        },
    };
    // Sizes 0 and 1 are the edges: an empty vector may hand over a null pointer, which must not be
    // read.
    for (size_t n :
         {size_t{0}, size_t{1}, size_t{20}, size_t{1000}, size_t{70000}, size_t{400000}, size_t{600000}}) {
        for (size_t shape = 0; shape < std::size(shapes); ++shape) {
            std::vector<Item> items(n);
            for (size_t i = 0; i < n; ++i) items[i] = Item{shapes[shape](i), static_cast<uint32_t>(i)};
            std::vector<Item> expected = items;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Item& a, const Item& b) { return a.key < b.key; });
            for (unsigned threads : {1u, 0u}) {
                std::vector<Item> sorted = items;
                StableRadixSort(
                    sorted.data(), n, [](const Item& x) { return x.key; }, threads);
                // Every index occurs once, so equal indexes mean that the same item, and with it
                // the same key, stands at each place.
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ(sorted[i].index, expected[i].index)
                        << "n " << n << " shape " << shape << " threads " << threads << " at " << i;
            }
        }
    }
}

TEST(SortOrderTest, NoKeyMovesNothing) {
    const std::vector<Record> records = RandomRecords(10, 1);
    // The result is an empty list and not the positions 0 to 9, so a caller has to read "empty" as
    // "leave the records where they are".
    EXPECT_TRUE(SortOrder(records, SortSpec{}).empty());
}

TEST(SortOrderTest, MaskedOrderMatchesCompareMaskedFields) {
    std::vector<Record> records = RandomRecords(60000, 5);
    // Flags and columns state the same choice in two forms: true at 0, 2 and 5. The id in column 4
    // stays out, so many records tie and must keep their positions.
    std::vector<bool> flags = {true, false, true, false, false, true};
    std::vector<int> columns = {0, 2, 5};
    for (bool cs : {false, true}) {
        std::vector<uint32_t> ref(records.size());
        std::iota(ref.begin(), ref.end(), 0u);
        std::stable_sort(ref.begin(), ref.end(), [&](uint32_t a, uint32_t b) {
            return CompareMaskedFields(records[a], records[b], 6, cs, flags) < 0;
        });
        for (unsigned threads : {1u, 0u})
            EXPECT_EQ(MaskedSortOrder(records, columns, cs, threads), ref) << cs;
    }
}

// Whatever a comparator does, every item comes out exactly once.
TEST(StableMergeSortTest, InconsistentComparatorKeepsEveryItem) {
    std::vector<int> items(100000);
    std::iota(items.begin(), items.end(), 0);
    std::mt19937 rng(2);
    std::shuffle(items.begin(), items.end(), rng);
    // Both multipliers are odd, so the lowest bit only tells whether one of a and b is odd and the
    // other even. chaos(1, 2) and chaos(2, 1) are both true: each number claims to come before the
    // other. std::sort could not be given such a comparator.
    auto chaos = [](int a, int b) { return ((a * 2654435761u) ^ (b * 40503u)) & 1; };
    StableMergeSort(items.data(), items.size(), chaos);
    // What order the merge sort leaves is not judged. Sorting a copy properly and finding 0 to
    // 99999 shows that each item is still there once.
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
}

// A sort of a table large enough to move its records on several threads hands
// the ids of the old order to the undo history: undo puts every record back,
// redo sorts again.
TEST(ApplyOrderTest, UndoAndRedoOfALargeSort) {
    test::TempDir dir;
    std::string text = "Id;Amount\n";
    std::mt19937 rng(41);
    const int n = 300000;
    for (int i = 0; i < n; ++i) text += std::to_string(i) + ";" + std::to_string(rng() % 100000) + "\n";
    test::WriteBytes(dir / "t.csv", text);
    Table table;
    ReadOptions options;
    options.mapFrom = 1;
    ASSERT_EQ(LoadFile(table, (dir / "t.csv").string(), FormatChars{}, options), 2);
    // History is switched on after loading and before the sort, so that the sort is the step Undo
    // takes back.
    table.EnableHistory(true);
    auto ids = [&] {
        std::vector<std::string> out;
        for (const Record& r : table.Records()) out.emplace_back(r.Field(0));
        return out;
    };
    const std::vector<std::string> loaded = ids();
    std::vector<std::string> expected;
    const SortSpec spec = MakeSortSpec({{1, kSortNumeric}}, false);
    // Computed while the table is still in file order; after the sort the positions would name
    // other records.
    for (uint32_t r : ReferenceOrder(table.Records(), spec))
        expected.emplace_back(table.Records()[r].Field(0));
    ASSERT_TRUE(SortTable(table, spec).sorted);
    ASSERT_EQ(ids(), expected);
    // One Undo must take back the whole sort, and one Redo must restore the same order, ties
    // included.
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(ids(), loaded);
    ASSERT_TRUE(table.Redo());
    EXPECT_EQ(ids(), expected);
}

TEST(ApplyOrderTest, RecordsMoveWithTheirTexts) {
    std::vector<Record> records;
    for (const char* v : {"c", "a", "b"}) records.push_back(Record{v});
    // Entry k names the old position of the record that goes to place k: place 0 gets old record
    // 1, "a". Read the other way round, as targets, the list would give "b", "c", "a".
    ApplyOrder(records, {1, 2, 0});
    EXPECT_EQ(records[0][0], "a");
    EXPECT_EQ(records[1][0], "b");
    EXPECT_EQ(records[2][0], "c");
}

}  // namespace
}  // namespace mirelo
