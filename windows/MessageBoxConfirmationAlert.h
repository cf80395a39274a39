#pragma once
// The power-saving mode's confirmation as a warning message box, modal on the main thread.

#include "powersaving/ConfirmationAlert.h"

class MessageBoxConfirmationAlert : public ConfirmationAlert {
public:
    int run(const QString& messageText, const QString& informativeText, const QString& firstButton,
            const QString& secondButton) override;
};
