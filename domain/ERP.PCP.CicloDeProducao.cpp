/*
 * Implements the production-cycle record. The planned and executed date setters cut their value to
 * the whole day before storing it, and the numeric setters announce each change through Notify.
 * Assign copies every scalar field into another TCicloProdutivo, then copies each linked
 * sub-object that exists into the target's own one. The property table is built once on top of the
 * base class table.
 */
#include "ERP.PCP.CicloDeProducao.h"

#include <cmath>

namespace {
// The whole-day part: the time of day is dropped.
TDateTime ParteDoDia(TDateTime Value)
{
    // std::trunc drops the fraction, so 45000.75 becomes 45000.0; it rounds toward zero, so -1.25
    // becomes -1.0.
    return std::trunc(double(Value));
}
} // namespace

void TCicloProdutivo::SetDataPrevista(TDateTime Value)
{
    FDataPrevista = ParteDoDia(Value);
    // The field is written before Notify, so anything that reads DataPrevista while handling the
    // notice sees the truncated value.
    Notify(QStringLiteral("DataPrevista"));
}

void TCicloProdutivo::SetDataDeExecucao(TDateTime Value)
{
    FDataDeExecucao = ParteDoDia(Value);
    Notify(QStringLiteral("DataDeExecucao"));
}

void TCicloProdutivo::SetSequencial(int32_t Value)
{
    FSequencial = Value;
    Notify(QStringLiteral("Sequencial"));
}

void TCicloProdutivo::SetQuantidadeDePessoas(int32_t Value)
{
    FQuantidadeDePessoas = Value;
    Notify(QStringLiteral("QuantidadeDePessoas"));
}

void TCicloProdutivo::Assign(TClasseBase* AObj) const
{
    auto* target = AssignTarget<TCicloProdutivo>(AObj);
    // Codigo and the Observacoes, Hora and TempoTotal fields are written directly; their setters
    // are inline and do not notify either, so the effect is the same. The dates go through the
    // setters and are truncated again, which changes nothing for values that already passed
    // through them.
    target->FCodigo = FCodigo;
    target->SetDataPrevista(FDataPrevista);
    target->SetDataDeExecucao(FDataDeExecucao);
    target->SetSequencial(FSequencial);
    target->SetQuantidadeDePessoas(FQuantidadeDePessoas);
    target->FObservacoes = FObservacoes;
    target->FHoraInicio = FHoraInicio;
    target->FHoraTermino = FHoraTermino;
    target->FTempoTotal = FTempoTotal;
    // Each link is copied only when the source has it; otherwise the target's own sub-object is
    // left untouched, not cleared.
    if (FPostoDeTrabalho.Existe())
        FPostoDeTrabalho.Get()->Assign(target->PostoDeTrabalho());
    if (FCentroDeTrabalho.Existe())
        FCentroDeTrabalho.Get()->Assign(target->CentroDeTrabalho());
    if (FResponsavel.Existe())
        FResponsavel.Get()->Assign(target->Responsavel());
    if (FOrdemDeProducao.Existe())
        FOrdemDeProducao.Get()->Assign(target->OrdemDeProducao());
    if (FLote.Existe())
        FLote.Get()->Assign(target->Lote());
    if (FFormulaDeRateio.Existe())
        FFormulaDeRateio.Get()->Assign(target->FormulaDeRateio());
}

const TPropertyTable& TCicloProdutivo::TabelaDePropriedades()
{
    using T = TCicloProdutivo;
    // Built once on first call as a function-local static and chained to the base table. The
    // Object entries take only a getter, so those links can be read through the table but not
    // replaced.
    static const TPropertyTable table =
        TPropertyTableBuilder<T>(&TClasseBase::TabelaDePropriedades())
            .Integer("Codigo", &T::Codigo, &T::SetCodigo)
            .Date("DataPrevista", &T::DataPrevista, &T::SetDataPrevista)
            .Date("DataDeExecucao", &T::DataDeExecucao, &T::SetDataDeExecucao)
            .Object("PostoDeTrabalho", &T::PostoDeTrabalho)
            .Object("CentroDeTrabalho", &T::CentroDeTrabalho)
            .Object("Responsavel", &T::Responsavel)
            .Integer("Sequencial", &T::Sequencial, &T::SetSequencial)
            .Integer("QuantidadeDePessoas", &T::QuantidadeDePessoas, &T::SetQuantidadeDePessoas)
            .Object("OrdemDeProducao", &T::OrdemDeProducao)
            .Object("Lote", &T::Lote)
            .Object("FormulaDeRateio", &T::FormulaDeRateio)
            .Text("Observacoes", &T::Observacoes, &T::SetObservacoes)
            .Date("HoraInicio", &T::HoraInicio, &T::SetHoraInicio)
            .Date("HoraTermino", &T::HoraTermino, &T::SetHoraTermino)
            .Date("TempoTotal", &T::TempoTotal, &T::SetTempoTotal)
            .Build();
    return table;
}
