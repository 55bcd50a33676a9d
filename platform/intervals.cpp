/*
 * Holds one process-wide Intervals; reset copies fresh defaults over it.
 */
#include "intervals.h"

namespace kvplatform {

Intervals &intervals()
{
    static Intervals current;
    return current;
}

void resetIntervals()
{
    intervals() = Intervals();
}

} // namespace kvplatform
