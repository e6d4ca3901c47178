#pragma once

namespace dv {

// The minutes picker's value: whole minutes between 0 and 12 hours, moved in
// steps of an hour or a minute.
namespace MinutesValue {

inline constexpr int kMaximum = 720;

// value + delta, floored at 0; a step that would pass 12 hours is not taken.
inline int step(int value, int delta)
{
    int next = value + delta;
    if (next < 0)
        next = 0;
    return next <= kMaximum ? next : value;
}

} // namespace MinutesValue
} // namespace dv
