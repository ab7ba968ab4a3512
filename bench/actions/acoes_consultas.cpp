// The lookups' actions: a record fetched by its typed code, a lookup opened, the item picker loaded.
#include "AcoesDeOperador.h"

#include <ClassConsulta_Item.h>
#include <ClassConsulta_Setor.h>
#include <UConsulta.h>
#include <UFCons_GenericaApontamento.h>
#include <UFCons_ItemApontamento.h>
#include <UPaiPrincipal.h>

namespace {

// A main form without views with the lookup service registered on it, made once.
TFPaiPrincipal& Principal()
{
    // Built by the static initializer on first call only. The form is registered as the lookup's
    // main form and given the generic lookup form type. It is never deleted, so it lasts to the
    // end of the program.
    static TFPaiPrincipal* principal = [] {
        auto* p = new TFPaiPrincipal;
        TConsulta::SetFormPrincipal(p);
        TConsulta::SetTipoFormConsulta<TFCons_GenericaApontamento>();
        return p;
    }();
    return *principal;
}

// One definition is shared by all runs. The timed step runs the lookup filtered to code 15, and
// fails if the answer is empty.
const bool porCodigo =
    RegistrarAcao(QStringLiteral("fetch_item_by_code"), {.IdasMax = 1}, [def = std::make_shared<TClassConsulta_Item>()](TBancada&) {
        return TExecucaoDaAcao([def] {
            TConsulta::Executar(*def, {}, QStringLiteral("CODIGO_ITEM = 15"), [](TClientDataSet& ds) {
                if (ds.IsEmpty())
                    throw Exception(QStringLiteral("item 15 não encontrado"));
            });
        });
    });

const bool abrirSetores = RegistrarAcao(
    QStringLiteral("open_lookup_sectors"), {.IdasMax = 1}, [def = std::make_shared<TClassConsulta_Setor>()](TBancada&) {
        TFPaiPrincipal& p = Principal();
        // Closes any form left open by the previous run before the timed Abrir, so each run opens
        // its lookup over no other form.
        if (TFPai* aberta = p.FormAberto())
            p.FecharForm(aberta, false);
        // Set again before every run; the same method is chosen each time.
        def->UtilizarMetodoMontarConsultaAlternativo(&TClassConsulta_Setor::ConsultaAlt_SetoresParaApontamento);
        return TExecucaoDaAcao([def] { TConsulta::Abrir(*def, {}, nullptr); });
    });

const bool seletor = RegistrarAcao(QStringLiteral("open_item_picker_several_items"), {.IdasMax = 3},
                                   [ref = std::make_shared<QPointer<TFCons_ItemApontamento>>()](TBancada&) {
                                       TFPaiPrincipal& p = Principal();
                                       // Only showing the picker happens in preparation; the timed
                                       // step is its Carregar with the several-items mode.
                                       auto* tela = p.MostrarForm<TFCons_ItemApontamento>(*ref, nullptr);
                                       return TExecucaoDaAcao([tela] {
                                           tela->Carregar(1, 1, 1, nullptr, TTipoDeConsulta::conVariosItens);
                                       });
                                   });

} // namespace
