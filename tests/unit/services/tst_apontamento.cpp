// The logging module's three calls: method names, parameters in order, and the SQL text.
#include "CicloEmMemoria.h"

#include <ClassUtil_SQL.h>
#include <UDMMobileCadPCP_Apontamento.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>

#include <gtest/gtest.h>

namespace {

// Checks three things. The forecast call sends four parameters: the first typed Int32, the third
// the given 11, the last false. The alternatives call sends exactly the three values given. The
// sector lookup goes through ExecuteReader.
TEST(Apontamento, ChamadasAoServidorComParametrosNaOrdem)
{
    auto servidor = std::make_shared<TServidorEmMemoria>();
    // The module keeps its server in static state, so it is reset to nullptr at the end to keep it
    // from carrying over into other tests.
    TDMMobileCadPCP_Apontamento::SetServidor(servidor);

    (void)TDMMobileCadPCP_Apontamento::BuscarPecasPrevistasParaSetor(3, 41, 11);
    EXPECT_EQ(servidor->Metodos.last(), "TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor");
    ASSERT_EQ(servidor->UltimosParametros.size(), 4);
    EXPECT_EQ(servidor->UltimosParametros[0].Type(), TVarType::Int32);
    EXPECT_EQ(servidor->UltimosParametros[2].ToInt(), 11);
    // Here the last parameter is false; the remaining-quantity test expects true from
    // CarregarItensPrevistos.
    EXPECT_EQ(servidor->UltimosParametros[3], Variant(false));

    (void)TDMMobileCadPCP_Apontamento::BuscarPecasPrevistasAlternativasParaSetor(3, 41, 11);
    EXPECT_EQ(servidor->Metodos.last(), "TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasAlternativasParaSetor");
    EXPECT_EQ(servidor->UltimosParametros, (TVariantArray{Variant(3), Variant(41), Variant(11)}));

    (void)TDMMobileCadPCP_Apontamento::BuscarSetoresFluxoNormalDeItem(1234, 7);
    EXPECT_EQ(servidor->Metodos.last(), "TSMConexao.ExecuteReader");
    // The item and sector are formatted into the SQL text. The value in the STATUS_SETOR
    // comparison is the 2 returned by StatusInativo.
    EXPECT_EQ(servidor->UltimoSQL,
              "select distinct\n"
              "  SETOR.CODIGO_SETOR,\n"
              "  SETOR.DESCRICAO_SETOR\n"
              "from ITEM_SETOR\n"
              "  left join ITEM_SETOR_ALTERNATIVO on (ITEM_SETOR.AUTOINC_ITEM_SETOR = "
              "ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT)\n"
              "  left join SETOR on (ITEM_SETOR.SETOR_ITEM_SETOR = SETOR.CODIGO_SETOR)\n"
              "where\n"
              "  ITEM_SETOR.ITEM_ITEM_SETOR = 1234\n"
              "  and ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT = 7\n"
              "  and SETOR.STATUS_SETOR <> 2");
    TDMMobileCadPCP_Apontamento::SetServidor(nullptr);
}

// Escalar answers 1 to any SQL, so only the SQL text and the module's reading of the answer are
// checked.
TEST(Apontamento, ConsultasDoCadastroDeCiclo)
{
    auto servidor = std::make_shared<TServidorEmMemoria>();
    TDMMobileCadPCP_CicloProdutivo dm(servidor);
    servidor->Escalar = [](const QString&) { return Variant(1); };
    // Half a day is added to the date, yet the SQL compares at 00:00:00, so the time part is
    // dropped before formatting.
    EXPECT_EQ(dm.BuscarProximoSequencial(4, EncodeDate(2026, 3, 9) + 0.5), 1);
    EXPECT_EQ(servidor->UltimoSQL, "select \n"
                                   "  coalesce( MAX( PCP_CICLO_PRODUTIVO.SEQUENCIAL_CICLOPCP) + 1, 1) as PROXIMO_SEQUENCIAL\n"
                                   "from\n"
                                   "  PCP_CICLO_PRODUTIVO\n"
                                   "where\n"
                                   "  PCP_CICLO_PRODUTIVO.SETOR_CICLOPCP = 4\n"
                                   "  and PCP_CICLO_PRODUTIVO.DTEXECUCAO_CICLOPCP = '03/09/2026 00:00:00'");
    // A scalar of 1 reads as true; when Escalar answers Null, the same call reads as false.
    EXPECT_TRUE(dm.VerificarSeSetorEProcesso(4));
    EXPECT_EQ(servidor->UltimoSQL, "select SETOR.TIPO_SETOR from SETOR where SETOR.CODIGO_SETOR = 4");
    servidor->Escalar = [](const QString&) { return Variant::Null(); };
    EXPECT_FALSE(dm.VerificarSeSetorEProcesso(4));
}

// The field form answers like its integer twin for every integer kind and refuses any other kind.
TEST(Apontamento, InteiroComoBooleanDeCampo)
{
    // Six integer-kind fields, ftBCD among them, plus a string and a currency field that must be
    // refused.
    TClientDataSet ds(QStringLiteral("CDSTipos"));
    const QList<TFieldType> inteiros{ftShortint, ftSmallint, ftInteger, ftLargeint, ftAutoInc, ftBCD};
    for (int i = 0; i < inteiros.size(); ++i)
        ds.FieldDefs().Add(QStringLiteral("I%1").arg(i), inteiros[i]);
    ds.FieldDefs().Add(QStringLiteral("TEXTO"), ftString, 10);
    ds.FieldDefs().Add(QStringLiteral("VALOR"), ftCurrency);
    ds.CreateDataSet();
    // 0, 1 and -3 cover zero, one and a negative. For each value, the field overload must equal
    // the int64 overload.
    for (const int valor : {0, 1, -3}) {
        ds.Append();
        for (int i = 0; i < inteiros.size(); ++i)
            ds.FieldByName(QStringLiteral("I%1").arg(i))->SetAsInteger(valor);
        ds.Post();
        for (int i = 0; i < inteiros.size(); ++i)
            EXPECT_EQ(TUtilSQL::InteiroComoBoolean(*ds.FieldByName(QStringLiteral("I%1").arg(i))),
                      TUtilSQL::InteiroComoBoolean(int64_t(valor)))
                << "tipo " << int(inteiros[i]) << ", valor " << valor;
    }
    for (const char* outro : {"TEXTO", "VALOR"}) {
        // ADD_FAILURE is reached only if no exception is thrown. The catch then checks the
        // module's message text.
        try {
            (void)TUtilSQL::InteiroComoBoolean(*ds.FieldByName(QString::fromLatin1(outro)));
            ADD_FAILURE() << outro << " aceito";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "TFiled recebido não é um tipo de inteiro");
        }
    }
}

} // namespace
