// Finding cycles: "Buscar" on the filter screen with no criterion, to the list's first page shown (the
// newest 30 cycles of the company and the one after them come back), one load-more (the next page from
// the server), and as their baseline the same first-page query's bare round trip with its packet decoded.
#include "AcoesDeOperador.h"

#include <ClassConsultaPCP_CicloProdutivo.h>
#include <ClassSecaoAtual.h>
#include <DataPacket.h>
#include <ServicoConsultas.h>
#include <UDMConexao.h>
#include <UFConsultaCiclosProdutivos.h>
#include <UFFiltrosCicloProdutivo.h>
#include <UPaiPrincipal.h>

namespace {

// A main form with the lookup service, and the filter screen shown with no criterion checked; made
// once and left to the end of the program (its screens outlive the actions' captures).
struct TTelas
{
    TFPaiPrincipal* Principal = nullptr;
    QPointer<TFPai> Filtros;

    TFFiltrosCicloProdutivo& MostrarFiltros()
    {
        if (!Principal) {
            Principal = new TFPaiPrincipal;
            Principal->Servicos().FConsultas = new TServicoConsultas(Principal->Servicos());
            Principal->Servicos().FDMConexao = DMConexao();
        }
        auto* f = Principal->MostrarForm<TFFiltrosCicloProdutivo>(Filtros, nullptr);
        for (TCheckBoxModel* c : {f->ChkPostoDeTrabalho, f->ChkSetor, f->ChkData, f->ChkSequencial})
            c->SetIsChecked(false);
        return *f;
    }
    [[nodiscard]] TFConsultaCiclosProdutivos* Lista() const
    {
        return qobject_cast<TFConsultaCiclosProdutivos*>(Principal->FormAberto());
    }
};

void ExigirItens(const TFConsultaCiclosProdutivos* lista, int itens)
{
    if (!lista || lista->LbxCiclos->ItensDeDados() != itens || !lista->LbxCiclos->TemCarregarMais())
        throw Exception(QStringLiteral("a lista não mostrou %1 ciclos e o item de carregar mais").arg(itens));
}

TTelas& Telas()
{
    static TTelas telas;
    return telas;
}

// A page costs the server a few milliseconds, so the screen's own fixed work (the remembered criteria
// written to disk, the first page's items built) weighs as much as the query on loopback: the action is
// held to the network target and its ratio to the bare query printed beside it.
const bool buscar = RegistrarAcao(QStringLiteral("find_cycles"), {.IdasMax = 1, .Wan50MsMax = 200, .Base = "find_cycles_bare_query"},
                                  [](TBancada&) {
                                      TFFiltrosCicloProdutivo& f = Telas().MostrarFiltros();
                                      return TExecucaoDaAcao([&f] {
                                          f.sbtnBuscarClick();
                                          ExigirItens(Telas().Lista(), 30);
                                      });
                                  });

const bool carregarMais = RegistrarAcao(
    QStringLiteral("find_cycles_load_more"), {.IdasMax = 1, .Wan50MsMax = 200}, [](TBancada&) {
        Telas().MostrarFiltros().sbtnBuscarClick();
        TFConsultaCiclosProdutivos* lista = Telas().Lista();
        ExigirItens(lista, 30);
        return TExecucaoDaAcao([lista] {
            lista->LbxCiclosItemClick(TDataSetListModel::TagCarregarMais);
            ExigirItens(lista, 60);
        });
    });

// The list's own query, sent bare and its answer decoded into a packet: nothing of the screens.
const bool baseline = RegistrarAcao(
    QStringLiteral("find_cycles_bare_query"), {.IdasMax = 1}, [def = std::make_shared<TClassConsultaPCP_CicloProdutivo>()](TBancada&) {
        def->SetLimite(TDataSetListModel::TamanhoPaginaPadrao + 1);
        const QString sql = def->MontarConsulta({Variant(SecaoAtual()->Empresa()->Codigo())}, QString());
        return TExecucaoDaAcao([sql] {
            const TDataPacket pacote = TDataPacket::FromVariant(DMConexao()->ExecuteReader(sql));
            if (pacote.RowCount() != TDataSetListModel::TamanhoPaginaPadrao + 1)
                throw Exception(QStringLiteral("a consulta trouxe %1 ciclos").arg(pacote.RowCount()));
        });
    });

} // namespace
