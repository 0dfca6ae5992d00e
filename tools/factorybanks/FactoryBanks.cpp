#include "FactoryBanks.h"
#include "DefaultProgram.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace FactoryBanks
{
namespace
{
void setName (Record& r, const std::string& name)
{
    for (int i = 0; i < 16; ++i)
        r[(std::size_t) (184 + i)] = (std::uint8_t) (i < (int) name.size() ? name[(std::size_t) i] : ' ');
}
} // namespace

std::vector<Record> buildAll()
{
    // Interim set: the default program under numbered names until the designed sound set lands.
    std::vector<Record> all;

    for (int bank = 0; bank < 2; ++bank)
    {
        for (int p = 0; p < 128; ++p)
        {
            Record r = DefaultProgram::record;
            char name[32];
            std::snprintf (name, sizeof (name), "Init %c%03d", bank == 0 ? 'A' : 'B', p + 1);
            setName (r, name);
            all.push_back (r);
        }
    }

    return all;
}

std::vector<std::uint8_t> frame (const std::vector<Record>& programs)
{
    static const char head[] = "Prophet  Data >";
    static const char tail[] = "< Prophet  Data";

    std::vector<std::uint8_t> out (1 + 15 + programs.size() * 400 + 15, 0);
    std::memcpy (out.data() + 1, head, 15);

    for (std::size_t i = 0; i < programs.size(); ++i)
        std::memcpy (out.data() + 16 + i * 400, programs[i].data(), 400);

    std::memcpy (out.data() + 16 + programs.size() * 400, tail, 15);
    return out;
}
} // namespace FactoryBanks
