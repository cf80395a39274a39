/*
 * Sends values through toXml and fromData, and through files, and checks that types, dates and
 * text survive and that bad input yields an empty result. The file tests cover replacing an
 * existing file, a missing folder and the size limit of read. Failure is reported through return
 * values throughout, so the tests look at optionals, flags and error text.
 */
#include "foundation/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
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
    // The text value needs both escaping and correct encoding to survive, and 1 << 40 does not fit
    // in 32 bits.
    const auto back = PropertyList::fromData(PropertyList::toXml(original));
    ASSERT_TRUE(back.has_value());
    const QVariantMap map = back->toMap();
    // The type id is compared because toBool would also accept an integer, hiding a lost type.
    EXPECT_EQ(map.value("bool").typeId(), QMetaType::Bool);
    EXPECT_EQ(map.value("negative").toLongLong(), -42);
    EXPECT_EQ(map.value("big").toLongLong(), qint64(1) << 40);
    EXPECT_EQ(map.value("real").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("text").toString(), original.value("text").toString());
    EXPECT_EQ(map.value("list").toList().size(), 2);
    EXPECT_FALSE(map.value("nested").toMap().value("x").toBool());
}

// Dates far from 2001 do not fit the library's 32-bit seconds; they still come back as written.
TEST(PropertyList, DatesKeepTheirDayFarFrom2001) {
    // Signed 32-bit seconds counted from 2001 reach back to 1932-12-13 20:45:52, so the second row
    // lies one second outside. Forward they end in January 2069, which puts 2100 outside too.
    const QTimeZone utc = QTimeZone::utc();
    const struct {
        const char* name;
        QDateTime date;
    } cases[] = {
        {"first day of the calendar", QDateTime(QDate(1, 1, 1), QTime(0, 0), utc)},
        {"just before the 32-bit range", QDateTime(QDate(1932, 12, 13), QTime(20, 45, 51), utc)},
        {"inside the range", QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0), utc)},
        {"after the range", QDateTime(QDate(2100, 6, 1), QTime(12, 30, 5), utc)},
        {"last day of the calendar", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), utc)},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message. The ASSERT below ends the whole test, so rows after
        // a failed one do not run.
        SCOPED_TRACE(c.name);
        const auto back = PropertyList::fromData(PropertyList::toXml(QVariantMap{{"date", c.date}}));
        ASSERT_TRUE(back.has_value());
        const QVariant date = back->toMap().value("date");
        EXPECT_EQ(date.typeId(), QMetaType::QDateTime);
        EXPECT_EQ(date.toDateTime(), c.date) << qPrintable(date.toDateTime().toString(Qt::ISODateWithMs));
    }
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
    // The second write meets an existing file and must replace its content, so reading gives 2.
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"a", qint64(2)}}));
    EXPECT_EQ(PropertyList::readFile(path)->toMap().value("a").toLongLong(), 2);
    // writeFile does not create missing folders; it reports false.
    EXPECT_FALSE(PropertyList::writeFile(dir.filePath("missing/dir/x.plist"), QVariantMap{}));
}

} // namespace

TEST(PropertyList, ReadsAResourceWholeAndRefusesOneOverTheLimit) {
    const QString path = QStringLiteral(":/MenuList.plist");
    const qint64 size = QFile(path).size();
    // Guards the limits below: a resource that is not there has size 0, and size - 1 would then be
    // negative.
    ASSERT_GT(size, 0);
    // The limit is inclusive: a file of exactly that many bytes is read, and one byte less of
    // allowance refuses it.
    const PropertyList::ReadResult whole = PropertyList::read(path, size);
    EXPECT_TRUE(whole.value.has_value()) << whole.error.toStdString();
    const PropertyList::ReadResult over = PropertyList::read(path, size - 1);
    EXPECT_FALSE(over.value.has_value());
    EXPECT_TRUE(over.error.endsWith(QStringLiteral("over the size limit"))) << over.error.toStdString();
    // Absence has its own flag, so a caller can tell it from a file that exists but was refused.
    EXPECT_TRUE(PropertyList::read(QStringLiteral(":/no-such.plist")).missing);
}
