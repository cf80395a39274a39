#include "windows/ScreensStoryboard.h"

#include "windows/PlaceholderPage.h"

ScreensStoryboard& ScreensStoryboard::shared() {
    static ScreensStoryboard storyboard;
    return storyboard;
}

const QStringList& ScreensStoryboard::knownIdentifiers() {
    static const QStringList identifiers = {QStringLiteral("BatteryHealthVC"), QStringLiteral("EnergyVC"),
                                            QStringLiteral("SaveBatteryPowerVC"), QStringLiteral("HistoryVC"),
                                            QStringLiteral("DetailsVC")};
    return identifiers;
}

void ScreensStoryboard::registerPage(const QString& identifier, PageFactory factory) {
    m_factories.insert(identifier, std::move(factory));
}

QWidget* ScreensStoryboard::instantiateController(const QString& identifier) const {
    if (const auto found = m_factories.constFind(identifier); found != m_factories.constEnd() && *found)
        return (*found)();
    if (knownIdentifiers().contains(identifier))
        return new PlaceholderPage(identifier);
    return nullptr;
}
