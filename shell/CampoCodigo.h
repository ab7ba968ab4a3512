#pragma once
#include "ControlModels.h"
#include "Servicos.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// A code field: its caption, its edit and its search button. Entering turns the caption green and
// keeps the current text in sight as the prompt while the operator types a code; leaving looks the
// typed code up (digits only) or puts the old text back. The screen gives its texts and what a
// code or the search button does; the field's view is CampoCodigo.qml.
//
// What the view reports (focus in, focus out, the edit's own exit) runs once the input event that
// caused it has been delivered, never inside it: a leave rule may fetch from the server or show a
// box, and either runs a nested event loop that would let the tap being delivered go on over a
// changed scene. Those steps run in the order the fields reported them, one at a time, leaves
// before enters, so a field entered by the same tap sees what the field just left has fetched.
class TCampoCodigo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's presenter")
    Q_PROPERTY(TLabelModel* Rotulo MEMBER Rotulo CONSTANT)
    Q_PROPERTY(TEditModel* Edit MEMBER Edit CONSTANT)
    Q_PROPERTY(TButtonModel* Botao MEMBER Botao CONSTANT)
    Q_PROPERTY(bool SaiAoPerderFoco MEMBER SaiAoPerderFoco CONSTANT)

public:
    // Botao: the search button's model, nullptr for a field without one.
    TCampoCodigo(TLabelModel* Rotulo, TEditModel* Edit, TButtonModel* Botao, QObject* Parent);
    ~TCampoCodigo() override;

    TLabelModel* Rotulo;
    TEditModel* Edit;
    TButtonModel* Botao;

    // --- What the screen gives
    // The refusal of a text that is not a code (the screens word it differently).
    QString MensagemApenasNumeros = QStringLiteral("O campo deve possuir apenas números");
    // What a typed code does (usually a fetch that fills the field).
    std::function<void(int64_t Codigo)> Buscar;
    // How a refusal is told. Unset: a warning box, then the old text and the focus come back.
    std::function<void(const QString& Mensagem)> Recusar;
    // How the field's own text changes are written; unset: straight into the edit. A screen
    // whose edits carry change handlers writes around them.
    std::function<void(const QString& Texto)> Escrever;
    // Runs on leaving with a text, before it is checked (a number field hands it on first).
    std::function<void()> AntesDaVerificacao;
    // The view's hooks, each the screen's own handler: focus in, focus out (when SaiAoPerderFoco),
    // Return (true when handled) and the search button.
    std::function<void()> AoEntrar;
    std::function<void()> AoSair;
    std::function<bool()> AoConfirmar;
    std::function<void()> AoPesquisar;
    // False when the screen leaves the field on the edit's own exit (Return or focus out) instead.
    bool SaiAoPerderFoco = true;
    // Leaving a field that is not being typed in only greys its caption: an edit that reports an
    // exit on Return and again on focus out finds the code already resolved the second time, and a
    // field that hands the focus on while it is being entered is not checked on its way out.
    bool SoEmEdicao = true;

    // The lookup a typed code is fetched with: definition, its parameters, and the condition the
    // code is appended to (e.g. "CODIGO_SETOR = ").
    void DefinirConsulta(TServicos& Servicos, std::shared_ptr<TClassConsulta_Pai> Definicao,
                         TArrayParametros Parametros, QString FiltroCodigo);
    // Runs that lookup for Codigo through the lookup service; Resultado gets the rows (maybe none).
    void Consultar(int64_t Codigo, const TMetodoResultado& Resultado);
    [[nodiscard]] TClassConsulta_Pai* Definicao() const { return FDefinicao.get(); }

    // --- The behaviour
    void Entrar();
    // False when the exit is refused: the text was not a number. When the typed code's fetch
    // fails, the old text is back before the failure goes on to the caller.
    bool Sair();
    // The old text back and the focus in the field.
    void Restaurar();
    // Whether the field is being typed in, and whether a typed code still waits to be looked up.
    [[nodiscard]] bool EmEdicao() const { return FEmEdicao; }
    [[nodiscard]] bool CodigoPendente() const { return FEmEdicao && !Edit->Text().isEmpty(); }
    void Esquecer() { FEmEdicao = false; }
    // What the field holds: its text, or while it is being typed in and still empty, its prompt.
    [[nodiscard]] QString Texto() const;
    [[nodiscard]] static QString Texto(const TEditModel* Campo);

    // Called by the view. The focus changes and the edit's exit are queued (see above).
    Q_INVOKABLE void FocoEntrou();
    Q_INVOKABLE void FocoSaiu();
    // The edit's own exit (Return, or focus out): Edit->Exit() once the event is delivered.
    Q_INVOKABLE void EdicaoTerminada();
    Q_INVOKABLE bool TeclaConfirmar();
    Q_INVOKABLE void Pesquisar();

    // Whether a reported focus change or exit still waits to run.
    [[nodiscard]] static bool PassosPendentes();

private:
    void TrocarTexto(const QString& Texto);
    void Agendar(bool Saida, std::function<void()> Passo);

    bool FEmEdicao = false;
    bool FTemFoco = false;
    TServicos* FServicos = nullptr;
    std::shared_ptr<TClassConsulta_Pai> FDefinicao;
    TArrayParametros FParametros;
    QString FFiltroCodigo;
};
