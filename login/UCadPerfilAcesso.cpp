/*
 * Edits one connection profile held in the QryCadastro dataset shared through TDMPerfilAcesso.
 * Carregar fills the view models, either with defaults for a new profile (code -1) or from the row
 * found by CODIGO_PERF, and records the code in FCodigoAtual. The checkbox handlers keep each code
 * edit enabled and filled only while its box is ticked. Gravar validates the input, edits the
 * current row or appends one, posts it, calls GravarCadastro, reloads the list that opened the
 * form and closes. The back path cancels any pending edit instead.
 */
#include "UCadPerfilAcesso.h"

#include "ClassCaixasDeDialogos.h"
#include "UDMPerfilAcesso.h"
#include "UListaPerfis.h"
#include "UPaiPrincipal.h"

#include <QRegularExpression>

namespace {

// Double quote used to wrap field names inside warning texts.
const QChar DQ(QLatin1Char('"'));

// Trims the text, then parses it in base 10, and writes valor only on success. " 42 " gives 42,
// while "", "4a" and values beyond int, such as "99999999999", fail.
bool Inteiro(const QString& texto, int* valor = nullptr)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok, 10);
    if (ok && valor)
        *valor = v;
    return ok;
}

// True when the whole text is ASCII digits. The empty text matches too, so callers that need a
// value also check that the text is not empty. A sign or a space fails, e.g. "-5".
bool SoDigitos(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("\\A[0-9]*\\z"));
    return re.match(texto).hasMatch();
}

} // namespace

// Each model gets the same name as its member. The code edits are set numeric, and the texts set
// here are the defaults shown before Carregar runs.
TFCadPerfilAcesso::TFCadPerfilAcesso(TServicos& Servicos)
    : TFPaiToolBar(Servicos),
      TabControl(new TTabControlModel(QStringLiteral("TabControl"),
                                      {QStringLiteral("Conexão"), QStringLiteral("Sistema")}, this)),
      edtDescricao(new TEditModel(QStringLiteral("edtDescricao"), this)),
      edtServidor(new TEditModel(QStringLiteral("edtServidor"), this)),
      EdtPorta(new TEditModel(QStringLiteral("EdtPorta"), this)),
      CkbTravarEmpresaUnica(new TCheckBoxModel(QStringLiteral("CkbTravarEmpresaUnica"), this)),
      EdtEmpresaUnica(new TEditModel(QStringLiteral("EdtEmpresaUnica"), this)),
      CkbSetorUnico(new TCheckBoxModel(QStringLiteral("CkbSetorUnico"), this)),
      EditSetorUnico(new TEditModel(QStringLiteral("EditSetorUnico"), this)),
      CkbPostoUnico(new TCheckBoxModel(QStringLiteral("CkbPostoUnico"), this)),
      EdtPostoUnico(new TEditModel(QStringLiteral("EdtPostoUnico"), this)),
      CkbFiltrarOpPorCodigo(new TCheckBoxModel(QStringLiteral("CkbFiltrarOpPorCodigo"), this)),
      CkbFiltrarOpPorLote(new TCheckBoxModel(QStringLiteral("CkbFiltrarOpPorLote"), this)),
      CkbFiltrarOpPorReferencia(new TCheckBoxModel(QStringLiteral("CkbFiltrarOpPorReferencia"), this)),
      CkbFiltrarOpPorTurno(new TCheckBoxModel(QStringLiteral("CkbFiltrarOpPorTurno"), this)),
      edtTurnoOP(new TEditModel(QStringLiteral("edtTurnoOP"), this)),
      LblTituloToolbar(new TLabelModel(QStringLiteral("LblTituloToolbar"), this)),
      BtnVoltar(new TButtonModel(QStringLiteral("BtnVoltar"), this)),
      BtnGravar(new TButtonModel(QStringLiteral("BtnGravar"), this))
{
    edtDescricao->SetText(QString());
    edtDescricao->SetPrompt(QStringLiteral("Descrição para identificação do perfil"));
    edtServidor->SetPrompt(QStringLiteral("Endereço do servidor de aplicação"));
    EdtPorta->SetPrompt(QStringLiteral("Porta do servidor de aplicação"));
    EdtPorta->SetNumeric(true);
    CkbTravarEmpresaUnica->SetText(QStringLiteral("Permitir entrar apenas com uma única empresa"));
    EdtEmpresaUnica->SetPrompt(QStringLiteral("Código da empresa travada"));
    EdtEmpresaUnica->SetNumeric(true);
    CkbSetorUnico->SetText(QStringLiteral("Setor/Processo único"));
    EditSetorUnico->SetPrompt(QStringLiteral("Código do setor/processo único"));
    EditSetorUnico->SetNumeric(true);
    CkbPostoUnico->SetText(QStringLiteral("Posto de trabalho único"));
    EdtPostoUnico->SetPrompt(QStringLiteral("Código do posto de trabalho único"));
    EdtPostoUnico->SetNumeric(true);
    CkbFiltrarOpPorCodigo->SetText(QStringLiteral("Código"));
    CkbFiltrarOpPorLote->SetText(QStringLiteral("Lote"));
    CkbFiltrarOpPorReferencia->SetText(QStringLiteral("Referência do lote"));
    CkbFiltrarOpPorTurno->SetText(QStringLiteral("Turno"));
    edtTurnoOP->SetPrompt(QStringLiteral("Código doTurno único da OP"));
    edtTurnoOP->SetNumeric(true);
    BtnVoltar->SetText(QStringLiteral("Voltar"));
    BtnGravar->SetText(QStringLiteral("Gravar"));
    LblTituloToolbar->SetText(QStringLiteral("Cadastro de Perfil"));
}

// Dataset access goes through the module from Servicos, so this form and the profile list share
// one QryCadastro cursor.
TDMPerfilAcesso& TFCadPerfilAcesso::DM() const
{
    return Servicos().DMPerfilAcesso();
}

// Runs the base setup, then applies this screen's white toolbar and grey title and save button.
void TFCadPerfilAcesso::FormCreate()
{
    TFPaiToolBar::FormCreate();
    SetLayoutTitulo(0, true);
    SetToolBarCor(QColor(Qt::white));
    LblTituloToolbar->SetColor(QStringLiteral("#808080"));
    BtnGravar->SetColor(QStringLiteral("#808080"));
}

// Every activation returns to the connection tab, whichever tab was open before.
void TFCadPerfilAcesso::FormActivate()
{
    TabControl->SetTabIndex(TabConexao);
}

// Enables the code edit only while its box is ticked and clears it on unticking, so a box ticked
// again starts with an empty code.
void TFCadPerfilAcesso::Vincular(TCheckBoxModel* caixa, TEditModel* codigo)
{
    codigo->SetEnabled(caixa->IsChecked());
    if (!caixa->IsChecked())
        codigo->SetText(QString());
}

// Opens the dataset if it is closed, then fills every model. FCodigoAtual is set here, and Gravar
// later uses it to choose between editing the current row and appending one.
void TFCadPerfilAcesso::Carregar(int pCodigoPerfil)
{
    TClientDataSet& qry = DM().QryCadastro;
    if (!qry.Active())
        DM().AbrirCadastro(0);
    FCodigoAtual = pCodigoPerfil;
    // Sets a box, shows the text only when the box is ticked, and enables the edit to match, the
    // same state that Vincular keeps afterwards.
    const auto marcar = [](TCheckBoxModel* caixa, TEditModel* codigo, bool marcado, const QString& texto) {
        caixa->SetIsChecked(marcado);
        codigo->SetText(marcado ? texto : QString());
        codigo->SetEnabled(marcado);
    };
    // A new profile gets port 0 and only the code filter ticked, which meets Gravar's rule that at
    // least one OP filter be on.
    if (pCodigoPerfil == -1) {
        LblTituloToolbar->SetText(QStringLiteral("Cadastro de Perfil"));
        edtDescricao->SetText(QString());
        edtServidor->SetText(QString());
        EdtPorta->SetText(QStringLiteral("0"));
        marcar(CkbTravarEmpresaUnica, EdtEmpresaUnica, false, {});
        marcar(CkbSetorUnico, EditSetorUnico, false, {});
        marcar(CkbPostoUnico, EdtPostoUnico, false, {});
        CkbFiltrarOpPorCodigo->SetIsChecked(true);
        CkbFiltrarOpPorLote->SetIsChecked(false);
        CkbFiltrarOpPorReferencia->SetIsChecked(false);
        marcar(CkbFiltrarOpPorTurno, edtTurnoOP, false, {});
    } else {
        LblTituloToolbar->SetText(QStringLiteral("Perfil"));
        // The list leaves the shared dataset indexed by description, so the code index is set
        // again before the row is looked up.
        qry.SetIndexFieldNames(QStringLiteral("CODIGO_PERF"));
        if (!qry.Locate(QStringLiteral("CODIGO_PERF"), Variant(pCodigoPerfil)))
            TCaixasDeDialogo::Erro(QStringLiteral("Perfil %1 não encontrado").arg(pCodigoPerfil));
        const auto campo = [&](const char* nome) { return qry.FieldByName(QString::fromLatin1(nome)); };
        edtDescricao->SetText(campo("DESCRICAO_PERF")->AsString());
        edtServidor->SetText(campo("IP_PERF")->AsString());
        EdtPorta->SetText(campo("PORTA_PERF")->AsString());
        // A null or zero company leaves the lock unticked. A value of 7 ticks it and shows "7".
        const int empresa = campo("EMPRESA_PERF")->IsNull() ? 0 : campo("EMPRESA_PERF")->AsInteger();
        marcar(CkbTravarEmpresaUnica, EdtEmpresaUnica, empresa != 0, QString::number(empresa));
        // Ticks a single-sector or single-post box only for a positive code. Null, 0 and negative
        // codes leave it unticked and empty.
        const auto codigoPositivo = [&](const char* nome, TCheckBoxModel* caixa, TEditModel* edit) {
            TField* f = campo(nome);
            const bool tem = !f->IsNull() && f->AsInteger() > 0;
            marcar(caixa, edit, tem, tem ? QString::number(f->AsInteger()) : QString());
        };
        codigoPositivo("SETOR_UNICO_APONTAMENTO_PERF", CkbSetorUnico, EditSetorUnico);
        codigoPositivo("POSTO_UNICO_APONTAMENTO_PERF", CkbPostoUnico, EdtPostoUnico);
        const auto booleano = [&](const char* nome) {
            TField* f = campo(nome);
            return !f->IsNull() && f->AsInteger() != 0; // any value but zero is on
        };
        CkbFiltrarOpPorCodigo->SetIsChecked(booleano("FILTRAR_OP_POR_CODIGO_PERF"));
        CkbFiltrarOpPorLote->SetIsChecked(booleano("FILTRAR_OP_POR_LOTE_PERF"));
        CkbFiltrarOpPorReferencia->SetIsChecked(booleano("FILTRAR_OP_POR_REFERENCIA_PERF"));
        // The shift code is shown only while the shift filter is on. A null or -1 code shows an
        // empty edit; -1 is what Gravar stores when the filter is off.
        if (booleano("FILTRAR_OP_POR_TURNO_PERF")) {
            TField* turno = campo("TURNO_UNICO_OP_APONTAMENTO_PERF");
            const int t = turno->IsNull() ? -1 : turno->AsInteger();
            marcar(CkbFiltrarOpPorTurno, edtTurnoOP, true, t == -1 ? QString() : QString::number(t));
        } else {
            marcar(CkbFiltrarOpPorTurno, edtTurnoOP, false, {});
        }
    }
}

// Ticking the single sector also unticks the single post and clears its code. Ticking the post
// leaves the sector unchanged.
void TFCadPerfilAcesso::CkbSetorUnicoChange()
{
    Evento([this] {
        Vincular(CkbSetorUnico, EditSetorUnico);
        if (CkbSetorUnico->IsChecked()) {
            CkbPostoUnico->SetIsChecked(false);
            Vincular(CkbPostoUnico, EdtPostoUnico);
        }
    });
}

void TFCadPerfilAcesso::CkbPostoUnicoChange()
{
    Evento([this] { Vincular(CkbPostoUnico, EdtPostoUnico); });
}

void TFCadPerfilAcesso::CkbTravarEmpresaUnicaChange()
{
    Evento([this] { Vincular(CkbTravarEmpresaUnica, EdtEmpresaUnica); });
}

void TFCadPerfilAcesso::CkbFiltrarOpPorTurnoChange()
{
    Evento([this] { Vincular(CkbFiltrarOpPorTurno, edtTurnoOP); });
}

// Accepts backspace whether it arrives as the Qt key or as code 8. Any other key passes only if
// its text is non-empty digits: "5" passes, "a" and "" do not.
bool TFCadPerfilAcesso::edtTurnoOPKeyDown(int Key, const QString& Texto)
{
    if (Key == Qt::Key_Backspace || Key == 8)
        return true;
    return !Texto.isEmpty() && SoDigitos(Texto);
}

void TFCadPerfilAcesso::BtnGravarClick()
{
    Evento([this] { Gravar(); });
}

// Validation runs first. Each failure shows a warning and returns before the dataset is touched;
// only after that is the row opened and written.
void TFCadPerfilAcesso::Gravar()
{
    int setor = 0;
    int posto = 0;
    // Sector and post codes are checked only when their box is ticked. Otherwise setor and posto
    // stay 0.
    if (CkbSetorUnico->IsChecked() && !Inteiro(EditSetorUnico->Text(), &setor)) {
        TCaixasDeDialogo::Aviso(QStringLiteral("O campo ") + DQ + QStringLiteral("Setor único") + DQ +
                                QStringLiteral(" deve ser prenchido com um código de um setor"));
        return;
    }
    if (CkbPostoUnico->IsChecked() && !Inteiro(EdtPostoUnico->Text(), &posto)) {
        TCaixasDeDialogo::Aviso(QStringLiteral("O campo ") + DQ + QStringLiteral("Posto de trabalho único") + DQ +
                                QStringLiteral(" deve ser prenchido com um código de um posto de trabalho"));
        return;
    }
    // The shift filter does not count here: at least one of code, lot or lot reference must be
    // ticked.
    if (!CkbFiltrarOpPorCodigo->IsChecked() && !CkbFiltrarOpPorLote->IsChecked() &&
        !CkbFiltrarOpPorReferencia->IsChecked()) {
        TCaixasDeDialogo::Aviso(QStringLiteral("Pelo menos um tipo de filtragem de OP deve ser marcado"));
        return;
    }
    // The text is trimmed once, so both checks and the stored number see the same text, e.g. " 211
    // " is stored as 211.
    const QString porta = EdtPorta->Text().trimmed();
    int numeroPorta = 0;
    // An empty or too long port is no number either: said here, before the profile row is touched.
    if (!SoDigitos(porta) || !Inteiro(porta, &numeroPorta)) {
        TCaixasDeDialogo::Aviso(QStringLiteral("No campo ") + DQ + QStringLiteral("Porta") + DQ +
                                QStringLiteral(" deve ser informado um valor numérico"));
        return;
    }
    int empresa = 0;
    // The company code is checked only when locked. Non-digit text gets the "invalid" warning,
    // while empty, zero or out-of-int text gets the "greater than zero" one. When unlocked, 0 is
    // stored.
    if (CkbTravarEmpresaUnica->IsChecked()) {
        const QString codigo = EdtEmpresaUnica->Text().trimmed();
        if (!SoDigitos(codigo)) {
            TCaixasDeDialogo::Aviso(QStringLiteral("O código informado da única empresa permitida para login é inválido"));
            return;
        }
        if (codigo.isEmpty() || !Inteiro(codigo, &empresa) || empresa <= 0) {
            TCaixasDeDialogo::Aviso(QStringLiteral("O código informado da única empresa deve ser maior que zero"));
            return;
        }
    }

    TClientDataSet& qry = DM().QryCadastro;
    // An existing profile, or a row already being edited or inserted, is written in place on the
    // current row, which Carregar located. A row is appended only for a new profile while the
    // dataset is browsing.
    if (FCodigoAtual != -1 || qry.State() == TDataSetState::dsEdit || qry.State() == TDataSetState::dsInsert) {
        if (qry.State() != TDataSetState::dsEdit && qry.State() != TDataSetState::dsInsert)
            qry.Edit();
    } else {
        qry.Append();
    }
    const auto campo = [&](const char* nome) { return qry.FieldByName(QString::fromLatin1(nome)); };
    campo("DESCRICAO_PERF")->SetAsString(edtDescricao->Text());
    campo("IP_PERF")->SetAsString(edtServidor->Text());
    campo("PORTA_PERF")->SetAsInteger(numeroPorta);
    campo("EMPRESA_PERF")->SetAsInteger(empresa);
    // Unticked codes are stored as 0, which Carregar reads back as unticked.
    campo("SETOR_UNICO_APONTAMENTO_PERF")->SetAsInteger(CkbSetorUnico->IsChecked() ? setor : 0);
    campo("POSTO_UNICO_APONTAMENTO_PERF")->SetAsInteger(CkbPostoUnico->IsChecked() ? posto : 0);
    campo("FILTRAR_OP_POR_CODIGO_PERF")->SetAsInteger(CkbFiltrarOpPorCodigo->IsChecked() ? 1 : 0);
    campo("FILTRAR_OP_POR_LOTE_PERF")->SetAsInteger(CkbFiltrarOpPorLote->IsChecked() ? 1 : 0);
    campo("FILTRAR_OP_POR_REFERENCIA_PERF")->SetAsInteger(CkbFiltrarOpPorReferencia->IsChecked() ? 1 : 0);
    campo("FILTRAR_OP_POR_TURNO_PERF")->SetAsInteger(CkbFiltrarOpPorTurno->IsChecked() ? 1 : 0);
    // With the shift filter on, the code must parse as a base-10 int or EConvertError is thrown.
    // With it off, -1 is stored, which Carregar shows as an empty code.
    if (CkbFiltrarOpPorTurno->IsChecked()) {
        const QString turno = edtTurnoOP->Text().trimmed();
        if (turno.isEmpty()) {
            edtTurnoOP->SetFocus();
            TCaixasDeDialogo::Erro(QStringLiteral("Informe o Turno."));
        }
        int t = 0;
        if (!Inteiro(turno, &t))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(turno));
        campo("TURNO_UNICO_OP_APONTAMENTO_PERF")->SetAsInteger(t);
    } else {
        campo("TURNO_UNICO_OP_APONTAMENTO_PERF")->SetAsInteger(-1);
    }
    // Post commits the row in the dataset before GravarCadastro is called. A failure is reported
    // with the count of apply errors, shown as at least 1: 0 errors reports 1.
    qry.Post();
    try {
        DM().GravarCadastro();
    } catch (const std::exception& e) {
        const auto erros = qry.ApplyErrors().size();
        TCaixasDeDialogo::Erro(
            QStringLiteral("Ocorreu um ou mais erros na tentativa de gravação (quantidade de erros = %1)")
                .arg(erros > 0 ? erros : 1),
            ExceptionMessage(e));
    }
    // Execution continues after a reported failure. The opening form is reloaded only when it is a
    // TFListaPerfis, and this form is always closed.
    if (auto* lista = qobject_cast<TFListaPerfis*>(FormOrigem()))
        lista->Carregar();
    Principal().FecharForm(this, false);
    Principal().RestorePosition();
}

// Restores the position, cancels any unposted edit or insert on the shared dataset, and closes.
// The Active and state checks leave a closed or browsing dataset alone.
void TFCadPerfilAcesso::HardwareBackButtonTap()
{
    Principal().RestorePosition();
    // Leaving without storing drops what was typed into the shared buffer.
    TClientDataSet& qry = DM().QryCadastro;
    if (qry.Active() && (qry.State() == TDataSetState::dsEdit || qry.State() == TDataSetState::dsInsert))
        qry.Cancel();
    Principal().FecharForm(this, false);
}

// The on-screen back button takes the same path as the hardware back key.
void TFCadPerfilAcesso::BtnVoltarClick()
{
    Evento([this] { HardwareBackButtonTap(); });
}
