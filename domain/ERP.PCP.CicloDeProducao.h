/*
 * Declares TCicloProdutivo, a logged production cycle. It holds plain values (code, dates,
 * sequence, head count, notes, start, end and total time) plus links to a work post, a work
 * centre, a responsible employee, a production order, a batch and an apportionment formula. Each
 * link is a TSubObjeto exposed only through a getter that returns its pointer. Callers therefore
 * change a link by editing the returned object rather than by replacing it.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.Funcionario.h"
#include "ERP.PCP.CentroDeTrabalho.h"
#include "ERP.PCP.FormulaRateioApontamento.h"
#include "ERP.PCP.Lote.h"
#include "ERP.PCP.OrdemDeProducao.h"
#include "ERP.PCP.PostoDeTrabalho.h"

// The cycle being registered, or the summary of a stored one.
class TCicloProdutivo : public TClasseBase
{
public:
    TCicloProdutivo() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] TDateTime DataPrevista() const { return FDataPrevista; }
    [[nodiscard]] TDateTime DataDeExecucao() const { return FDataDeExecucao; }
    [[nodiscard]] TPostoDeTrabalho* PostoDeTrabalho() const { return FPostoDeTrabalho.Get(); }
    [[nodiscard]] TCentroDeTrabalho* CentroDeTrabalho() const { return FCentroDeTrabalho.Get(); }
    [[nodiscard]] TFuncionario* Responsavel() const { return FResponsavel.Get(); }
    [[nodiscard]] int32_t Sequencial() const { return FSequencial; }
    [[nodiscard]] int32_t QuantidadeDePessoas() const { return FQuantidadeDePessoas; }
    [[nodiscard]] TOrdemDeProducao* OrdemDeProducao() const { return FOrdemDeProducao.Get(); }
    [[nodiscard]] TLote* Lote() const { return FLote.Get(); }
    [[nodiscard]] TFormulaRateioApontamento* FormulaDeRateio() const { return FFormulaDeRateio.Get(); }
    [[nodiscard]] const QString& Observacoes() const { return FObservacoes; }
    [[nodiscard]] TDateTime HoraInicio() const { return FHoraInicio; }
    [[nodiscard]] TDateTime HoraTermino() const { return FHoraTermino; }
    [[nodiscard]] TDateTime TempoTotal() const { return FTempoTotal; }

    // Unlike the four out-of-line setters, this and the other inline setters store the value
    // without calling Notify.
    void SetCodigo(int32_t Value) { FCodigo = Value; }
    // Both date setters keep the whole day only.
    void SetDataPrevista(TDateTime Value);
    void SetDataDeExecucao(TDateTime Value);
    void SetSequencial(int32_t Value);
    void SetQuantidadeDePessoas(int32_t Value);
    void SetObservacoes(const QString& Value) { FObservacoes = Value; }
    // The hour and total-time values are stored as given, without truncation, so they keep both
    // their day and time parts.
    void SetHoraInicio(TDateTime Value) { FHoraInicio = Value; }
    void SetHoraTermino(TDateTime Value) { FHoraTermino = Value; }
    void SetTempoTotal(TDateTime Value) { FTempoTotal = Value; }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TCicloProdutivo"); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    TDateTime FDataPrevista = 0;
    TDateTime FDataDeExecucao = 0;
    int32_t FSequencial = 0;
    int32_t FQuantidadeDePessoas = 0;
    QString FObservacoes;
    TDateTime FHoraInicio = 0;
    TDateTime FHoraTermino = 0;
    TDateTime FTempoTotal = 0;
    // The linked objects are reached via Get(), and Assign checks Existe() before touching a
    // source link.
    TSubObjeto<TPostoDeTrabalho> FPostoDeTrabalho;
    TSubObjeto<TCentroDeTrabalho> FCentroDeTrabalho;
    TSubObjeto<TFuncionario> FResponsavel;
    TSubObjeto<TOrdemDeProducao> FOrdemDeProducao;
    TSubObjeto<TLote> FLote;
    TSubObjeto<TFormulaRateioApontamento> FFormulaDeRateio;
};
