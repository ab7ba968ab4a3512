// The production screen's actions: a bar-code reading into a running cycle and into a finished one
// (the apportionment sent with it), and twenty items added at once through the item picker.
#include "AcoesDeOperador.h"

#include <ClassCaixasDeDialogos.h>
#include <UFCicloProdutivo_Producao.h>
#include <UFCons_ItemApontamento.h>
#include <UPaiPrincipal.h>

#include <QPointer>

namespace {

// Boxes are answered with their default; an error box fails the run. Another action file may have
// installed the scripted answerer first: its record is the one read.
TRespondedorRoteirizado& Dialogos()
{
    static TRespondedorRoteirizado* dialogos = [] {
        if (auto* existente = dynamic_cast<TRespondedorRoteirizado*>(TCaixasDeDialogo::Servico()))
            return existente;
        return new TRespondedorRoteirizado;
    }();
    return *dialogos;
}

void SemErros()
{
    if (!Dialogos().Erros().isEmpty()) {
        const QString erro = Dialogos().Erros().join(QLatin1Char('\n'));
        Dialogos().Limpar();
        throw Exception(erro);
    }
}

// A main form showing the production screen over a cycle module, kept alive by the run that uses it.
struct TTelaProducao
{
    std::shared_ptr<TDMCiclo> Modulo;
    std::shared_ptr<TFPaiPrincipal> Principal = std::make_shared<TFPaiPrincipal>();
    QPointer<TFCicloProdutivo_Producao> Referencia;
    TFCicloProdutivo_Producao* Tela = nullptr;

    explicit TTelaProducao(std::shared_ptr<TDMCiclo> modulo) : Modulo(std::move(modulo))
    {
        Dialogos().Limpar();
        Tela = Principal->MostrarForm<TFCicloProdutivo_Producao>(Referencia, nullptr);
        Tela->Carregar(Modulo.get(), false);
        SemErros();
    }
    void Ler(const QString& leitura)
    {
        Tela->EdtLeituraCodBarras->SetText(leitura);
        Tela->EdtLeituraCodBarras->Enter();
        SemErros();
        if (!Dialogos().Caixas().isEmpty())
            throw Exception(QStringLiteral("reading refused: ") + Dialogos().UltimaMensagem());
    }
};

const bool lerEmAndamento = RegistrarAcao(QStringLiteral("production_barcode_running_cycle"), {.IdasMax = 2}, [](TBancada& b) {
    auto dm = b.NovoModulo();
    b.CicloIniciado(*dm, 20);
    auto tela = std::make_shared<TTelaProducao>(dm);
    return TExecucaoDaAcao([tela] { tela->Ler(QStringLiteral("BI123V0C0A0G0Q10")); });
});

const bool lerFinalizado = RegistrarAcao(QStringLiteral("production_barcode_finished_cycle"), {.IdasMax = 3}, [](TBancada& b) {
    auto dm = b.NovoModulo();
    b.CicloIniciado(*dm, 20);
    dm->FinalizarCiclo(b.Dia + EncodeTime(8, 0, 0, 0));
    auto tela = std::make_shared<TTelaProducao>(dm);
    return TExecucaoDaAcao([tela] { tela->Ler(QStringLiteral("BI123V0C0A0G0Q10")); });
});

// The picker's answer for twenty marked items, as its "Aplicar" hands them over.
const bool vinteItens = RegistrarAcao(QStringLiteral("production_add_20_items_picker"), {.IdasMax = 3}, [](TBancada& b) {
    auto dm = b.NovoModulo();
    b.CicloIniciado(*dm, 0);
    auto tela = std::make_shared<TTelaProducao>(dm);
    tela->Tela->ImgBtnAddItemClick();
    tela->Tela->BtnAddVariosItensClick();
    auto* seletor = qobject_cast<TFCons_ItemApontamento*>(tela->Principal->FormAberto());
    if (!seletor || !seletor->OnResultado)
        throw Exception(QStringLiteral("item picker not shown"));
    SemErros();
    auto itens = std::make_shared<std::vector<TItemApontamento>>(20);
    for (int i = 0; i < 20; ++i) {
        TItemApontamento& item = (*itens)[i];
        item.Codigo = 201 + i;
        item.Descricao = QStringLiteral("ITEM %1").arg(201 + i);
        item.QuantidadePrevista = Currency::FromInt64(10 + i);
    }
    return TExecucaoDaAcao([tela, seletor, itens] {
        QList<TItemApontamento*> lista;
        for (TItemApontamento& item : *itens)
            lista.append(&item);
        seletor->OnResultado(lista, TTipoDeConsulta::conVariosItens);
        SemErros();
        if (tela->Modulo->CDSItensProduzidos.RecordCount() != 20)
            throw Exception(QStringLiteral("20 items expected, %1 listed").arg(tela->Modulo->CDSItensProduzidos.RecordCount()));
    });
});

} // namespace
