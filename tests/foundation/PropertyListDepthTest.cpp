/*
 * Builds property lists of a chosen depth, as XML text and as hand-made binary data, and checks
 * that the depth is found from the raw bytes and that parsing refuses what is too deep. The two
 * builders feed both a table of nestingDepth cases and a test of fromData. Refusal has to come
 * before any recursive parse, since tens of thousands of levels could exhaust the stack.
 */
#include "foundation/PropertyList.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray nestedXml(int levels, const char* open = "<array>", const char* close = "</array>") {
    QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < levels; ++i)
        xml += open;
    for (int i = 0; i < levels; ++i)
        xml += close;
    return xml + "</plist>";
}

// A binary list of `levels` arrays, each holding the next; `loop` makes the last hold the first.
QByteArray nestedBinary(int levels, bool loop = false) {
    QByteArray data = "bplist00";
    std::vector<quint32> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets.push_back(quint32(data.size()));
        const bool last = i == levels - 1;
        if (last && !loop) {
            // In the binary format the high half of this byte marks an array and the low half is
            // its count: 0xA0 is empty and needs no reference, 0xA1 holds one.
            data += char(0xA0);
            continue;
        }
        data += char(0xA1);
        // References are object indexes, not offsets, written high byte first. Two bytes reach
        // 65535, enough for the 40000 levels used below.
        const quint16 next = quint16(last ? 0 : i + 1);
        data += char(next >> 8);
        data += char(next & 0xFF);
    }
    const quint64 table = quint64(data.size());
    for (quint32 offset : offsets) {
        char bytes[4];
        qToBigEndian(offset, bytes);
        data.append(bytes, 4);
    }
    // The widths set here must match what was written above: 4-byte offsets, 2-byte references.
    // Then follow the object count, the root's index 0 and the table's start. For three levels the
    // objects sit at 8, 11 and 14 and the table at 15.
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 2;
    qToBigEndian(quint64(levels), trailer.data() + 8);
    qToBigEndian(quint64(0), trailer.data() + 16);
    qToBigEndian(table, trailer.data() + 24);
    return data + trailer;
}

struct DepthCase {
    const char* name;
    QByteArray data;
    std::optional<int> depth;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.name;
}

class PropertyListDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(PropertyListDepth, MeasuredWithoutParsing) {
    EXPECT_EQ(PropertyList::nestingDepth(GetParam().data), GetParam().depth);
}

// A self-closed array adds no level, however many stand side by side, but an empty array in the
// binary form counts, so three give 3. Cutting at 20 bytes ends inside the offset table and loses
// the trailer.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyListDepth,
    ::testing::Values(
        DepthCase{"flatXml", "<plist><string>a</string></plist>", 0},
        DepthCase{"xmlAtTheLimit", nestedXml(512), 512},
        DepthCase{"xmlArraysTooDeep", nestedXml(40000), std::nullopt},
        DepthCase{"xmlDictsTooDeep", nestedXml(40000, "<dict><key>k</key>", "</dict>"), std::nullopt},
        DepthCase{"xmlEmptyContainersDoNotNest",
                  QByteArray("<plist>") + QByteArray("<array/>").repeated(40000) + "</plist>", 0},
        DepthCase{"xmlTagsInCommentsIgnored",
                  "<plist><!-- </array></array> --><array><array/></array></plist>", 1},
        DepthCase{"binaryShallow", nestedBinary(3), 3},
        DepthCase{"binaryTooDeep", nestedBinary(40000), std::nullopt},
        DepthCase{"binaryCycle", nestedBinary(3, true), std::nullopt},
        DepthCase{"binaryTruncated", nestedBinary(3).left(20), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyListNesting, DeepDataIsRefusedAndShallowDataParses) {
    QString error;
    EXPECT_FALSE(PropertyList::fromData(nestedXml(40000), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(PropertyList::fromData(nestedBinary(40000)));
    const auto shallow = PropertyList::fromData(nestedBinary(3));
    ASSERT_TRUE(shallow);
    // The root holds the middle array, whose single element is the empty innermost one.
    EXPECT_EQ(shallow->toList().value(0).toList().size(), 1);
    EXPECT_TRUE(PropertyList::fromData(nestedXml(PropertyList::maximumDepth)));
}

} // namespace
