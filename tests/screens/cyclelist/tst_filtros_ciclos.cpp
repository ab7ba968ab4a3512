// The filter screen: first use, typed codes, the single sector or work station, the sequence,
// the criteria remembered, and the road from "Acessar ciclo" to a finished cycle opened.
#include "ListaCiclos.h"

#include "ClassArquivoINI.h"
#include "UFCons_GenericaApontamento.h"

#include <QRegularExpression>

namespace {

const QString Indefinido = QStringLiteral("[0] INDEFINIDO");

// First visit: all four criteria start unchecked with their layouts hidden and only the no-filter
// layout shown, the sequence reads "1", both code boxes show the undefined code and the date is
// today. A search with a work station and a date follows, then a second visit shows which criteria
// come back.
TEST_F(ListaCiclos, PrimeiroUsoEOsCriteriosLembradosNaProximaVisita)
{
    TFiltros* f = AbrirFiltros();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(home->FormFiltrosCicloProdutivo.data(), f);
    for (TCheckBoxModel* c : {f->ChkPostoDeTrabalho, f->ChkSetor, f->ChkData, f->ChkSequencial})
        EXPECT_FALSE(c->IsChecked()) << c->objectName().toStdString();
    for (TControlModel* l : {f->LayPostoDeTrabalho, f->LaySetor, f->LayData, f->LaySequencial})
        EXPECT_FALSE(l->Visible()) << l->objectName().toStdString();
    EXPECT_TRUE(f->LaySemFiltro->Visible());
    EXPECT_EQ(f->EdtSequencial->Text(), QStringLiteral("1"));
    EXPECT_EQ(f->EdtSetor->Text(), Indefinido);
    EXPECT_EQ(f->EdtPostoDeTrabalho->Text(), Indefinido);
    EXPECT_EQ(f->DteData->Date(), Hoje);

    // Checking a criterion shows its layout and hides the no-filter layout, which stays visible
    // only while nothing is checked.
    f->ChkPostoDeTrabalho->SetIsChecked(true);
    EXPECT_TRUE(f->LayPostoDeTrabalho->Visible());
    EXPECT_FALSE(f->LaySemFiltro->Visible());
    Digitar(*f, f->EdtPostoDeTrabalho, QStringLiteral("7"));
    EXPECT_EQ(f->EdtPostoDeTrabalho->Text(), QStringLiteral("[7] POSTO 07 - FURACAO"));
    f->ChkData->SetIsChecked(true);
    // A time of day is set here, yet the list receives Domingo alone, so only the day part of the
    // picked date travels.
    f->DteData->SetDate(Domingo + Hr(15, 30));
    // The sector box is not checked: what it shows does not filter.
    Digitar(*f, f->EdtSetor, QStringLiteral("12"));
    // A search that passes goes straight to the list, with no dialog and no error.
    f->sbtnBuscarClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();

    auto* lista = Aberta<TLista>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->FormOrigem(), f);
    const TFiltrosConsultaCiclos& enviados = lista->Filtros();
    // -1 marks a code criterion left out. The sector box shows 12, but its check is off, so the
    // list gets -1; the unchecked sequence likewise arrives as 0.
    EXPECT_EQ(enviados.CodigoSetor, -1);
    EXPECT_EQ(enviados.CodigoPostoDeTrabalho, 7);
    EXPECT_EQ(enviados.DescricaoPostoDeTrabalho, QStringLiteral("POSTO 07 - FURACAO"));
    EXPECT_EQ(enviados.DataExecucao, Domingo);
    EXPECT_EQ(enviados.Sequencia, 0);
    // Both typed codes are stored, the unchecked sector's 12 included; whether a stored code comes
    // back on the next visit depends on its check, as the end of this test shows.
    EXPECT_EQ(TArquivoINI::Ler_Integer(TFiltros::Secao, QStringLiteral("PostoDetrabalho"), 0), 7);
    EXPECT_EQ(TArquivoINI::Ler_Integer(TFiltros::Secao, QStringLiteral("Setor"), 0), 12);

    lista->BtnVoltarClick();
    // Going back from the list returns to this same filter instance, not a new one.
    EXPECT_EQ(Aberta<TFiltros>(), f);
    // A guarded pointer keeps the comparison below meaningful even if the first screen has been
    // destroyed by then.
    QPointer<TFiltros> primeira = f;
    f = AbrirFiltros();
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f, primeira.data()) << "each visit creates the screen afresh";
    EXPECT_TRUE(f->ChkPostoDeTrabalho->IsChecked());
    EXPECT_EQ(f->EdtPostoDeTrabalho->Text(), QStringLiteral("[7] POSTO 07 - FURACAO"));
    EXPECT_TRUE(f->ChkData->IsChecked());
    // The date criterion comes back checked, but its value is today again, not the Sunday
    // searched: only the check is remembered.
    EXPECT_EQ(f->DteData->Date(), Hoje);
    EXPECT_FALSE(f->ChkSetor->IsChecked());
    EXPECT_EQ(f->EdtSetor->Text(), Indefinido) << "an unchecked sector is not restored";
    EXPECT_FALSE(f->ChkSequencial->IsChecked());
    EXPECT_TRUE(f->LayPostoDeTrabalho->Visible());
    EXPECT_TRUE(f->LayData->Visible());
    EXPECT_FALSE(f->LaySemFiltro->Visible());
}

// Each case types into the sector or work-station box and checks what the box shows on leaving,
// plus which error or warning box appears, if any.
TEST_F(ListaCiclos, CodigosDigitadosNasCaixas)
{
    TFiltros* f = AbrirFiltros();
    ASSERT_NE(f, nullptr);
    struct Caso
    {
        bool setor;
        const char* digitado;
        QString mostra; // empty: the text shown before
        QString erro;
        QString aviso;
    };
    // Cases run in order, and each starts from the text the previous one left. After "12" the box
    // holds "[12] ACABAMENTO", so the refused "12a" and the blank " " put that text back. " 5 " is
    // accepted as 5.
    const Caso casos[] = {
        {true, "12", QStringLiteral("[12] ACABAMENTO"), {}, {}},
        {true, "12a", {}, QStringLiteral("O código deve possuir apenas números"), {}},
        {true, " ", {}, {}, {}},
        {true, "9999", {}, {}, QStringLiteral("Não foi encontrado um setor ou processo com o código 9999")},
        // An inactive sector does not accept logging.
        {true, "14", {}, {}, QStringLiteral("Não foi encontrado um setor ou processo com o código 14")},
        {true, " 5 ", QStringLiteral("[5] EMBALAGEM"), {}, {}},
        {false, "3", QStringLiteral("[3] POSTO 03 - MONTAGEM"), {}, {}},
        {false, "-3", {}, QStringLiteral("O código deve possuir apenas números"), {}},
        {false, "999", {}, {}, QStringLiteral("Não foi encontrado um posto de trabalho com o código 999")},
        // Too big for a code, very long, or carrying quotes: refused before any query is built.
        {true, "99999999999", {}, QStringLiteral("O código deve possuir apenas números"), {}},
        {false, "9999999999999999999999999999999999999999999999999999999999999999", {},
         QStringLiteral("O código deve possuir apenas números"), {}},
        {true, "1' or '1'='1", {}, QStringLiteral("O código deve possuir apenas números"), {}},
        {false, "\"3\"", {}, QStringLiteral("O código deve possuir apenas números"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.Limpar();
        // The sector box pairs with its label; the work-station box pairs with its own.
        TEditModel* edit = c.setor ? f->EdtSetor : f->EdtPostoDeTrabalho;
        TLabelModel* rotulo = c.setor ? f->LblSetor : f->LblPostoDeTrabalho;
        const QString antes = edit->Text();
        // Entering a box highlights its label and moves the shown text into the prompt, leaving
        // the box empty, so what is typed replaces the code rather than being appended to it.
        f->EdtEnter(edit);
        EXPECT_EQ(rotulo->Color(), QStringLiteral("#ff2d9e6f"));
        EXPECT_EQ(edit->Prompt(), antes);
        EXPECT_TRUE(edit->Text().isEmpty());
        edit->SetText(QString::fromUtf8(c.digitado));
        f->EdtExit(edit);
        // Leaving the box greys the label again, whatever the outcome.
        EXPECT_EQ(rotulo->Color(), QStringLiteral("#ff999999"));
        EXPECT_EQ(edit->Text(), c.mostra.isEmpty() ? antes : c.mostra);
        // The two kinds of refusal take separate channels. A malformed code raises an error, while
        // a well-formed but unknown or inactive code raises one warning box. Neither changes the
        // text shown.
        EXPECT_EQ(dialogos.Erros(), c.erro.isEmpty() ? QStringList() : QStringList{c.erro});
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(dialogos.Caixas().isEmpty());
        } else {
            ASSERT_EQ(dialogos.Caixas().size(), 1);
            EXPECT_EQ(dialogos.Caixas().at(0).Tipo, TMsgDlgType::mtWarning);
            EXPECT_EQ(dialogos.Caixas().at(0).Mensagem, c.aviso);
        }
    }

    // The search buttons pick from the lookup screen.
    dialogos.Limpar();
    // The row picked is fixed but its code is not. So only the form "[n] name" with n of 1 or more
    // is checked, which the undefined "[0]" would fail.
    for (bool setor : {true, false}) {
        setor ? f->BtnEditSetorClick() : f->BtnEditPostoDeTrabalhoClick();
        // Each search button opens the lookup screen, and picking its second row closes it back
        // onto this filter screen.
        auto* consulta = Aberta<TFCons_GenericaApontamento>();
        ASSERT_NE(consulta, nullptr);
        consulta->LbxConsultaItemClick(1);
        EXPECT_EQ(Aberta<TFiltros>(), f);
        const QString texto = (setor ? f->EdtSetor : f->EdtPostoDeTrabalho)->Text();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[[1-9][0-9]*\\] \\S")).match(texto).hasMatch())
            << texto.toStdString();
    }
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
}

// A configured single sector or work station overrides the stored choice. Its criterion comes up
// checked and locked, showing the configured code, and any other code typed is refused.
TEST_F(ListaCiclos, ConfiguracaoDeSetorOuPostoUnico)
{
    // The settings say otherwise: the configuration wins.
    EscreverIni("[ConsultaCiclo]\r\nChkSetor.isChecked=0\r\nChkPostoDeTrabalho.isChecked=0\r\n");
    struct Caso
    {
        bool setor;
        int codigo;
        QString mostra;
        QString recusa;
    };
    const Caso casos[] = {
        {true, 12, QStringLiteral("[12] ACABAMENTO"),
         QStringLiteral("O sistema está configurado para permitir apenas o setor de código 12")},
        {false, 3, QStringLiteral("[3] POSTO 03 - MONTAGEM"),
         QStringLiteral("O sistema está configurado para permitir apenas o posto de trabalho de código 3")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Only one of the two single modes is on in each case, and the other code is reset to 0,
        // so the previous case's setting does not carry over.
        Apontamento().SetUtilizaSetorUnico(c.setor);
        Apontamento().SetCodigoSetorUnico(c.setor ? c.codigo : 0);
        Apontamento().SetUtilizaPostoUnico(!c.setor);
        Apontamento().SetCodigoPostoUnico(c.setor ? 0 : c.codigo);
        // The screen is opened again in each case, so it reads the configuration just set.
        TFiltros* f = AbrirFiltros();
        ASSERT_NE(f, nullptr);
        TCheckBoxModel* chk = c.setor ? f->ChkSetor : f->ChkPostoDeTrabalho;
        TEditModel* edit = c.setor ? f->EdtSetor : f->EdtPostoDeTrabalho;
        TButtonModel* botao = c.setor ? f->BtnEditSetor : f->BtnEditPostoDeTrabalho;
        EXPECT_TRUE(chk->IsChecked());
        EXPECT_FALSE(chk->Enabled());
        EXPECT_FALSE(edit->Enabled());
        EXPECT_FALSE(botao->Enabled());
        EXPECT_EQ(edit->Text(), c.mostra);
        EXPECT_FALSE(f->LaySemFiltro->Visible());

        dialogos.Limpar();
        // Typing 4 into the locked box raises the configured refusal, and the box keeps the
        // configured code.
        Digitar(*f, edit, QStringLiteral("4"));
        EXPECT_EQ(dialogos.Erros(), QStringList{c.recusa});
        EXPECT_EQ(edit->Text(), c.mostra);
    }
}

TEST_F(ListaCiclos, SequencialPrecisaSerUmNumeroInteiro)
{
    TFiltros* f = AbrirFiltros();
    ASSERT_NE(f, nullptr);
    // Each text goes with whether the error label should show while it sits in the box. An empty
    // box shows no label, while blanks, letters, quotes and an 11-digit number do.
    const std::pair<const char*, bool> casos[] = {
        {"12", false},         {"", false},   {"1a", true},           {"x", true},
        {"99999999999", true}, {"   ", true}, {"1' or '1'='1", true}, {"3", false},
    };
    for (const auto& [texto, invalido] : casos) {
        f->EdtSequencial->SetText(QString::fromLatin1(texto));
        EXPECT_EQ(f->LblMsgErroSequencial->Visible(), invalido) << texto;
    }
    EXPECT_EQ(f->LblMsgErroSequencial->Text(), QStringLiteral("*Valor inválido"));

    // Checked or not, a search needs a whole number there (an empty box is none).
    for (const char* texto : {"2b", ""}) {
        dialogos.Limpar();
        f->EdtSequencial->SetText(QString::fromLatin1(texto));
        // With a malformed or empty sequence, the search stays on the filter screen, shows the
        // label and raises one warning box. This holds even with the sequence criterion unchecked.
        f->sbtnBuscarClick();
        EXPECT_EQ(Aberta<TFiltros>(), f) << texto;
        EXPECT_TRUE(f->LblMsgErroSequencial->Visible()) << texto;
        ASSERT_EQ(dialogos.Caixas().size(), 1) << texto;
        EXPECT_EQ(dialogos.Caixas().at(0).Tipo, TMsgDlgType::mtWarning);
        EXPECT_EQ(dialogos.Caixas().at(0).Mensagem, QStringLiteral("Preencha o campo \"Sequencial\" corretamente"));
    }
    // The INI has no filter section afterwards, so a refused search saves no criteria.
    EXPECT_FALSE(ConteudoIni().contains("ConsultaCiclo")) << "a refused search stores nothing";

    f->EdtSequencial->SetText(QStringLiteral("4"));
    f->ChkSequencial->SetIsChecked(true);
    f->sbtnBuscarClick();
    auto* lista = Aberta<TLista>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Filtros().Sequencia, 4);
    // The date criterion was never checked on this fresh screen, so the list receives a zero date,
    // the value meaning no date.
    EXPECT_EQ(lista->Filtros().DataExecucao, TDateTime(0));
}

// Only the execution date: the list holds that day's cycles, newest first; a finished one, which has
// no responsible person, shows its summary and opens in the cycle screen's editing page.
TEST_F(ListaCiclos, DaTelaInicialAUmCicloFinalizadoAberto)
{
    // Both cycles fall on one day far from the demo data, so the date criterion returns exactly
    // these two.
    const TDateTime dia = EncodeDate(2031, 6, 15);
    int32_t finalizado = 0;
    int32_t esperando = 0;
    {
        TDM dm;
        // The first cycle is started at 8:00 and finished at 17:00. The second is saved after it
        // and never started, so it is the newer one and comes first in the list.
        finalizado = CicloEm(dm, dia);
        ASSERT_TRUE(dm.AbrirRegistro(finalizado));
        dm.IniciarCiclo(dia + Hr(8, 0));
        dm.FinalizarCiclo(dia + Hr(17, 0));
        esperando = CicloEm(dm, dia);
    }
    TFiltros* f = AbrirFiltros();
    ASSERT_NE(f, nullptr);
    f->ChkData->SetIsChecked(true);
    f->DteData->SetDate(dia);
    f->sbtnBuscarClick();
    auto* lista = Aberta<TLista>();
    ASSERT_NE(lista, nullptr);
    // With only the date checked, both code criteria go as -1.
    EXPECT_EQ(lista->Filtros().CodigoSetor, -1);
    EXPECT_EQ(lista->Filtros().CodigoPostoDeTrabalho, -1);
    ASSERT_EQ(lista->LbxCiclos->ItensDeDados(), 2);
    EXPECT_EQ(lista->LbxCiclos->Item(0).Tag, esperando);
    EXPECT_EQ(lista->LbxCiclos->Item(0).Elemento("status"), QStringLiteral("INICIADO"));
    EXPECT_EQ(lista->LbxCiclos->Item(1).Tag, finalizado);
    EXPECT_EQ(lista->LbxCiclos->Item(1).Elemento("status"), QStringLiteral("FINALIZADO"));
    // The finished cycle has no responsible person and lists it as "0 - INDEFINIDO".
    EXPECT_EQ(lista->LbxCiclos->Item(1).Elemento("responsavel"), QStringLiteral("0 - INDEFINIDO"));

    // An item is clicked by its tag, which is the cycle's code, and this opens its summary tab.
    lista->LbxCiclosItemClick(finalizado);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(lista->TabControl->TabIndex(), TLista::TbiItem);
    EXPECT_EQ(lista->LblTitulo->Text(), QStringLiteral("Ciclo Produtivo ") + QString::number(finalizado));
    EXPECT_EQ(lista->lblInfoCodSetor->Text(), QStringLiteral("1"));

    // The default cycle sector is set to 7 first. Opening the cycle then turns it into 1, the
    // sector the summary showed, which makes the change visible.
    principal->DMPrincipal().SetPadraoSistema(TDMPrincipal::psSetorCiclo, Variant(7));
    lista->BtnAbrirClick();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    auto* ciclo = Aberta<TFCicloProdutivo>();
    ASSERT_NE(ciclo, nullptr);
    // The cycle screen's origin is home, not the list, so leaving the cycle returns to home.
    EXPECT_EQ(ciclo->FormOrigem(), home);
    EXPECT_EQ(ciclo->TabControl->TabIndex(), TFCicloProdutivo::TbiEdicao);
    EXPECT_EQ(ciclo->BarraInfoEdicao->LblTitulo->Text(), QStringLiteral("Edição de ciclo"));
    EXPECT_EQ(principal->DMPrincipal().GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt(), 1);
}

} // namespace
