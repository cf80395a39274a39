#include "foundation/PropertyList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PropertyList, RoundTripKeepsTypes) {
    const QVariantMap original{
        {"bool", true},
        {"negative", qint64(-42)},
        {"big", qint64(1) << 40},
        {"real", 2.5},
        {"text", QString("Zürich \"quoted\" <tag>")},
        {"list", QVariantList{qint64(1), QString("two")}},
        {"nested", QVariantMap{{"x", false}}},
    };
    const auto back = PropertyList::fromData(PropertyList::toXml(original));
    ASSERT_TRUE(back.has_value());
    const QVariantMap map = back->toMap();
    EXPECT_EQ(map.value("bool").typeId(), QMetaType::Bool);
    EXPECT_EQ(map.value("negative").toLongLong(), -42);
    EXPECT_EQ(map.value("big").toLongLong(), qint64(1) << 40);
    EXPECT_EQ(map.value("real").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("text").toString(), original.value("text").toString());
    EXPECT_EQ(map.value("list").toList().size(), 2);
    EXPECT_FALSE(map.value("nested").toMap().value("x").toBool());
}

TEST(PropertyList, RejectsGarbageAndMissingFiles) {
    EXPECT_FALSE(PropertyList::fromData("").has_value());
    EXPECT_FALSE(PropertyList::fromData("<plist><dict><key>a</key>").has_value());
    EXPECT_FALSE(PropertyList::readFile("/nonexistent/file.plist").has_value());
}

TEST(PropertyList, WriteFileReplacesAtomically) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"a", qint64(1)}}));
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"a", qint64(2)}}));
    EXPECT_EQ(PropertyList::readFile(path)->toMap().value("a").toLongLong(), 2);
    EXPECT_FALSE(PropertyList::writeFile(dir.filePath("missing/dir/x.plist"), QVariantMap{}));
}

} // namespace
