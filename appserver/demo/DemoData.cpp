/*
 * Fills a new database with demo ERP data, built in order: people, users and reasons; sectors and
 * stations; products with their variants and routings; production orders with lots; then a history
 * of finished production cycles with their records. Values are computed from row numbers with
 * remainders and fixed tables, so repeated runs produce the same rows. GenerateErpDemo runs the
 * builders in four write transactions in that order, each relying on codes written by the earlier
 * ones. MakeOrders returns the variants planned per sector and order, and MakeHistory reads them
 * so that cycles record what orders planned. Forced writes are switched off through a separate
 * attachment for the load and set back afterwards.
 */
#include "DemoData.h"

#include "Database.h"
#include "Exceptions.h"
#include "Users.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>

#include <ibase.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace ErpDemo;

namespace {

// Written to the STATUS_* columns; MakeMaster also sets the configuration's inactive status to 2
// explicitly so the two agree.
constexpr int Inativo = 2; // CONFIG_SISTEMA.STATUSINATIVO_CONFIG of a new database
constexpr int Ativo = 0;
// Items, crews, stations and cycles are spread over sectors 1..ActiveSectors by taking row numbers
// modulo this value.
constexpr int ActiveSectors = 13;
constexpr int Stations = 40;
constexpr int LotsCompany1 = 150;
constexpr int LotsCompany2 = 20;
// Employees are PESSOA codes FirstEmployee..LastEmployee, 260 people; persons 1 and 2 belong to
// the two companies.
constexpr int FirstEmployee = 3;
constexpr int LastEmployee = 262;

// One prepared insert, executed once per row.
class Inserter
{
public:
    // Builds "insert into T (a, b) values (?, ?)" with one placeholder per column and prepares it
    // once; a failed prepare throws EDatabaseError prefixed with the table name.
    Inserter(QSqlDatabase& db, const QString& table, const QStringList& columns) : m_table(table), m_query(db)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << "?";
        if (!m_query.prepare("insert into " + table + " (" + columns.join(", ") + ") values (" + marks.join(", ") + ")"))
            throw EDatabaseError(table + ": " + m_query.lastError().text());
    }

    // Values bind by position, so each row must list them in the column order given to the
    // constructor; a failing row throws with the table name.
    void operator()(const QVariantList& values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(int(i), values[i]);
        if (!m_query.exec())
            throw EDatabaseError(m_table + ": " + m_query.lastError().text());
        ++m_rows;
    }

private:
    QString m_table;
    QSqlQuery m_query;
    int m_rows = 0;
};

// Executes one unprepared statement and throws with the database error followed by the statement
// text.
void Run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text() + " (" + sql + ")");
}

QVariant Null()
{
    return QVariant();
}

// Turns a count of seconds into a time of day counted from midnight; QTime wraps past a day, so
// 90000 seconds gives 01:00.
QTime Seconds(int seconds)
{
    return QTime(0, 0).addSecs(seconds);
}

// Spans (TEMPO* of cycles and records) are stored as seconds; times of day as TIME.
QVariant Span(int seconds)
{
    return seconds;
}

QDateTime Day(const QDate& date)
{
    return QDateTime(date, QTime(0, 0));
}

// Item flags come from remainders of the code: item 12 distinguishes neither variation (12 % 4 ==
// 0) nor colour (12 % 6 == 0) nor finish (12 % 5 != 0), and every 97th item is inactive.
bool ItemDistinguishesVariation(int item) { return item % 4 != 0; }
bool ItemDistinguishesColour(int item) { return item % 6 != 0; }
bool ItemDistinguishesFinish(int item) { return item % 5 == 0; }
bool ItemActive(int item) { return item % 97 != 0; }

// The detail values an item exists in (a single 0 where it does not distinguish the level).
std::vector<int> Variations(int item)
{
    // Each level the item distinguishes has two consecutive values: item 7 has variations {8, 9},
    // colours {8, 9} and finish {0}, so four ITEM_DETALHE rows.
    if (!ItemDistinguishesVariation(item))
        return {0};
    // v is at most 29, so v + 1 stays within the 30 variations MakeProducts inserts.
    const int v = item % 29 + 1;
    return {v, v + 1};
}
std::vector<int> Colours(int item)
{
    if (!ItemDistinguishesColour(item))
        return {0};
    // c + 1 reaches at most 25, which is the one colour written inactive.
    const int c = item % 24 + 1;
    return {c, c + 1};
}
std::vector<int> Finishes(int item)
{
    if (!ItemDistinguishesFinish(item))
        return {0};
    // a + 1 is at most 10, the number of finishes inserted.
    const int a = item % 9 + 1;
    return {a, a + 1};
}

// Normal-flow sectors of an item: two or three of the active sectors, and one process.
std::vector<int> ItemSectors(int item)
{
    // The offsets 0, 5 and 9 keep the sectors distinct: item 4 gives sectors 5 and 10, then 1
    // because it is even, then process FirstProcess + 4.
    std::vector<int> s{item % ActiveSectors + 1, (item + 5) % ActiveSectors + 1};
    if (item % 2 == 0)
        s.push_back((item + 9) % ActiveSectors + 1);
    s.push_back(FirstProcess + item % ActiveSectors);
    return s;
}
// Standard time per piece (seconds) of an item in a sector.
int StandardSeconds(int item, int sector)
{
    // Ranges from 20 to 300 seconds; item 3 in sector 4 gives 20 + (21 + 52) % 281 = 93.
    return 20 + (item * 7 + sector * 13) % 281;
}
int AdjustmentSeconds(int item, int sector)
{
    // Whole minutes from 5 to 40, returned as seconds (300 to 2400).
    return 60 * (5 + (item + sector) % 36);
}
// An odd item may also be made, as an alternative, in the sector after its first normal-flow sector.
int AlternativeSector(int item)
{
    // Item 3 has first sector 4 and alternative sector 5; item 25 wraps from 13 to 1. Even items
    // get 0, meaning no alternative.
    return item % 2 == 1 ? (item + 1) % ActiveSectors + 1 : 0;
}

int SectorOfProcess(int process)
{
    // Uses the same remainder as ItemSectors, so process FirstProcess + 4 belongs to sector 5, the
    // first sector of item 4.
    return (process - FirstProcess) % ActiveSectors + 1;
}
int SectorFormula(int sector)
{
    return sector % 5; // 0 = none, 1..4 = the formulas of type 3
}
int StationResponsible(int station)
{
    // Spreads responsibles over the employee codes: station 1 gives person 8 and station 40 gives
    // person 203.
    return FirstEmployee + (station * 5) % (LastEmployee - FirstEmployee + 1);
}
bool EmployeeActive(int person)
{
    // Every 17th person is inactive. ActiveEmployee replaces such a person with the next code,
    // which is never itself a multiple of 17.
    return person % 17 != 0;
}
int ActiveEmployee(int person)
{
    return EmployeeActive(person) ? person : person + 1;
}
int LotOfOrder(int order)
{
    // Company 1 orders fill lots of four (orders 1 to 4 in lot 1, order 5 in lot 2). Company 2
    // orders fill lots of three numbered after the LotsCompany1 lots, so the first of them is in
    // lot 151.
    return order <= OrdersCompany1 ? (order - 1) / 4 + 1 : LotsCompany1 + (order - OrdersCompany1 - 1) / 3 + 1;
}
bool OrderStarted(int order)
{
    // Every seventh order is not started: it gets no start date or starting user, and MakeHistory
    // moves cycles aimed at it to the next order.
    return order % 7 != 0;
}
int OrderTurn(int order)
{
    return order % 3 + 1;
}
QDate OrderStart(int order)
{
    // Start days are spread over 200 days after a fixed base day.
    return QDate(2025, 12, 1).addDays(order % 200);
}

const QStringList FirstNames{"JOAO", "MARIA", "JOSE", "ANA", "PEDRO", "PAULA", "CARLOS", "FERNANDA", "LUCAS", "JULIANA",
                             "MARCOS", "PATRICIA", "RAFAEL", "CAMILA", "BRUNO", "LETICIA", "DIEGO", "AMANDA", "FELIPE",
                             "BEATRIZ"};
const QStringList Surnames{"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "LIMA", "PEREIRA", "COSTA", "RODRIGUES",
                           "ALMEIDA", "NASCIMENTO", "CARVALHO", "GOMES", "MARTINS", "ROCHA", "RIBEIRO"};
// MakeSectors indexes this list by code - 1, so it needs a name for every sector code 1..Sectors.
const QStringList SectorNames{"CORTE", "USINAGEM", "MONTAGEM", "PINTURA", "EMBALAGEM", "SERRA", "FURACAO",
                              "LIXAMENTO", "ESTOFAMENTO", "COSTURA", "EXPEDICAO", "ACABAMENTO", "MARCENARIA",
                              "SERRALHERIA"};
// Indexed by p - FirstProcess, so it needs a name for every process code
// FirstProcess..LastProcess.
const QStringList ProcessNames{"CORTE A LASER", "FRESAMENTO CNC", "COLAGEM", "PINTURA EPOXI", "FILMAGEM",
                               "ESQUADREJAMENTO", "FURACAO MULTIPLA", "LIXAMENTO FINO", "GRAMPEAMENTO",
                               "COSTURA RETA", "CONFERENCIA", "ENVERNIZAMENTO", "COLAGEM DE BORDA", "SOLDA MIG",
                               "DOBRA", "ESTAMPAGEM", "POLIMENTO", "TORNEAMENTO", "PRENSAGEM", "SECAGEM"};
const QStringList ItemParts{"PAINEL LATERAL", "PORTA", "GAVETA", "TAMPO", "PRATELEIRA", "FUNDO", "RODAPE", "PUXADOR",
                            "PINO METALICO", "SUPORTE", "TRAVESSA", "PE DE MESA", "ASSENTO", "ENCOSTO", "BASE",
                            "MOLDURA"};
const QStringList ItemLines{"ATLAS", "BRISA", "CEDRO", "DUNA", "ECO", "FLOR", "GIRO", "HORTO"};
// Colour codes are list positions plus one; code 25 is written inactive.
const QStringList ColourNames{"BRANCO", "PRETO", "CINZA", "GRAFITE", "CARVALHO", "NOGUEIRA", "IMBUIA", "CEREJEIRA",
                              "TABACO", "AMENDOA", "OFF WHITE", "AZUL", "VERDE", "VERMELHO", "AMARELO", "LARANJA",
                              "ROSA", "LILAS", "BEGE", "MARROM", "CAMURCA", "GELO", "PRATA", "DOURADO", "COBRE"};
const QStringList FinishNames{"FOSCO", "ACETINADO", "BRILHANTE", "TEXTURIZADO", "LACA", "VERNIZ", "NATURAL",
                              "ENVELHECIDO", "ESCOVADO", "CROMADO"};

// One MOTIVO row of type 3; only code 12 is written inactive.
struct Reason
{
    int Code;
    const char* Description;
    int Kind;     // TIPOINTERRUPCAO_MOTIVO: 1 stopped, 2 working
    bool Planned; // INTERRUPCAOPREVISTA_MOTIVO
};
const std::array<Reason, 12> InterruptionReasons{{
    {1, "FALTA DE ENERGIA", 1, false},
    {2, "ALMOCO", 1, true},
    {3, "CAFE", 1, true},
    {4, "REUNIAO DE EQUIPE", 2, true},
    {5, "MANUTENCAO CORRETIVA", 1, false},
    {6, "FALTA DE MATERIAL", 1, false},
    {7, "TREINAMENTO", 2, true},
    {8, "LIMPEZA DO POSTO", 2, true},
    {9, "TROCA DE FERRAMENTA", 1, false},
    {10, "AGUARDANDO INSPECAO", 2, false},
    {11, "GINASTICA LABORAL", 1, true},
    {12, "QUEDA DE REDE", 1, false},
}};
// Written as MOTIVO rows of type 7 with codes from 31; the last one is inactive, and MakeHistory
// only uses codes 31 to 44.
const QStringList NonConformities{"RISCO NA PECA", "MEDIDA FORA DO PADRAO", "FURO DESLOCADO", "PINTURA MANCHADA",
                                  "BORDA DESCOLADA", "LASCA NO CANTO", "COR DIVERGENTE", "EMPENAMENTO",
                                  "COLAGEM FALHA", "SOLDA IRREGULAR", "REBARBA", "TRINCA", "AMASSADO",
                                  "MATERIAL ERRADO", "CODIGO DE BARRAS ILEGIVEL"};

// One volume of an order, meaning the item variant and its quantity. These are kept per sector and
// order for MakeHistory.
struct Planned
{
    int Item, Variacao, Cor, Acabamento;
    double Quantidade;
};

// Reuses person and company 1 of the new database and adds a second company with its person. Then
// it adds employees, users, departments, units, apportionment formulas and reasons.
void MakeMaster(QSqlDatabase& db)
{
    Run(db, "update PESSOA set RAZAOSOCIAL_PESSOA = 'INDUSTRIA DE MOVEIS SERRA AZUL LTDA', "
            "NOMEFANTASIA_PESSOA = 'SERRA AZUL MOVEIS', TIPO_PESSOA = 'J', STATUS_PESSOA = 0 where CODIGO_PESSOA = 1");
    Run(db, "update EMPRESA set NOME_EMP = 'SERRA AZUL MOVEIS', CNPJ_EMP = '12.345.678/0001-90', STATUS_EMP = 0 "
            "where CODIGO_EMP = 1");
    // Turns on variations, colours and finishes and sets the inactive status to 2, matching
    // Inativo.
    Run(db, "update CONFIG_SISTEMA set TRABALHAVARIACAO_CONFIG = 'S', TRABALHACOR_CONFIG = 'S', "
            "TRABALHAACABAMENTO_CONFIG = 'S', TRABALHAGRADE_CONFIG = 'N', STATUSINATIVO_CONFIG = 2, "
            "AVISAAPONTINCOMPATIVEL_CONFIG = 'S'");

    Inserter pessoa(db, "PESSOA", {"CODIGO_PESSOA", "RAZAOSOCIAL_PESSOA", "NOMEFANTASIA_PESSOA", "TIPO_PESSOA",
                                   "STATUS_PESSOA", "FUNCIONARIO_PESSOA"});
    Inserter fisica(db, "PESSOA_FISICA", {"PESSOA_PESSOA_FIS", "CPF_PESSOA_FIS"});
    Inserter funcionario(db, "PESSOA_FUNCIONARIO", {"PESSOA_PESSOA_FUNC", "PIS_PESSOA_FUNC"});
    pessoa({2, "METALURGICA RIO CLARO LTDA", "RIO CLARO METAIS", "J", Ativo, "N"});
    Run(db, "insert into EMPRESA (CODIGO_EMP, PESSOA_EMP, NOME_EMP, CNPJ_EMP, STATUS_EMP) "
            "values (2, 2, 'RIO CLARO METAIS', '98.765.432/0001-10', 0)");
    // The next company made by code must not be given code 2 again.
    Run(db, "alter sequence GEN_EMPRESA restart with 2");
    // Names, tax-style numbers and worker numbers are built from k = p - FirstEmployee. First
    // names step by 7 through their list, and the two surnames follow k and k / 15.
    for (int p = FirstEmployee; p <= LastEmployee; ++p) {
        const qsizetype k = p - FirstEmployee;
        const QString name = FirstNames[(k * 7) % FirstNames.size()] + " " + Surnames[k % Surnames.size()] + " " +
                             Surnames[(k / Surnames.size() + 3) % Surnames.size()];
        pessoa({p, name, FirstNames[(k * 7) % FirstNames.size()], "F", EmployeeActive(p) ? Ativo : Inativo, "S"});
        fisica({p, QString("%1.%2.%3-%4").arg(100 + k % 900).arg(200 + k % 700).arg(300 + k % 600).arg(k % 100, 2, 10, QChar('0'))});
        // Worker number is "1" followed by k padded to ten digits, so k = 5 gives 10000000005.
        funcionario({p, QString("1%1").arg(k, 10, 10, QChar('0'))});
    }
    // Moves GEN_PESSOA up to LastEmployee, past the person codes inserted above.
    Run(db, QString("alter sequence GEN_PESSOA restart with %1").arg(LastEmployee));

    // ADMIN may use both companies; each other user only the company given.
    AddOrUpdateUser(db, "ADMIN", "ADMIN", "ADMINISTRADOR DO SISTEMA", 1, {2});
    AddOrUpdateUser(db, "OPERADOR", "1234", "OPERADOR DA PRODUCAO", 1);
    AddOrUpdateUser(db, "OPERADOR2", "1234", "OPERADOR DA RIO CLARO", 2);
    AddOrUpdateUser(db, "INATIVO", "1234", "USUARIO DESLIGADO", 1);
    // AddOrUpdateUser always marks a user active, so the inactive demo user is switched off
    // afterwards.
    Run(db, "update USUARIO set ATIVO_USUARIO = 'N' where NOME_USUARIO = 'INATIVO'");
    // The supervisor's board: the administrator may open it, the operators may not.
    Run(db, "update USUARIO set PAINEL_USUARIO = 'S' where NOME_USUARIO = 'ADMIN'");

    Inserter simple(db, "DEPARTAMENTO", {"CODIGO_DEPART", "DESCRICAO_DEPART"});
    simple({1, "PRODUCAO"});
    simple({2, "ACABAMENTO"});
    simple({3, "LOGISTICA"});
    Inserter unidade(db, "PCP_UNIDADEPRODUCAO", {"CODIGO_UNIDPROD", "DESCRICAO_UNIDPROD"});
    unidade({1, "FABRICA MATRIZ"});
    unidade({2, "FABRICA FILIAL"});

    // Formulas 1 to 4 are of type 3, the ones SectorFormula hands out to sectors; formula 5 is of
    // type 1.
    Inserter formula(db, "PCP_FORMULA_COMPOSICAO",
                     {"CODIGO_FORMULACOMP", "DESCRICAO_FORMULACOMP", "TIPO_FORMULACOMP", "EXPRESSAO_FORMULACOMP"});
    formula({1, "RATEIO IGUAL POR PECA", 3, "1"});
    formula({2, "RATEIO POR TEMPO PADRAO", 3, "TEMPO_ITEM_SETOR"});
    formula({3, "RATEIO POR PESO DO ITEM", 3, "PESO_ITEM"});
    formula({4, "RATEIO POR TEMPO E AREA", 3, "TEMPO_ITEM_SETOR * (1 + AREA_ITEM)"});
    formula({5, "CUSTO DE MAO DE OBRA", 1, "1"});

    Inserter status(db, "MOTIVO", {"CODIGO_MOTIVO", "DESCRICAO_MOTIVO", "TIPO_MOTIVO", "TIPOINTERRUPCAO_MOTIVO",
                                   "INTERRUPCAOPREVISTA_MOTIVO", "STATUS_MOTIVO"});
    // Reasons keep their table codes; only code 12 is written inactive.
    for (const Reason& r : InterruptionReasons)
        status({r.Code, r.Description, 3, r.Kind, r.Planned ? "S" : "N", r.Code == 12 ? Inativo : Ativo});
    // Non-conformities are numbered from 31; the last, i == 14 with code 45, is inactive.
    for (int i = 0; i < NonConformities.size(); ++i)
        status({31 + i, NonConformities[i], 7, 0, "N", i == NonConformities.size() - 1 ? Inativo : Ativo});
}

void MakeSectors(QSqlDatabase& db)
{
    Inserter setor(db, "SETOR",
                   {"CODIGO_SETOR", "DESCRICAO_SETOR", "DESCRICAOOFICIAL_SETOR", "DESCRICAOCOMPLETA_SETOR",
                    "PESSOARESPONSAVEL_SETOR", "DEPARTAMENTO_SETOR", "RESPONSAVEL_SETOR", "TIPO_SETOR",
                    "CLASSIFICACAO_SETOR", "DIAPRODUCAO_SETOR", "STATUS_SETOR", "UNIDADEPRODUCAO_SETOR", "AREA_SETOR",
                    "ESTIMATIVAFUN_SETOR", "KWHPRODUCAO_SETOR", "FORMULARATEIOTEMPO_SETOR", "TEMPOPADRAOAJUSTE_SETOR",
                    "DIFERENCIAVARIACAO_SETOR", "DIFERENCIACOR_SETOR", "DIFERENCIAACABAMENTO_SETOR",
                    "FILTRACORINTERESSE_SETOR"});
    // Sectors and processes share SETOR: tipo 0 marks a sector and 1 a process. The other columns
    // are remainders of the code, so code 4 gets department 2, production unit 1 and formula 4. It
    // distinguishes colour and finish but not variation.
    auto add = [&](int code, const QString& name, int tipo, int responsible, bool active) {
        setor({code, name, name, "SETOR DE " + name, responsible, 1 + code % 3, Null(), tipo, code % 2,
               code % 6 + 1, active ? Ativo : Inativo, 1 + code % 2, 50.0 + code * 12.5, 3 + code % 9,
               10.0 + code * 1.5, SectorFormula(code), Seconds(60 * (10 + code % 21)),
               code % 4 != 0 ? "S" : "N", code % 3 != 2 ? "S" : "N", code % 4 == 0 ? "S" : "N", "N"});
    };
    // The sector with code Sectors is the only inactive one.
    for (int s = 1; s <= Sectors; ++s)
        add(s, SectorNames[s - 1], 0, ActiveEmployee(FirstEmployee + s * 3), s != Sectors);
    Inserter setproc(db, "SETOR_PROCESSOS", {"SETOR_SETPROC", "PROCESSO_SETPROC"});
    // Processes take codes FirstProcess..LastProcess in SETOR. The last two are inactive, and each
    // is linked to sector SectorOfProcess(p).
    for (int p = FirstProcess; p <= LastProcess; ++p) {
        add(p, ProcessNames[p - FirstProcess], 1, ActiveEmployee(FirstEmployee + p * 3), p < LastProcess - 1);
        setproc({SectorOfProcess(p), p});
    }
    Inserter crew(db, "SETOR_FUNCIONARIO", {"SETOR_SETFUNENV", "PESSOA_SETFUNENV"});
    // Employees join the active sectors in turn: person 3 goes to sector 1, and so does person 16.
    for (int p = FirstEmployee; p <= LastEmployee; ++p)
        crew({(p - FirstEmployee) % ActiveSectors + 1, p});

    Inserter posto(db, "PCP_POSTO_DE_TRABALHO", {"CODIGO_POSTOTRAB", "DESCRICAO_POSTOTRAB", "SETOR_POSTOTRAB",
                                                 "RESPONSAVEL_POSTOTRAB", "STATUS_POSTOTRAB"});
    // Station w serves sector (w - 1) % 13 + 1, so stations w, w + 13 and w + 26 share a sector;
    // stations 11, 22 and 33 are inactive.
    for (int w = 1; w <= Stations; ++w) {
        const int sector = (w - 1) % ActiveSectors + 1;
        posto({w, QString("POSTO %1 - %2").arg(w, 2, 10, QChar('0')).arg(SectorNames[sector - 1]), sector,
               ActiveEmployee(StationResponsible(w)), w % 11 == 0 ? Inativo : Ativo});
    }
}

void MakeProducts(QSqlDatabase& db)
{
    Inserter simple(db, "GRUPO", {"CODIGO_GRUPO", "DESCRICAO_GRUPO"});
    const QStringList groups{"MOVEIS", "COMPONENTES", "FERRAGENS", "ESTOFADOS", "EMBALAGENS", "METAIS", "TINTAS",
                             "DIVERSOS"};
    for (int g = 0; g < groups.size(); ++g)
        simple({g + 1, groups[g]});
    Inserter sub(db, "SUBGRUPO", {"CODIGO_SUBGRUPO", "DESCRICAO_SUBGRUPO"});
    for (int g = 1; g <= 12; ++g)
        sub({g, QString("SUBGRUPO %1").arg(g)});
    Inserter tipo(db, "TIPOPRODUTO", {"CODIGO_TIPOPROD", "DESCRICAO_TIPOPROD"});
    tipo({1, "PRODUTO ACABADO"});
    tipo({2, "PRODUTO SEMIACABADO"});
    tipo({3, "MATERIA PRIMA"});
    tipo({4, "COMPONENTE"});
    Inserter colecao(db, "COLECAO", {"CODIGO_COLECAO", "DESCRICAO_COLECAO"});
    colecao({1, "COLECAO 2025"});
    colecao({2, "COLECAO 2026"});
    colecao({3, "LINHA CONTINUA"});
    Inserter linha(db, "LINHA", {"CODIGO_LINHA", "DESCRICAO_LINHA"});
    for (int l = 0; l < 4; ++l)
        linha({l + 1, "LINHA " + ItemLines[l]});
    Inserter unidade(db, "UNIDADE", {"CODIGO_UNIDADE", "ABREVIATURA_UNIDADE", "DESCRICAO_UNIDADE"});
    unidade({1, "UN", "UNIDADE"});
    unidade({2, "PC", "PECA"});
    unidade({3, "CJ", "CONJUNTO"});
    Inserter ncm(db, "NCM", {"AUTOINC_NCM", "CODIGO_NCM"});
    const QStringList ncms{"94036000", "94033000", "94039090", "83024200", "94017900"};
    for (int n = 0; n < ncms.size(); ++n)
        ncm({n + 1, ncms[n]});

    Inserter variacao(db, "VARIACAO", {"CODIGO_VARIACAO", "DESCRICAO_VARIACAO", "ABREVIATURA_VARIACAO", "GRUPO_VARIACAO",
                                       "STATUS_VARIACAO", "INDICADIMENSAO_VARIACAO", "UNIDADEMEDIDA_VARIACAO",
                                       "COMPRIMENTO_VARIACAO", "LARGURA_VARIACAO", "ALTURA_VARIACAO",
                                       "AREAM2_VARIACAO", "PESO_VARIACAO"});
    // Variation v is 250 + 50v millimetres long, 400 wide and 18 high, with its area in square
    // metres. So v = 1 gives 300 mm, 0.12 m² and weight 3.
    for (int v = 1; v <= 30; ++v) {
        const double length = 250 + 50 * v;
        variacao({v, QString("%1 MM").arg(int(length)), QString("V%1").arg(v), 2, Ativo, "S", "MM", length, 400.0,
                  18.0, length * 400 / 1e6, length * 0.01});
    }
    Inserter cor(db, "COR", {"CODIGO_COR", "DESCRICAO_COR", "ABREVIATURA_COR", "CORPREPARACAO_COR", "GRUPO_COR",
                             "STATUS_COR"});
    // Abbreviations are the first three letters; colours after 5 have CORPREPARACAO_COR 1.
    for (int c = 1; c <= ColourNames.size(); ++c)
        cor({c, ColourNames[c - 1], ColourNames[c - 1].left(3), c > 5 ? 1 : 0, 7, c == 25 ? Inativo : Ativo});
    Inserter acabamento(db, "ACABAMENTO", {"CODIGO_ACABAMENTO", "DESCRICAO_ACABAMENTO", "ABREVIATURA_ACABAMENTO",
                                           "GRUPO_ACABAMENTO", "STATUS_ACABAMENTO"});
    for (int a = 1; a <= FinishNames.size(); ++a)
        acabamento({a, FinishNames[a - 1], FinishNames[a - 1].left(3), 7, Ativo});

    Inserter item(db, "ITEM", {"CODIGO_ITEM", "REFERENCIA_ITEM", "DESCRICAO_ITEM", "UNIDADEESTOQUE_ITEM",
                               "DIFERENCIAVARIACAO_ITEM", "DIFERENCIACOR_ITEM", "DIFERENCIAACABAMENTO_ITEM",
                               "DIFERENCIAGRADE_ITEM", "DETALHAMENTOCOMPATIVEL_ITEM", "GRUPO_ITEM", "SUBGRUPO_ITEM",
                               "TIPOPRODUTO_ITEM", "COLECAO_ITEM", "LINHA_ITEM", "NCM_ITEM", "UNIDADEPRODUCAO_ITEM",
                               "PESO_ITEM", "AREA_ITEM", "STATUS_ITEM"});
    Inserter detalhe(db, "ITEM_DETALHE", {"AUTOINC_ITEM_DETALHE", "ITEM_ITEM_DETALHE", "VARIACAO_ITEM_DETALHE",
                                          "COR_ITEM_DETALHE", "ACABAMENTO_ITEM_DETALHE", "STATUS_ITEM_DETALHE"});
    Inserter itemSetor(db, "ITEM_SETOR", {"AUTOINC_ITEM_SETOR", "ITEM_ITEM_SETOR", "SETOR_ITEM_SETOR",
                                          "QTDEPRODHORA_ITEM_SETOR", "TEMPO_ITEM_SETOR", "TEMPOAJUSTES_ITEM_SETOR"});
    Inserter alternativo(db, "ITEM_SETOR_ALTERNATIVO",
                         {"AUTOINC_ITEM_SETOR_ALT", "PRINCIPAL_ITEM_SETOR_ALT", "SETOR_ITEM_SETOR_ALT",
                          "QTDEPRODHORA_ITEM_SETOR_ALT", "TEMPO_ITEM_SETOR_ALT", "TEMPOAJUSTES_ITEM_SETOR_ALT"});
    // Detail, routing and alternative keys run across all items rather than restarting per item.
    int detalheKey = 0, itemSetorKey = 0, alternativoKey = 0;
    for (int i = 1; i <= Items; ++i) {
        const QString description = ItemParts[i % ItemParts.size()] + " " + ItemLines[(i / ItemParts.size()) % ItemLines.size()] +
                                    " " + QString::number(300 + (i % 15) * 50) + "MM";
        item({i, QString("REF-%1").arg(i, 5, 10, QChar('0')), description, 1 + i % 3,
              ItemDistinguishesVariation(i) ? "S" : "N", ItemDistinguishesColour(i) ? "S" : "N",
              ItemDistinguishesFinish(i) ? "S" : "N", "N", i % 10 == 0 ? "N" : "S", 1 + i % 8, 1 + i % 12, 1 + i % 4,
              1 + i % 3, 1 + i % 4, 1 + i % 5, 1 + i % 2, 0.5 + (i % 40) * 0.25, 0.1 + (i % 20) * 0.05,
              ItemActive(i) ? Ativo : Inativo});
        // One detail per combination of the item's variations, colours and finishes. A combination
        // whose codes sum to 12 modulo 13 is inactive, for example variation 8, colour 4, finish
        // 0.
        for (int v : Variations(i))
            for (int c : Colours(i))
                for (int a : Finishes(i))
                    detalhe({++detalheKey, i, v, c, a, (v + c + a) % 13 == 12 ? Inativo : Ativo});
        const std::vector<int> sectors = ItemSectors(i);
        for (size_t k = 0; k < sectors.size(); ++k) {
            const int s = sectors[k];
            const int secs = StandardSeconds(i, s);
            // QTDEPRODHORA is pieces per hour rounded to four decimals: 93 seconds gives
            // round(387096.77) / 10000 = 38.7097.
            itemSetor({++itemSetorKey, i, s, std::round(36000000.0 / secs) / 10000.0, Seconds(secs),
                       Seconds(AdjustmentSeconds(i, s))});
            // Only the first routing row of an odd item gets an alternative. It refers to that row
            // through itemSetorKey, already incremented. It is 20% slower and has half as much
            // adjustment again, so 93 seconds becomes 111.
            if (k == 0 && AlternativeSector(i)) {
                const int altSecs = secs * 6 / 5;
                alternativo({++alternativoKey, itemSetorKey, AlternativeSector(i),
                             std::round(36000000.0 / altSecs) / 10000.0, Seconds(altSecs),
                             Seconds(AdjustmentSeconds(i, s) * 3 / 2)});
            }
        }
    }
}

// Orders and lots, with the volumes each order makes and the pieces planned per sector.
QHash<qint64, std::vector<Planned>> MakeOrders(QSqlDatabase& db)
{
    Inserter lote(db, "PCP_LOTE", {"CODIGO_LOTE", "EMPRESA_LOTE", "REFERENCIA_LOTE", "DESCRICAO_LOTE",
                                   "DATA_CRIACAO_LOTE", "DATA_INICIO_LOTE", "DATA_PREV_FINAL_LOTE",
                                   "CONSIDERA_PRODUZIDO_LOTE"});
    for (int l = 1; l <= LotsCompany1 + LotsCompany2; ++l) {
        // Lots are created two days apart; each starts five days after creation and is due forty
        // days after it.
        const QDate created = QDate(2025, 11, 20).addDays(qint64{l} * 2);
        lote({l, l <= LotsCompany1 ? 1 : 2, QString("26%1").arg(l, 3, 10, QChar('0')),
              QString("LOTE %1/2026").arg(l, 3, 10, QChar('0')), Day(created), Day(created.addDays(5)),
              Day(created.addDays(40)), "N"});
    }
    Inserter op(db, "PCP_ORDEMPRODUCAO", {"AUTOINC_OP", "EMPRESA_OP", "DESCRICAO_OP", "UNIDFABRIL_OP",
                                          "PREVISAO_INICIO_OP", "PREVISAO_FINAL_OP", "DATAINICIO_OP", "TAB_PRODUCAO_OP",
                                          "TURNO_OP", "LOTE_OP", "SEQUENCIA_OP", "USUARIOINICIO_OP"});
    Inserter vol(db, "PCP_ORDEMPRODUCAO_VOL_PROD", {"AUTOINC_VOLPROD", "AI_OP_VOLPROD", "VOLUME_VOLPROD",
                                                    "VARIACAO_VOL_VOLPROD", "COR_VOL_VOLPROD",
                                                    "ACABAMENTO_VOL_VOLPROD", "QUANTIDADE_VOLPROD"});
    Inserter peca(db, "PCP_ORDEMPRODUCAO_PECA_SETOR",
                  {"AUTOINC_OPPECASETOR", "OP_OPPECASETOR", "LOTE_OPPECASETOR", "SETOR_OPPECASETOR",
                   "ITEM_OPPECASETOR", "VARIACAO_OPPECASETOR", "COR_OPPECASETOR", "ACABAMENTO_OPPECASETOR",
                   "GRADE_OPPECASETOR", "QUANTIDADE_OPPECASETOR", "DATA_OPPECASETOR", "STATUS_OPPECASETOR"});
    // The key works while order numbers stay below 100000: sector 5 and order 12 give 500012.
    QHash<qint64, std::vector<Planned>> planned; // key: sector * 100000 + order
    int volKey = 0, pecaKey = 0;
    for (int o = 1; o <= Orders; ++o) {
        const QDate start = OrderStart(o);
        const bool company1 = o <= OrdersCompany1;
        op({o, company1 ? 1 : 2, QString("OP %1 - PEDIDO %2").arg(o).arg(5000 + o * 3), 1 + o % 2, Day(start),
            Day(start.addDays(30)), OrderStarted(o) ? QVariant(Day(start)) : Null(), 1 + o % 4, OrderTurn(o),
            LotOfOrder(o), o % 50 + 1, OrderStarted(o) ? QVariant(1) : Null()});
        // Each order has 4 to 8 volumes.
        const int volumes = 4 + o % 5;
        for (int j = 0; j < volumes; ++j) {
            // Items are spread with strides 37 and 131. An inactive item, a multiple of 97, is
            // replaced by the next code, which is not a multiple of 97.
            int i = (o * 37 + j * 131) % Items + 1;
            if (!ItemActive(i))
                i = i % Items + 1;
            // A volume takes the item's last variation but its first colour and finish, and 10 to
            // 199 pieces.
            const Planned p{i, Variations(i).back(), Colours(i).front(), Finishes(i).front(),
                            double(10 + (o * 13 + j * 7) % 190)};
            vol({++volKey, o, i, p.Variacao, p.Cor, p.Acabamento, p.Quantidade});
            std::vector<int> sectors = ItemSectors(i);
            if (AlternativeSector(i) == 0)
                sectors.push_back(0); // keep the number of rows per order similar
            for (int s : sectors) {
                if (s == 0)
                    continue;
                // One piece row per normal-flow sector of the volume, with grade 0, dated j days
                // after the order's start.
                peca({++pecaKey, o, LotOfOrder(o), s, i, p.Variacao, p.Cor, p.Acabamento, 0, p.Quantidade,
                      Day(start.addDays(j)), Ativo});
                // Entries are appended in volume order, and MakeHistory takes the first ones for
                // each sector and order.
                planned[qint64(s) * 100000 + o].push_back(p);
            }
        }
    }
    return planned;
}

// Finished cycles of the first half of 2026 with their records, apportioned with equal weights.
void MakeHistory(QSqlDatabase& db, const QHash<qint64, std::vector<Planned>>& planned)
{
    Inserter ciclo(db, "PCP_CICLO_PRODUTIVO",
                   {"CODIGO_CICLOPCP", "EMPRESA_CICLOPCP", "ORDEMPRODUCAO_CICLOPCP", "LOTEPRODUCAO_CICLOPCP",
                    "POSTODETRABALHO_CICLOPCP", "SETOR_CICLOPCP", "RESPONSAVEL_CICLOPCP", "SEQUENCIAL_CICLOPCP",
                    "QTDEPESSOASEQUIPE_CICLOPCP", "FORMULARATEIO_CICLOPCP", "DTEXECUCAO_CICLOPCP",
                    "DTPREVISTA_CICLOPCP", "OBSERVACOES_CICLOPCP", "HORARIO_INICIO_CICLOPCP",
                    "HORARIO_TERMINO_CICLOPCP", "TEMPO_TOTAL_CICLOPCP", "TEMPOPRODUZINDO_CICLOPCP",
                    "TEMPORETRABALHANDO_CICLOPCP", "TEMPOAJUSTESMAQ_CICLOPCP", "TEMPOINTERRUPCOES_CICLOPCP",
                    "TEMPOINTERRUPCAO_P_CICLOPCP", "TEMPOINTERRUPCAO_T_CICLOPCP", "TEMPOPREVISTOPRODUCAO_CICLOPCP",
                    "TEMPOPREVISTOAJUSTE_CICLOPCP", "TEMPOPREVISTOINTERRUP_CICLOPCP"});
    Inserter apont(db, "PCP_APONTAMENTO",
                   {"AUTOINC_APONT", "EMPRESA_APONT", "CICLOPRODUTIVO_APONT", "ORDEMPRODUCAO_APONT", "LOTE_APONT",
                    "SETOR_APONT", "DATA_APONT", "PROCESSO_APONT", "ITEM_APONT", "VARIACAO_APONT", "COR_APONT",
                    "ACABAMENTO_APONT", "GRADE_APONT", "QUANTIDADE_APONT", "FLUXO_APONT", "SETOR_NORMAL_APONT",
                    "HORAINICIO_APONT", "HORAFIM_APONT", "TEMPOTOTAL_APONT", "FATORRATEIOTEMPO_APONT",
                    "OBSERVACAO_APONT", "PREVISTA_APONT"});
    Inserter det(db, "PCP_APONTAMENTO_DET",
                 {"AUTOINC_APTDET", "APONTAMENTO_APTDET", "MOTIVO_FALHA_APTDET", "QUANTIDADE_APTDET", "TIPO_APTDET",
                  "SETOR_OCOR_APTDET", "OBSERVACAO_APTDET", "VALOR_APTDET"});
    int apontKey = 0, detKey = 0;
    const QDate firstDay(2026, 1, 5);
    // Cycles run 26 per day: j 0 to 12 are the active sectors and j 13 to 25 the first 13
    // processes. For example i = 40 falls on day 1 with j = 14, which is process FirstProcess + 1
    // of sector 2.
    for (int i = 0; i < Cycles; ++i) {
        const int code = i + 1;
        const int day = i / 26, j = i % 26;
        const QDate date = firstDay.addDays(day);
        const int sector = j < ActiveSectors ? j + 1 : FirstProcess + (j - ActiveSectors);
        const int homeSector = j < ActiveSectors ? sector : SectorOfProcess(sector);
        // Every 20th cycle belongs to company 2.
        const int company = i % 20 == 19 ? 2 : 1;
        // MakeSectors puts stations w, w + 13 and w + 26 in the same sector, so i = 40 uses
        // station 2 + 13 = 15, a station of sector 2.
        const int station = homeSector + ActiveSectors * (i % 3);
        // Company 1 orders are picked with stride 7 and company 2 orders in turn. An order that
        // never started is replaced by the next one.
        int order = company == 1 ? (i * 7) % OrdersCompany1 + 1 : OrdersCompany1 + 1 + i % (Orders - OrdersCompany1);
        if (!OrderStarted(order))
            ++order;
        const int lot = LotOfOrder(order);
        const int formula = sector <= Sectors ? SectorFormula(sector) : sector % 5;
        // Cycles start from 07:00 in half-hour steps up to 09:30 and last one to three hours in
        // half-hour steps.
        const int start = 7 * 3600 + (j % 6) * 1800;
        const int total = 3600 + (i % 5) * 1800;

        int interruptions = 0, stopped = 0, working = 0, plannedInterruptions = 0, adjustments = 0, adjustmentsStd = 0;
        struct Record
        {
            int Process, Item, Var, Cor, Acab;
            double Quantity;
            int Std;
        };
        std::vector<Record> items;
        const auto it = planned.constFind(qint64(sector) * 100000 + order);
        // Each cycle records 2 to 4 item variants before repeats are dropped.
        const int n = 2 + i % 3;
        for (int k = 0; k < n; ++k) {
            Planned p;
            // Planned volumes of this sector and order come first. Beyond them, items are
            // homeSector - 1 plus a multiple of 13, so their first normal-flow sector is
            // homeSector; 0 becomes 13, whose first sector is 1.
            if (it != planned.constEnd() && k < int(it->size())) {
                p = (*it)[size_t(k)];
            } else {
                int item = (homeSector - 1) + ActiveSectors * ((i * 3 + k * 17) % 184);
                if (item == 0)
                    item = ActiveSectors;
                p = {item, Variations(item).front(), Colours(item).front(), Finishes(item).front(), 0};
            }
            const int std = StandardSeconds(p.Item, sector);
            // The last record of every seventh cycle is rework (process 1) and the rest are
            // production (0). Quantities are filled in below.
            items.push_back({k == n - 1 && i % 7 == 0 ? 1 : 0, p.Item, p.Variacao, p.Cor, p.Acabamento, 0, std});
        }
        // Drop a repeated variant: one record per item variant and process.
        std::vector<Record> unique;
        for (const Record& r : items)
            if (std::none_of(unique.begin(), unique.end(), [&](const Record& u) {
                    return u.Process == r.Process && u.Item == r.Item && u.Var == r.Var && u.Cor == r.Cor && u.Acab == r.Acab;
                }))
                unique.push_back(r);
        items = unique;

        std::vector<QVariantList> rows, details;
        // Every record of the cycle is stamped with the cycle's end.
        const QDateTime stamp(date, Seconds(start).addSecs(total));
        // Cycles with i % 4 == 1 get a machine adjustment record (process 3) of 5, 10 or 15
        // minutes under reason code 9. Its standard is the adjustment time of the first item.
        if (i % 4 == 1) {
            const int secs = 300 + (i % 3) * 300;
            const int std = AdjustmentSeconds(items.front().Item, sector);
            adjustments += secs;
            adjustmentsStd += std;
            const Reason& r = InterruptionReasons[size_t(8)];
            rows.push_back({++apontKey, company, code, order, lot, sector, stamp, 3, items.front().Item,
                            items.front().Var, items.front().Cor, items.front().Acab, 0, Null(), 0, 0, Seconds(start),
                            Seconds(start + secs), Span(secs), Null(), Null(), Null()});
            details.push_back({++detKey, apontKey, r.Code, Null(), Null(), Null(), Null(), 0.0});
        }
        // Every third cycle gets an interruption record (process 2) of 10 to 25 minutes, starting
        // 20 minutes in. Reasons come from the first 11, so the inactive code 12 is never used.
        // The time counts as stopped or working by the reason's kind.
        if (i % 3 == 0) {
            const Reason& r = InterruptionReasons[size_t(i % 11)];
            const int secs = 600 + (i % 4) * 300;
            interruptions += secs;
            (r.Kind == 1 ? stopped : working) += secs;
            if (r.Planned)
                plannedInterruptions += secs;
            rows.push_back({++apontKey, company, code, order, lot, sector, stamp, 2, Null(), Null(), Null(), Null(),
                            Null(), Null(), 0, 0, Seconds(start + 1200), Seconds(start + 1200 + secs), Span(secs),
                            Null(), Null(), r.Planned ? "S" : "N"});
            details.push_back({++detKey, apontKey, r.Code, Null(), Null(), Null(), Null(), 0.0});
        }
        // This stays positive: a cycle lasts at least 3600 s and loses at most 1500 to an
        // interruption and 900 to an adjustment. Cycle 0 has 3600 s with a 600 s interruption,
        // leaving 3000.
        const int distribute = total - interruptions - adjustments;
        // Quantities near what the standard times allow in the shared time.
        double sumQ = 0;
        for (size_t k = 0; k < items.size(); ++k) {
            const double share = double(distribute) / double(items.size());
            // Pieces are the even share divided by the standard time, scaled by 0.8 to 1.1 and at
            // least 1. A 3000 s share over two items with a 93 s standard and factor 0.8 gives
            // floor(1500 / 93 * 0.8) = 12.
            items[k].Quantity = std::max(1.0, std::floor(share / items[k].Std * (0.8 + 0.1 * double((i + int(k)) % 4))));
            sumQ += items[k].Quantity;
        }
        int producing = 0, reworking = 0, standard = 0;
        for (const Record& r : items) {
            // The time is then split in proportion to quantity, not evenly; rounding each share
            // can leave the total a few seconds off distribute.
            const int secs = int(std::lround(distribute * r.Quantity / sumQ));
            (r.Process == 0 ? producing : reworking) += secs;
            if (r.Process == 0)
                standard += int(r.Quantity) * r.Std;
            rows.push_back({++apontKey, company, code, order, lot, sector, stamp, r.Process, r.Item, r.Var, r.Cor,
                            r.Acab, 0, r.Quantity, 0, 0, Null(), Null(), Span(secs), formula > 0 ? 1.0 : 0.0,
                            Null(), Null()});
            // Every fifth cycle adds a non-conformity to its first record, with codes 31 to 44, so
            // the inactive 45 is never used; TIPO is 0 to 2.
            if (i % 5 == 0 && &r == &items.front())
                details.push_back({++detKey, apontKey, 31 + i % 14, double(1 + i % 3), i % 3, sector, "PECA SEPARADA", 0.0});
        }
        // Records are held back until the cycle's totals are known. Then the cycle row goes in
        // before them, since records carry its code and details carry their record's key.
        ciclo({code, company, order, lot, station, sector, ActiveEmployee(StationResponsible(station)), 1, 1 + i % 4,
               formula, Day(date), Day(date), i % 9 == 0 ? QVariant("CICLO DE DEMONSTRACAO") : Null(), Seconds(start),
               Seconds(start + total), Span(total), Span(producing), Span(reworking), Span(adjustments),
               Span(interruptions), Span(stopped), Span(working), Span(standard), Span(adjustmentsStd),
               Span(plannedInterruptions)});
        for (const QVariantList& row : rows)
            apont(row);
        for (const QVariantList& row : details)
            det(row);
    }
    // Moves the sequences to the last keys used, past the rows inserted here.
    Run(db, QString("alter sequence GEN_PCP_CICLO_PRODUTIVO restart with %1").arg(Cycles));
    Run(db, QString("alter sequence GEN_PCP_APONTAMENTO restart with %1").arg(apontKey));
    Run(db, QString("alter sequence GEN_PCP_APONTAMENTO_DET restart with %1").arg(detKey));
}

// The demo data goes in faster without forced (synchronous) writes; the database gets back the
// setting it had.
// Attaches with the given extra DPB items; returns the handle (0 when the attach failed).
isc_db_handle Attach(const Database& database, const QByteArray& extra)
{
    const QByteArray path = database.Settings().Path.toLocal8Bit();
    const QByteArray user = database.Settings().User.toUtf8();
    const QByteArray password = database.Settings().Password.toUtf8();
    QByteArray dpb;
    // The parameter block is a version byte followed by tag, one-byte length and value for each
    // item. The user name is always included, the password only when set.
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    if (!password.isEmpty())
        dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
    dpb.append(extra);
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    // On failure the status vector is dropped and 0 returned, so callers only learn that the
    // attach failed.
    if (isc_attach_database(status, 0, path.constData(), &handle, short(dpb.size()), dpb.constData()) != 0)
        return 0;
    return handle;
}

void SetForcedWrites(const Database& database, bool on)
{
    QByteArray item;
    // A force-write item with a one-byte value. Attaching with it applies the setting, so the
    // handle is detached at once. If the attach fails, nothing changes and nothing is reported.
    item.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
    isc_db_handle handle = Attach(database, item);
    ISC_STATUS_ARRAY status;
    if (handle)
        isc_detach_database(status, &handle);
}

bool ForcedWrites(const Database& database)
{
    isc_db_handle handle = Attach(database, {});
    // When the database cannot be attached, forced writes are taken to be on.
    if (!handle)
        return true;
    const char item = isc_info_forced_writes;
    char buffer[16] = {};
    ISC_STATUS_ARRAY status;
    bool on = true;
    // The reply is the item tag, a two-byte little-endian length, then the value of that length
    // starting at buffer + 3. Any other reply leaves the result on.
    if (isc_database_info(status, &handle, 1, &item, sizeof buffer, buffer) == 0 && buffer[0] == isc_info_forced_writes)
        on = isc_vax_integer(buffer + 3, short(isc_vax_integer(buffer + 1, 2))) != 0;
    isc_detach_database(status, &handle);
    return on;
}

} // namespace

// Reads the forced-writes setting before turning it off so it can be restored. planned is filled
// by the third transaction and read by the fourth, so the transactions must stay in this order.
void GenerateErpDemo(Database& database)
{
    QElapsedTimer timer;
    timer.start();
    const bool forcedWrites = ForcedWrites(database);
    SetForcedWrites(database, false);
    database.WriteTransaction([](QSqlDatabase& db) {
        MakeMaster(db);
        MakeSectors(db);
    });
    database.WriteTransaction([](QSqlDatabase& db) { MakeProducts(db); });
    QHash<qint64, std::vector<Planned>> planned;
    database.WriteTransaction([&](QSqlDatabase& db) { planned = MakeOrders(db); });
    database.WriteTransaction([&](QSqlDatabase& db) { MakeHistory(db, planned); });
    SetForcedWrites(database, forcedWrites);
    // Prints counts from the ErpDemo constants and the elapsed milliseconds to standard output.
    std::printf("demo: %d cycles, %d items, %d orders in %lld ms\n", Cycles, Items, Orders, timer.elapsed());
}
