#pragma once

#include <vector>

/** The first `length` outputs of a mono block that takes double* samples in place, for a unit impulse. */
template <typename Block>
std::vector<double> impulseResponse (Block& block, int length)
{
    std::vector<double> out;
    out.reserve ((size_t) length);

    for (int i = 0; i < length; ++i)
    {
        double x = i == 0 ? 1.0 : 0.0;
        block.processSample (&x);
        out.push_back (x);
    }

    return out;
}
