#pragma once

// The factory banks A and B, framed: 0x00, "Prophet  Data >", 128 + 128 records of 400 bytes,
// "< Prophet  Data". Generated at build time by tools/factorybanks.
namespace FactoryData
{
constexpr int size = 102431;
extern const unsigned char bytes[size];
} // namespace FactoryData
