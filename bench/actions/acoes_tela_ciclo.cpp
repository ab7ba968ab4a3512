// The same operator actions driven through the cycle screens' presenters: what the operator waits for
// after the tap, the screens' own refreshes and closing included.
#include "AcoesDeOperador.h"

#include <ClassCaixasDeDialogos.h>
#include <ERP.PCP.MotivoAjusteDeMaquina.h>
#include <UFCicloProdutivo.h>
#include <UFCicloProdutivo_Ajuste.h>
#include <UFCicloProdutivo_Interrupcao.h>
#include <UPaiPrincipal.h>

namespace {

// Confirmations are answered yes; an error box fails the run.
TRespondedorRoteirizado& Dialogos()
{
    // Built on first call and kept to the end of the program; every action in this file reads and
    // clears the same record.
    static TRespondedorRoteirizado dialogos;
    return dialogos;
}

// Clears the record before throwing, so the next run does not fail on this run's error boxes.
void SemErros()
{
    if (!Dialogos().Erros().isEmpty()) {
        const QString erro = Dialogos().Erros().join(QLatin1Char('\n'));
        Dialogos().Limpar();
        throw Exception(erro);
    }
}

// A main form with the cycle screen showing cycle `codigo`, kept alive by the run that uses it.
struct TTelaCiclo
{
    // Each TTelaCiclo has its own main form. The execution captures the shared_ptr, so the screens
    // stay alive through the timed step.
    std::shared_ptr<TFPaiPrincipal> Principal = std::make_shared<TFPaiPrincipal>();
    QPointer<TFCicloProdutivo> Referencia;

    TFCicloProdutivo& Mostrar() { return *Principal->MostrarForm<TFCicloProdutivo>(Referencia, nullptr); }
    // The record is cleared before the load, so SemErros judges only the boxes this load raised.
    TFCicloProdutivo& Abrir(int32_t codigo)
    {
        Dialogos().Limpar();
        TFCicloProdutivo& tela = Mostrar();
        tela.Carregar(codigo);
        SemErros();
        return tela;
    }
};

// Keeps only the cycle's code; the module that started it is dropped at the end of Preparar.
// Codigo == 0 marks "not made yet".
struct TCicloGrande
{
    int32_t Codigo = 0;
    int32_t Preparar(TBancada& b)
    {
        if (Codigo == 0) {
            auto dm = b.NovoModulo();
            Codigo = b.CicloIniciado(*dm, 200, 2);
        }
        return Codigo;
    }
};

// With {} no limit is set for this action, so main only prints its numbers for it. Each run gets a
// new TTelaCiclo, so showing the screen is part of the timed step along with loading the 200
// items.
const bool abrir = RegistrarAcao(QStringLiteral("cycle_screen_open_200_items"), {},
                                 [grande = std::make_shared<TCicloGrande>()](TBancada& b) {
                                     const int32_t codigo = grande->Preparar(b);
                                     auto tela = std::make_shared<TTelaCiclo>();
                                     return TExecucaoDaAcao([tela, codigo] {
                                         Dialogos().Limpar();
                                         tela->Mostrar().Carregar(codigo);
                                         SemErros();
                                     });
                                 });

const bool iniciarInterrupcao =
    RegistrarAcao(QStringLiteral("cycle_screen_start_interruption"), {}, [](TBancada& b) {
        auto dm = b.NovoModulo();
        // A new cycle for every run, because starting an interruption changes it.
        const int32_t codigo = b.CicloIniciado(*dm, 0);
        auto tela = std::make_shared<TTelaCiclo>();
        TFCicloProdutivo& ciclo = tela->Abrir(codigo);
        ciclo.BtnInterrupcao_IniciadoClick();
        // The tap must leave the interruption screen as the open form; otherwise the run fails
        // before anything is timed.
        auto* interrupcao = qobject_cast<TFCicloProdutivo_Interrupcao*>(tela->Principal->FormAberto());
        if (!interrupcao)
            throw Exception(QStringLiteral("interruption screen not shown"));
        interrupcao->ImgBtnAddItemClick();
        // The reason is typed in the form "[code] text" with the same code and text as the
        // service-level interruption. Only the advance that saves it is timed.
        interrupcao->EdtMotivoIniciarInterrupcao->SetText(QStringLiteral("[6] FALTA DE MATERIAL"));
        SemErros();
        return TExecucaoDaAcao([tela, interrupcao] {
            interrupcao->BarraNavIniciarInterrupcaosbtnAvancarClick();
            SemErros();
        });
    });

const bool finalizarInterrupcao =
    RegistrarAcao(QStringLiteral("cycle_screen_finish_interruption"), {}, [](TBancada& b) {
        auto dm = b.NovoModulo();
        const int32_t codigo = b.CicloIniciado(*dm, 0);
        // The interruption is started through the module before the screen loads the cycle, so the
        // screen reads an already interrupted cycle.
        dm->IniciarInterrupcao(6, QStringLiteral("FALTA DE MATERIAL"), false);
        auto tela = std::make_shared<TTelaCiclo>();
        TFCicloProdutivo* ciclo = &tela->Abrir(codigo);
        // `tela` is captured alongside `ciclo` so the form that `ciclo` points into outlives the
        // timed step.
        return TExecucaoDaAcao([tela, ciclo] {
            ciclo->BtnFinalizarInterrupcao_InterrupcaoClick();
            SemErros();
        });
    });

const bool iniciarAjuste = RegistrarAcao(QStringLiteral("cycle_screen_start_adjustment"), {}, [](TBancada& b) {
    auto dm = b.NovoModulo();
    const int32_t codigo = b.CicloIniciado(*dm, 0);
    auto tela = std::make_shared<TTelaCiclo>();
    TFCicloProdutivo& ciclo = tela->Abrir(codigo);
    ciclo.BtnAjusteDeMaquina_IniciadoClick();
    auto* ajuste = qobject_cast<TFCicloProdutivo_Ajuste*>(tela->Principal->FormAberto());
    if (!ajuste)
        throw Exception(QStringLiteral("adjustment screen not shown"));
    // Fills in the adjustment screen the way the operator would; only the advance that saves it is
    // timed.
    ajuste->ImgBtnAddItemListaAjusteClick();
    ajuste->EdtMotivoIniciarAjuste->SetText(QStringLiteral("[9] TROCA DE FERRAMENTA"));
    SemErros();
    return TExecucaoDaAcao([tela, ajuste] {
        ajuste->BarraNavIniciarAjustesbtnAvancarClick();
        SemErros();
    });
});

const bool finalizarAjuste = RegistrarAcao(QStringLiteral("cycle_screen_finish_adjustment"), {}, [](TBancada& b) {
    auto dm = b.NovoModulo();
    const int32_t codigo = b.CicloIniciado(*dm, 0);
    TMotivoAjusteDeMaquina motivo;
    motivo.SetCodigo(9);
    // Unlike the service-level adjustment, this one starts with no item, only reason code 9.
    dm->IniciarAjusteDeMaquina(nullptr, &motivo, nullptr);
    auto tela = std::make_shared<TTelaCiclo>();
    TFCicloProdutivo* ciclo = &tela->Abrir(codigo);
    return TExecucaoDaAcao([tela, ciclo] {
        ciclo->BtnFinalizarAjuste_AjusteClick();
        SemErros();
    });
});

const bool finalizarCiclo = RegistrarAcao(QStringLiteral("cycle_screen_finish_cycle_50_items"), {}, [](TBancada& b) {
    auto dm = b.NovoModulo();
    // The same 50-item cycle as the service-level finish, so the two timings can be set side by
    // side.
    const int32_t codigo = b.CicloIniciado(*dm, 50, 2);
    auto tela = std::make_shared<TTelaCiclo>();
    TFCicloProdutivo* ciclo = &tela->Abrir(codigo);
    return TExecucaoDaAcao([tela, ciclo] {
        ciclo->BtnFinalizarCiclo_IniciadoClick();
        SemErros();
    });
});

} // namespace
