#pragma once
// A class of the application shell with no state and no behaviour of its own; it stands for the
// system in the interfaces that name it.

class System {};
