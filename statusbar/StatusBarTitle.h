#pragma once
// The readings line of the status item: the text pieces of the present power state, in their
// order, and the number formats they use. Pieces read the readings when they run, so a list
// built once serves every later reading.

#include "statusbar/StatusBarPreferences.h"
#include "statusbar/StatusBarSettings.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class StatusBarTitle {
public:
    using BatteryState = StatusBarPreferences::BatteryState;
    // The values the pieces show; absent ones print "---".
    struct Readings {
        double percent = 0;
        std::optional<qint64> amperage = 0;
        std::optional<double> voltage = 0; // V
        std::optional<double> power = 0;
        std::optional<double> temperature = 0;
        QString timeRemaining;
        std::optional<qint64> rate;
        BatteryState state = BatteryState::onBattery;
    };
    using ReadingsSource = std::function<Readings()>;
    // Receives the title composed so far, returns its own piece.
    using Piece = std::function<QString(const QString& soFar)>;
    struct Pieces {
        std::vector<Piece> modificationFunctions;
        Piece showPercentageFunction; // empty when the percentage is not shown
    };

    static Readings readingsOf(const StatusBarPreferences& preferences);

    static Pieces build(const StatusBarSettings::State& settings, BatteryState state, ReadingsSource readings,
                        const QLocale& locale = QLocale());
    // The pieces in order, then the percentage, then `trailingSeparator` if the text is not empty.
    static QString compose(const Pieces& pieces, const QString& trailingSeparator);
    // build and compose for one reading.
    static QString title(const StatusBarSettings::State& settings, const Readings& readings,
                         const QString& trailingSeparator, const QLocale& locale = QLocale());

    // One fraction digit, ties away from zero, on the value's shortest decimal form (so 0.15
    // gives 0.2). nullopt for a value that is not a finite number.
    static std::optional<QString> formatOneDecimal(double value, const QLocale& locale = QLocale());
    // More accurately: two fraction digits cut towards zero (64.07 stays 64.07); otherwise a
    // whole number, ties away from zero.
    static std::optional<QString> formatPercent(double value, bool moreAccurately,
                                                const QLocale& locale = QLocale());
    // Rounds the shortest decimal form of `value` to `maxFraction` digits and drops trailing
    // zeros down to `minFraction`.
    static std::optional<QString> formatDecimal(double value, int minFraction, int maxFraction,
                                                bool roundHalfUp, const QLocale& locale = QLocale());
};
