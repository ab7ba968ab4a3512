// The supervisor's board in a real browser (Debian's chromium, headless, driven by painel.mjs) against
// a real erp-appserver with the demo data, while the client's cycle services log on the floor. What
// the page shows is checked against figures this test works out from the database by itself.
#include "../../integration/services/CicloNoServidor.h"

#include <ERP.PCP.CicloDeProducao.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
using TDM = TDMMobileCadPCP_CicloProdutivo;

// The driver: one command a line in, one answer a line out.
class Navegador
{
public:
    // Starts painel.mjs under node in PAINEL_NODE_DIR with the page's address and the folder for
    // pictures, and keeps the driver's first answer in Primeira, waiting up to 60 s for it.
    // Success is judged by erro staying empty, and Resposta writes erro only on failure, so the
    // caller must pass an empty string.
    bool Iniciar(const QString& url, const QString& fotos, QString* erro)
    {
        const QString pasta = QString::fromUtf8(PAINEL_NODE_DIR);
        m_processo.setWorkingDirectory(pasta);
        m_processo.setProcessChannelMode(QProcess::SeparateChannels);
        m_processo.start("node", {pasta + "/painel.mjs", url, fotos});
        if (!m_processo.waitForStarted(10000)) {
            *erro = "node não iniciou";
            return false;
        }
        Primeira = Resposta(60000, erro);
        return erro->isEmpty();
    }
    // Sends one command line and waits for its answer, 30 s unless ms says otherwise, printing how
    // long it took and the page's own "ms" when the answer has one. A missing answer or any
    // console error under "problemas" fails the test without stopping it; the object, empty on
    // failure, is returned either way.
    QJsonObject Pedir(const QString& comando, int ms = 30000)
    {
        QElapsedTimer relogio;
        relogio.start();
        m_processo.write(comando.toUtf8() + "\n");
        QString erro;
        const QJsonObject r = Resposta(ms, &erro);
        std::printf("%s: %lld ms%s\n", comando.toUtf8().constData(), static_cast<long long>(relogio.elapsed()),
                    r.contains("ms") ? qPrintable(QString(" (visto após %1 ms)").arg(r.value("ms").toInt())) : "");
        EXPECT_TRUE(erro.isEmpty()) << comando.toStdString() << ": " << erro.toStdString();
        EXPECT_TRUE(r.value("problemas").toArray().isEmpty())
            << "erros no console: " << QJsonDocument(r.value("problemas").toArray()).toJson().toStdString();
        return r;
    }
    // Asks the driver to end with FIM and kills it when it has not ended within 15 s; the last
    // wait lets a killed process finish.
    ~Navegador()
    {
        m_processo.write("FIM\n");
        if (!m_processo.waitForFinished(15000))
            m_processo.kill();
        m_processo.waitForFinished(5000);
    }

    QJsonObject Primeira;

private:
    // Polls in steps of 200 ms until a whole line is there, giving up with stderr in erro once ms
    // has passed or the process has stopped. A good answer is "OK " followed by a JSON object, so
    // OK {"ms":812} gives an object with ms 812; any other line is an error carrying that line and
    // stderr.
    QJsonObject Resposta(int ms, QString* erro)
    {
        QElapsedTimer t;
        t.start();
        while (!m_processo.canReadLine()) {
            if (t.elapsed() > ms || m_processo.state() == QProcess::NotRunning) {
                *erro = "sem resposta; stderr: " + QString::fromUtf8(m_processo.readAllStandardError());
                return {};
            }
            m_processo.waitForReadyRead(200);
        }
        const QString linha = QString::fromUtf8(m_processo.readLine()).trimmed();
        if (!linha.startsWith("OK ")) {
            *erro = linha + " " + QString::fromUtf8(m_processo.readAllStandardError());
            return {};
        }
        return QJsonDocument::fromJson(linha.mid(3).toUtf8()).object();
    }
    QProcess m_processo;
};

// Formats a ratio as the cards show it: 0.6254 gives "62,5 %".
QString Pct(double razao)
{
    return QString::number(razao * 100.0, 'f', 1).replace('.', ',') + " %";
}

// Seconds as minutes with one decimal and a comma: 90 gives "1,5".
QString Minutos(double segundos)
{
    return QString::number(segundos / 60.0, 'f', 1).replace('.', ',');
}

// A null or empty value, such as a sum over no rows, counts as 0.
double Num(const Variant& v)
{
    return v.IsNullOrEmpty() ? 0.0 : v.ToDouble();
}
} // namespace

TEST(PainelNoNavegador, SupervisorAcompanhaOChaoEOTurno)
{
    // Without node, chromium at /usr/bin or playwright-core in the driver's folder the test is
    // skipped rather than failed.
    if (QStandardPaths::findExecutable("node").isEmpty() || !QFileInfo::exists("/usr/bin/chromium") ||
        !QFileInfo::exists(QString::fromUtf8(PAINEL_NODE_DIR) + "/node_modules/playwright-core"))
        GTEST_SKIP() << "node, chromium ou playwright-core ausentes";

    CicloNoServidor ambiente;
    const QString fotos = QString::fromUtf8(PAINEL_FOTOS_DIR);
    QDir().mkpath(fotos);
    Navegador navegador;
    QString erro;
    // Without a started driver nothing later can be checked, so this stops the test.
    ASSERT_TRUE(navegador.Iniciar(QString("http://127.0.0.1:%1").arg(ambiente.Servidor.Port()), fotos, &erro))
        << erro.toStdString();

    // Sign-in: the operator is refused in plain words and holds no session; a wrong password gets
    // the ERP's message; the administrator sees a tile per station.
    const QJsonObject entrada = navegador.Primeira;
    EXPECT_TRUE(entrada.value("recusa").toString().contains("não tem acesso ao painel")) << entrada.value("recusa").toString().toStdString();
    EXPECT_FALSE(entrada.value("cookieOperador").toBool());
    EXPECT_EQ(entrada.value("senhaErrada").toString(), "Usuário ou senha inválidos.");
    EXPECT_GE(entrada.value("quadros").toInt(), 36); // the demo's active stations

    // The floor: a cycle starts on station 1, is interrupted and goes on; each change reaches the
    // wall within 5 s.
    TDM dm(ambiente.Contado);
    // Built with code 1 for centre, station, order and lot and today as execution and planned
    // date; Gravar returns the stored cycle's code, which AbrirRegistro must find before the cycle
    // can be started.
    TCicloProdutivo ciclo;
    const TDateTime hoje = Date();
    ciclo.CentroDeTrabalho()->SetCodigo(1);
    ciclo.PostoDeTrabalho()->SetCodigo(1);
    ciclo.OrdemDeProducao()->SetCodigo(1);
    ciclo.Lote()->SetCodigo(1);
    ciclo.SetDataDeExecucao(hoje);
    ciclo.SetDataPrevista(hoje);
    ciclo.SetQuantidadeDePessoas(1);
    ciclo.SetSequencial(dm.BuscarProximoSequencial(1, hoje));
    const int32_t codigo = dm.Gravar(&ciclo);
    ASSERT_TRUE(dm.AbrirRegistro(codigo));
    dm.IniciarCiclo(Now());
    // The answer's "ms" is how long the tile took to show the state, and it must stay within 5000.
    QJsonObject visto = navegador.Pedir("ESPERAR posto-1 produzindo");
    EXPECT_LE(visto.value("ms").toInt(), 5000);
    dm.IniciarInterrupcao(6, "FALTA DE MATERIAL", false);
    visto = navegador.Pedir("ESPERAR posto-1 interrompido");
    EXPECT_LE(visto.value("ms").toInt(), 5000);
    EXPECT_TRUE(visto.value("rotulo").toString().contains("Interrompido")) << visto.value("rotulo").toString().toStdString();
    navegador.Pedir("FOTO parede");
    navegador.Pedir("FOTO tablet");
    dm.FinalizarInterrupcao();
    visto = navegador.Pedir("ESPERAR posto-1 produzindo");
    EXPECT_LE(visto.value("ms").toInt(), 5000);

    // The report of the demo's first day, first shift (06:00 to 14:00), company 1, worked out here
    // from the database: sums of times and counts over the finished cycles.
    const QString dia = "2026-01-05";
    // Cycle codes of company 1 on that day whose start time is from 06:00 up to but not including
    // 14:00, so the start alone places a cycle in the shift. Used as a subquery below and, at the
    // end, on its own.
    const QString ciclosDoTurno =
        "select CODIGO_CICLOPCP from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 1 and DTEXECUCAO_CICLOPCP = '" +
        dia + "' and HORARIO_INICIO_CICLOPCP >= '06:00' and HORARIO_INICIO_CICLOPCP < '14:00'";
    // Time and count sums take finished cycles only, while the downtime and quantity queries below
    // use every cycle of the shift; the aggregate gives one row, taken with value(0).
    const TestRow tempos = ambiente.Servidor.Rows(
        "select count(*) N, sum(TEMPO_TOTAL_CICLOPCP) T, sum(TEMPOAJUSTESMAQ_CICLOPCP) A, "
        "sum(TEMPOPREVISTOPRODUCAO_CICLOPCP) PP from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP in (" + ciclosDoTurno +
        ") and HORARIO_TERMINO_CICLOPCP is not null").value(0);
    const double parado = Num(ambiente.Servidor.Scalar(
        "select sum(a.TEMPOTOTAL_APONT) from PCP_APONTAMENTO a join PCP_APONTAMENTO_DET d on d.APONTAMENTO_APTDET = "
        "a.AUTOINC_APONT and d.TIPO_APTDET is null join MOTIVO m on m.CODIGO_MOTIVO = d.MOTIVO_FALHA_APTDET "
        "where a.PROCESSO_APONT = 2 and m.TIPOINTERRUPCAO_MOTIVO = 1 and a.CICLOPRODUTIVO_APONT in (" + ciclosDoTurno + ")"));
    const double produzidas = Num(ambiente.Servidor.Scalar(
        "select sum(QUANTIDADE_APONT) from PCP_APONTAMENTO where PROCESSO_APONT = 0 and CICLOPRODUTIVO_APONT in (" +
        ciclosDoTurno + ")"));
    const double retrabalhadas = Num(ambiente.Servidor.Scalar(
        "select sum(QUANTIDADE_APONT) from PCP_APONTAMENTO where PROCESSO_APONT = 1 and CICLOPRODUTIVO_APONT in (" +
        ciclosDoTurno + ")"));
    const double naoConformes = Num(ambiente.Servidor.Scalar(
        "select sum(d.QUANTIDADE_APTDET) from PCP_APONTAMENTO_DET d join PCP_APONTAMENTO a on a.AUTOINC_APONT = "
        "d.APONTAMENTO_APTDET where a.PROCESSO_APONT = 0 and d.TIPO_APTDET is not null and a.CICLOPRODUTIVO_APONT in (" +
        ciclosDoTurno + ")"));
    // Operating time is total minus downtime minus adjustment time: with T 7200, downtime 1800 and
    // adjustments 900 it is 4500, so availability is 4500 / 7200 = 62,5 %.
    const double T = Num(tempos.value("T")), operando = T - parado - Num(tempos.value("A"));
    ASSERT_GT(T, 0);
    const double disponibilidade = operando / T;
    const double desempenho = Num(tempos.value("PP")) / operando;
    const double qualidade = (produzidas - naoConformes) / (produzidas + retrabalhadas);
    // Performance may pass 1 but is capped at 1 in the OEE, as in the roll-up rule checked by
    // PainelFiguras.
    const double oee = disponibilidade * std::min(1.0, desempenho) * qualidade;
    // A cycle of company 2 on the same day; the report must never include it, which proves
    // something only if it exists.
    const int outroCiclo = ambiente.Servidor
                               .Scalar("select first 1 CODIGO_CICLOPCP from PCP_CICLO_PRODUTIVO where EMPRESA_CICLOPCP = 2 "
                                       "and DTEXECUCAO_CICLOPCP = '" + dia + "'")
                               .ToInt();
    ASSERT_GT(outroCiclo, 0);

    // The report of that day, with the other company's cycle passed for the isolation checks,
    // given up to 60 s.
    const QJsonObject rel = navegador.Pedir("RELATORIO " + dia + " " + QString::number(outroCiclo), 60000);
    const QJsonObject cartoes = rel.value("cartoes").toObject();
    EXPECT_EQ(cartoes.value("oee").toString(), Pct(oee));
    EXPECT_EQ(cartoes.value("disponibilidade").toString(), Pct(disponibilidade));
    EXPECT_EQ(cartoes.value("desempenho").toString(), Pct(desempenho));
    EXPECT_EQ(cartoes.value("qualidade").toString(), Pct(qualidade));
    EXPECT_EQ(cartoes.value("ciclos").toString(), QString::number(tempos.value("N").ToInt()));
    for (const QJsonValue g : rel.value("graficos").toArray())
        EXPECT_TRUE(g.toBool()) << "um gráfico ficou sem desenho";

    // Downtime by reason, planned and unplanned apart, by minutes and by count, largest first.
    const QList<TestRow> paradas = ambiente.Servidor.Rows(
        "select m.DESCRICAO_MOTIVO D, a.PREVISTA_APONT P, sum(a.TEMPOTOTAL_APONT) S, count(*) N from PCP_APONTAMENTO a "
        "join PCP_APONTAMENTO_DET d on d.APONTAMENTO_APTDET = a.AUTOINC_APONT and d.TIPO_APTDET is null "
        "join MOTIVO m on m.CODIGO_MOTIVO = d.MOTIVO_FALHA_APTDET where a.PROCESSO_APONT = 2 and "
        "a.CICLOPRODUTIVO_APONT in (" + ciclosDoTurno + ") group by 1, 2");
    ASSERT_FALSE(paradas.isEmpty());
    QStringList esperadoPrevistas, esperadoNao, esperadoCsv{"Tipo;Motivo;Minutos;Ocorrências"};
    // Each group becomes "reason|minutes|count", going to the planned list when PREVISTA_APONT is
    // "S", and the same fields joined by ';' go to the CSV after its header.
    for (const TestRow& p : paradas) {
        const bool prevista = p.value("P").ToString().trimmed() == "S";
        const QString linha = p.value("D").ToString().trimmed() + "|" + Minutos(Num(p.value("S"))) + "|" +
                              QString::number(p.value("N").ToInt());
        (prevista ? esperadoPrevistas : esperadoNao).append(linha);
        esperadoCsv.append(QString(prevista ? "Prevista;" : "Não prevista;") + QString(linha).replace('|', ';'));
    }
    // Turns a page table into the same "reason|minutes|count" form, skipping rows with fewer than
    // three cells, and checks minutes never rise from one row to the next: "1.234,5" is read as
    // 1234.5, and the first row passes against 1e300.
    auto linhasDaPagina = [](const QJsonValue& tabela) {
        QStringList linhas;
        double anterior = 1e300;
        for (const QJsonValue l : tabela.toArray()) {
            const QJsonArray c = l.toArray();
            if (c.size() < 3)
                continue;
            const double minutos = c[1].toString().remove('.').replace(',', '.').toDouble();
            EXPECT_LE(minutos, anterior) << "fora da ordem: " << c[0].toString().toStdString();
            anterior = minutos;
            linhas.append(c[0].toString() + "|" + c[1].toString() + "|" + c[2].toString());
        }
        return linhas;
    };
    // Sorted copies, so the comparison leaves order to the check inside linhasDaPagina.
    auto ordenado = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(ordenado(linhasDaPagina(rel.value("naoPrevistas"))), ordenado(esperadoNao));
    EXPECT_EQ(ordenado(linhasDaPagina(rel.value("previstas"))), ordenado(esperadoPrevistas));

    // The CSV: UTF-8 with its mark, ';', a header line, the page's numbers.
    const QJsonObject csv = rel.value("csv").toObject();
    const QString paradasCsv = csv.value("paradas").toObject().value("texto").toString();
    EXPECT_TRUE(csv.value("paradas").toObject().value("tipo").toString().startsWith("text/csv"));
    EXPECT_TRUE(paradasCsv.startsWith(QChar(0xFEFF)));
    // The mark is dropped before splitting on CR LF; empty parts, such as after the final line
    // end, are skipped.
    QStringList linhasCsv = paradasCsv.mid(1).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_FALSE(linhasCsv.isEmpty());
    // The header must come first; the rest may come in any order.
    EXPECT_EQ(linhasCsv.takeFirst(), esperadoCsv.takeFirst());
    EXPECT_EQ(ordenado(linhasCsv), ordenado(esperadoCsv));
    const QStringList oeeCsv = csv.value("oee").toObject().value("texto").toString().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(oeeCsv.size(), 2);
    EXPECT_TRUE(oeeCsv.first().endsWith("Qualidade (%);OEE (%)")) << oeeCsv.first().toStdString();
    // The last line is the total: its last field is the OEE and the fourth from the end the
    // availability, both written without " %".
    const QStringList total = oeeCsv.last().split(';');
    EXPECT_EQ(total.first(), "Total");
    EXPECT_EQ(total.last() + " %", Pct(oee));
    EXPECT_EQ(total[total.size() - 4] + " %", Pct(disponibilidade));

    // Company 1's cookie reads company 1 only, whatever the request asks for.
    QList<int> doTurno;
    // Every cycle of the shift, finished or not, must be on the page, and no other.
    for (const TestRow& r : ambiente.Servidor.Rows(ciclosDoTurno))
        doTurno.append(r.value("CODIGO_CICLOPCP").ToInt());
    QList<int> naPagina;
    for (const QJsonValue v : rel.value("ciclos").toArray())
        naPagina.append(v.toInt());
    std::sort(doTurno.begin(), doTurno.end());
    std::sort(naPagina.begin(), naPagina.end());
    EXPECT_EQ(naPagina, doTurno);
    EXPECT_FALSE(naPagina.contains(outroCiclo));
    // Asking for the other company's cycle history answers 404.
    EXPECT_EQ(rel.value("historicoOutro").toInt(), 404);
    EXPECT_FALSE(rel.value("empresaNaConsulta").toVariant().toList().contains(outroCiclo));
    EXPECT_EQ(rel.value("longo").toInt(), 400); // a period past the limit
    // Company 2's own page shows company 2 and does list that cycle.
    const QJsonObject empresa2 = navegador.Pedir("EMPRESA2 " + dia);
    EXPECT_TRUE(empresa2.value("empresa").toString().startsWith("2 - ")) << empresa2.value("empresa").toString().toStdString();
    EXPECT_TRUE(empresa2.value("ciclos").toVariant().toList().contains(outroCiclo));

    // The cookie and the page's policy.
    const QJsonObject cookie = rel.value("cookie").toObject();
    EXPECT_TRUE(cookie.value("httpOnly").toBool());
    EXPECT_EQ(cookie.value("sameSite").toString(), "Strict");
    EXPECT_EQ(cookie.value("path").toString(), "/painel/");
    const QString csp = rel.value("csp").toString();
    // Scripts may come only from the page's own origin, and inline script is not allowed.
    EXPECT_TRUE(csp.contains("script-src 'self'") && !csp.contains("unsafe-inline")) << csp.toStdString();

    // Signing out ends the session: the old cookie is refused.
    EXPECT_EQ(navegador.Pedir("SAIR").value("depois").toInt(), 401);
}
