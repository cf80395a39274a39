#pragma once
// The flight-mode manager's Bluetooth companion. Bluetooth is switched by the flight-mode
// manager itself, so this holds nothing.

class BluetoothManager {};
