#include "platform/sim/SimLoginItemService.h"

bool SimLoginItemService::setEnabled(bool enabled) {
    ++m_sets;
    if (m_failing)
        return false;
    m_enabled = enabled;
    return true;
}
