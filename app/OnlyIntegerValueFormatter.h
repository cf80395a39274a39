#pragma once
// Keeps an integer-only text field free of anything but one whole number with an optional sign;
// a refused edit beeps and the field keeps its previous text. Fields install it as their validator.

#include <QValidator>
#include <functional>

class OnlyIntegerValueFormatter : public QValidator {
    Q_OBJECT
public:
    // `beep` null sounds the platform's beep.
    explicit OnlyIntegerValueFormatter(std::function<void()> beep = nullptr, QObject* parent = nullptr);

    // Whether the text the field would hold after the edit is accepted.
    bool isPartialStringValid(const QString& partialString) const;

    State validate(QString& input, int& pos) const override;

private:
    std::function<void()> m_beep;
};
