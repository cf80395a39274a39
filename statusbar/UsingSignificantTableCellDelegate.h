#pragma once
// Told by an application-list cell that its quit button was pressed for the entry it shows.

#include "app/ApplicationItem.h"

#include <optional>

class UsingSignificantTableCellDelegate {
public:
    virtual ~UsingSignificantTableCellDelegate() = default;
    virtual void quitApplication(const std::optional<ApplicationItem>& application) = 0;
};
