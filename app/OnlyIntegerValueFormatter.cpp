/*
 * Scans the text once from left to right for white space, an optional sign, digits and white space
 * again, and beeps when that does not cover the whole text. validate answers Acceptable or
 * Invalid, never Intermediate. Thus " -12 " passes, while "-" and "1 2" are refused.
 */
#include "app/OnlyIntegerValueFormatter.h"

#include "platform/ApplicationService.h"
#include "platform/Platform.h"

OnlyIntegerValueFormatter::OnlyIntegerValueFormatter(std::function<void()> beep, QObject* parent)
    : QValidator(parent)
    , m_beep(std::move(beep)) {}

bool OnlyIntegerValueFormatter::isPartialStringValid(const QString& partialString) const {
    if (partialString.isEmpty())
        return true;
    // White space around the number is skipped, as a scanner with default settings does.
    qsizetype i = 0;
    const qsizetype n = partialString.size();
    while (i < n && partialString[i].isSpace())
        ++i;
    if (i < n && (partialString[i] == '+' || partialString[i] == '-'))
        ++i;
    const qsizetype digitsStart = i;
    // isDigit also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
    while (i < n && partialString[i].isDigit() && partialString[i].unicode() < 128)
        ++i;
    const bool hasDigits = i > digitsStart;
    while (i < n && partialString[i].isSpace())
        ++i;
    if (hasDigits && i == n)
        return true;
    // A beep given at construction takes precedence. Without a shared platform or its application
    // service the refusal is silent.
    if (m_beep)
        m_beep();
    else if (Platform::hasShared() && Platform::shared().application)
        Platform::shared().application->beep();
    return false;
}

QValidator::State OnlyIntegerValueFormatter::validate(QString& input, int&) const {
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
