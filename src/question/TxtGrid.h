#pragma once
#include <array>

// Fixed page grids: lines 0..100 by columns 0..100, only 1..100 used. A checked file never needs more.
constexpr int kGridMax = 100;

template <class T>
using TxtGrid = std::array<std::array<T, kGridMax + 1>, kGridMax + 1>;
