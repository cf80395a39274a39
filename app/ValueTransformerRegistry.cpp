#include "app/ValueTransformerRegistry.h"

#include "app/PercentValueTransformer.h"
#include "app/RedColorWarnsChargeBelowVT.h"
#include "app/RemindMeForEach.h"
#include "app/RoundValueTransformer.h"
#include "app/WhenBatteryCapacityLessThen.h"
#include "app/WhenChargeLevelReach.h"
#include "app/WhenPercentLessThanVT.h"

ValueTransformerRegistry& ValueTransformerRegistry::shared() {
    static ValueTransformerRegistry registry;
    return registry;
}

void ValueTransformerRegistry::setValueTransformer(const QString& name,
                                                   std::shared_ptr<const ValueTransformer> transformer) {
    std::lock_guard lock(m_mutex);
    if (!m_transformers.contains(name))
        m_order << name;
    m_transformers[name] = std::move(transformer);
}

std::shared_ptr<const ValueTransformer>
ValueTransformerRegistry::valueTransformer(const QString& name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_transformers.find(name);
    return it == m_transformers.end() ? nullptr : it->second;
}

QStringList ValueTransformerRegistry::registeredNames() const {
    std::lock_guard lock(m_mutex);
    return m_order;
}

void ValueTransformerRegistry::registerLabelTransformers(ValueTransformerRegistry& registry) {
    registry.setValueTransformer("RoundValueTransformer", std::make_shared<RoundValueTransformer>());
    registry.setValueTransformer("PercentValueTransformer", std::make_shared<PercentValueTransformer>());
    registry.setValueTransformer("WhenPercentLessThanVT", std::make_shared<WhenPercentLessThanVT>());
    registry.setValueTransformer("RedColorWarnsChargeBelowVT",
                                 std::make_shared<RedColorWarnsChargeBelowVT>());
    registry.setValueTransformer("WhenBatteryCapacityLessThen",
                                 std::make_shared<WhenBatteryCapacityLessThen>());
    registry.setValueTransformer("RemindMeForEach", std::make_shared<RemindMeForEach>());
    registry.setValueTransformer("WhenChargeLevelReach", std::make_shared<WhenChargeLevelReach>());
}
