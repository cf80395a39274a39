#pragma once
// Transformers registered by name at start-up, before any preference pane is built; panes bind
// their labels through these names.

#include "app/ValueTransformer.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>

class ValueTransformerRegistry {
public:
    static ValueTransformerRegistry& shared();

    // Replaces any transformer registered under the same name.
    void setValueTransformer(const QString& name, std::shared_ptr<const ValueTransformer> transformer);
    std::shared_ptr<const ValueTransformer> valueTransformer(const QString& name) const;
    QStringList registeredNames() const;

    // The seven label transformers, each under its class name.
    static void registerLabelTransformers(ValueTransformerRegistry& registry);

private:
    mutable std::mutex m_mutex;
    std::map<QString, std::shared_ptr<const ValueTransformer>> m_transformers;
    QStringList m_order;
};
