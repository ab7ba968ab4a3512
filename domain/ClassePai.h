#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

// Plain base of configuration-like objects: four free tags and a virtual copy.
class TClassePai
{
public:
    TClassePai() = default;
    TClassePai(const TClassePai&) = default;
    TClassePai& operator=(const TClassePai&) = default;
    virtual ~TClassePai() = default;

    // A new, default-constructed instance of the concrete class of this object.
    [[nodiscard]] virtual std::unique_ptr<TClassePai> GetInstancia() const = 0;
    // Copies Source INTO this object (here: the four tags).
    virtual void Assign(const TClassePai& Source);

    int32_t TagInteiro = 0;
    float TagReal = 0.0f;
    QString TagTexto;
    // Not owned; cleared by Qt when the tagged object goes away.
    QPointer<QObject> TagObjeto;
};
