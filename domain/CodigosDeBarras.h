#pragma once

#include "Currency.h"

#include <QString>

#include <cstdint>
#include <optional>

// The two bar codes a shop floor scans, read without the screens that act on them.

// Registration: letters O (production order), L (lot), S (sector), P (process), each followed by its
// number, in any order (O1234L56P7). A letter absent or not followed by a whole number gives 0.
struct TCodigoDeBarrasDoCiclo
{
    int OrdemDeProducao = 0;
    int Lote = 0;
    int Setor = 0;
    int Processo = 0;
    // Whether the reading names an order or a lot at all (a value of 0 included).
    bool ComOrdemOuLote = false;
    [[nodiscard]] bool Valido() const { return OrdemDeProducao > 0 || Lote > 0 || Setor > 0 || Processo > 0; }

    [[nodiscard]] static TCodigoDeBarrasDoCiclo Ler(const QString& Texto);
};

// Produced item: "B" "I" item "V" variation "C" colour "A" finish "G" grade "Q" quantity. The codes are
// whole numbers; the quantity is digits with at most one decimal mark, "." or "," alike, between
// digits ("Q10", "Q2.5", "Q2,5"); it never carries a thousands separator, so "Q1.5.3" or "Q1.000,5"
// is no reading. Decimals beyond the fourth are rounded as any quantity is.
struct TCodigoDeBarrasDoItem
{
    int32_t CodigoItem = 0;
    int32_t CodigoVariacao = 0;
    int32_t CodigoCor = 0;
    int32_t CodigoAcabamento = 0;
    int32_t CodigoGrade = 0;
    Currency Quantidade;

    // nullopt when the text breaks any rule of the format (a number missing, not a number, item or
    // quantity not above 0).
    [[nodiscard]] static std::optional<TCodigoDeBarrasDoItem> Ler(const QString& Texto);
    // The quantity after "Q" by the rule above; false when it breaks it.
    [[nodiscard]] static bool LerQuantidade(const QString& Texto, Currency& Quantidade);
};
