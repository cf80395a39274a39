/*
 * Defines the category with debug messages off until a rule enables them.
 */
#include "foundation/Log.h"

Q_LOGGING_CATEGORY(korvalenLog, "korvalen", QtInfoMsg)
