#pragma once
// The colour of an application's power figure on the pages that list applications.

enum class PowerColorHelper { green, orange, red };

// Below 0.5 green, below 3 orange, otherwise red.
constexpr PowerColorHelper powerColorHelper(double power) {
    return power < 0.5 ? PowerColorHelper::green
           : power < 3 ? PowerColorHelper::orange
                       : PowerColorHelper::red;
}
