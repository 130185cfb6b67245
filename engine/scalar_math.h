// The engine's own 2^x and short-range sine, one value at a time: the lanes' arithmetic on one
// lane of the chosen instruction set (voice_lanes.cpp), whose exact products give the same bits
// on every target and every system, and no C runtime's speed shows.
#pragma once

namespace ostrel {

// 2^x within 1 ulp for |x| up to about 1000.
double Exp2(double x);
// sin(x) within 1 ulp for |x| up to 0.4 pi (the filter's step angle), without range reduction.
double Sin(double x);

}  // namespace ostrel
