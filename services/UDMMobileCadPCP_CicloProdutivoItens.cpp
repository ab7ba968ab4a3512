// Produced items: finding, adding and merging them, their planned quantities and forecasts.
#include "UDMMobileCadPCP_CicloProdutivo.h"

#include "CicloProdutivoAuxiliares.h"
#include "UDMMobileCadPCP_CicloProdutivoTempos.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassFuncoesData.h>
#include <ClassFuncoesNumero.h>
#include <ClassUtil_SQL.h>
#include <ERP.Item.h>
#include <ERP.PCP.AjusteDeMaquina.h>
#include <ERP.PCP.CentroDeTrabalho.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <ERP.PCP.MotivoAjusteDeMaquina.h>
#include <ServerConnection.h>

#include <QStringList>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

using CicloAux::Editando;
using CicloAux::Num;
using CicloAux::PecasPrevistasMetodo;

} // namespace

// Joins one equality per key column with " and ", the process first only when ComProcesso; for
// item 12, variation 3 and the other codes 0 without process it reads "ITEM_APONT = 12 and
// VARIACAO_APONT = 3 and COR_APONT = 0 and ACABAMENTO_APONT = 0 and GRADE_APONT = 0".
QString TDMMobileCadPCP_CicloProdutivo::FiltroItem(const TItemProduzido& Item, bool ComProcesso)
{
    QStringList partes;
    if (ComProcesso)
        partes << QStringLiteral("PROCESSO_APONT = ") + Num(Item.Processo);
    partes << QStringLiteral("ITEM_APONT = ") + Num(Item.CodigoItem)
           << QStringLiteral("VARIACAO_APONT = ") + Num(Item.CodigoVariacao)
           << QStringLiteral("COR_APONT = ") + Num(Item.CodigoCor)
           << QStringLiteral("ACABAMENTO_APONT = ") + Num(Item.CodigoAcabamento)
           << QStringLiteral("GRADE_APONT = ") + Num(Item.CodigoGrade);
    return partes.join(QStringLiteral(" and "));
}

// Filters a separate copy of the produced items' data, so the filter and its cursor moves leave
// CDSItensProduzidos's own position and filter untouched; the copy is handed back on its first
// matching row and is owned by the caller.
std::unique_ptr<TClientDataSet> TDMMobileCadPCP_CicloProdutivo::CopiaFiltradaDosItens(const TItemProduzido& Item,
                                                                                     bool ComProcesso)
{
    auto copia = std::make_unique<TClientDataSet>(QStringLiteral("CDSCopiaItens"));
    copia->SetData(CDSItensProduzidos.Data());
    copia->SetFilter(FiltroItem(Item, ComProcesso));
    copia->SetFiltered(true);
    copia->First();
    return copia;
}

// The key and quantity of the row CDSItensProduzidos stands on, with the stored process number
// cast to TProcesso.
TDMMobileCadPCP_CicloProdutivo::TItemProduzido TDMMobileCadPCP_CicloProdutivo::ItemAtual()
{
    auto campo = [this](const char* nome) { return CDSItensProduzidos.FieldByName(QString::fromLatin1(nome)); };
    TItemProduzido item;
    item.Processo = TProcesso(campo("PROCESSO_APONT")->AsInteger());
    item.CodigoItem = campo("ITEM_APONT")->AsInteger();
    item.CodigoVariacao = campo("VARIACAO_APONT")->AsInteger();
    item.CodigoCor = campo("COR_APONT")->AsInteger();
    item.CodigoAcabamento = campo("ACABAMENTO_APONT")->AsInteger();
    item.CodigoGrade = campo("GRADE_APONT")->AsInteger();
    item.Quantidade = campo("QUANTIDADE_APONT")->AsCurrency();
    return item;
}

// With duplicate validation off nothing is a duplicate; otherwise the rows of the same process and
// codes are walked and only one with a different AUTOINC_APONT counts.
bool TDMMobileCadPCP_CicloProdutivo::VerificarItemDetalheDuplicado()
{
    if (!FValidarDetalheDuplicado)
        return false;
    // Any equal row but this one, wherever it stands: the row itself may come first.
    const auto copia = CopiaFiltradaDosItens(ItemAtual(), true);
    const int64_t proprio = CDSItensProduzidos.FieldByName(QStringLiteral("AUTOINC_APONT"))->AsLargeInt();
    TField* chave = copia->FieldByName(QStringLiteral("AUTOINC_APONT"));
    for (copia->First(); !copia->Eof(); copia->Next())
        if (chave->AsLargeInt() != proprio)
            return true;
    return false;
}

// Every matching row counts, so this suits an item not yet in the dataset: an item already added
// finds itself.
bool TDMMobileCadPCP_CicloProdutivo::VerificarItemDetalheDuplicado(const TItemProduzido& Item)
{
    if (!FValidarDetalheDuplicado)
        return false;
    return !CopiaFiltradaDosItens(Item, true)->IsEmpty();
}

// The action is prepared before anything is read, and the matching row is then found again by
// AUTOINC_APONT in the real dataset, because the copy is not the stored data; no match or no
// located row leaves everything unchanged.
void TDMMobileCadPCP_CicloProdutivo::IncrementarquantidadeItem(const TItemProduzido& Item,
                                                               Currency QuantidadeAdicional)
{
    PrepararAcao();
    const auto copia = CopiaFiltradaDosItens(Item, true);
    if (copia->IsEmpty())
        return;
    const int64_t codigo = copia->FieldByName(QStringLiteral("AUTOINC_APONT"))->AsLargeInt();
    try {
        if (!CDSItensProduzidos.Locate(QStringLiteral("AUTOINC_APONT"), Variant(codigo)))
            return;
        CDSItensProduzidos.Edit();
        TField* quantidade = CDSItensProduzidos.FieldByName(QStringLiteral("QUANTIDADE_APONT"));
        quantidade->SetAsCurrency(quantidade->AsCurrency() + QuantidadeAdicional);
        CDSItensProduzidos.Post();
    } catch (...) {
        if (Editando(CDSItensProduzidos))
            CDSItensProduzidos.Cancel();
        CDSItensProduzidos.CancelUpdates();
        throw;
    }
}

void TDMMobileCadPCP_CicloProdutivo::ExcluirItemProduzidoSelecionado()
{
    // The cycle is prepared before the delete, and the delete is then sent at once through
    // AplicarAlteracoesDetalhe.
    PrepararAcao();
    CDSItensProduzidos.Delete();
    AplicarAlteracoesDetalhe(CDSItensProduzidos);
}

TVariantArray TDMMobileCadPCP_CicloProdutivo::ArgumentosPecasPrevistas() const
{
    // Sector, order and lot of the loaded cycle, then true, in the order the planned pieces'
    // method takes them.
    return {Variant(CDSCadastro.FieldByName(QStringLiteral("SETOR_CICLOPCP"))->AsInteger()),
            Variant(CDSCadastro.FieldByName(QStringLiteral("ORDEMPRODUCAO_CICLOPCP"))->AsInteger()),
            Variant(CDSCadastro.FieldByName(QStringLiteral("LOTEPRODUCAO_CICLOPCP"))->AsInteger()), Variant(true)};
}

void TDMMobileCadPCP_CicloProdutivo::CarregarItensPrevistos(const Variant* Pacote)
{
    // Dropped before asking, so that a failed request leaves no planned pieces and the next
    // QuantidadePrevistaRestante asks again; the grade is not part of the index.
    FCDSItensPrevistos.reset();
    auto previstos = std::make_unique<TClientDataSet>(QStringLiteral("CDSItensPrevistos"));
    const Variant pacote = Pacote ? *Pacote : FServidor->ExecuteMethods(PecasPrevistasMetodo, ArgumentosPecasPrevistas());
    previstos->SetData(pacote);
    previstos->SetIndexFieldNames(QStringLiteral("Item;Variacao;Cor;Acabamento"));
    FCDSItensPrevistos = std::move(previstos);
}

// Planned quantity minus what was produced, matched by item, variation, colour and finish for the
// plan and by those plus grade for the produced rows, in any process; a missing or zero plan
// answers QuantidadeSemLimite.
Currency TDMMobileCadPCP_CicloProdutivo::QuantidadePrevistaRestante(const TItemProduzido& Item)
{
    FServidor->VerificarConexao();
    if (!FCDSItensPrevistos)
        CarregarItensPrevistos();
    Currency prevista;
    if (FCDSItensPrevistos->Locate(QStringLiteral("Item;Variacao;Cor;Acabamento"),
                                   VarArrayOf({Item.CodigoItem, Item.CodigoVariacao, Item.CodigoCor,
                                               Item.CodigoAcabamento})))
        prevista = FCDSItensPrevistos->FieldByName(QStringLiteral("QtdePrevista"))->AsCurrency();
    if (prevista == Currency(0))
        return Currency::FromInt64(QuantidadeSemLimite);
    const auto copia = CopiaFiltradaDosItens(Item, false);
    if (copia->IsEmpty())
        return prevista;
    // Only the first matching produced row is taken: with 100 planned and a first row of 30, 70
    // remains.
    return prevista - copia->FieldByName(QStringLiteral("QUANTIDADE_APONT"))->AsCurrency();
}
