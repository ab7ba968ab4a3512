#include "ClassFuncoesNumero.h"

#include <cfenv>
#include <cmath>

double TFuncoesNumero::Arredondar(long double AValue, int Digits, double Delta)
{
    (void)Delta;
    // The power of ten is a single-precision value, as the rounding rule was written against it.
    const float p = std::pow(10.0f, float(Digits));
    const long double scaled = AValue * static_cast<long double>(p);
    const long double rounded = std::nearbyintl(scaled); // default mode: ties to even
    return double(rounded / static_cast<long double>(p));
}
