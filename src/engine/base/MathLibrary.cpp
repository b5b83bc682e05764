// The program's own elementary functions (sine, arctangent, power, ...), in place of the C library's.
// Each platform's C library rounds these a little differently, and a seeded run must give the same
// world on every platform: so the executable defines them itself, for its own code and for the
// libraries it links alike, from IEEE double arithmetic only, which every platform rounds the same.
// Float versions are the double ones rounded once. Accuracy: a few units in the last place of a double.
//
// This file includes no C library header: the definitions below are the declarations. The float
// versions call the internal double functions, never the public names (a C++ library's overloads of
// those for float would lead back to the float version).

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts of 33 bits each: n * part is exact for |n| < 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kHalfPiLow = 6.12323399573676603587e-17;  // pi/2 - kHalfPi
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // exact in 32 bits
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;

double Nan() { return __builtin_nan(""); }
double Infinity() { return __builtin_inf(); }
bool IsNan(double x) { return x != x; }
bool IsInf(double x) { return x == Infinity() || x == -Infinity(); }
double Abs(double x) { return __builtin_fabs(x); }
double Floor(double x) { return __builtin_floor(x); }
double Sqrt(double x) { return __builtin_sqrt(x); }
double Round(double x) { return Floor(x + 0.5); }
double CopySign(double x, double sign) { return __builtin_copysign(x, sign); }

// Horner's rule over coefficients from the highest power down.
template <int N>
double Polynomial(double x, const double (&c)[N]) {
  double sum = c[0];
  for (int i = 1; i < N; ++i) sum = sum * x + c[i];
  return sum;
}

// Taylor coefficients (+-)1/(first + step*k)! for k = 0 .. N-1, highest power first, as Polynomial
// takes them; worked out while compiling, the same on every compiler (IEEE double arithmetic).
template <int N>
struct Coefficients {
  double c[N];
};

template <int N>
constexpr Coefficients<N> FactorialSeries(int first, int step, bool alternating) {
  Coefficients<N> series{};
  for (int k = 0; k < N; ++k) {
    double factorial = 1;
    for (int i = 2; i <= first + step * k; ++i) factorial *= i;
    series.c[N - 1 - k] = (alternating && k % 2 == 1 ? -1.0 : 1.0) / factorial;
  }
  return series;
}

// Coefficients (+-)1/(2k + 1) for k = 0 .. N-1, highest power first: the series of atan and atanh.
template <int N>
constexpr Coefficients<N> OddReciprocalSeries(bool alternating) {
  Coefficients<N> series{};
  for (int k = 0; k < N; ++k) series.c[N - 1 - k] = (alternating && k % 2 == 1 ? -1.0 : 1.0) / (2 * k + 1);
  return series;
}

// sin(r) and cos(r) for |r| <= pi/4, by their Taylor series to r^21 and r^20 (the first neglected term
// is below 1e-24).
constexpr Coefficients<11> kSinSeries = FactorialSeries<11>(1, 2, true);
constexpr Coefficients<11> kCosSeries = FactorialSeries<11>(0, 2, true);

double SinKernel(double r) { return r * Polynomial(r * r, kSinSeries.c); }
double CosKernel(double r) { return Polynomial(r * r, kCosSeries.c); }

// Below this, n = round(x * 2/pi) stays under 2^20 and the three-part pi/2 reduces x exactly; every
// argument a run passes lies far below it, so its results keep the bits recorded runs were made with.
constexpr double kNearReductionLimit = 1.6e6;

// The bits of 2/pi after the binary point, 32 to a word: enough for the largest double's reduction.
constexpr unsigned kTwoOverPiBits[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041,
    0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C,
    0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41,
    0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D,
    0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08,
    0x56033046, 0xFC7B6BAB,
};
constexpr int kTwoOverPiWords = sizeof kTwoOverPiBits / sizeof kTwoOverPiBits[0];

using Bits = unsigned long long;
constexpr Bits kLow32 = 0xffffffffull;

// Bits first .. first + 31 of 2/pi, bit 1 being the first after the binary point (2/pi has none before it).
Bits TwoOverPiWord(int first) {
  const int start = first - 1;  // in the table's stream of bits, from 0
  if (start <= -32) return 0;
  if (start < 0) return kTwoOverPiBits[0] >> -start;
  const int word = start >> 5, shift = start & 31;
  const Bits next = word + 1 < kTwoOverPiWords ? kTwoOverPiBits[word + 1] : 0;
  const Bits pair = Bits(kTwoOverPiBits[word]) << 32 | next;
  return pair >> (32 - shift) & kLow32;
}

// A 192-bit fixed-point number in 32-bit limbs, least significant first.
constexpr int kLimbs = 6;
struct Wide {
  Bits limb[kLimbs] = {};
};

void ShiftLeft(Wide& w, int bits) {
  for (; bits >= 32; bits -= 32) {
    for (int i = kLimbs - 1; i > 0; --i) w.limb[i] = w.limb[i - 1];
    w.limb[0] = 0;
  }
  if (bits == 0) return;
  for (int i = kLimbs - 1; i > 0; --i) w.limb[i] = (w.limb[i] << bits | w.limb[i - 1] >> (32 - bits)) & kLow32;
  w.limb[0] = w.limb[0] << bits & kLow32;
}

void Negate(Wide& w) {
  Bits carry = 1;
  for (Bits& limb : w.limb) {
    const Bits sum = (~limb & kLow32) + carry;
    limb = sum & kLow32;
    carry = sum >> 32;
  }
}

// The product's low 192 bits.
Wide MultiplyLow(Bits mantissa, const Wide& w) {
  const Bits parts[2] = {mantissa & kLow32, mantissa >> 32};
  Wide product;
  for (int i = 0; i < 2; ++i) {
    Bits carry = 0;
    for (int j = 0; i + j < kLimbs; ++j) {
      const Bits sum = parts[i] * w.limb[j] + product.limb[i + j] + carry;
      product.limb[i + j] = sum & kLow32;
      carry = sum >> 32;
    }
  }
  return product;
}

// The fixed-point fraction w / 2^192 (below 1/2, not 0) as hi + lo.
void WideToDouble(Wide w, double& hi, double& lo) {
  int shift = 0;
  while (w.limb[kLimbs - 1] == 0 && shift < 32 * kLimbs) {
    ShiftLeft(w, 32);
    shift += 32;
  }
  while ((w.limb[kLimbs - 1] & 0x80000000ull) == 0 && shift < 32 * kLimbs) {
    ShiftLeft(w, 1);
    ++shift;
  }
  const Bits top = w.limb[5] << 32 | w.limb[4], next = w.limb[3] << 32 | w.limb[2];
  hi = __builtin_ldexp(static_cast<double>(top >> 11), -53 - shift);
  lo = __builtin_ldexp(static_cast<double>((top & 0x7ff) << 42 | next >> 22), -106 - shift);
}

// x = n * pi/2 + r for any finite |x|, by the bits of 2/pi that reach x's own: with x = m * 2^s (m a 53-bit
// whole number), the bits of 2/pi before position s - 1 only add multiples of 4 to x * 2/pi and drop out, and
// the next 192 give the quadrant and a fraction good to 2^-137, where the nearest double to a multiple of
// pi/2 sits at 2^-62 or more from it.
double ReduceHalfPiFar(double x, int& quadrant) {
  int exponent = 0;
  const double fraction = __builtin_frexp(Abs(x), &exponent);  // [0.5, 1)
  const Bits mantissa = static_cast<Bits>(__builtin_ldexp(fraction, 53));
  const int first = exponent - 53 - 1;
  Wide window;
  for (int i = 0; i < kLimbs; ++i) window.limb[kLimbs - 1 - i] = TwoOverPiWord(first + 32 * i);
  Wide product = MultiplyLow(mantissa, window);
  int n = static_cast<int>(product.limb[kLimbs - 1] >> 30);  // the two bits before the binary point
  ShiftLeft(product, 2);
  const bool upper = (product.limb[kLimbs - 1] & 0x80000000ull) != 0;
  if (upper) {  // a fraction from 1/2 on is the next quadrant's, less 1
    Negate(product);
    ++n;
  }
  double hi = 0, lo = 0;
  WideToDouble(product, hi, lo);
  double r = hi * kHalfPi + (hi * kHalfPiLow + lo * kHalfPi);
  if (upper) r = -r;
  if (x < 0) {
    r = -r;
    n = -n;
  }
  quadrant = n & 3;
  return r;
}

// x = n * pi/2 + r with |r| <= about pi/4; returns r and sets the quadrant n mod 4.
double ReduceHalfPi(double x, int& quadrant) {
  if (Abs(x) >= kNearReductionLimit) return ReduceHalfPiFar(x, quadrant);
  const double n = Round(x * kTwoOverPi);
  quadrant = static_cast<int>(static_cast<long long>(n) & 3);
  return ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
}

// sin(n * pi/2 + r) for the quadrant n mod 4; the cosine is the sine a quadrant on.
double SinInQuadrant(double r, int quadrant) {
  switch (quadrant & 3) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}

// Sine alone, or cosine alone, costs one series: a caller that needs both asks SinCos.
double SinOrCos(double x, int quadrantsOn) {
  if (IsNan(x) || IsInf(x)) return Nan();
  int quadrant = 0;
  const double r = ReduceHalfPi(x, quadrant);
  return SinInQuadrant(r, quadrant + quadrantsOn);
}

void SinCos(double x, double& s, double& c) {
  if (IsNan(x) || IsInf(x)) {
    s = c = Nan();
    return;
  }
  int quadrant = 0;
  const double r = ReduceHalfPi(x, quadrant);
  s = SinInQuadrant(r, quadrant);
  c = SinInQuadrant(r, quadrant + 1);
}

// atan(t) for |t| <= tan(pi/8), by its series (the first neglected term is below 1e-20).
constexpr Coefficients<24> kAtanSeries = OddReciprocalSeries<24>(true);

double AtanKernel(double t) { return t * Polynomial(t * t, kAtanSeries.c); }

double Atan(double x) {
  if (IsNan(x)) return x;
  const double a = Abs(x);
  double result;
  if (a > 1) {
    result = kHalfPi - Atan(1 / a);
  } else if (a > 0.41421356237309503) {  // tan(pi/8)
    result = kQuarterPi + AtanKernel((a - 1) / (a + 1));
  } else {
    result = AtanKernel(a);
  }
  return CopySign(result, x);
}

// exp(r) - 1 for |r| <= 0.35, by its Taylor series to r^18.
constexpr Coefficients<18> kExpm1Series = FactorialSeries<18>(1, 1, false);

double Expm1Kernel(double r) { return r * Polynomial(r, kExpm1Series.c); }

double Exp(double x) {
  if (IsNan(x)) return x;
  if (x > 709.782712893384) return Infinity();
  if (x < -745.1332191019412) return 0.0;
  const double n = Round(x / kLn2);
  const double r = (x - n * kLn2Hi) - n * kLn2Lo;
  return __builtin_ldexp(1.0 + Expm1Kernel(r), static_cast<int>(n));
}

double Expm1(double x) { return Abs(x) <= 0.35 ? Expm1Kernel(x) : Exp(x) - 1.0; }

// atanh(s) / s for |s| <= 0.172, by its series to s^24.
constexpr Coefficients<13> kAtanhSeries = OddReciprocalSeries<13>(false);

double Log(double x) {
  if (IsNan(x) || x < 0) return Nan();
  if (x == 0) return -Infinity();
  if (IsInf(x)) return x;
  int exponent = 0;
  double m = __builtin_frexp(x, &exponent);  // [0.5, 1)
  if (m < kSqrtHalf) {
    m *= 2;
    --exponent;
  }
  // log(m) = 2 atanh(s) with s = (m - 1) / (m + 1), |s| <= 0.172.
  const double s = (m - 1) / (m + 1);
  const double logM = 2 * s * Polynomial(s * s, kAtanhSeries.c);
  return exponent * kLn2Hi + (logM + exponent * kLn2Lo);
}

bool IsInteger(double y) { return Floor(y) == y; }
bool IsOddInteger(double y) { return IsInteger(y) && Abs(y) < 9007199254740992.0 && !IsInteger(y / 2); }

// Small whole powers by repeated squaring: exact whenever the result fits in a double (2^-1, (-2)^3).
double PowInteger(double x, int n) {
  double result = 1, square = x;
  for (int k = n < 0 ? -n : n; k > 0; k >>= 1) {
    if (k & 1) result *= square;
    square *= square;
  }
  return n < 0 ? 1 / result : result;
}

double Pow(double x, double y) {
  if (y == 0 || x == 1) return 1.0;
  if (IsNan(x) || IsNan(y)) return Nan();
  if (x == 0) {
    if (y < 0) return IsOddInteger(y) ? CopySign(Infinity(), x) : Infinity();
    return IsOddInteger(y) ? x : 0.0;
  }
  if (IsInf(y)) {
    const double a = Abs(x);
    if (a == 1) return 1.0;
    return (a > 1) == (y > 0) ? Infinity() : 0.0;
  }
  if (IsInf(x)) {
    if (x > 0) return y > 0 ? Infinity() : 0.0;
    const double magnitude = y > 0 ? Infinity() : 0.0;
    return IsOddInteger(y) ? -magnitude : magnitude;
  }
  if (x < 0 && !IsInteger(y)) return Nan();
  if (IsInteger(y) && Abs(y) <= 64) return PowInteger(x, static_cast<int>(y));
  const double magnitude = Exp(y * Log(Abs(x)));
  return x < 0 && IsOddInteger(y) ? -magnitude : magnitude;
}

double Atan2(double y, double x) {
  if (IsNan(x) || IsNan(y)) return Nan();
  if (y == 0) {
    const bool left = x < 0 || (x == 0 && __builtin_signbit(x));
    return left ? CopySign(kPi, y) : y;
  }
  if (x == 0) return CopySign(kHalfPi, y);
  if (IsInf(x) && IsInf(y)) return CopySign(x > 0 ? kQuarterPi : 3 * kQuarterPi, y);
  if (IsInf(x)) return x > 0 ? CopySign(0.0, y) : CopySign(kPi, y);
  if (IsInf(y)) return CopySign(kHalfPi, y);
  const double angle = Atan(Abs(y / x));
  return CopySign(x > 0 ? angle : kPi - angle, y);
}

double Hypot(double x, double y) {
  if (IsInf(x) || IsInf(y)) return Infinity();
  if (IsNan(x) || IsNan(y)) return Nan();
  double a = Abs(x), b = Abs(y);
  if (a < b) {
    const double t = a;
    a = b;
    b = t;
  }
  if (a == 0) return 0.0;
  const double ratio = b / a;
  return a * Sqrt(1 + ratio * ratio);
}

double Tanh(double x) {
  if (IsNan(x)) return x;
  if (Abs(x) > 22) return CopySign(1.0, x);
  const double e = Expm1(2 * Abs(x));
  return CopySign(e / (e + 2), x);
}

double Sin(double x) { return SinOrCos(x, 0); }

double Cos(double x) { return SinOrCos(x, 1); }

double Tan(double x) {
  double s, c;
  SinCos(x, s, c);
  return s / c;
}

double Exp2(double x) {
  if (IsNan(x) || IsInf(x)) return x > 0 || IsNan(x) ? x : 0.0;
  if (x > 1024) return Infinity();
  if (x < -1075) return 0.0;
  const double n = Round(x);
  return __builtin_ldexp(1.0 + Expm1Kernel((x - n) * kLn2), static_cast<int>(n));
}

double Log2(double x) {
  if (IsNan(x) || x <= 0 || IsInf(x)) return Log(x);
  int exponent = 0;
  const double m = __builtin_frexp(x, &exponent);
  return m == 0.5 ? exponent - 1.0 : Log(x) / kLn2;
}

double Log10(double x) { return Log(x) / 2.30258509299404590109e+00; }

double Asin(double x) {
  if (!(Abs(x) <= 1)) return Nan();
  return Atan2(x, Sqrt((1 - x) * (1 + x)));
}

double Acos(double x) {
  if (!(Abs(x) <= 1)) return Nan();
  return Atan2(Sqrt((1 - x) * (1 + x)), x);
}

}  // namespace

extern "C" {

double sin(double x) { return Sin(x); }
double cos(double x) { return Cos(x); }
void sincos(double x, double* s, double* c) { SinCos(x, *s, *c); }
double tan(double x) { return Tan(x); }
double asin(double x) { return Asin(x); }
double acos(double x) { return Acos(x); }
double atan(double x) { return Atan(x); }
double atan2(double y, double x) { return Atan2(y, x); }
double exp(double x) { return Exp(x); }
double exp2(double x) { return Exp2(x); }
double expm1(double x) { return Expm1(x); }
double log(double x) { return Log(x); }
double log2(double x) { return Log2(x); }
double log10(double x) { return Log10(x); }
double pow(double x, double y) { return Pow(x, y); }
double tanh(double x) { return Tanh(x); }
double hypot(double x, double y) { return Hypot(x, y); }

float sinf(float x) { return static_cast<float>(Sin(x)); }
float cosf(float x) { return static_cast<float>(Cos(x)); }
void sincosf(float x, float* s, float* c) {
  double sd, cd;
  SinCos(x, sd, cd);
  *s = static_cast<float>(sd);
  *c = static_cast<float>(cd);
}
float tanf(float x) { return static_cast<float>(Tan(x)); }
float asinf(float x) { return static_cast<float>(Asin(x)); }
float acosf(float x) { return static_cast<float>(Acos(x)); }
float atanf(float x) { return static_cast<float>(Atan(x)); }
float atan2f(float y, float x) { return static_cast<float>(Atan2(y, x)); }
float expf(float x) { return static_cast<float>(Exp(x)); }
float exp2f(float x) { return static_cast<float>(Exp2(x)); }
float expm1f(float x) { return static_cast<float>(Expm1(x)); }
float logf(float x) { return static_cast<float>(Log(x)); }
float log2f(float x) { return static_cast<float>(Log2(x)); }
float log10f(float x) { return static_cast<float>(Log10(x)); }
float powf(float x, float y) { return static_cast<float>(Pow(x, y)); }
float tanhf(float x) { return static_cast<float>(Tanh(x)); }
float hypotf(float x, float y) { return static_cast<float>(Hypot(x, y)); }

}  // extern "C"
