/*
 * Declares the work-centre hierarchy. TCentroDeTrabalho holds a code, a description and a head
 * count, plus two linked sub-objects: a responsible employee and an apportionment formula. It
 * exposes them through getters, setters, Assign and a static property table. TSetor and TProcesso
 * both derive from it. A sector owns its processes through unique_ptr, while a process holds its
 * sector as a TSubObjeto without owning it. TSetor declares no Assign or property table of its
 * own, so those calls on a sector resolve to the base versions.
 */
#pragma once

#include "ERP.ClasseBase.h"
#include "ERP.Funcionario.h"
#include "ERP.PCP.FormulaRateioApontamento.h"

#include <vector>

// A sector or process where production is logged.
class TCentroDeTrabalho : public TClasseBase
{
public:
    TCentroDeTrabalho() = default;

    [[nodiscard]] int32_t Codigo() const { return FCodigo; }
    [[nodiscard]] const QString& Descricao() const { return FDescricao; }
    [[nodiscard]] int32_t QuantidadeDePessoas() const { return FQuantidadeDePessoas; }
    [[nodiscard]] TFuncionario* PessoaResponsavel() const { return FPessoaResponsavel.Get(); }
    [[nodiscard]] TFormulaRateioApontamento* FormulaDeRateio() const { return FFormulaDeRateio.Get(); }
    void SetCodigo(int32_t Value);
    void SetDescricao(const QString& Value);
    void SetQuantidadeDePessoas(int32_t Value);

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TCentroDeTrabalho"); }
    [[nodiscard]] QString ToString() const override { return TextoCodigoDescricao(FCodigo, FDescricao); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    int32_t FCodigo = 0;
    // Reads INDEFINIDO until a description is set, so a new centre's ToString combines code 0 with
    // that placeholder.
    QString FDescricao = QStringLiteral("INDEFINIDO");
    int32_t FQuantidadeDePessoas = 0;
    TSubObjeto<TFuncionario> FPessoaResponsavel;
    TSubObjeto<TFormulaRateioApontamento> FFormulaDeRateio;
};

class TProcesso;

class TSetor : public TCentroDeTrabalho
{
public:
    TSetor();
    // Declared here rather than defaulted inline because TProcesso is only forward-declared at
    // this point, and destroying the unique_ptr elements of FProcessos needs its complete type.
    ~TSetor() override;

    // Owned by the sector.
    [[nodiscard]] std::vector<std::unique_ptr<TProcesso>>& Processos() { return FProcessos; }
    [[nodiscard]] const std::vector<std::unique_ptr<TProcesso>>& Processos() const { return FProcessos; }

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TSetor"); }

private:
    std::vector<std::unique_ptr<TProcesso>> FProcessos;
};

class TProcesso : public TCentroDeTrabalho
{
public:
    TProcesso() = default;

    [[nodiscard]] TSetor* Setor() const { return FSetor.Get(); }

    void Assign(TClasseBase* AObj) const override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TProcesso"); }
    [[nodiscard]] static const TPropertyTable& TabelaDePropriedades();
    [[nodiscard]] const TPropertyTable& Properties() const override { return TabelaDePropriedades(); }

private:
    TSubObjeto<TSetor> FSetor;
};
