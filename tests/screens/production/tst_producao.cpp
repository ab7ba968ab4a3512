// The production entry screen driven headless against a real erp-appserver with the demo data;
// every check of a change reads what the database holds afterwards.
#include "../cycle/TelasCiclo.h"
#include "UFCicloProdutivo_Producao.h"

namespace {

using TProducao = TFCicloProdutivo_Producao;

TEST(CodigoDeBarras, FormatAndValidityRules)
{
    const auto lido = TProducao::InterpretarCodigoDeBarras(QStringLiteral("BI123V0C0A0G0Q10"));
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->Processo, TDM::pcsProducao);
    EXPECT_EQ(lido->CodigoItem, 123);
    EXPECT_EQ(lido->CodigoVariacao, 0);
    EXPECT_EQ(lido->CodigoCor, 0);
    EXPECT_EQ(lido->CodigoAcabamento, 0);
    EXPECT_EQ(lido->CodigoGrade, 0);
    EXPECT_EQ(lido->Quantidade, Currency::FromInt64(10));

    const auto detalhado = TProducao::InterpretarCodigoDeBarras(QStringLiteral("BI45V2C7A3G1Q2"));
    ASSERT_TRUE(detalhado.has_value());
    EXPECT_EQ(detalhado->CodigoItem, 45);
    EXPECT_EQ(detalhado->CodigoVariacao, 2);
    EXPECT_EQ(detalhado->CodigoCor, 7);
    EXPECT_EQ(detalhado->CodigoAcabamento, 3);
    EXPECT_EQ(detalhado->CodigoGrade, 1);
    EXPECT_EQ(detalhado->Quantidade, Currency::FromInt64(2));

    for (const char* invalido : {
             "BI123V0C0A0G0Q",   // nothing after Q
             "BI0V1C1A1G1Q5",    // item 0
             "BI12V0C0A0G0Q0",   // quantity 0
             "IB123V0C0A0G0Q10", // letters out of place
             "BI123V0CA0G0Q10",  // colour empty
             "BI123V0C0A0G0Qx",  // quantity not a number
             "BI12xV0C0A0G0Q10", // item not a number
             "BI123C0V0A0G0Q10", // C before V
         })
        EXPECT_FALSE(TProducao::InterpretarCodigoDeBarras(QString::fromLatin1(invalido)).has_value()) << invalido;
}

class TelasProducao : public TelasCiclo
{
protected:
    TProducao* AbrirProducao(int32_t codigo)
    {
        TFCicloProdutivo* ciclo = Abrir(codigo);
        ciclo->BtnProducao_IniciadoClick();
        auto* tela = Aberta<TProducao>();
        EXPECT_NE(tela, nullptr) << dialogos.UltimaMensagem().toStdString();
        return tela;
    }
    [[nodiscard]] TFCicloProdutivo* Ciclo() const { return qobject_cast<TFCicloProdutivo*>(home->FCicloProdutivo.data()); }
    using TelasCiclo::Ciclo;
    [[nodiscard]] QList<TestRow> Itens(int32_t codigo) const
    {
        return servidor->Rows(QStringLiteral("select * from PCP_APONTAMENTO where PROCESSO_APONT in (0, 1) and "
                                             "CICLOPRODUTIVO_APONT = %1 order by AUTOINC_APONT")
                                  .arg(codigo));
    }
    void Ler(TProducao* tela, const QString& leitura)
    {
        tela->EdtLeituraCodBarras->SetText(leitura);
        tela->EdtLeituraCodBarrasEnter();
    }
};

TEST_F(TelasProducao, BarCodeReadingsRecordIncrementAndRefuse)
{
    const int32_t codigo = NovoCiclo();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    EXPECT_TRUE(tela->LbxItensInformados->Vazio());

    tela->ImgBtnAddItemClick();
    EXPECT_TRUE(tela->MenuAddItemVisivel());
    tela->BtnAddPorCodigoDeBarrasClick();
    EXPECT_FALSE(tela->MenuAddItemVisivel());
    EXPECT_TRUE(tela->LeituraCodBarrasAberta());

    Ler(tela, QStringLiteral("BI123V0C0A0G0Q10"));
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].value("ITEM_APONT").ToInt(), 123);
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(10));
    EXPECT_EQ(itens[0].value("PROCESSO_APONT").ToInt(), 0);
    EXPECT_EQ(itens[0].value("GRADE_APONT").ToInt(), 0);
    EXPECT_EQ(itens[0].value("SETOR_APONT").ToInt(), 1);
    EXPECT_EQ(tela->LbxItensInformados->Count(), 1);
    EXPECT_TRUE(tela->EdtLeituraCodBarras->Text().isEmpty());
    EXPECT_TRUE(tela->LeituraCodBarrasAberta());

    // The same item again adds to its row.
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q5"));
    itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(15));
    EXPECT_EQ(tela->LbxItensInformados->Count(), 1);

    dialogos.Limpar();
    Ler(tela, QStringLiteral("BI123V0C0A0G0Q"));
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Código de barras inválido"));

    // Well formed, but no such item in the ERP: refused and nothing stored.
    dialogos.Limpar();
    Ler(tela, QStringLiteral("BI987654V0C0A0G0Q3"));
    ASSERT_EQ(dialogos.Caixas().size(), 1);
    EXPECT_EQ(dialogos.Caixas()[0].Tipo, TMsgDlgType::mtWarning);
    EXPECT_TRUE(dialogos.UltimaMensagem().contains(QStringLiteral("não está cadastrado"))) << dialogos.UltimaMensagem().toStdString();
    EXPECT_TRUE(dialogos.Erros().isEmpty());
    EXPECT_EQ(Itens(codigo).size(), 1);
    EXPECT_EQ(Ciclo()->DMCadastro->CDSItensProduzidos.RecordCount(), 1);

    // While the panel is open a tap on the list does nothing; "Voltar" closes the panel, then the screen.
    tela->LbxItensInformadosItemClick(0);
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    EXPECT_FALSE(tela->LeituraCodBarrasAberta());
    EXPECT_EQ(Aberta<TProducao>(), tela);
    tela->BarraNav_ItensInformadossbtnVoltarClick();
    EXPECT_EQ(Aberta<TFCicloProdutivo>(), Ciclo());
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(TelasProducao, ItemTypedByHandIsSavedDuplicatesRefusedAndDeleteAsks)
{
    const int32_t codigo = NovoCiclo();
    TProducao* tela = AbrirProducao(codigo);
    ASSERT_NE(tela, nullptr);
    auto adicionar = [&](const QString& item, const QString& quantidade, bool retrabalho) {
        tela->ImgBtnAddItemClick();
        tela->BtnAddItemClick();
        EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP1);
        tela->InputItem->SetText(item);
        tela->InputQtdeProduzida->SetText(quantidade);
        tela->BarraNav_CadItem1sbtnAvancarClick();
        EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP2);
        tela->RbProcessoClick(retrabalho ? tela->rdRetrabalho : tela->rdProducao);
        tela->BarraNav_CadItem2sbtnAvancarClick();
        EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    };

    // No item: refused on page 1.
    tela->ImgBtnAddItemClick();
    tela->BtnAddItemClick();
    tela->BarraNav_CadItem1sbtnAvancarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Um item deve ser informado antes de continuar"));
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabCadastroP1);
    tela->BarraNav_CadItem1sbtnVoltarClick();
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);

    dialogos.Limpar();
    adicionar(QStringLiteral("124"), QStringLiteral("4"), false);
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].value("ITEM_APONT").ToInt(), 124);
    EXPECT_EQ(itens[0].value("QUANTIDADE_APONT").ToCurrency(), Currency::FromInt64(4));
    EXPECT_EQ(itens[0].value("PROCESSO_APONT").ToInt(), 0);
    EXPECT_EQ(itens[0].value("CICLOPRODUTIVO_APONT").ToInt(), codigo);
    EXPECT_FALSE(itens[0].value("DATA_APONT").IsNull());

    // The same item and details for production again: refused, the row discarded.
    adicionar(QStringLiteral("124"), QStringLiteral("2"), false);
    EXPECT_EQ(dialogos.UltimaMensagem(),
              QStringLiteral("Este item/detalhamento já foi associado a este processo neste ciclo produtivo."));
    EXPECT_EQ(Itens(codigo).size(), 1);
    EXPECT_EQ(Ciclo()->DMCadastro->CDSItensProduzidos.RecordCount(), 1);

    // As rework it is another process and is kept.
    dialogos.Limpar();
    adicionar(QStringLiteral("124"), QStringLiteral("2"), true);
    EXPECT_TRUE(dialogos.Caixas().isEmpty()) << dialogos.UltimaMensagem().toStdString();
    itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[1].value("PROCESSO_APONT").ToInt(), 1);
    EXPECT_EQ(tela->LbxItensInformados->Count(), 2);

    // Delete: asks first; "no" keeps the row.
    tela->LbxItensInformadosItemClick(0);
    ASSERT_EQ(tela->TabControl->TabIndex(), TProducao::TabInformacoes);
    const QString item = tela->LblInfoItem->Text();
    EXPECT_TRUE(item.startsWith(QStringLiteral("[124] "))) << item.toStdString();
    dialogos.Responder(mrNo);
    tela->ImgBtnApagarClick();
    EXPECT_EQ(dialogos.UltimaMensagem(), QStringLiteral("Deseja excluir o item da lista de itens produzidos?"));
    EXPECT_EQ(Itens(codigo).size(), 2);
    tela->ImgBtnApagarClick();
    EXPECT_EQ(Itens(codigo).size(), 1);
    EXPECT_EQ(tela->LbxItensInformados->Count(), 1);
    EXPECT_EQ(tela->TabControl->TabIndex(), TProducao::TabListaItensInformados);
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    EXPECT_EQ(principal->ContadorAguarde(), 0);
}

TEST_F(TelasProducao, AReadingIntoAFinishedCycleGetsItsApportionedTime)
{
    const int32_t codigo = CicloFinalizado();
    TFCicloProdutivo* ciclo = Abrir(codigo);
    // The finished page has no production button of its own: the screen is opened on its module.
    QPointer<TFPai> referencia;
    auto* tela = principal->MostrarForm<TProducao>(referencia, ciclo);
    tela->Carregar(ciclo->DMCadastro.get(), false);

    Ler(tela, QStringLiteral("BI123V0C0A0G0Q10"));
    EXPECT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    const auto itens = Itens(codigo);
    ASSERT_EQ(itens.size(), 1);
    // The only item takes the whole producing time: 9 h less the 30 min interruption.
    EXPECT_EQ(Hms(itens[0].value("TEMPOTOTAL_APONT")), QStringLiteral("08:30:00"));
}

} // namespace
