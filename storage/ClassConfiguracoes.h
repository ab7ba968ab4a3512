#pragma once

#include <QString>

// Device options of the cycle registration and of two lookups, held for the whole run and kept in
// the settings file.
class TConfiguracoes
{
public:
    TConfiguracoes() = delete;

    enum TTipoDeApontamentoComPosto
    {
        tapApontarPeloSetorDoPosto,
        tapApontaPorProcessoDoSetorDoPosto,
    };
    enum TTipoFiltragemDeOP
    {
        fopCodigoEDescricao,
        fopCodigoDoLote,
        fopReferenciaDoLote,
    };

    class TCadastroDeCiclo
    {
    public:
        bool MostrarCampoPostoDeTrabalho = false;
        TTipoDeApontamentoComPosto TipoDeApontamentoComPosto = tapApontarPeloSetorDoPosto;
    };
    class TConsultaOP
    {
    public:
        TTipoFiltragemDeOP TipoDeFiltragem = fopCodigoEDescricao;
    };
    class TConsultaCentroDeTrabalho
    {
    public:
        int CodigoDoUnicoCentroDisponivel = 0;
        bool PermitirSetorComoCentroDeTrabalho = false;
        bool PermitirProcessoComoCentroDeTrabalho = false;
    };

    [[nodiscard]] static TCadastroDeCiclo& CadastroDeCiclo();
    [[nodiscard]] static TConsultaOP& ConsultaOP();
    [[nodiscard]] static TConsultaCentroDeTrabalho& ConsultaCentroDeTrabalho();

    static void Carregar();
    static void Gravar();

    // Value names as stored; a name that matches no value reads as the first one.
    [[nodiscard]] static QString NomeDoValor(TTipoDeApontamentoComPosto valor);
    [[nodiscard]] static QString NomeDoValor(TTipoFiltragemDeOP valor);
    [[nodiscard]] static TTipoDeApontamentoComPosto TipoDeApontamentoComPostoDoNome(const QString& nome);
    [[nodiscard]] static TTipoFiltragemDeOP TipoFiltragemDeOPDoNome(const QString& nome);
};
