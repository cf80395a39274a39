#include "app/PreferencesManager.h"
#include "foundation/PropertyList.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

QMetaType::Type storedTypeOf(PreferencesManager::SettingType type) {
    switch (type) {
    case PreferencesManager::SettingType::Bool:
        return QMetaType::Bool;
    case PreferencesManager::SettingType::Integer:
        return QMetaType::LongLong;
    case PreferencesManager::SettingType::Double:
    case PreferencesManager::SettingType::Float:
        return QMetaType::Double;
    case PreferencesManager::SettingType::Text:
        return QMetaType::QString;
    }
    return QMetaType::UnknownType;
}

TEST(DefaultSettingsTest, CoversExactlyTheSettingsEachWithItsType) {
    const auto root = PropertyList::readFile(KORVALEN_SOURCE_DIR "/resources/DefaultSettings.plist");
    ASSERT_TRUE(root.has_value());
    ASSERT_EQ(root->typeId(), QMetaType::QVariantMap);
    const QVariantMap defaults = root->toMap();
    const QStringList keys = defaults.keys();
    const QStringList& settings = PreferencesManager::allKeys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), QSet<QString>(settings.begin(), settings.end()));
    EXPECT_EQ(defaults.size(), 81);
    for (const QString& key : settings) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(defaults.value(key).typeId(), storedTypeOf(*PreferencesManager::typeOf(key)));
    }
}

} // namespace
