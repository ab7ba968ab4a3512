#pragma once

class TFuncoesNumero
{
public:
    // Rounds to Digits decimals, ties to the even neighbour. Delta has no effect (kept for callers).
    [[nodiscard]] static double Arredondar(long double AValue, int Digits, double Delta = 0.00001);
};
