// Lookup buttons, fetches by code, their cascades and the bar code, on the demo data.
#include "Cadastro.h"

#include "UConsulta.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Shown both for the lot button and for a bar code lot while an order is set.
const QString MsgLoteDiferente =
    QStringLiteral("Para selecionar um lote diferente, é necessário que a ordem de produção seja zero");

class Buscas : public Cadastro
{
protected:
    // Routes the lookups through contado, so they are counted like the other server calls.
    void SetUp() override
    {
        Cadastro::SetUp();
        TConsulta::SetServidor(contado);
    }
    // Unhooks the counter before the base teardown, in the reverse order of SetUp.
    void TearDown() override
    {
        TConsulta::SetServidor(nullptr);
        Cadastro::TearDown();
    }
    // Empty when the panel is hidden, so isEmpty() means no message was shown.
    [[nodiscard]] QString Painel(const Tela& t) const
    {
        return t.LayMensagemDeErro->Visible() ? t.LblMensagemDeErro->Text() : QString();
    }
    void Ok(Tela& t) { t.LblBtnOKMensagemDeErroClick(); }
};

// The program's lookup service, with one fetch by code made to find nothing (its code swapped for
// one that does not exist) or to fail as a server out of reach does.
class TConsultasComFalha : public IServicoConsultas
{
public:
    explicit TConsultasComFalha(IServicoConsultas& Real) : FReal(Real) {}
    QString Trecho;        // the part of the condition that picks the fetch
    bool Lancar = false;   // fail instead of finding nothing
    // Lists are opened unchanged; only fetches by code are ever altered.
    void Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros, const QString& Condicionais,
               const TMetodoResultado& MetodoResultado) override
    {
        FReal.Abrir(Consulta, Parametros, Condicionais, MetodoResultado);
    }
    void Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros, const QString& Condicionais,
                  const TMetodoResultado& MetodoResultado) override
    {
        // Only a fetch whose conditions contain Trecho is altered, so the text must match the
        // conditions exactly, spacing included.
        if (Trecho.isEmpty() || !Condicionais.contains(Trecho)) {
            FReal.Executar(Consulta, Parametros, Condicionais, MetodoResultado);
            return;
        }
        if (Lancar)
            throw EDozEvuridException(QStringLiteral("Falha na  tentativa de consulta ao servidor\rsem resposta"));
        // Every "= number" in the conditions becomes "= 987654", so the real service runs the same
        // fetch and returns no rows.
        QString semLinhas = Condicionais;
        semLinhas.replace(QRegularExpression(QStringLiteral("= (\\d+)")), QStringLiteral("= 987654"));
        FReal.Executar(Consulta, Parametros, semLinhas, MetodoResultado);
    }

private:
    // Held by reference, so the wrapper must not outlive the service it wraps.
    IServicoConsultas& FReal;
};

// A station and its sector, an order and its lot, are taken as pairs: when the second half cannot be
// had, the first goes back to what it was and the operator is told, so no cycle mixes two of them.
TEST_F(Buscas, APairWhoseSecondHalfFailsIsUndoneWhole)
{
    TConsultasComFalha consultas(principal->Servicos().Consultas());
    // The real service is swapped out, and the scope guard puts it back on every exit, ASSERT
    // returns included.
    IServicoConsultas* real = principal->Servicos().FConsultas;
    principal->Servicos().FConsultas = &consultas;
    const auto repor = qScopeGuard([&] { principal->Servicos().FConsultas = real; });

    Configurar(true, TConfiguracoes::tapApontarPeloSetorDoPosto, true, true);
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    TCicloProdutivo* c = t->CicloProdutivo();
    // Station 1 loads with its sector 1; these values are saved to check that the failed changes
    // below restore them.
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("1"));
    ASSERT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    ASSERT_EQ(c->CentroDeTrabalho()->Codigo(), 1);
    const int responsavel = c->Responsavel()->Codigo();
    const QString posto = t->EdtPostoDetrabalho->Text();
    const QString setorDoPosto = t->EdtSetorDoPosto->Text();

    // Makes the fetch of sector 2, the sector of station 2, find nothing.
    consultas.Trecho = QStringLiteral("(CODIGO_SETOR  = 2)");
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("2"));
    EXPECT_TRUE(Painel(*t).startsWith(QStringLiteral("Não foi possível carregar o setor  de código 2")))
        << Painel(*t).toStdString();
    EXPECT_TRUE(Painel(*t).endsWith(
        QStringLiteral("O posto de trabalho de código 2 não foi selecionado, pois o seu setor não pôde ser carregado")));
    Ok(*t);
    // The same station again, but now its sector fetch throws: one error dialog, and the station,
    // its sector, the cycle's sector, the responsible and both texts are all as before.
    consultas.Lancar = true;
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("2"));
    EXPECT_EQ(dialogos.Erros().size(), 1);
    EXPECT_EQ(c->PostoDeTrabalho()->Codigo(), 1);
    EXPECT_EQ(c->PostoDeTrabalho()->Setor()->Codigo(), 1);
    EXPECT_EQ(c->CentroDeTrabalho()->Codigo(), 1);
    EXPECT_EQ(c->Responsavel()->Codigo(), responsavel);
    EXPECT_EQ(t->EdtPostoDetrabalho->Text(), posto);
    EXPECT_EQ(t->EdtSetorDoPosto->Text(), setorDoPosto) << "the hidden sector row shows the cycle's sector";

    // Order 10 brings its lot 3.
    dialogos.Limpar();
    consultas.Lancar = false;
    consultas.Trecho = QStringLiteral("(CODIGO_LOTE = 3)");
    Digitar(*t, t->EdtOrdemDeProducao, QStringLiteral("10"));
    EXPECT_TRUE(Painel(*t).startsWith(QStringLiteral("Não foi encontrado um lote com o código 3"))) << Painel(*t).toStdString();
    EXPECT_TRUE(Painel(*t).endsWith(
        QStringLiteral("A ordem de produção de código 10 não foi selecionada, pois o seu lote não pôde ser carregado")));
    Ok(*t);
    consultas.Lancar = true;
    t->EdtCodBarrasLeitura(QStringLiteral("O10"));
    EXPECT_EQ(dialogos.Erros().size(), 1);
    EXPECT_EQ(c->OrdemDeProducao()->Codigo(), 0);
    EXPECT_EQ(c->Lote()->Codigo(), 0);
    EXPECT_FALSE(t->EdtOrdemDeProducao->Text().startsWith(QStringLiteral("[10]"))) << t->EdtOrdemDeProducao->Text().toStdString();

    // With nothing altered, order 10 loads together with its lot 3.
    consultas.Trecho.clear();
    Digitar(*t, t->EdtOrdemDeProducao, QStringLiteral("10"));
    EXPECT_EQ(c->OrdemDeProducao()->Codigo(), 10);
    EXPECT_EQ(c->Lote()->Codigo(), 3);
}

// The sequence is asked again on every change of sector or day: after the configuration panel
// emptied the sector and the same sector is chosen again, and after one typed by hand.
TEST_F(Buscas, TheSequenceIsAskedAgainAfterAResetOrOneTypedByHand)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    TCicloProdutivo* c = t->CicloProdutivo();
    // Sector 3 brings a sequence from the server, kept to compare with the later fetches.
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("3"));
    const int doServidor = c->Sequencial();
    ASSERT_GT(doServidor, 0);

    Digitar(*t, t->EdtSequencial, QStringLiteral("77"));
    ASSERT_EQ(c->Sequencial(), 77);
    // Applies the unchanged settings and confirms them, which empties the sector.
    t->BtnConfiguracoesClick();
    t->LblConfigBotaoAplicarClick();
    t->LblConfirConfigBotaoSimClick();
    ASSERT_EQ(c->CentroDeTrabalho()->Codigo(), 0);
    // Choosing sector 3 again must fetch the sequence again, replacing the 77 typed by hand.
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("3"));
    EXPECT_EQ(c->Sequencial(), doServidor) << "the same sector, chosen again after the reset";

    Digitar(*t, t->EdtSequencial, QStringLiteral("78"));
    // Moves the date by one hour (1/24 of a day); the sequence is asked again even though the day
    // stays the same.
    t->DteDataDeExecucao->SetDate(t->DteDataDeExecucao->Date() + 1.0 / 24);
    EXPECT_EQ(c->Sequencial(), doServidor) << "the date changed, even within the same day";
}

TEST_F(Buscas, SectorCodeBringsItsDefaultsAndSequenceInTwoRoundTrips)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    TCicloProdutivo* c = t->CicloProdutivo();
    // Calls are counted from zero: one round trip brings the sector with its defaults, and one
    // brings the sequence.
    contado->Zerar();
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("3"));
    EXPECT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    EXPECT_EQ(contado->Chamadas, 2) << contado->Metodos.join(' ').toStdString();
    EXPECT_EQ(c->CentroDeTrabalho()->Codigo(), 3);
    EXPECT_EQ(t->EdtSetorProcesso->Text(), QStringLiteral("[3] MONTAGEM"));
    const TestRow setor = servidor->Rows(QStringLiteral("select * from SETOR where CODIGO_SETOR = 3")).first();
    EXPECT_EQ(c->FormulaDeRateio()->Codigo(), setor.value("FORMULARATEIOTEMPO_SETOR").ToInt());
    EXPECT_EQ(c->Responsavel()->Codigo(), setor.value("PESSOARESPONSAVEL_SETOR").ToInt());
    EXPECT_GT(c->QuantidadeDePessoas(), 0);
    EXPECT_EQ(c->QuantidadeDePessoas(), c->CentroDeTrabalho()->QuantidadeDePessoas());
    // The expected sequence is one past the highest stored for sector 3 today, or 1 when none is
    // stored.
    const int esperado = servidor
                             ->Scalar(QStringLiteral("select coalesce(max(SEQUENCIAL_CICLOPCP) + 1, 1) from "
                                                     "PCP_CICLO_PRODUTIVO where SETOR_CICLOPCP = 3 and "
                                                     "DTEXECUCAO_CICLOPCP = current_date"))
                             .ToInt();
    EXPECT_EQ(c->Sequencial(), esperado);
    EXPECT_FALSE(t->LayResponsavel->Mensagem->Visible());

    // Changing the execution date asks the sequence again; the same sector and day do not.
    contado->Zerar();
    // A date change costs one call, for the sequence only.
    t->DteDataDeExecucao->SetDate(t->DteDataDeExecucao->Date() - 1);
    EXPECT_EQ(contado->Chamadas, 1);
    // A sector notice with nothing changed fetches nothing, so the count stays 1.
    t->CicloProdutivo()->CentroDeTrabalho()->Notify(QString());
    EXPECT_EQ(contado->Chamadas, 1);

    // Another responsible than the sector's: a warning only.
    Digitar(*t, t->EdtResponsavel, QStringLiteral("4"));
    EXPECT_EQ(c->Responsavel()->Codigo(), 4);
    EXPECT_EQ(t->LayResponsavel->Mensagem->Text(),
              QStringLiteral("Esse responsável é diferente do responsável pelo setor selecionado"));
    EXPECT_EQ(t->LayResponsavel->Mensagem->Color(), Ambar);
}

TEST_F(Buscas, RefusedCodesKeepThePreviousValue)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    // A refused code edit and the exact panel text expected for it.
    struct Caso
    {
        TEditModel* edit;
        const char* codigo;
        QString mensagem;
    };
    const QList<Caso> casos{
        {t->EdtResponsavel, "999999", QStringLiteral("Não foi encontrado um funcionário com o código 999999")},
        {t->EdtResponsavel, "17", QStringLiteral("Não foi possível selecionar o funcionário com o código 17, pois ele está inativo")},
        {t->EdtOrdemDeProducao, "7", QStringLiteral("Não foi encontrado uma ordem de produção iniciada com o código 7")},
        {t->EdtLote, "999", QStringLiteral("Não foi encontrado um lote com o código 999")},
        {t->EdtLote, "155", QStringLiteral("Não foi encontrado um lote com o código 155")},
        {t->EdtFormula, "77", QStringLiteral("Não foi encontrada uma fórmula de rateio com o código 77")},
        {t->EdtSetorProcesso, "14",
         QStringLiteral("Não foi possível carregar o setor/processo de código 14 por um dos seguintes motivos:\r"
                        "  1 - O setor/processo não existe;\r  2 - O setor/processo está inativo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Each refusal must leave the field's text as it was before typing.
        const QString antes = c.edit->Text();
        QSignalSpy foco(c.edit, &TControlModel::focusRequested);
        Digitar(*t, c.edit, QString::fromLatin1(c.codigo));
        EXPECT_EQ(Painel(*t), c.mensagem);
        EXPECT_EQ(c.edit->Text(), antes);
        Ok(*t);
        // The spy is made per case, so exactly one focus request follows OK.
        EXPECT_EQ(foco.count(), 1) << "OK gives the field the focus back";
    }

    // Formula 0 is fetched without the type restriction (its type is not 3).
    Digitar(*t, t->EdtFormula, QStringLiteral("2"));
    EXPECT_EQ(t->CicloProdutivo()->FormulaDeRateio()->Codigo(), 2);
    // Formula 0 is accepted and shown as undefined.
    Digitar(*t, t->EdtFormula, QStringLiteral("0"));
    EXPECT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    EXPECT_EQ(t->EdtFormula->Text(), QStringLiteral("[0] INDEFINIDA"));
}

TEST_F(Buscas, OrderBringsItsLotAndLocksTheLot)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    Digitar(*t, t->EdtOrdemDeProducao, QStringLiteral("10"));
    ASSERT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    EXPECT_EQ(t->CicloProdutivo()->OrdemDeProducao()->Codigo(), 10);
    EXPECT_EQ(t->CicloProdutivo()->Lote()->Codigo(), 3);
    EXPECT_EQ(t->EdtLote->Text(), QStringLiteral("[3] 26003"));

    // With an order set, the lot button refuses at once and makes no server call.
    const int antes = contado->Chamadas;
    t->BtnEditLoteClick();
    EXPECT_EQ(Painel(*t), MsgLoteDiferente);
    EXPECT_EQ(contado->Chamadas, antes) << "no list is opened";
    Ok(*t);

    // Lot 4 is refused because order 10 does not belong to it, and lot 3 stays.
    Digitar(*t, t->EdtLote, QStringLiteral("4"));
    EXPECT_EQ(Painel(*t), QStringLiteral("Não foi possível preencher o campo Lote com o lote de código 4, pois a "
                                         "ordem de produção informada não pertence a ele"));
    EXPECT_EQ(t->CicloProdutivo()->Lote()->Codigo(), 3);
}

TEST_F(Buscas, BarCodeFillsOrderLotAndSector)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    // Order 10 does not belong to lot 7, so the order is not taken.
    t->EdtCodBarrasLeitura(QStringLiteral("O10L7"));
    EXPECT_EQ(Painel(*t), QStringLiteral("A ordem de produção de código 10 não pertence ao lote de código 7"));
    EXPECT_EQ(t->CicloProdutivo()->OrdemDeProducao()->Codigo(), 0);
    Ok(*t);

    t->EdtCodBarrasLeitura(QStringLiteral("P22O10L3"));
    EXPECT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    EXPECT_EQ(t->CicloProdutivo()->OrdemDeProducao()->Codigo(), 10);
    EXPECT_EQ(t->CicloProdutivo()->Lote()->Codigo(), 3);
    EXPECT_EQ(t->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 22) << "with both allowed the process wins";

    // The lot part is refused because an order is set, while the sector part is applied anyway.
    t->EdtCodBarrasLeitura(QStringLiteral("L25S5"));
    EXPECT_EQ(Painel(*t), MsgLoteDiferente);
    EXPECT_EQ(t->CicloProdutivo()->Lote()->Codigo(), 3);
    EXPECT_EQ(t->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 5) << "the sector part is still applied";
    Ok(*t);

    // A reading with only a sector leaves the order and the lot as they are.
    t->EdtCodBarrasLeitura(QStringLiteral("S6"));
    EXPECT_TRUE(Painel(*t).isEmpty()) << "a reading without order or lot leaves them alone";
    EXPECT_EQ(t->CicloProdutivo()->Lote()->Codigo(), 3);
    EXPECT_EQ(t->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 6);
}

// A scanner types the next reading while the previous one is still being applied (its fetches let
// events through): neither is cut, merged or lost.
TEST_F(Buscas, AReadingArrivingWhileAnotherIsAppliedStaysWhole)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    t->BtnCodigoDeBarrasClick();
    // Sends each character as a separate key, as a scanner does.
    auto digitar = [t](const QString& teclas) {
        for (const QChar c : teclas)
            t->EdtCodBarras->Tecla(QString(c));
    };
    QStringList lidas;
    // When the first reading is delivered, the key that starts the next one is typed from inside
    // the handler, while the first is still being applied.
    QObject::connect(t->EdtCodBarras, &TCampoLeitura::lido, t, [&](const QString& leitura) {
        lidas << leitura;
        if (leitura == QLatin1String("O10L3"))
            digitar(QStringLiteral("S")); // the first key of the next reading
    });
    digitar(QStringLiteral("O10L3"));
    t->EdtCodBarrasKeyDown(13);
    // Only the new key is left in the field, so the first reading was taken out before it was
    // applied.
    EXPECT_EQ(t->EdtCodBarras->Text(), QStringLiteral("S"));
    digitar(QStringLiteral("6"));
    t->EdtCodBarrasKeyDown(13);

    // Both readings arrive whole and in order, and their values are all applied.
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("O10L3"), QStringLiteral("S6")}));
    EXPECT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    EXPECT_EQ(t->CicloProdutivo()->OrdemDeProducao()->Codigo(), 10);
    EXPECT_EQ(t->CicloProdutivo()->Lote()->Codigo(), 3);
    EXPECT_EQ(t->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 6);
    EXPECT_TRUE(t->EdtCodBarras->Text().isEmpty());
}

TEST_F(Buscas, SectorChoiceFollowsTheConfiguration)
{
    // By process only: code 3 is not a process and is refused, while process 21 is accepted.
    Configurar(false, TConfiguracoes::tapApontarPeloSetorDoPosto, false, true);
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("3"));
    EXPECT_EQ(Painel(*t), QStringLiteral("Não foi possível carregar o processo de código 3 por um dos seguintes "
                                         "motivos:\r  1 - O processo não existe;\r  2 - O processo está inativo."));
    Ok(*t);
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("21"));
    EXPECT_EQ(t->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 21);

    // A station first, then a process of its sector.
    Configurar(true, TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto, false, false);
    home->FormActivate();
    t = Abrir();
    ASSERT_NE(t, nullptr);
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("21"));
    EXPECT_EQ(Painel(*t), QStringLiteral("Um posto de trabalho deve ser informado antes do processo"));
    Ok(*t);
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("11"));
    EXPECT_EQ(Painel(*t), QStringLiteral("Não é possível selecionar o posto de trabalho de código 11, pois ele está inativo"));
    EXPECT_EQ(t->EdtPostoDetrabalho->Text(), QStringLiteral("[0] INDEFINIDO"));
    Ok(*t);
    // Station 1 brings its responsible but no sector; process 22 is not linked to its sector,
    // while 21 is.
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("1"));
    ASSERT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    TCicloProdutivo* c = t->CicloProdutivo();
    EXPECT_EQ(c->PostoDeTrabalho()->Setor()->Codigo(), 1);
    EXPECT_EQ(c->Responsavel()->Codigo(), c->PostoDeTrabalho()->PessoaResponsavel()->Codigo());
    EXPECT_EQ(c->CentroDeTrabalho()->Codigo(), 0) << "by process: the station brings no sector";
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("22"));
    EXPECT_EQ(Painel(*t), QStringLiteral("Não foi possível carregar o processo de código 22 por um dos seguintes "
                                         "motivos:\r  1 - O processo não existe;\r  2 - O processo está inativo;\r"
                                         "  3 - O processo não está vinculado ao setor do posto de trabalho "
                                         "selecionado."));
    Ok(*t);
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("21"));
    EXPECT_EQ(c->CentroDeTrabalho()->Codigo(), 21);

    // By the station's sector: the station brings it.
    Configurar(true, TConfiguracoes::tapApontarPeloSetorDoPosto, false, false);
    home->FormActivate();
    t = Abrir();
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("2"));
    EXPECT_EQ(t->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 2);
}

TEST_F(Buscas, TheLastSectorIsTheNextDefault)
{
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    Digitar(*t, t->EdtSetorProcesso, QStringLiteral("4"));
    // Order 12 brings lot 3, which is stored with it.
    Digitar(*t, t->EdtOrdemDeProducao, QStringLiteral("12"));
    ASSERT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    contado->Zerar();
    t->BarraNavegacaoCadParte1sbtnAvancarClick();
    ASSERT_TRUE(dialogos.Erros().isEmpty()) << dialogos.Erros().join('\n').toStdString();
    ASSERT_GT(t->CicloProdutivo()->Codigo(), 0);
    const TestRow r = servidor
                          ->Rows(QStringLiteral("select * from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = ") +
                                 QString::number(t->CicloProdutivo()->Codigo()))
                          .first();
    EXPECT_EQ(r.value("SETOR_CICLOPCP").ToInt(), 4);
    EXPECT_EQ(r.value("ORDEMPRODUCAO_CICLOPCP").ToInt(), 12);
    EXPECT_EQ(r.value("LOTEPRODUCAO_CICLOPCP").ToInt(), 3);

    // The next screen is a new object that starts from sector 4 with an empty lot.
    home->FormActivate();
    Tela* proxima = Abrir();
    ASSERT_NE(proxima, nullptr);
    EXPECT_NE(proxima, t);
    EXPECT_EQ(proxima->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 4);
    EXPECT_EQ(proxima->CicloProdutivo()->Lote()->Codigo(), 0) << "a fresh cycle";

    // A single sector overrides it, and the button asks for nothing else.
    Apontamento().SetUtilizaSetorUnico(true);
    Apontamento().SetCodigoSetorUnico(5);
    home->FormActivate();
    Tela* unico = Abrir();
    EXPECT_EQ(unico->CicloProdutivo()->CentroDeTrabalho()->Codigo(), 5);
    unico->BtnEditSetorClick();
    EXPECT_EQ(Painel(*unico), QStringLiteral("O sistema está configurado para permitir apenas o setor de código 5"));
    // Turns the single sector setting off again.
    Apontamento().SetUtilizaSetorUnico(false);
}

TEST_F(Buscas, StationOfAnInactiveSectorIsRefused)
{
    // The demo data has no such station: sector 5 (of station 5) is made inactive on the stopped server.
    servidor->Stop();
    {
        // A separate named connection writes to the database file while the server is stopped.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("alterar"));
        db.setDatabaseName(servidor->DatabasePath());
        db.setUserName(QStringLiteral("SYSDBA"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("update SETOR set STATUS_SETOR = 2 where CODIGO_SETOR = 5")));
        db.commit();
        // The QSqlDatabase leaves scope at the brace below, before removeDatabase drops the
        // connection name.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alterar"));
    // Restarted so the screen reads the altered row.
    servidor->Restart();

    Configurar(true, TConfiguracoes::tapApontarPeloSetorDoPosto, true, true);
    Tela* t = Abrir();
    ASSERT_NE(t, nullptr);
    // Station 1 is accepted first, so the refused station has a previous value to keep.
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("1"));
    ASSERT_TRUE(Painel(*t).isEmpty()) << Painel(*t).toStdString();
    const QString antes = t->EdtPostoDetrabalho->Text();
    // Station 5 is refused because its sector 5 is inactive, and station 1 remains on both the
    // field and the cycle.
    Digitar(*t, t->EdtPostoDetrabalho, QStringLiteral("5"));
    EXPECT_EQ(Painel(*t), QStringLiteral("Não é possível selecionar o posto de trabalho de código 5, pois seu setor "
                                         "(código 5) está inativo"));
    EXPECT_EQ(t->EdtPostoDetrabalho->Text(), antes) << "the field shows its previous station";
    EXPECT_EQ(t->CicloProdutivo()->PostoDeTrabalho()->Codigo(), 1);
}

} // namespace
