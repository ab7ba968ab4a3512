/*
 * Lists the connection profiles of the shared QryCadastro dataset in description order and opens
 * the profile editor. A click opens TFCadPerfilAcesso for the clicked code, and the floating
 * button opens it for a new profile. In both cases this list is the origin, so the editor reloads
 * it after saving. Deleting locates the row by code before removing it from the dataset and from
 * the list box.
 */
#include "UListaPerfis.h"

#include "ClassCaixasDeDialogos.h"
#include "UCadPerfilAcesso.h"
#include "UDMPerfilAcesso.h"
#include "UPaiPrincipal.h"

TFListaPerfis::TFListaPerfis(TServicos& Servicos)
    : TFPaiToolBar(Servicos),
      LbxPerfis(new TListBoxModel(QStringLiteral("LbxPerfis"), this)),
      LayListBoxPerfisVazio(new TControlModel(QStringLiteral("LayListBoxPerfisVazio"), this)),
      LblTituloToolbar(new TLabelModel(QStringLiteral("LblTituloToolbar"), this)),
      BtnVoltar(new TButtonModel(QStringLiteral("BtnVoltar"), this)),
      BtnFlutuante(new TButtonModel(QStringLiteral("BtnFlutuante"), this))
{
    LblTituloToolbar->SetText(QStringLiteral("Perfis"));
    BtnVoltar->SetText(QStringLiteral("Voltar"));
    BtnFlutuante->SetText(QStringLiteral("Novo perfil"));
    LayListBoxPerfisVazio->SetText(QStringLiteral("Nenhum perfil de conexão cadastrado"));
}

TDMPerfilAcesso& TFListaPerfis::DM() const
{
    return Servicos().DMPerfilAcesso();
}

// Sets a colored toolbar, unlike the editor's white one.
void TFListaPerfis::FormCreate()
{
    TFPaiToolBar::FormCreate();
    SetLayoutTitulo(72, false);
    SetToolBarCor(QColor(0xFF303274u));
}

// Each activation disables the navigation drawer and rereads the profiles, so edits and deletions
// made in the editor are shown.
void TFListaPerfis::FormActivate()
{
    Principal().DesabilitarNavigationDrawer();
    Carregar();
    Principal().RestorePosition();
}

// Reopens the dataset and indexes it by description, which sets the list order. This index change
// is why the editor sets CODIGO_PERF again before locating a row.
void TFListaPerfis::Carregar()
{
    DM().AbrirCadastro(0);
    DM().QryCadastro.SetIndexFieldNames(QStringLiteral("DESCRICAO_PERF"));
    DM().QryCadastro.First();
    PreencherListBoxPerfis();
}

// Walks the whole dataset and leaves the cursor at its end. Each item keeps the profile code as
// Tag, which clicks and deletions pass back as Codigo. The empty placeholder shows only when no
// item was added.
void TFListaPerfis::PreencherListBoxPerfis()
{
    TClientDataSet& qry = DM().QryCadastro;
    LbxPerfis->Clear();
    for (qry.First(); !qry.Eof(); qry.Next()) {
        TListBoxModel::TItem item;
        item.Texto = qry.FieldByName(QStringLiteral("DESCRICAO_PERF"))->AsString();
        item.Tag = qry.FieldByName(QStringLiteral("CODIGO_PERF"))->AsInteger();
        item.Dados = {{QStringLiteral("Descricao"), item.Texto},
                      {QStringLiteral("Host"), qry.FieldByName(QStringLiteral("IP_PERF"))->AsString()},
                      {QStringLiteral("Porta"),
                       QStringLiteral("Porta: ") + qry.FieldByName(QStringLiteral("PORTA_PERF"))->AsString()}};
        LbxPerfis->AddItem(item);
    }
    LayListBoxPerfisVazio->SetVisible(LbxPerfis->Count() == 0);
    LbxPerfis->ScrollToTop();
}

void TFListaPerfis::LbxPerfisItemClick(int Codigo)
{
    Evento([this, Codigo] {
        Principal().AbrirAguarde();
        // Closes the wait indicator when the lambda ends, including when opening the editor
        // throws.
        struct Fechar
        {
            TFPaiPrincipal& p;
            ~Fechar() { p.FecharAguarde(); }
        } fechar{Principal()};
        auto* editor =
            Principal().MostrarForm<TFCadPerfilAcesso>(Principal().Referencia<TFCadPerfilAcesso>(), this);
        editor->Carregar(Codigo);
    });
}

void TFListaPerfis::BtnFlutuanteClick()
{
    Evento([this] {
        Principal().AbrirAguarde();
        struct Fechar
        {
            TFPaiPrincipal& p;
            ~Fechar() { p.FecharAguarde(); }
        } fechar{Principal()};
        auto* editor =
            Principal().MostrarForm<TFCadPerfilAcesso>(Principal().Referencia<TFCadPerfilAcesso>(), this);
        // -1 makes the editor reset its fields for a new profile.
        editor->Carregar(-1);
        Principal().RestorePosition();
    });
}

void TFListaPerfis::EventoApagarItemPerfil(int Codigo)
{
    Evento([this, Codigo] {
        try {
            TClientDataSet& qry = DM().QryCadastro;
            if (!qry.Active())
                DM().AbrirCadastro(0);
            qry.SetIndexFieldNames(QStringLiteral("CODIGO_PERF"));
            // Deleting whatever row happens to be current when the code is gone would lose another profile.
            if (!qry.Locate(QStringLiteral("CODIGO_PERF"), Variant(Codigo)))
                throw Exception(QStringLiteral("Perfil %1 não encontrado").arg(Codigo));
            // The item leaves the list box only after the dataset deletion succeeds. IndexOfTag
            // finds the item by its code.
            DM().ApagarRegistroSelecionado();
            LbxPerfis->RemoveItem(LbxPerfis->IndexOfTag(Codigo));
            LayListBoxPerfisVazio->SetVisible(LbxPerfis->Count() == 0);
        } catch (const std::exception& e) {
            // The message is taken first, then Carregar rebuilds the list so it matches the
            // dataset after a failed deletion.
            const QString mensagem = ExceptionMessage(e);
            Carregar();
            TCaixasDeDialogo::Erro(QStringLiteral("Erro ao excluir item"), mensagem);
        }
    });
}

// Nothing is pending on this screen, so back only restores the position and closes.
void TFListaPerfis::HardwareBackButtonTap()
{
    Principal().RestorePosition();
    Principal().FecharForm(this, false);
}

void TFListaPerfis::BtnVoltarClick()
{
    Evento([this] { HardwareBackButtonTap(); });
}
