#pragma once
// The modal question the power-saving mode asks before switching a radio off. The widgets layer
// gives the real dialog; tests give scripted answers.

#include <QString>

class ConfirmationAlert {
public:
    static constexpr int firstButtonReturn = 1000;
    static constexpr int secondButtonReturn = 1001;

    virtual ~ConfirmationAlert() = default;
    // Main thread; runs modally (the event loop keeps turning) and returns the pressed button's code.
    virtual int run(const QString& messageText, const QString& informativeText, const QString& firstButton,
                    const QString& secondButton) = 0;
};
