/*
 * Declares TPostoDeTrabalho, a work post with a code, a description, a responsible employee and
 * the sector it belongs to. Both links are TSubObjeto fields exposed through pointer getters
 * without setters, and ToString joins the code and description.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.Funcionario.h"
#include "ERP.PCP.CentroDeTrabalho.h"

class TPostoDeTrabalho : public TClasseBase
{
public:
    TPostoDeTrabalho() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] TFuncionario* PessoaResponsavel() const { return FPessoaResponsavel.Get(); }
    [[nodiscard]] TSetor* Setor() const { return FSetor.Get(); }
    void SetCodigo(int32_t Value);
    void SetDescricao(const QString& Value);

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TPostoDeTrabalho"); }
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FDescricao); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    QString FDescricao = QStringLiteral("INDEFINIDO");
    TSubObjeto<TFuncionario> FPessoaResponsavel;
    /* Typed as TSetor rather than TCentroDeTrabalho, so a post can be linked to a sector but never
       to a process. */
    TSubObjeto<TSetor> FSetor;
};
