/*
 * Builds the menu-bar text in two stages. build turns the settings into a list of small functions,
 * one for each piece that is switched on, and compose runs them in order, passing each the text so
 * far so that it can decide on a leading space. Settings and state are fixed when build runs,
 * while readings are fetched each time a piece runs, so new readings need only another compose but
 * a new state needs another build. The number formatting works on decimal digit strings to control
 * the rounding exactly.
 */
#include "statusbar/StatusBarTitle.h"

#include "foundation/Localization.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {
// Only a piece with text before it gets a space, so switching off the first pieces leaves no gap
// at the front.
QString separator(const QString& soFar) {
    return soFar.isEmpty() ? QString() : QStringLiteral(" ");
}

// "%.1f" as C's printf gives it: exact binary value, ties to even, always a point.
QString printfOneDecimal(double value) {
    // The largest double has 309 digits before the point; with sign, point and one decimal that is
    // 312 characters, so the buffer cannot run out.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// Adds one to a string of decimal digits; may grow it by a digit.
void incrementDigits(std::string& digits) {
    // Carries from the right: "129" becomes "130", and "99" runs through the loop to become "100".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}
} // namespace

// Rounds the shortest decimal text that identifies the double, not its binary value. 0.15 is
// stored slightly below 0.15, yet with one decimal and roundHalfUp it gives 0.2, because the
// digits seen are "15". Without roundHalfUp the surplus digits are cut off.
std::optional<QString> StatusBarTitle::formatDecimal(double value, int minFraction, int maxFraction,
                                                     bool roundHalfUp, const QLocale& locale) {
    if (!std::isfinite(value))
        return std::nullopt;
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                      std::chars_format::scientific);
    const std::string scientific(buffer.data(), result.ptr);
    // "d.ddde±x": the digits and the position of the decimal point among them.
    const size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // For 12.34 the text is "1.234e+01": the digits are "1234" and the point comes after 1 + 1 = 2
    // of them.
    const int pointAt = std::stoi(scientific.substr(e + 1)) + 1;

    std::string whole;
    std::string fraction;
    // The three cases are a point before the digits (0.05: "5" with -1 gives the fraction "05"),
    // after them (1200: "12" with 4 gives "1200") and among them.
    if (pointAt <= 0) {
        whole = "0";
        fraction = std::string(size_t(-pointAt), '0') + digits;
    } else if (pointAt >= int(digits.size())) {
        whole = digits + std::string(size_t(pointAt) - digits.size(), '0');
    } else {
        whole = digits.substr(0, size_t(pointAt));
        fraction = digits.substr(size_t(pointAt));
    }
    // Decided before the resize below, which cuts off the digit being tested; that resize also
    // pads a short fraction with zeros.
    const bool roundUp =
        roundHalfUp && int(fraction.size()) > maxFraction && fraction[size_t(maxFraction)] >= '5';
    fraction.resize(size_t(maxFraction), '0');
    std::string kept = whole + fraction;
    if (roundUp)
        incrementDigits(kept);
    // Split from the right, because the carry can lengthen the string: 9.96 to one decimal keeps
    // "99", which becomes "100" and splits into "10" and "0".
    whole = kept.substr(0, kept.size() - size_t(maxFraction));
    fraction = kept.substr(kept.size() - size_t(maxFraction));
    while (int(fraction.size()) > minFraction && fraction.back() == '0')
        fraction.pop_back();
    const size_t firstDigit = whole.find_first_not_of('0');
    whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);

    // Tested on the rounded digits, so -0.04 to one decimal gives 0.0 without a minus sign.
    const bool isZero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    QString text = QString::fromStdString(whole);
    if (!fraction.empty())
        text += locale.decimalPoint() + QString::fromStdString(fraction);
    if (value < 0 && !isZero)
        text.prepend(locale.negativeSign());
    return text;
}

std::optional<QString> StatusBarTitle::formatOneDecimal(double value, const QLocale& locale) {
    return formatDecimal(value, 1, 1, true, locale);
}

std::optional<QString> StatusBarTitle::formatPercent(double value, bool moreAccurately,
                                                     const QLocale& locale) {
    // The accurate form truncates, so 99.996 stays at 99.99 and does not read as full; the short
    // form rounds, so 99.5 becomes 100.
    return moreAccurately ? formatDecimal(value, 2, 2, false, locale)
                          : formatDecimal(value, 0, 0, true, locale);
}

StatusBarTitle::Readings StatusBarTitle::readingsOf(const StatusBarPreferences& p) {
    // Filled by position, so the order must stay that of the fields in Readings.
    return {p.currentPercent(),     p.currentAmperage(),      p.currentVoltage(), p.currentPower(),
            p.currentTemperature(), p.currentTimeRemaining(), p.currentRate(),    p.currentState()};
}

StatusBarTitle::Pieces StatusBarTitle::build(const StatusBarSettings::State& settings, BatteryState state,
                                             ReadingsSource readings, const QLocale& locale) {
    Pieces pieces;
    auto& list = pieces.modificationFunctions;
    if (settings.isShowTemperature) {
        const bool celsius = settings.isCelsius;
        // This piece can only be the first in the list, so it ignores the text so far and adds no
        // separator.
        list.push_back([readings, celsius](const QString&) {
            const std::optional<double> t = readings().temperature;
            const QString unit = celsius ? QStringLiteral("℃") : QStringLiteral("℉");
            if (!t)
                return QStringLiteral("---") + unit;
            // The reading is in Celsius: 30 becomes 30 * 1.8 + 32 = 86 in Fahrenheit.
            return printfOneDecimal(celsius ? *t : *t * 1.8 + 32) + unit;
        });
    }
    // Makes a piece for any optional double field of Readings. An absent or non-finite value
    // prints "---" before the unit. Only the unit's pointer is kept, so it must outlive the
    // pieces, as a string literal does.
    const auto decimalPiece = [readings, locale](std::optional<double> Readings::*field, const char* unit) {
        return [readings, locale, field, unit](const QString& soFar) {
            const std::optional<double> value = readings().*field;
            const std::optional<QString> text = value ? formatOneDecimal(*value, locale) : std::nullopt;
            return separator(soFar) + text.value_or(QStringLiteral("---")) + QLatin1String(unit);
        };
    };
    if (settings.isShowWattage)
        list.push_back(decimalPiece(&Readings::power, "W"));
    if (settings.isShowVoltage)
        list.push_back(decimalPiece(&Readings::voltage, "V"));
    if (settings.isShowAmperage) {
        list.push_back([readings](const QString& soFar) {
            const std::optional<qint64> mA = readings().amperage;
            return separator(soFar) + (mA ? QString::number(*mA) : QStringLiteral("---")) + "mA";
        });
    }
    if (settings.isShowTimeRemaining)
        list.push_back(
            [readings](const QString& soFar) { return separator(soFar) + readings().timeRemaining; });
    if (state == BatteryState::fullyCharged && settings.isShowWord)
        list.push_back([](const QString& soFar) { return separator(soFar) + Localization::text("Charged"); });
    if (state != BatteryState::fullyCharged && settings.isShowRate) {
        list.push_back([readings](const QString& soFar) {
            const std::optional<qint64> rate = readings().rate;
            return separator(soFar) + (rate ? QString::number(*rate) : QStringLiteral("---")) + "%/h";
        });
    }

    // showPercentageFunction stays empty in this case, which compose tests for before calling it.
    if (!settings.isShowPercentage)
        return pieces;
    const bool accurately = settings.isMoreAccurately;
    const Piece plain = [readings, accurately, locale](const QString& soFar) {
        // Without a battery the percentage is NaN, formatPercent returns nullopt and the piece
        // reads "---%".
        return separator(soFar) +
               formatPercent(readings().percent, accurately, locale).value_or(QStringLiteral("---")) + "%";
    };
    if (state != BatteryState::fullyCharged && settings.isShowPercentageWhenLess) {
        const double threshold = settings.whenPercentLessThan;
        pieces.showPercentageFunction = [plain, readings, threshold](const QString& soFar) {
            // The unrounded percentage is compared: with a threshold of 20, a charge of 20.3 on
            // battery is hidden although it would print as 20%. NaN fails both comparisons and is
            // hidden as well.
            const Readings r = readings();
            // On battery the threshold itself still shows the percentage; while charging it does not.
            const bool show = r.state == BatteryState::onBattery  ? threshold >= r.percent
                              : r.state == BatteryState::charging ? threshold > r.percent
                                                                  : false;
            // The separator is made inside plain, so a hidden percentage leaves no stray space.
            return show ? plain(soFar) : QString();
        };
    } else {
        pieces.showPercentageFunction = plain;
    }
    return pieces;
}

QString StatusBarTitle::compose(const Pieces& pieces, const QString& trailingSeparator) {
    QString text;
    for (const Piece& piece : pieces.modificationFunctions)
        text += piece(text);
    // Runs after the list, so the percentage comes last in the text.
    if (pieces.showPercentageFunction)
        text += pieces.showPercentageFunction(text);
    if (!text.isEmpty())
        text += trailingSeparator;
    return text;
}

QString StatusBarTitle::title(const StatusBarSettings::State& settings, const Readings& readings,
                              const QString& trailingSeparator, const QLocale& locale) {
    // The fixed readings are wrapped in a function, so the pieces all see the same values.
    return compose(build(
                       settings, readings.state, [readings] { return readings; }, locale),
                   trailingSeparator);
}
