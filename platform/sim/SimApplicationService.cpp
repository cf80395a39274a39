#include "platform/sim/SimApplicationService.h"

void SimApplicationService::setActivationPolicy(ActivationPolicy policy) {
    m_policy = policy;
    ++m_policyChanges;
}
