/*
 * Drives the login screen. The constructor builds the control models the QML view binds to.
 * FormActivate loads and sorts the connection profiles into the combo, then restores the last
 * profile, user and remembered-password marker from the INI file. LblBtnEntrarClick checks the
 * fields, records the choices, builds a fresh session from the chosen profile and connects. The
 * combo's indexes are positions in FColecaoPerfis, so the list must be loaded before the combo is
 * refilled. FUsuarioDoMarcador ties the password marker to one normalized user name, and both the
 * textChanged handler and FormActivate read it.
 */
#include "ULogin.h"

#include "ClassArquivoINI.h"
#include "ClassCaixasDeDialogos.h"
#include "ClassCredenciais.h"
#include "ClassSecaoAtual.h"
#include "ClassSenhaLembrada.h"
#include "ClassUtil_UX.h"
#include "UCadPerfilAcesso.h"
#include "UDMConexao.h"
#include "UListaPerfis.h"
#include "UPaiPrincipal.h"

#include <algorithm>

namespace {

// INI section for every key this screen reads or writes: the last profile code, the last user, the
// GUID and the last company.
const QString App = QStringLiteral("App");

} // namespace

TFLogin::TFLogin(TServicos& Servicos)
    : TFPai(Servicos),
      CbxPerfisConexoes(new TComboBoxModel(QStringLiteral("CbxPerfisConexoes"), this)),
      LayPerfisConexoes(new TControlModel(QStringLiteral("LayPerfisConexoes"), this)),
      EdtUsuario(new TEditModel(QStringLiteral("EdtUsuario"), this)),
      EdtSenha(new TEditModel(QStringLiteral("EdtSenha"), this)),
      ChbLembrarSenha(new TCheckBoxModel(QStringLiteral("ChbLembrarSenha"), this)),
      LblBtnEntrar(new TLabelModel(QStringLiteral("LblBtnEntrar"), this)),
      LblGerenciarConexoes(new TLabelModel(QStringLiteral("LblGerenciarConexoes"), this)),
      LblNomeAplicativo(new TLabelModel(QStringLiteral("LblNomeAplicativo"), this)),
      LblVersaoAplicativo(new TLabelModel(QStringLiteral("LblVersaoAplicativo"), this)),
      LblTelefoneInformacoes(new TLabelModel(QStringLiteral("LblTelefoneInformacoes"), this)),
      LayoutFlutuante(new TControlModel(QStringLiteral("LayoutFlutuante"), this))
{
    EdtUsuario->SetPrompt(QStringLiteral("Usuário"));
    EdtSenha->SetPrompt(QStringLiteral("Senha"));
    EdtSenha->SetPassword(true);
    ChbLembrarSenha->SetText(QStringLiteral("Lembrar senha"));
    LblBtnEntrar->SetText(QStringLiteral("Entrar"));
    LblGerenciarConexoes->SetText(QStringLiteral("Gerenciar conexões"));
    LblTelefoneInformacoes->SetText(QString::fromLatin1(TelefoneSuporte));
    // Shown by the activation when there is more than one profile to choose from.
    LayPerfisConexoes->SetVisible(false);
    // The marker stands for one user's remembered password; another name typed clears it.
    connect(EdtUsuario, &TControlModel::textChanged, this, [this] {
        // Only the marker is cleared, and only when the normalized name no longer matches its
        // owner, so a password the user typed stays. With the marker kept for "ana", typing
        // "bruno" empties the field, and typing "ana" again does not bring the marker back.
        if (EdtSenha->Text() == TSenhaLembrada::Marcador() &&
            TCredenciais::Normalizar(EdtUsuario->Text()) != FUsuarioDoMarcador)
            EdtSenha->SetText(QString());
    });
}

TFLogin::~TFLogin() = default;

void TFLogin::FormCreate()
{
    TFPai::FormCreate();
    LblNomeAplicativo->SetText(QStringLiteral("Zezudodi Zerozu"));
    LayoutFlutuante->SetVisible(true);
    LblVersaoAplicativo->SetText(TDMConexao::GetVersaoApp(99));
    // No profiles are kept from an earlier create, because FormActivate reloads them on each
    // activation.
    FColecaoPerfis.clear();
}

void TFLogin::FormClose()
{
    TFPai::FormClose();
    // Releases the profiles, after which a pointer from PerfilSelecionado is no longer valid.
    FColecaoPerfis.clear();
}

void TFLogin::BuscarPerfis()
{
    Servicos().DMPerfilAcesso().Buscar(FColecaoPerfis, QString());
    // Sorts by description ignoring case; the stable sort keeps equal names in the order Buscar
    // gave. For example, "beta", "Alfa", "alfa" become "Alfa", "alfa", "beta".
    std::stable_sort(FColecaoPerfis.begin(), FColecaoPerfis.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->Descricao().toUpper(), b->Descricao().toUpper(), Qt::CaseSensitive) < 0;
    });
}

void TFLogin::FormActivate()
{
    Principal().DesabilitarNavigationDrawer();
    BuscarPerfis();
    // With no profile there is nothing to sign in with, so the profile editor opens for a new one
    // (Carregar(-1)). The rest of the activation, including filling the combo, is skipped.
    if (FColecaoPerfis.empty()) {
        auto* editor = Principal().MostrarForm<TFCadPerfilAcesso>(
            Principal().Referencia<TFCadPerfilAcesso>(), this);
        editor->Carregar(-1);
        return;
    }
    CbxPerfisConexoes->Clear();
    for (const auto& p : FColecaoPerfis)
        CbxPerfisConexoes->AddItem(p->Descricao(), p->Codigo());
    // The chooser is hidden when there is a single profile, but it is still filled so that
    // PerfilSelecionado finds index 0.
    LayPerfisConexoes->SetVisible(FColecaoPerfis.size() > 1);

    int selecionado = 0;
    // The stored profile is looked up only when there is a choice, and a code no longer present
    // leaves the first profile selected. With codes 3, 7 and 9, a stored 7 selects index 1 and a
    // stored 5 selects index 0.
    if (FColecaoPerfis.size() > 1) {
        const int ultimo = TArquivoINI::Ler_Integer(App, QStringLiteral("CodigoUltimoPerfil"), 0);
        for (size_t i = 0; i < FColecaoPerfis.size(); ++i)
            if (FColecaoPerfis[i]->Codigo() == ultimo) {
                selecionado = static_cast<int>(i);
                break;
            }
    }
    CbxPerfisConexoes->SetItemIndex(selecionado);

    const QString usuario = TArquivoINI::Ler(App, QStringLiteral("UltimoUsuario"));
    // Only a marker is shown for a remembered password: what is kept is the sign-in token.
    FUsuarioDoMarcador = TSenhaLembrada::Existe(usuario) ? TCredenciais::Normalizar(usuario) : QString();
    // The password is emptied before the user name is set, so the textChanged handler fired by
    // that set sees no marker. The final password text is set just after.
    EdtSenha->SetText(QString());
    EdtUsuario->SetText(usuario);
    EdtSenha->SetText(FUsuarioDoMarcador.isEmpty() ? QString() : TSenhaLembrada::Marcador());
    // The box starts ticked exactly when a remembered password's marker is shown.
    ChbLembrarSenha->SetIsChecked(!EdtSenha->Text().isEmpty());
}

TPerfilConexao* TFLogin::PerfilSelecionado() const
{
    // An index of -1 from an empty combo, or any index past the list, gives nullptr. The pointer
    // is owned by FColecaoPerfis.
    const int i = CbxPerfisConexoes->ItemIndex();
    if (i < 0 || i >= static_cast<int>(FColecaoPerfis.size()))
        return nullptr;
    return FColecaoPerfis[static_cast<size_t>(i)].get();
}

bool TFLogin::EdtUsuarioKeyDown(int Key)
{
    // Raw 13 and both Qt return keys count as Enter. Any other key returns false so the edit
    // handles it itself.
    if (Key != 13 && Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    EdtSenha->SetFocus();
    return true;
}

void TFLogin::LblBtnEntrarClick()
{
    Evento([this] {
        TPerfilConexao* perfil = PerfilSelecionado();
        // Fields holding only spaces count as empty, and a missing profile gives the same warning.
        if (!perfil || EdtUsuario->Text().trimmed().isEmpty() || EdtSenha->Text().trimmed().isEmpty()) {
            TCaixasDeDialogo::Aviso(QStringLiteral("Preencha todas as informações antes de entrar"));
            return;
        }
        const bool lembrar = ChbLembrarSenha->IsChecked();
        // Built from the typed name and the password field's text, which may hold the marker
        // rather than a typed password.
        const TCredenciais credenciais =
            TSenhaLembrada::CredenciaisParaEntrar(EdtUsuario->Text(), EdtSenha->Text());
        try {
            // Abrir reports whether this call opened the INI file, and only in that case is it
            // closed here. The close happens both on success and, through the inner catch, before
            // a failure is passed on.
            const bool abriu = TArquivoINI::Abrir();
            try {
                TArquivoINI::Gravar(App, QStringLiteral("CodigoUltimoPerfil"), perfil->Codigo());
                TArquivoINI::Gravar(App, QStringLiteral("UltimoUsuario"), credenciais.Usuario);
                if (lembrar)
                    TSenhaLembrada::Registrar(credenciais.Usuario, credenciais.SenhaCifrada, true);
            } catch (...) {
                if (abriu)
                    TArquivoINI::Fechar();
                throw;
            }
            if (abriu)
                TArquivoINI::Fechar();
        } catch (const std::exception& e) {
            // A failure to record is only reported; the sign-in carries on with the session and
            // connection below.
            TCaixasDeDialogo::Erro(QStringLiteral("As informações de login não foram gravadas corretamente"),
                                   ExceptionMessage(e));
        }
        // Conectar reads the session's company and user once connected, so the session must be
        // built first.
        ConstruirSecao(*perfil, credenciais.Usuario);
        Conectar(*perfil, credenciais);
        // Unticked, the remembered password goes, but only once it has signed in: a failed attempt
        // (a server out of reach) keeps it for the next try.
        if (!lembrar) {
            FUsuarioDoMarcador.clear();
            try {
                TSenhaLembrada::Registrar(credenciais.Usuario, QString(), false);
            } catch (const std::exception& e) {
                TCaixasDeDialogo::Erro(
                    QStringLiteral("As informações de login não foram gravadas corretamente"),
                    ExceptionMessage(e));
            }
        }
    });
}

void TFLogin::ConstruirSecao(const TPerfilConexao& P, const QString& usuario)
{
    // Each sign-in replaces any previous session with a fresh one before filling it.
    SetSecaoAtual(std::make_unique<TSecaoAtual>());
    TSecaoAtual* secao = SecaoAtual();
    secao->Usuario()->SetNome(usuario);
    secao->Conexao()->SetServidor(P.Servidor());
    secao->Conexao()->SetPorta(P.Porta());
    secao->Conexao()->SetGUID(TArquivoINI::Ler(App, QStringLiteral("GUID")));
    // The profile's company is used when it is not 0; otherwise the last company recorded after a
    // connection is used. A profile company of 0 with UltimaEmpresa 4 gives 4, while
    // EmpresaUnicaApp below still gets 0.
    secao->Empresa()->SetCodigo(P.Empresa() != 0 ? P.Empresa()
                                                 : TArquivoINI::Ler_Integer(App, QStringLiteral("UltimaEmpresa"), 0));
    secao->ConfigSistema()->SetEmpresaUnicaApp(P.Empresa());
    TConfigApontamento* apont = secao->ConfigSistema()->ConfigApontamento();
    // Without apportionment settings in the profile, the fresh session's defaults stay. A sector
    // or station code above 0 turns the matching single mode on.
    if (P.TemConfiguracoesApontamento()) {
        auto& c = const_cast<TPerfilConexao&>(P).ConfiguracoesApontamento();
        apont->SetUtilizaSetorUnico(c.SetorUnico() > 0);
        apont->SetUtilizaPostoUnico(c.PostoUnico() > 0);
        apont->SetCodigoSetorUnico(c.SetorUnico());
        apont->SetCodigoPostoUnico(c.PostoUnico());
        apont->SetFiltrarTurno(c.FiltrarOpPorTurno());
        apont->SetTurnoUnico(c.TurnoUnicoOp());
    }
}

void TFLogin::Conectar(const TPerfilConexao& P, const TCredenciais& credenciais)
{
    // The local guard's destructor closes the wait dialog on every way out of this method,
    // including an exception from the connection.
    Principal().AbrirAguarde(QStringLiteral("Conectando ao servidor"), QStringLiteral("Aguarde"));
    struct Fechar
    {
        TFPaiPrincipal& p;
        ~Fechar() { p.FecharAguarde(); }
    } fechar{Principal()};

    using T = TDMConexao::TTipoResultadoConexao;
    const TDMConexao::TResultadoConexao r = Servicos().DMConexao().ConectarServidorAplicacao(credenciais);
    switch (r.Tipo) {
    case T::rconFaltaCredencias:
    case T::rconErro:
        TCaixasDeDialogo::Erro(r.Mensagem);
    case T::rconServAplicNaoEncontrado:
        TCaixasDeDialogo::Erro(QStringLiteral("Falha ao conectar no servidor ") + P.Servidor() + QStringLiteral("/") +
                                   QString::number(P.Porta()),
                               r.Mensagem);
    case T::rconSucesso:
        break;
    }
    TSecaoAtual* secao = SecaoAtual();
    // Records the session's company as UltimaEmpresa, the fallback ConstruirSecao uses for a
    // profile with company 0.
    TArquivoINI::Gravar(App, QStringLiteral("UltimaEmpresa"), secao->Empresa()->Codigo());
    // The drawer shows the full name unless it is empty or "INDEFINIDA", in which case it shows
    // the login name. The company falls back to its trade name when the company name is empty.
    const QString nome = secao->Usuario()->NomeCompleto() == QLatin1String("INDEFINIDA") ||
                                 secao->Usuario()->NomeCompleto().isEmpty()
                             ? secao->Usuario()->Nome()
                             : secao->Usuario()->NomeCompleto();
    const QString empresa = secao->Empresa()->NomeEmpresa().isEmpty() ? secao->Empresa()->NomeFantasia()
                                                                       : secao->Empresa()->NomeEmpresa();
    Principal().ConfigurarSessaoNavigationDrawer(nome, empresa);
    Servicos().Destinos().MostrarHome();
}

void TFLogin::LblGerenciarConexoesClick()
{
    Evento([this] {
        // The returned screen is not needed. When this screen is next activated, FormActivate
        // re-reads the profiles.
        auto* lista = Principal().MostrarForm<TFListaPerfis>(Principal().Referencia<TFListaPerfis>(), this);
        Q_UNUSED(lista);
    });
}

void TFLogin::LblTelefoneInformacoesClick()
{
    Evento([] {
        try {
            TUtilUX::FazerLigacaoTelefonica(QString::fromLatin1(TelefoneSuporte));
        } catch (const std::exception& e) {
            TCaixasDeDialogo::Erro(
                QStringLiteral("Ocorreu erro na tentativa de realizar uma chamada telefônica para Doz-Evurid!"),
                ExceptionMessage(e));
        }
    });
}

void TFLogin::HardwareBackButtonTap()
{
    // As this is the first screen, back asks the main form to close.
    emit Principal().FecharSolicitado();
}
