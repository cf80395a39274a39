// Cost of the settings file's safety: the nesting check that runs before every parse (on a
// settings-sized file and on the largest one accepted), a load of the shipped settings, and a
// merged, synced save of them.
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QVariantMap shippedSettings() {
    return PropertyList::readFile(KORVALEN_FIXTURES "/../../resources/DefaultSettings.plist")
        .value_or(QVariant())
        .toMap();
}

} // namespace

static void BM_NestingCheckSettingsFile(benchmark::State& state) {
    const QByteArray xml = PropertyList::toXml(shippedSettings());
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::nestingDepth(xml));
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
}
BENCHMARK(BM_NestingCheckSettingsFile);

static void BM_NestingCheckLargestAccepted(benchmark::State& state) {
    QVariantMap many;
    for (int i = 0; many.size() < 60000; ++i)
        many.insert(QStringLiteral("key%1").arg(i), QVariantList{qint64(i), true});
    QByteArray xml = PropertyList::toXml(many);
    xml.truncate(UserDefaults::maximumFileSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::nestingDepth(xml));
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
}
BENCHMARK(BM_NestingCheckLargestAccepted)->Unit(benchmark::kMillisecond);

static void BM_LoadSettings(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Korvalen.plist");
    PropertyList::writeFile(path, shippedSettings());
    for (auto _ : state) {
        UserDefaults defaults(path);
        benchmark::DoNotOptimize(defaults.boolForKey("isShowWidget"));
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

// Each save writes the whole file and syncs it and its folder; the file is read back to merge
// over only when another program changed it.
static void BM_MergedSave(benchmark::State& state) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("Korvalen.plist"));
    const QVariantMap settings = shippedSettings();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        defaults.set(it.key(), it.value());
    qint64 n = 0;
    for (auto _ : state) {
        defaults.set("quitAfterMinutes", ++n);
        benchmark::DoNotOptimize(defaults.synchronize());
    }
}
BENCHMARK(BM_MergedSave)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
