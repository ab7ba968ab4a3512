#pragma once

#include <QString>

#include <cstdint>

// A company record; a plain value, not observable.
class TEmpresa
{
public:
    int32_t Codigo = 0;
    QString RazaoSocial;
    QString NomeFantasia;
    QString CNPJ;

    // No blank after the bracket, unlike the other entities.
    [[nodiscard]] QString ToString() const;
    // Copies this company INTO AObj.
    void Assign(TEmpresa& AObj) const;
};
