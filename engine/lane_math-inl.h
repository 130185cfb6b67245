// Vector tanh, 2^x and a short-range sine for the voice lanes, each within 1 ulp of the true
// value; with a one-lane tag they are the engine's scalar versions too (scalar_math.cpp).
// Included once per SIMD target (Highway's per-target header convention).
#if defined(OSTREL_ENGINE_LANE_MATH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef OSTREL_ENGINE_LANE_MATH_INL_H_
#undef OSTREL_ENGINE_LANE_MATH_INL_H_
#else
#define OSTREL_ENGINE_LANE_MATH_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace ostrel::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Below this |x| an odd polynomial; from it on 1 - 2 / (e^2|x| + 1), where tanh >= 0.5 so the
// subtraction loses nothing.
inline constexpr double kTanhPolynomialEnd = 0.55;
// tanh rounds to exactly 1 from about 19.06 on (2 e^-2x is below half an ulp of 1).
inline constexpr double kTanhRoundsToOne = 19.1;
// Clamping keeps e^2|x| finite.
inline constexpr double kTanhSaturated = 20.0;

// P of tanh(a) = a + a u P(u), u = a^2, fitted to 2^-63 of the result over [0, 0.55^2];
// lowest power first.
inline constexpr double kTanhPolynomial[12] = {
    -0.3333333333333333,    0.1333333333333331,    -0.05396825396822037,   0.021869488534073906,
    -0.0088632354631468,    0.0035921267699626346, -0.001455819097151351,  0.0005899052969492733,
    -0.0002384727248015252, 9.455133052924858e-05, -3.372080112046316e-05, 7.874274345344419e-06};

// Q of e^r - 1 = r + r^2 (1/2 + r Q(r)): 1/3! to 1/16!, lowest power first.
inline constexpr double kExpTail[14] = {1.0 / 6.0,
                                        1.0 / 24.0,
                                        1.0 / 120.0,
                                        1.0 / 720.0,
                                        1.0 / 5040.0,
                                        1.0 / 40320.0,
                                        1.0 / 362880.0,
                                        1.0 / 3628800.0,
                                        1.0 / 39916800.0,
                                        1.0 / 479001600.0,
                                        1.0 / 6227020800.0,
                                        1.0 / 87178291200.0,
                                        1.0 / 1307674368000.0,
                                        1.0 / 20922789888000.0};

// R of sin(x) = x - x^3/6 + x^5 R(x^2): 1/5! to 1/21!, alternating, lowest power first. Up to
// 0.4 pi the first term left out, x^23/23!, is below 2^-66 of the result.
inline constexpr double kSinTail[9] = {1.0 / 120.0,
                                       -1.0 / 5040.0,
                                       1.0 / 362880.0,
                                       -1.0 / 39916800.0,
                                       1.0 / 6227020800.0,
                                       -1.0 / 1307674368000.0,
                                       1.0 / 355687428096000.0,
                                       -1.0 / 121645100408832000.0,
                                       1.0 / 51090942171709440000.0};
// -1/6 as a double and the part beyond it.
inline constexpr double kMinusSixthHi = -0.16666666666666666;
inline constexpr double kMinusSixthLo = -9.25185853854297e-18;

// c[First] + c[First+1] x + ... + c[First+Count-1] x^(Count-1) by Estrin's scheme: the halves
// are independent, so the chain is about log2(Count) multiply-adds long instead of Count.
template <size_t First, size_t Count, size_t N, class D, class V = hn::Vec<D>>
HWY_INLINE V Estrin(D d, V x, V x2, const double (&c)[N]) {
  if constexpr (Count == 1) {
    return hn::Set(d, c[First]);
  } else if constexpr (Count == 2) {
    return hn::Add(hn::Set(d, c[First]), hn::Mul(hn::Set(d, c[First + 1]), x));
  } else {
    // Split at the largest power of two below Count: lo + x^half hi.
    constexpr size_t half = Count > 8 ? 8 : (Count > 4 ? 4 : 2);
    V power = x2;  // x^2
    if constexpr (half >= 4) power = hn::Mul(power, power);
    if constexpr (half >= 8) power = hn::Mul(power, power);
    const V lo = Estrin<First, half>(d, x, x2, c);
    const V hi = Estrin<First + half, Count - half>(d, x, x2, c);
    return hn::Add(lo, hn::Mul(power, hi));
  }
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE V TanhPolynomial(D d, V a) {
  const V u = hn::Mul(a, a);
  const V p = Estrin<0, 12>(d, u, hn::Mul(u, u), kTanhPolynomial);
  return hn::Add(a, hn::Mul(a, hn::Mul(u, p)));
}

// Splits v into a high half of 26 bits and the exact rest (Veltkamp).
template <class D, class V = hn::Vec<D>>
HWY_INLINE void Split(D d, V v, V& hi, V& lo) {
  const V c = hn::Mul(hn::Set(d, 134217729.0), v);  // 2^27 + 1
  hi = hn::Sub(c, hn::Sub(c, v));
  lo = hn::Sub(v, hi);
}

// a x b - product exactly, for product = a x b rounded: one fused multiply-subtract where the
// target has it, else Dekker's sum of the halves' products. Both give the same exact value,
// so every target computes the same result.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V ProductError(D d, V a, V b, V product) {
#if HWY_NATIVE_FMA
  (void)d;
  return hn::MulSub(a, b, product);
#else
  V aHi, aLo, bHi, bLo;
  Split(d, a, aHi, aLo);
  Split(d, b, bHi, bLo);
  return hn::Add(
      hn::Add(hn::Add(hn::Sub(hn::Mul(aHi, bHi), product), hn::Mul(aHi, bLo)), hn::Mul(aLo, bHi)),
      hn::Mul(aLo, bLo));
#endif
}

// tanh(a) for a in [0.55, 20]: 1 - 2 / (e^2a + 1) with e^2a, the sum and the quotient each
// carried as a double-double, so only the last rounding is left.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V TanhExponential(D d, V a) {
  const hn::RebindToUnsigned<D> du;
  const V x = hn::Add(a, a);
  // x = k ln2 + r, k integral; ln2Hi has 32 bits, so k ln2Hi and x - k ln2Hi are exact.
  const V magic = hn::Set(d, 6755399441055744.0);  // 1.5 x 2^52: adding it rounds to integer
  const V shifted = hn::Add(hn::Mul(x, hn::Set(d, 1.4426950408889634)), magic);
  const V k = hn::Sub(shifted, magic);
  const V rHi = hn::Sub(x, hn::Mul(k, hn::Set(d, 6.93147180369123816490e-01)));
  const V rLo = hn::Neg(hn::Mul(k, hn::Set(d, 1.90821492927058770002e-10)));
  // e^rHi - 1 by its Taylor series to r^16 (|r| <= ln2 / 2: the rest is below 2^-60), with r
  // itself added last so the rounding of the small tail hardly counts.
  const V r2 = hn::Mul(rHi, rHi);
  const V tail = Estrin<0, 14>(d, rHi, r2, kExpTail);
  const V em1 = hn::Add(rHi, hn::Mul(r2, hn::Add(hn::Set(d, 0.5), hn::Mul(rHi, tail))));
  // s = 1 + em1 as hi + lo, then e^(rHi + rLo) = s (1 + rLo) to first order.
  const V one = hn::Set(d, 1.0);
  V sHi = hn::Add(one, em1);
  V sLo = hn::Sub(em1, hn::Sub(sHi, one));
  sLo = hn::Add(sLo, hn::Mul(rLo, sHi));
  // Scale by 2^k: the low bits of k + 1.5 x 2^52 are k (0 <= k < 64 here), so adding the
  // exponent bias and shifting them into place builds 2^k.
  const auto exponent =
      hn::ShiftLeft<52>(hn::Add(hn::BitCast(du, shifted), hn::Set(du, uint64_t{1023})));
  const V scale = hn::BitCast(d, exponent);
  const V eHi = hn::Mul(sHi, scale);
  const V eLo = hn::Mul(sLo, scale);
  // den = e + 1 (e >= 3, so the fast two-sum is exact).
  const V denHi = hn::Add(eHi, one);
  const V denLo = hn::Add(hn::Sub(one, hn::Sub(denHi, eHi)), eLo);
  // q = 2 / den: qHi rounded, qLo from the exact residual 2 - qHi denHi.
  const V two = hn::Set(d, 2.0);
  const V qHi = hn::Div(two, denHi);
  const V product = hn::Mul(qHi, denHi);
  const V productErr = ProductError(d, qHi, denHi, product);
  const V residual = hn::Sub(hn::Sub(hn::Sub(two, product), productErr), hn::Mul(qHi, denLo));
  // residual / denHi; 1 / denHi is qHi / 2 to within an ulp, plenty for the low part.
  const V qLo = hn::Mul(residual, hn::Mul(qHi, hn::Set(d, 0.5)));
  // 1 - q: t is 1 - qHi rounded, e what the rounding lost (exact, as 1 >= qHi).
  const V t = hn::Sub(one, qHi);
  const V e = hn::Sub(hn::Sub(one, t), qHi);
  return hn::Add(t, hn::Sub(e, qLo));
}

// 2^x for |x| up to about 1000, within 1 ulp: x = k + f with |f| <= 1/2, f ln2 as an exact
// product plus the part of ln2 beyond a double, then e^(f ln2) as 1 + (t + t^2 (1/2 + t Q)).
template <class D, class V = hn::Vec<D>>
HWY_INLINE V Exp2(D d, V x) {
  const hn::RebindToUnsigned<D> du;
  const V magic = hn::Set(d, 6755399441055744.0);  // 1.5 x 2^52: adding it rounds to integer
  const V shifted = hn::Add(x, magic);
  const V k = hn::Sub(shifted, magic);
  const V f = hn::Sub(x, k);  // exact
  const V ln2 = hn::Set(d, 0.6931471805599453);
  const V tHi = hn::Mul(f, ln2);
  const V tLo =
      hn::Add(ProductError(d, f, ln2, tHi), hn::Mul(f, hn::Set(d, 2.3190468138462996e-17)));
  const V t2 = hn::Mul(tHi, tHi);
  const V tail = Estrin<0, 14>(d, tHi, t2, kExpTail);
  const V em1 = hn::Add(tHi, hn::Mul(t2, hn::Add(hn::Set(d, 0.5), hn::Mul(tHi, tail))));
  const V one = hn::Set(d, 1.0);
  const V sHi = hn::Add(one, em1);
  // 1 + em1 lost (em1 - (sHi - 1)) exactly: |em1| < 1.
  const V sLo = hn::Add(hn::Sub(em1, hn::Sub(sHi, one)), hn::Mul(tLo, sHi));
  const auto exponent =
      hn::ShiftLeft<52>(hn::Add(hn::BitCast(du, shifted), hn::Set(du, uint64_t{1023})));
  return hn::Mul(hn::Add(sHi, sLo), hn::BitCast(d, exponent));
}

// sin(x) for |x| up to 0.4 pi (no range reduction), within 1 ulp: x - x^3/6 carried as a
// double-double, since x^3/6 is up to a third of the result; the smaller tail x^5 R(x^2) in
// plain doubles.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V SinShort(D d, V x) {
  const V u = hn::Mul(x, x);
  const V uLo = ProductError(d, x, x, u);
  const V x3 = hn::Mul(u, x);
  const V x3Lo = hn::Add(ProductError(d, u, x, x3), hn::Mul(uLo, x));
  const V sixth = hn::Set(d, kMinusSixthHi);
  const V aHi = hn::Mul(x3, sixth);
  const V aLo =
      hn::Add(hn::Add(ProductError(d, x3, sixth, aHi), hn::Mul(x3, hn::Set(d, kMinusSixthLo))),
              hn::Mul(x3Lo, sixth));
  const V tail = hn::Mul(hn::Mul(x3, u), Estrin<0, 9>(d, u, hn::Mul(u, u), kSinTail));
  // x + aHi as sHi + sLo exactly (|x| > |aHi|).
  const V sHi = hn::Add(x, aHi);
  const V sLo = hn::Sub(aHi, hn::Sub(sHi, x));
  return hn::Add(sHi, hn::Add(sLo, hn::Add(aLo, tail)));
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE V Tanh(D d, V x) {
  const V a = hn::Min(hn::Abs(x), hn::Set(d, kTanhSaturated));
  const auto small = hn::Lt(a, hn::Set(d, kTanhPolynomialEnd));
  V r;
  if (hn::AllTrue(d, hn::Ge(a, hn::Set(d, kTanhRoundsToOne)))) {
    r = hn::Set(d, 1.0);
  } else if (hn::AllTrue(d, small)) {
    r = TanhPolynomial(d, a);
  } else if (hn::AllFalse(d, small)) {
    r = TanhExponential(d, a);
  } else {
    r = hn::IfThenElse(small, TanhPolynomial(d, a),
                       TanhExponential(d, hn::Max(a, hn::Set(d, kTanhPolynomialEnd))));
  }
  return hn::CopySign(r, x);
}

}  // namespace ostrel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggle
