#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace FactoryBanks
{
using Record = std::array<std::uint8_t, 400>;

// The 256 factory programs, bank A's 128 first, then bank B's.
std::vector<Record> buildAll();

// What is wrong with a set of programs (count, names, ranges, category, unused bytes); empty
// when nothing is.
std::vector<std::string> check (const std::vector<Record>& programs);

// The framed factory data image (102,431 bytes).
std::vector<std::uint8_t> frame (const std::vector<Record>& programs);
} // namespace FactoryBanks
