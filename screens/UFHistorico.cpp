/*
 * Turns a cycle's audit trail, fetched from the server, into readable list lines. Abrir passes the
 * cycle and the optional record key, ProcessarParametros stores them, and FormShow runs Carregar
 * through Evento. Carregar asks the server for the whole cycle's history and, when a record key is
 * set, drops the other records' rows itself. It then fills a TAlteracao for each remaining row and
 * adds a list item with Linha as its text and Cabecalho as its "Cabecalho" field. Linha reads the
 * JSON list of changed columns and looks each one up in Campos, which gives its label and how its
 * value is formatted.
 */
#include "UFHistorico.h"

#include "DataPacket.h"
#include "Exceptions.h"
#include "ServidorCiclo.h"
#include "UPaiPrincipal.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// How a column's raw text becomes display text; Texto keeps the text as it is, and every other
// kind reformats it.
enum class TValor
{
    Texto,
    Numero,
    Hora,
    Data,
    Duracao, // seconds
    SimNao,
};

// One known audit column. Entries that give only a name and a label take the default Numero
// formatting.
struct TCampo
{
    const char* Coluna;
    const char* Rotulo; // nullptr: a key or link the operator never sees
    TValor Valor = TValor::Numero;
};

// Searched in order by Campo, so when a name appears twice only the first entry counts. Labels
// repeat across tables ("Lote", "Setor") because each table has its own column. A nullptr label
// hides that column from Linha completely.
const TCampo Campos[] = {
    // cycle
    {"CODIGO_CICLOPCP", nullptr},
    {"EMPRESA_CICLOPCP", nullptr},
    {"ORDEMPRODUCAO_CICLOPCP", "Ordem de produção"},
    {"LOTEPRODUCAO_CICLOPCP", "Lote"},
    {"POSTODETRABALHO_CICLOPCP", "Posto de trabalho"},
    {"SETOR_CICLOPCP", "Setor"},
    {"RESPONSAVEL_CICLOPCP", "Responsável"},
    {"SEQUENCIAL_CICLOPCP", "Sequência"},
    {"QTDEPESSOASEQUIPE_CICLOPCP", "Pessoas na equipe"},
    {"FORMULARATEIO_CICLOPCP", "Fórmula de rateio"},
    {"DTEXECUCAO_CICLOPCP", "Data de execução", TValor::Data},
    {"DTPREVISTA_CICLOPCP", "Data prevista", TValor::Data},
    {"OBSERVACOES_CICLOPCP", "Observações", TValor::Texto},
    {"HORARIO_INICIO_CICLOPCP", "Início", TValor::Hora},
    {"HORARIO_TERMINO_CICLOPCP", "Término", TValor::Hora},
    {"DATAHORAINICIO_CICLOPCP", "Iniciado em", TValor::Data},
    {"TEMPO_TOTAL_CICLOPCP", "Tempo total", TValor::Duracao},
    {"TEMPOPRODUZINDO_CICLOPCP", "Tempo produzindo", TValor::Duracao},
    {"TEMPORETRABALHANDO_CICLOPCP", "Tempo retrabalhando", TValor::Duracao},
    {"TEMPOAJUSTESMAQ_CICLOPCP", "Tempo em ajustes", TValor::Duracao},
    {"TEMPOINTERRUPCOES_CICLOPCP", "Tempo em interrupções", TValor::Duracao},
    // Split by the reason's kind (stopped or working), not by whether the interruption was planned.
    {"TEMPOINTERRUPCAO_P_CICLOPCP", "Tempo parado em interrupções", TValor::Duracao},
    {"TEMPOINTERRUPCAO_T_CICLOPCP", "Tempo trabalhando em interrupções", TValor::Duracao},
    {"TEMPOPREVISTOPRODUCAO_CICLOPCP", "Tempo previsto de produção", TValor::Duracao},
    {"TEMPOPREVISTOAJUSTE_CICLOPCP", "Tempo previsto de ajustes", TValor::Duracao},
    {"TEMPOPREVISTOINTERRUP_CICLOPCP", "Tempo previsto de interrupções", TValor::Duracao},
    // records
    {"AUTOINC_APONT", nullptr},
    {"EMPRESA_APONT", nullptr},
    {"CICLOPRODUTIVO_APONT", nullptr},
    {"PROCESSO_APONT", nullptr},
    {"ORDEMPRODUCAO_APONT", "Ordem de produção"},
    {"LOTE_APONT", "Lote"},
    {"SETOR_APONT", "Setor"},
    {"SETOR_NORMAL_APONT", "Setor do fluxo normal"},
    {"FLUXO_APONT", "Fluxo"},
    {"DATA_APONT", "Data", TValor::Data},
    {"ITEM_APONT", "Item"},
    {"VARIACAO_APONT", "Variação"},
    {"COR_APONT", "Cor"},
    {"ACABAMENTO_APONT", "Acabamento"},
    {"GRADE_APONT", "Grade"},
    {"QUANTIDADE_APONT", "Quantidade"},
    {"HORAINICIO_APONT", "Início", TValor::Hora},
    {"HORAFIM_APONT", "Fim", TValor::Hora},
    {"TEMPOTOTAL_APONT", "Tempo total", TValor::Duracao},
    {"FATORRATEIOTEMPO_APONT", "Fator de rateio"},
    {"OBSERVACAO_APONT", "Observação", TValor::Texto},
    {"PREVISTA_APONT", "Prevista", TValor::SimNao},
    // reasons and non-conformities
    {"AUTOINC_APTDET", nullptr},
    {"APONTAMENTO_APTDET", nullptr},
    {"TIPO_APTDET", nullptr},
    {"MOTIVO_FALHA_APTDET", "Motivo"},
    {"QUANTIDADE_APTDET", "Quantidade"},
    {"SETOR_OCOR_APTDET", "Setor da ocorrência"},
    {"OBSERVACAO_APTDET", "Observação", TValor::Texto},
    {"VALOR_APTDET", "Valor"},
};

// Exact, case-sensitive match on the column name; nullptr for a column not listed, which Linha
// then shows under its raw name as text.
const TCampo* Campo(const QString& coluna)
{
    for (const TCampo& c : Campos)
        if (coluna == QLatin1String(c.Coluna))
            return &c;
    return nullptr;
}

// "10.0000" -> "10", "12.5000" -> "12,5".
QString Numero(QString v)
{
    // Zeros are stripped only after a decimal point, so "100" keeps its zeros; "10.0000" loses
    // them down to "10." and then the point, giving "10".
    if (v.contains(QLatin1Char('.'))) {
        while (v.endsWith(QLatin1Char('0')))
            v.chop(1);
        if (v.endsWith(QLatin1Char('.')))
            v.chop(1);
    }
    // The point left over becomes a comma: "12.5000" → "12.5" → "12,5".
    return v.replace(QLatin1Char('.'), QLatin1Char(','));
}

// "08:31:00.0000" -> "08:31"; seconds only when there are any.
QString Hora(const QString& v)
{
    // Keeps the first 8 characters ("hh:mm:ss"): "08:31:45.0000" → "08:31:45", while
    // "08:31:00.0000" → "08:31".
    const QString hms = v.left(8);
    return hms.endsWith(QLatin1String(":00")) ? hms.left(5) : hms;
}

// "2026-12-14 08:31:00.0000" -> "14/12/2026 08:31"; midnight shows the date alone.
QString Data(const QString& v)
{
    // Takes the date from fixed positions of "yyyy-MM-dd" text without parsing it, so input laid
    // out any other way gives a garbled date rather than an error.
    const QString data = v.mid(8, 2) + QLatin1Char('/') + v.mid(5, 2) + QLatin1Char('/') + v.left(4);
    // The time starts after the separator at index 10; text of 11 characters or fewer has no time
    // part.
    const QString hora = v.size() > 11 ? Hora(v.mid(11)) : QString();
    // "2026-12-14 00:00:00" gives hora "00:00", so only "14/12/2026" is shown.
    return hora.isEmpty() || hora == QLatin1String("00:00") ? data : data + QLatin1Char(' ') + hora;
}

// The seconds are rounded to a whole number and split as hh:mm:ss, with hours not wrapped at 24:
// "3725.6" → 3726 → "01:02:06", and 90000 → "25:00:00". Text that is not a number reads as 0 and
// shows "00:00:00".
QString Duracao(const QString& v)
{
    const int64_t s = std::llround(v.toDouble());
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// A JSON null shows "(vazio)" whatever the kind. Every other value is read with toString, so the
// server is expected to send values as strings.
QString Valor(const QJsonValue& v, TValor tipo)
{
    if (v.isNull())
        return QStringLiteral("(vazio)");
    const QString t = v.toString();
    switch (tipo) {
    case TValor::Numero: return Numero(t);
    case TValor::Hora: return Hora(t);
    case TValor::Data: return Data(t);
    case TValor::Duracao: return Duracao(t);
    // Only "S" counts as yes; any other text, including empty text, shows "Não".
    case TValor::SimNao: return t == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
    case TValor::Texto: break;
    }
    // Only Texto columns get here, and for them empty text shows "(vazio)" just as a null does.
    return t.isEmpty() ? QStringLiteral("(vazio)") : t;
}

// Reads the "Host=" and "Peer=" lines; a repeated key keeps its last value. Both present gives
// "tablet <host> (<peer>)", a host alone gives "tablet <host>", a peer alone gives the peer, and
// neither gives empty text, which Linha leaves out.
QString Dispositivo(const QString& linhas)
{
    QString host, peer;
    for (const QString& l : linhas.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("Host=")))
            host = l.mid(5).trimmed();
        else if (l.startsWith(QLatin1String("Peer=")))
            peer = l.mid(5).trimmed();
    }
    // The name is what the device claimed; the address beside it is what the server saw.
    if (host.isEmpty())
        return peer;
    return peer.isEmpty() ? QStringLiteral("tablet ") + host : QStringLiteral("tablet %1 (%2)").arg(host, peer);
}

// Returns empty text for a null or empty field so that callers can tell a missing value from 0.
QString Int(const TDataPacket& p, int r, const char* campo)
{
    const Variant v = p.Value(r, QString::fromLatin1(campo));
    return v.IsNullOrEmpty() ? QString() : v.ToString();
}

} // namespace

// The list and label models are children of this page. The message stays hidden until Carregar has
// something to say.
TFHistorico::TFHistorico(TServicos& Servicos)
    : TFPai(Servicos),
      LbxHistorico(new TListBoxModel(QStringLiteral("LbxHistorico"), this)),
      LblTitulo(new TLabelModel(QStringLiteral("LblTitulo"), this)),
      LblMensagem(new TLabelModel(QStringLiteral("LblMensagem"), this))
{
    LblTitulo->SetText(Titulo);
    LblMensagem->SetVisible(false);
}

// The cycle and the record reach ProcessarParametros as parameters 0 and 1, in that order.
TFHistorico* TFHistorico::Abrir(TFPai& origem, int32_t ciclo, int32_t registro)
{
    return origem.Principal().MostrarForm<TFHistorico>(origem.Principal().Referencia<TFHistorico>(), &origem,
                                                      TVariantArray{Variant(ciclo), Variant(registro)});
}

void TFHistorico::ProcessarParametros(const TVariantArray& Parametros)
{
    // A parameter that is missing or empty becomes 0; a FRegistro of 0 means the whole cycle is
    // shown.
    FCiclo = Parametros.size() > 0 && !Parametros[0].IsNullOrEmpty() ? Parametros[0].ToInt() : 0;
    FRegistro = Parametros.size() > 1 && !Parametros[1].IsNullOrEmpty() ? Parametros[1].ToInt() : 0;
}

void TFHistorico::FormShow()
{
    TFPai::FormShow();
    // Loading runs through Evento, the same way the page's button handlers run.
    Evento([this] { Carregar(); });
}

// Any operation other than "I" or "E" counts as an alteration. For records, Tipo 0 to 3 picks the
// process, so Tipo 2 gives "Interrupção", and any other Tipo gives "Apontamento". For details, a
// Tipo of -1 means "Motivo" and any other value "Não conformidade". A table not named here shows
// its raw name. For example, operation "A" on PCP_APONTAMENTO with Tipo 0 and key 1234 gives
// "Alteração — Item produzido 1234".
QString TFHistorico::Cabecalho(const TAlteracao& a)
{
    const QString operacao = a.Operacao == QLatin1String("I")   ? QStringLiteral("Inclusão")
                             : a.Operacao == QLatin1String("E") ? QStringLiteral("Exclusão")
                                                                : QStringLiteral("Alteração");
    QString registro;
    if (a.Tabela == QLatin1String("PCP_CICLO_PRODUTIVO"))
        registro = QStringLiteral("Ciclo");
    else if (a.Tabela == QLatin1String("PCP_APONTAMENTO")) {
        static const QString processos[] = {QStringLiteral("Item produzido"), QStringLiteral("Item retrabalhado"),
                                            QStringLiteral("Interrupção"), QStringLiteral("Ajuste de máquina")};
        registro = a.Tipo >= 0 && a.Tipo < 4 ? processos[a.Tipo] : QStringLiteral("Apontamento");
    } else if (a.Tabela == QLatin1String("PCP_APONTAMENTO_DET"))
        registro = a.Tipo < 0 ? QStringLiteral("Motivo") : QStringLiteral("Não conformidade");
    else
        registro = a.Tabela;
    return operacao + QStringLiteral(" — ") + registro + QLatin1Char(' ') + QString::number(a.Chave);
}

QString TFHistorico::Linha(const TAlteracao& a)
{
    QStringList partes;
    // Text that is not valid JSON, or is not an array, gives an empty array, and then the line
    // holds only the user, the time and the device.
    const QJsonArray alteracoes = QJsonDocument::fromJson(a.Alteracoes.toUtf8()).array();
    for (const QJsonValue item : alteracoes) {
        const QJsonArray c = item.toArray();
        const QString coluna = c.at(0).toString();
        const TCampo* campo = Campo(coluna);
        if (campo && !campo->Rotulo)
            continue;
        // A column this page does not know yet still shows, by its name.
        const QString rotulo = campo ? QString::fromUtf8(campo->Rotulo) : coluna;
        const TValor tipo = campo ? campo->Valor : TValor::Texto;
        // Each item is [column, old, new]. An inclusion shows the new value and an exclusion the
        // old one. Anything else shows both: ["QUANTIDADE_APONT", "10.0000", "12.0000"] becomes
        // "Quantidade 10 → 12".
        if (a.Operacao == QLatin1String("I"))
            partes << rotulo + QLatin1Char(' ') + Valor(c.at(2), tipo);
        else if (a.Operacao == QLatin1String("E"))
            partes << rotulo + QLatin1Char(' ') + Valor(c.at(1), tipo);
        else
            partes << rotulo + QLatin1Char(' ') + Valor(c.at(1), tipo) + QStringLiteral(" → ") + Valor(c.at(2), tipo);
    }
    // The user and the time are added even when the change has no visible columns.
    partes << a.Usuario << ToQDateTime(a.Momento).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString dispositivo = Dispositivo(a.Dispositivo);
    if (!dispositivo.isEmpty())
        partes << dispositivo;
    return partes.join(QStringLiteral(", "));
}

void TFHistorico::Carregar()
{
    // The list and the message are cleared first, so loading again does not pile up items or leave
    // an old error showing.
    LbxHistorico->Clear();
    LblMensagem->SetVisible(false);
    LblTitulo->SetText(FRegistro > 0 ? Titulo + QStringLiteral(" do registro ") + QString::number(FRegistro)
                                     : Titulo + QStringLiteral(" do ciclo ") + QString::number(FCiclo));
    try {
        // A server set through SetServidor takes precedence over the session's server.
        std::shared_ptr<IServidorCiclo> servidor = FServidor ? FServidor : ServidorDaSecao();
        servidor->VerificarConexao();
        const TDataPacket p = TDataPacket::FromVariant(
            servidor->ExecuteMethods(QStringLiteral("TSMCadPCP_CicloProdutivo.HistoricoCiclo"), {Variant(FCiclo)}));
        for (int r = 0; r < p.RowCount(); ++r) {
            // The comparison is made as text, so a row with an empty REGISTRO_AUDIT never matches
            // a record key.
            if (FRegistro > 0 && Int(p, r, "REGISTRO_AUDIT") != QString::number(FRegistro))
                continue;
            TAlteracao a;
            a.Tabela = p.Value(r, QStringLiteral("TABELA_AUDIT")).ToString();
            a.Operacao = p.Value(r, QStringLiteral("OPERACAO_AUDIT")).ToString();
            const QString tipo = Int(p, r, "TIPO_AUDIT");
            // A missing TIPO_AUDIT becomes -1, which Cabecalho reads as "no process" for records
            // and as "Motivo" for details.
            a.Tipo = tipo.isEmpty() ? -1 : tipo.toInt();
            a.Chave = p.Value(r, QStringLiteral("CHAVE_AUDIT")).ToInt64();
            a.Alteracoes = p.Value(r, QStringLiteral("ALTERACOES_AUDIT")).ToString();
            a.Usuario = p.Value(r, QStringLiteral("USUARIO_AUDIT")).ToString();
            a.Momento = p.Value(r, QStringLiteral("MOMENTO_AUDIT")).ToDateTime();
            a.Dispositivo = p.Value(r, QStringLiteral("DISPOSITIVO_AUDIT")).ToString();
            LbxHistorico->AddItem({Linha(a), {{QStringLiteral("Cabecalho"), Cabecalho(a)}}, r, true});
        }
        // This also shows the message when every row was filtered out for the record.
        if (LbxHistorico->Count() == 0) {
            LblMensagem->SetText(QStringLiteral("Nenhuma alteração registrada."));
            LblMensagem->SetVisible(true);
        }
    } catch (const EAbort&) {
        // EAbort is passed on unchanged; every other std::exception becomes a message on the page,
        // so a server failure leaves an empty list with an explanation.
        throw;
    } catch (const std::exception& e) {
        LblMensagem->SetText(QStringLiteral("Não foi possível carregar o histórico: ") + ExceptionMessage(e));
        LblMensagem->SetVisible(true);
    }
}

void TFHistorico::BtnVoltarClick()
{
    Evento([this] { Principal().FecharForm(this, false); });
}

void TFHistorico::HardwareBackButtonTap()
{
    // The device's back button behaves exactly like Voltar.
    BtnVoltarClick();
}
